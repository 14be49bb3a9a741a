// The corpus: the outputs of issue reports and of everyday programs.
#include "tests/terminal/corpus_cases.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// printf formats, as a shell runs them.
const std::vector<CorpusCase> cases = {
    // A coloured character in the last column of a line that ends with EL.
    {"grep_last_column", 100, 30, "printf '%99sZ\\n' '' | grep --color=always Z\nprintf 'next line\\n'",
     nullptr, nullptr, true},
    // ... and a full line ended so, the cursor waiting to wrap: Y starts a line.
    {"wrap_after_erase", 100, 30, "printf '%100s' '' | tr ' ' x\nprintf '\\033[K'", nullptr, "printf Y", true},
    {"invalid_utf8", 80, 24,
     "printf '%80sA\\377B\\n' ''\n"
     "printf 'lone \\200 cut \\342\\202 surrogate \\355\\240\\200 c1 \\302\\233 end\\n'",
     nullptr, nullptr, true},
    // APC (kitty graphics), PM and SOS strings are never shown.
    {"control_strings", 80, 24,
     "printf '%80s\\033_Gf=100;AAAA\\033\\\\XY\\n' ''\n"
     "printf 'pm \\033^secret\\033\\\\ sos \\033Xhidden\\033\\\\ end\\n'"},
    {"attributes", 80, 24,
     "printf '\\033[8mhidden\\033[0m \\033[2mdim\\033[0m \\033[53mover\\033[0m \\033[4:3;58;5;196mcurly\\033[0m '\n"
     "printf '\\033]8;;http://example.com/\\033\\\\link\\033]8;;\\033\\\\ '\n"
     "printf '\\033[38;5;9mnine\\033[48;5;12mtwelve\\033[0m \\033[1;3;4;9mmany\\033[0m\\n'",
     nullptr, nullptr, true},
    // A ZWJ emoji sequence (woman, ZWJ, laptop) where the window's left edge will be.
    {"zwj_emoji", 80, 24, "printf '%76s\\360\\237\\221\\251\\342\\200\\215\\360\\237\\222\\273ABCDEFGHIJ|\\n' ''",
     nullptr, nullptr, true},
    // Cells skipped over and trailing blanks that were written.
    {"never_written", 80, 24, "printf 'a\\033[10Cb\\n\\n\\033[5Cc   \\n'"},
    {"ls_color", 80, 24, "cd \"$CORPUS/tree\" && ls --color=always -l"},
    {"top_batch", 100, 30, "top -b -n 1 -w 100 | head -n 25"},
    {"git_graph", 100, 30, "cd \"$CORPUS/repo\" && git log --graph --color=always --oneline --all --decorate"},
    // A program that saves the cursor before the pop-up restores it after.
    {"saved_cursor", 80, 24, "printf '\\033[5;10H\\0337\\033[20;1Hbottom'", nullptr, "printf '\\0338X'", true},
    {"colours_80x24", 80, 24, "exec \"$FIXTURE\" colours", "READY"},
    {"colours_100x30", 100, 30, "exec \"$FIXTURE\" colours", "READY"},
    {"colours_21x16", 21, 16, "exec \"$FIXTURE\" colours", "READY"},
    {"colours_200x60", 200, 60, "exec \"$FIXTURE\" colours", "READY"},
    {"full_screen_modes", 80, 24, "exec \"$FIXTURE\" full", "ALT READY"},
    {"vim_syntax_split", 100, 30,
     "exec vim -u NONE -i NONE -N -n -c 'syntax on' -c 'vsplit' \"$CORPUS/code.c\"", "needle", nullptr, true, false},
    {"less_search", 80, 24, "exec less -p needle \"$CORPUS/text.txt\"", "needle", nullptr, true, false},
};

const char* const codeFile =
    "/* Wide, combined and emoji text: 漢字かな, café, e\u0301, 👍 */\n"
    "#include <stdio.h>\n"
    "\n"
    "static const char* needle = \"haystack\";\n"
    "\n"
    "int main(void) {\n"
    "    for (int i = 0; i < 3; ++i) printf(\"%d %s\\n\", i, needle);\n"
    "    return 0;\n"
    "}\n";

void write(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

std::string textFile() {
    std::string out;
    for (int i = 1; i <= 60; ++i) {
        out += "line " + std::to_string(i) + " of plain text";
        if (i % 7 == 0) out += " with a needle in it";
        out += "\n";
    }
    return out;
}

}  // namespace

const std::vector<CorpusCase>& corpusCases() { return cases; }

CorpusFiles::CorpusFiles() {
    char path[] = "/tmp/numlet-corpus-XXXXXX";
    if (mkdtemp(path) == nullptr) return;
    directory_ = path;
    write(directory_ + "/code.c", codeFile);
    write(directory_ + "/text.txt", textFile());
    const std::string tree = directory_ + "/tree";
    std::filesystem::create_directories(tree + "/folder");
    write(tree + "/plain.txt", "text\n");
    write(tree + "/run.sh", "#!/bin/sh\n");
    std::filesystem::permissions(tree + "/run.sh", std::filesystem::perms::owner_all);
    std::filesystem::create_symlink("plain.txt", tree + "/link");
    // A repository with a branch merged back: a graph with two lines.
    const std::string git = "git -C " + directory_ + "/repo -c user.name=corpus -c user.email=corpus@localhost ";
    const std::string setup = "git init -q " + directory_ + "/repo && " + git + "commit -q --allow-empty -m one && " +
                              git + "checkout -q -b side && " + git + "commit -q --allow-empty -m two && " + git +
                              "checkout -q - && " + git + "commit -q --allow-empty -m three && " + git +
                              "merge -q --no-edit side";
    [[maybe_unused]] const int status = std::system(("(" + setup + ") >/dev/null 2>&1").c_str());
}

CorpusFiles::~CorpusFiles() {
    std::error_code ignored;
    // NUMLET_KEEP_SCREENSHOTS=1 keeps it, as XTerminal keeps its pictures.
    if (!directory_.empty() && std::getenv("NUMLET_KEEP_SCREENSHOTS") == nullptr)
        std::filesystem::remove_all(directory_, ignored);
}

std::string CorpusFiles::script(const CorpusCase& c, const std::string& fixture) const {
    const std::string path = directory_ + "/" + c.name + ".sh";
    std::string text = "CORPUS='" + directory_ + "'\nFIXTURE='" + fixture + "'\nstty -echo\n";
    text += c.output;
    text += "\ntouch '" + path + ".ready'\nread x\n";
    if (c.after != nullptr) text += std::string(c.after) + "\n";
    text += "touch '" + path + ".after'\nexec sleep 600\n";
    write(path, text);
    return path;
}

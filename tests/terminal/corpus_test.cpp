// The corpus in tmux: each output popped over, moved, jumped and closed,
// then compared cell for cell (colours, trailing blanks), cursor and
// mode flags included; what the program prints next lands as it would have.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cwchar>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "tests/terminal/corpus_cases.h"
#include "tests/terminal/tmux_session.h"

namespace {

const std::string numlet = NUMLET_PATH;
const std::string fixture = FIXTURE_PATH;
const std::string topLeft = "\u2554\u2550\u2550\u2550";

CorpusFiles& files() {
    static CorpusFiles instance;
    return instance;
}

bool exists(const std::string& path) { return std::ifstream(path).good(); }

// The screen, cursor and pane modes: what must come back.
struct Picture {
    std::string cells, cursor, modes;
    bool operator==(const Picture&) const = default;
};

// A capture in a form that does not depend on how tmux chose to write its
// SGR sequences: each line as runs of characters, every run prefixed with
// the whole rendition it has, blanks at the end of a line dropped.
std::string canonical(const std::string& capture) {
    std::map<std::string, std::string> pen;   // attribute group -> its value
    auto apply = [&](const std::string& params) {
        std::vector<std::string> p;
        std::stringstream in(params);
        for (std::string field; std::getline(in, field, ';');) p.push_back(field);
        if (p.empty()) p.push_back("0");
        for (size_t i = 0; i < p.size(); ++i) {
            const std::string& f = p[i];
            const int n = std::atoi(f.c_str());
            auto colour = [&](const char* group) {   // 38;5;N or 38;2;R;G;B
                std::string value = f;
                const size_t extra = i + 1 < p.size() && p[i + 1] == "5" ? 2 : i + 1 < p.size() && p[i + 1] == "2" ? 4 : 0;
                for (size_t k = 1; k <= extra && i + k < p.size(); ++k) value += ";" + p[i + k];
                i += extra;
                pen[group] = value;
            };
            if (n == 0) pen.clear();
            else if (n == 38) colour("fg");
            else if (n == 48) colour("bg");
            else if (n == 58) colour("ul");
            else if (n == 39) pen.erase("fg");
            else if (n == 49) pen.erase("bg");
            else if (n == 59) pen.erase("ul");
            else if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) pen["fg"] = f;
            else if ((n >= 40 && n <= 47) || (n >= 100 && n <= 107)) pen["bg"] = f;
            else if (n == 22) pen.erase("1"), pen.erase("2");
            else if (n >= 23 && n <= 29) pen.erase(std::to_string(n - 20));
            else if (n == 55) pen.erase("53");
            else pen[std::to_string(n)] = f;
        }
    };
    std::string out;
    for (const std::string& line : splitLines(capture)) {
        std::string text, shown;
        size_t keep = 0;   // text up to the last cell that is not a default blank
        for (size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                const size_t end = line.find('m', i);
                if (end == std::string::npos) break;
                apply(line.substr(i + 2, end - i - 2));
                i = end + 1;
                continue;
            }
            std::string state;
            for (const auto& [group, value] : pen) state += value + ",";
            if (state != shown) text += "[" + state + "]";
            shown = state;
            text += line[i];
            if (line[i] != ' ' || !state.empty()) keep = text.size();
            ++i;
        }
        out += text.substr(0, keep) + "\n";
    }
    return out;
}

Picture pictureOf(TmuxSession& t, const CorpusCase& c) {
    std::string modes = t.run("display-message -p '#{alternate_on},#{mouse_any_flag},#{mouse_sgr_flag},"
                              "#{keypad_flag},#{keypad_cursor_flag},#{wrap_flag}'");
    return {c.blanksTold ? t.screenExact() : canonical(t.screenWithColours()), t.cursor(), modes};
}

// Waits until two pictures 150 ms apart are the same.
Picture stillPicture(TmuxSession& t, const CorpusCase& c) {
    Picture last = pictureOf(t, c);
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        const Picture now = pictureOf(t, c);
        if (now == last) return now;
        last = now;
    }
    return last;
}

// Cells that the first `bytes` of a UTF-8 line take (wide characters two).
int cellsOf(const std::string& line, size_t bytes) {
    static const bool utf8 = std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
    int cells = 0;
    std::mbstate_t state{};
    for (size_t i = 0; i < bytes;) {
        wchar_t ch = 0;
        const size_t n = utf8 ? std::mbrtowc(&ch, line.data() + i, bytes - i, &state) : 1;
        if (n == 0 || n > bytes - i) break;
        cells += std::max(wcwidth(ch), 0);
        i += n;
    }
    return cells;
}

// Column and row of the window's top-left corner; {-1, -1} when not shown.
std::pair<int, int> windowPlace(TmuxSession& t) {
    const std::vector<std::string> lines = t.lines();
    for (size_t row = 0; row < lines.size(); ++row) {
        const size_t at = lines[row].find(topLeft);
        if (at != std::string::npos) return {cellsOf(lines[row], at), int(row)};
    }
    return {-1, -1};
}

bool windowAt(TmuxSession& t, int column, int row) {
    return t.waitFor([&](const std::string&) { return windowPlace(t) == std::make_pair(column, row); });
}

// Up in the top-right corner; two steps left, one down; the jumps to the
// left, bottom, right and top edges; closed.
void popUpMoveJumpClose(TmuxSession& t, int columns, int rows) {
    const int right = columns - 21, bottom = rows - 16;
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, right, 0)) << t.screen();
    t.keys({"j", "j", "Down"});
    ASSERT_TRUE(windowAt(t, std::max(right - 2, 0), std::min(1, bottom))) << t.screen();
    t.keys({"a"});
    ASSERT_TRUE(windowAt(t, 0, std::min(1, bottom)));
    t.keys({"z"});
    ASSERT_TRUE(windowAt(t, 0, bottom));
    t.keys({"End"});
    ASSERT_TRUE(windowAt(t, right, bottom));
    t.keys({"w"});
    ASSERT_TRUE(windowAt(t, right, 0));
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, -1, -1));
}

// Runs the case; with `popUp`, the calculator over it. The picture before
// and the picture at the end (after `after`, when the case has one).
std::pair<Picture, Picture> run(const CorpusCase& c, bool popUp) {
    const std::string script = files().script(c, fixture);
    unlink((script + ".ready").c_str());
    unlink((script + ".after").c_str());
    TmuxSession t(c.columns, c.rows, numlet + " sh " + script);
    if (c.ready != nullptr) {
        EXPECT_TRUE(t.waitForText(c.ready, 10000)) << t.screen();
    } else {
        EXPECT_TRUE(t.waitFor([&](const std::string&) { return exists(script + ".ready"); }, 10000)) << t.screen();
    }
    const Picture before = stillPicture(t, c);
    if (popUp) {
        popUpMoveJumpClose(t, c.columns, c.rows);
        if (testing::Test::HasFatalFailure()) return {before, before};
        Picture after;
        EXPECT_TRUE(t.waitFor([&](const std::string&) { return (after = pictureOf(t, c)) == before; }))
            << "before:\n" << before.cells << before.cursor << "\nafter:\n" << after.cells << after.cursor;
        EXPECT_EQ(after.cursor, before.cursor);
        EXPECT_EQ(after.modes, before.modes);
    }
    if (c.after == nullptr) return {before, before};
    t.keys({"Enter"});
    EXPECT_TRUE(t.waitFor([&](const std::string&) { return exists(script + ".after"); }));
    return {before, stillPicture(t, c)};
}

class Corpus : public testing::TestWithParam<CorpusCase> {};

}  // namespace

void PrintTo(const CorpusCase& c, std::ostream* out) { *out << c.name; }

namespace {

std::string caseName(const testing::TestParamInfo<CorpusCase>& info) { return info.param.name; }

}  // namespace

TEST_P(Corpus, PoppedOverMovedJumpedAndClosedLeavesEveryCell) {
    const CorpusCase& c = GetParam();
    const auto [before, end] = run(c, true);
    if (c.after == nullptr) return;
    const auto [beforeWithout, endWithout] = run(c, false);
    EXPECT_EQ(before, beforeWithout);
    EXPECT_EQ(end.cells, endWithout.cells);
    EXPECT_EQ(end.cursor, endWithout.cursor);
}

INSTANTIATE_TEST_SUITE_P(, Corpus, testing::ValuesIn(corpusCases()), caseName);

namespace {

// The case, the terminal made 80 x 24 and its size again; with `popUp`,
// while the calculator is up. The pictures before and at the end.
std::pair<Picture, Picture> resizeRun(const CorpusCase& c, bool popUp) {
    const std::string script = files().script(c, fixture);
    unlink((script + ".ready").c_str());
    TmuxSession t(c.columns, c.rows, numlet + " sh " + script);
    if (c.ready != nullptr) {
        EXPECT_TRUE(t.waitForText(c.ready, 10000)) << t.screen();
    } else {
        EXPECT_TRUE(t.waitFor([&](const std::string&) { return exists(script + ".ready"); }, 10000));
    }
    const Picture before = stillPicture(t, c);
    if (popUp) {
        t.keys({"F12"});
        EXPECT_TRUE(windowAt(t, c.columns - 21, 0));
    }
    t.resize(80, 24);
    if (popUp) {
        EXPECT_TRUE(windowAt(t, 59, 0)) << t.screen();
    }
    t.resize(c.columns, c.rows);
    if (popUp) {
        t.keys({"7"});
        EXPECT_TRUE(t.waitForText("7.0000")) << t.screen();
        t.keys({"F12"});
        EXPECT_TRUE(windowAt(t, -1, -1));
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return {before, stillPicture(t, c)};
}

}  // namespace

TEST(CorpusResize, ResizedWhileUpAndBackLeavesEveryCell) {
    // What the program redraws for the sizes is its own: the same resizes
    // without the calculator are the measure.
    for (const char* name : {"grep_last_column", "git_graph", "vim_syntax_split", "colours_100x30"}) {
        SCOPED_TRACE(name);
        const CorpusCase& c = *std::find_if(corpusCases().begin(), corpusCases().end(),
                                            [&](const CorpusCase& k) { return std::string(k.name) == name; });
        const auto [before, with] = resizeRun(c, true);
        const auto [beforeWithout, without] = resizeRun(c, false);
        EXPECT_EQ(before, beforeWithout);
        EXPECT_EQ(with.cells, without.cells) << "with:\n" << with.cells << "without:\n" << without.cells;
        EXPECT_EQ(with.cursor, without.cursor);
        EXPECT_EQ(with.modes, without.modes);
    }
}

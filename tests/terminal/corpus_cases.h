// The corpus of real outputs that numlet must leave exactly as they were:
// what each prints or runs, on which terminal size, and the shell script
// that runs it under numlet.
#pragma once

#include <string>
#include <vector>

struct CorpusCase {
    const char* name;
    int columns, rows;
    // Shell lines that print the output; or, with `ready` set, a program
    // that keeps the screen (it ends on q) and shows `ready` once drawn.
    const char* output;
    const char* ready = nullptr;
    // Shell lines run after the pop-up, on Enter: what the program does
    // next must land as if there had been no pop-up.
    const char* after = nullptr;
    bool realTerminals = false;   // also in xterm and kitty
    // Cells never written and written blanks told apart. Off where the
    // program is on the alternate screen: the shadow's redraw does not
    // keep them apart yet.
    bool blanksTold = true;
};

const std::vector<CorpusCase>& corpusCases();

// A folder with the files the cases read (a C file for vim, a text for
// less, a small tree for ls, a git repository); removed with it.
class CorpusFiles {
public:
    CorpusFiles();
    ~CorpusFiles();
    CorpusFiles(const CorpusFiles&) = delete;
    CorpusFiles& operator=(const CorpusFiles&) = delete;
    const std::string& directory() const { return directory_; }

    // Writes the script that runs `c` (under `numlet sh SCRIPT`): it prints
    // the output, touches `SCRIPT.ready`, waits for Enter, runs `after`,
    // touches `SCRIPT.after` and sleeps. Its path.
    std::string script(const CorpusCase& c, const std::string& fixture) const;

private:
    std::string directory_;
};

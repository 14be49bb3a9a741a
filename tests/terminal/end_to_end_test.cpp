// numlet end to end in tmux: pop up over a coloured screen, an alternate
// screen and streaming output, compute, move, jump, close, and find every
// cell, colour, mode and the cursor as they were.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "tests/terminal/tmux_session.h"

namespace {

const std::string numlet = NUMLET_PATH;
const std::string fixture = FIXTURE_PATH;
const std::string topBorder = "\u2554\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2550"
                              "\u2550\u2550\u2550\u2550\u2550\u2550\u2550\u2557";

// A file for the command's exit status, removed with the test.
struct StatusFile {
    std::string path = "/tmp/numlet-test-status-" + std::to_string(getpid()) + "-" + std::to_string(rand());
    ~StatusFile() { unlink(path.c_str()); }
    std::string after(const std::string& command) const { return command + "; echo $? > " + path + "; sleep 60"; }
    std::string read(int timeoutMs = 5000) const {
        for (int waited = 0; waited <= timeoutMs; waited += 20) {
            std::ifstream in(path);
            std::string s;
            if (std::getline(in, s) && !s.empty()) return s;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return "";
    }
};

// Column (in characters) of `what` on the line, or -1.
int columnOf(const std::string& line, const std::string& what) {
    const size_t at = line.find(what);
    if (at == std::string::npos) return -1;
    int column = 0;
    for (size_t i = 0; i < at; ++i)
        if ((uint8_t(line[i]) & 0xC0) != 0x80) ++column;
    return column;
}

// Field i of TmuxSession::cursor(): 0 x, 1 y, 2 visible, 3 insert,
// 4 origin, 5 keypad cursor, 6 keypad, 7 alternate screen.
std::string cursorField(const std::string& cursor, int i) {
    std::istringstream in(cursor);
    std::string field;
    for (int k = 0; k <= i; ++k) std::getline(in, field, ',');
    return field;
}

// The window's top-left cell as the screen shows it; {-1, -1} when not shown.
std::pair<int, int> windowPlace(const std::string& screen) {
    const std::vector<std::string> lines = splitLines(screen);
    for (size_t row = 0; row < lines.size(); ++row) {
        const int col = columnOf(lines[row], topBorder);
        if (col >= 0) return {col, int(row)};
    }
    return {-1, -1};
}

bool windowAt(TmuxSession& t, int col, int row) {
    return t.waitFor([&](const std::string& s) { return windowPlace(s) == std::make_pair(col, row); });
}

bool screenBecomes(TmuxSession& t, const std::string& colours) {
    for (int waited = 0; waited < 5000; waited += 20) {
        if (t.screenWithColours() == colours) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::string command(const std::string& mode) { return numlet + " " + fixture + " " + mode; }

}  // namespace

TEST(EndToEnd, CalculatorOverAColouredScreenLeavesItAsItWas) {
    StatusFile status;
    TmuxSession t(100, 30, status.after(command("colours")));
    ASSERT_TRUE(t.waitForText("READY"));
    const std::string before = t.screenWithColours();
    const std::string cursor = t.cursor();

    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, 79, 0)) << t.screen();   // top-right corner of 100 x 30
    EXPECT_EQ(cursorField(t.cursor(), 2), "0");   // hidden while up

    t.keys({"2", "Enter", "3", "+"});
    ASSERT_TRUE(t.waitForText("5.0000")) << t.screen();
    EXPECT_GE(columnOf(t.lines()[2], "5.0000"), 81);   // in the display field
    t.keys({"4", "*"});
    ASSERT_TRUE(t.waitForText("20.0000")) << t.screen();

    t.keys({"j", "j", "j"});
    ASSERT_TRUE(windowAt(t, 76, 0)) << t.screen();
    t.keys({"a"});
    ASSERT_TRUE(windowAt(t, 0, 0));
    t.keys({"z"});
    ASSERT_TRUE(windowAt(t, 0, 14)) << t.screen();   // rows - 16
    t.keys({"Right", "Right"});
    ASSERT_TRUE(windowAt(t, 2, 14)) << t.screen();
    t.keys({"End"});
    ASSERT_TRUE(windowAt(t, 79, 14));
    t.keys({"w"});
    ASSERT_TRUE(windowAt(t, 79, 0));
    EXPECT_NE(t.screen().find("20.0000"), std::string::npos);

    t.keys({"F12"});
    EXPECT_TRUE(screenBecomes(t, before)) << t.screenWithColours();
    EXPECT_EQ(t.cursor(), cursor);

    t.keys({"x"});   // the program underneath has its keys again
    EXPECT_EQ(status.read(), "7");
}

TEST(EndToEnd, FullScreenProgramOnTheAlternateScreen) {
    StatusFile status;
    TmuxSession t(80, 25, status.after(command("alt")));
    ASSERT_TRUE(t.waitForText("ALT READY"));
    const std::string before = t.screenWithColours();
    const std::string cursor = t.cursor();
    EXPECT_EQ(cursorField(cursor, 7), "1");

    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, 59, 0));
    t.keys({"1", "2", "Enter", "k"});
    ASSERT_TRUE(t.waitForText("12.0000"));
    ASSERT_TRUE(windowAt(t, 59, 0));   // K at the right edge: no move
    t.keys({"F12"});
    EXPECT_TRUE(screenBecomes(t, before));
    EXPECT_EQ(t.cursor(), cursor);

    t.keys({"q"});
    EXPECT_EQ(status.read(), "0");
    EXPECT_TRUE(t.waitForText("normal two"));
}

TEST(EndToEnd, ModesCharacterSetAndPenArePutBack) {
    // The same keys to the program with and without the calculator in
    // between must leave the same screen: insert mode, origin mode with
    // margins and the DEC graphics set are all in force when 'p' prints.
    std::string withCalculator, without, cursorWith, cursorWithout;
    for (bool pop : {true, false}) {
        TmuxSession t(90, 28, command("modes"));
        ASSERT_TRUE(t.waitForText("READY"));
        if (pop) {
            t.keys({"F12"});
            ASSERT_TRUE(windowAt(t, 69, 0));
            EXPECT_NE(t.screen().find("OFF"), std::string::npos);
            EXPECT_EQ(t.screenWithColours().find('\x0e'), std::string::npos);   // in ASCII, not DEC graphics
            t.keys({"7", "Down", "Down"});
            ASSERT_TRUE(windowAt(t, 69, 2));
            t.keys({"F12"});
            ASSERT_TRUE(windowAt(t, -1, -1));
        }
        t.keys({"p"});
        ASSERT_TRUE(t.waitForText("pq"));   // capture -e marks the DEC graphics cells
        (pop ? withCalculator : without) = t.screenWithColours();
        (pop ? cursorWith : cursorWithout) = t.cursor();
    }
    EXPECT_EQ(withCalculator, without);
    EXPECT_EQ(cursorWith, cursorWithout);
    EXPECT_EQ(cursorField(cursorWith, 3), "1");   // insert
    EXPECT_EQ(cursorField(cursorWith, 4), "1");   // origin
}

TEST(EndToEnd, OutputWaitsWhileUpAndNoneIsLost) {
    TmuxSession t(80, 25, command("stream"));
    ASSERT_TRUE(t.waitForText("line 3"));
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, 59, 0));
    const std::string frozen = t.screen();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(t.screen(), frozen);   // the program's output waits
    t.keys({"F12"});
    ASSERT_TRUE(t.waitForText("STREAM DONE", 15000));
    int expected = 1;
    for (const std::string& line : splitLines(t.history())) {
        if (line.rfind("line ", 0) != 0) continue;
        EXPECT_EQ(line, "line " + std::to_string(expected));
        ++expected;
    }
    EXPECT_EQ(expected, 201);
}

TEST(EndToEnd, TerminalSmallerThanTheWindowRefusesAndShowsNothing) {
    for (const auto& [columns, rows] : {std::pair{20, 16}, {21, 15}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        StatusFile status;
        TmuxSession t(columns, rows, status.after(command("colours")));
        ASSERT_TRUE(t.waitForText("READY"));
        const std::string before = t.screenWithColours();
        t.keys({"F12"});
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        EXPECT_EQ(t.screenWithColours(), before);
        t.keys({"x"});
        EXPECT_EQ(status.read(), "7");
    }
}

TEST(EndToEnd, AnyTerminalThatHoldsTheWindowWillDo) {
    // The edges are the terminal's own, whatever its size.
    for (const auto& [columns, rows] : {std::pair{21, 16}, {60, 20}, {79, 25}, {80, 24}}) {
        SCOPED_TRACE(std::to_string(columns) + "x" + std::to_string(rows));
        TmuxSession t(columns, rows, command("colours"));
        ASSERT_TRUE(t.waitForText("READY"));
        const std::string before = t.screenWithColours();
        const std::string cursor = t.cursor();
        t.keys({"F12"});
        ASSERT_TRUE(windowAt(t, columns - 21, 0)) << t.screen();
        t.keys({"z"});
        ASSERT_TRUE(windowAt(t, columns - 21, rows - 16)) << t.screen();
        t.keys({"a"});
        ASSERT_TRUE(windowAt(t, 0, rows - 16)) << t.screen();
        t.keys({"Up"});
        ASSERT_TRUE(windowAt(t, 0, std::max(rows - 17, 0))) << t.screen();
        t.keys({"F12"});
        EXPECT_TRUE(screenBecomes(t, before)) << t.screenWithColours();
        EXPECT_EQ(t.cursor(), cursor);
    }
}

TEST(EndToEnd, ResizeWhileUpKeepsTheWindowOnTheScreen) {
    StatusFile status;
    TmuxSession t(100, 30, status.after(command("colours")));
    ASSERT_TRUE(t.waitForText("READY"));
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, 79, 0));
    t.keys({"z"});
    ASSERT_TRUE(windowAt(t, 79, 14));
    t.resize(85, 26);
    ASSERT_TRUE(windowAt(t, 64, 10)) << t.screen();
    t.keys({"9"});
    ASSERT_TRUE(t.waitForText("9"));
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, -1, -1));
    EXPECT_TRUE(t.waitFor([](const std::string& s) {
        return s.find("\u2551") == std::string::npos && s.find("READY") != std::string::npos;
    }));
    t.keys({"q"});
    EXPECT_EQ(status.read(), "0");
}

TEST(EndToEnd, TermAndHangupWhileUpPutTheTerminalBack) {
  for (int sig : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sig);
    StatusFile status;
    const std::string pidFile = status.path + ".pid";
    TmuxSession t(80, 25, status.after("sh -c 'echo $$ > " + pidFile + "; exec " + command("colours") + "'"));
    ASSERT_TRUE(t.waitForText("READY"));
    const std::string before = t.screenWithColours();
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, 59, 0));
    std::string pid;
    std::ifstream(pidFile) >> pid;
    unlink(pidFile.c_str());
    ASSERT_FALSE(pid.empty());
    kill(std::stoi(pid), sig);
    EXPECT_EQ(status.read(), std::to_string(128 + sig));
    EXPECT_TRUE(screenBecomes(t, before));
    EXPECT_EQ(cursorField(t.cursor(), 2), "1");   // cursor shown
  }
}

TEST(EndToEnd, KeysReachTheProgramUnchanged) {
    const std::string out = "/tmp/numlet-test-keys-" + std::to_string(getpid());
    TmuxSession t(80, 25, numlet + " sh -c 'stty raw -echo; echo GO; dd bs=1 count=17 2>/dev/null | od -An -tx1 > " +
                              out + "; sleep 60'");
    ASSERT_TRUE(t.waitForText("GO"));
    t.hex("61 1b 5b 41 62");
    t.hex("1b 5b 32 34 7e");   // F12: not for the program
    ASSERT_TRUE(windowAt(t, 59, 0));
    t.hex("1b 5b 32 34 7e");
    ASSERT_TRUE(windowAt(t, -1, -1));
    t.hex("e2 82 ac 1b 5b 3c 30 3b 31 3b 31 4d");
    std::string bytes;
    for (int waited = 0; waited < 5000 && bytes.empty(); waited += 20) {
        std::ifstream in(out);
        std::getline(in, bytes, '\0');
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(out);
    std::getline(in, bytes, '\0');
    unlink(out.c_str());
    std::string compact;
    for (char c : bytes)
        if (c != '\n') compact += c;
    EXPECT_EQ(compact, " 61 1b 5b 41 62 e2 82 ac 1b 5b 3c 30 3b 31 3b 31 4d");
}

// Reads what the program received, once `count` bytes have come.
std::string receivedBytes(const std::string& out) {
    std::string bytes;
    for (int waited = 0; waited < 5000 && bytes.empty(); waited += 20) {
        std::ifstream in(out);
        std::getline(in, bytes, '\0');
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::ifstream in(out);
    std::getline(in, bytes, '\0');
    unlink(out.c_str());
    std::string compact;
    for (char c : bytes)
        if (c != '\n') compact += c;
    return compact;
}

// Typed in one burst, far faster than the keys flash: every key before the
// closing F12 is the calculator's, every key after it the program's.
TEST(EndToEnd, KeysBeforeTheClosingHotKeyAreTakenAndTheRestReachTheProgram) {
    const std::string out = "/tmp/numlet-test-burst-" + std::to_string(getpid());
    TmuxSession t(80, 25, numlet + " sh -c 'stty raw -echo; echo GO; dd bs=1 count=3 2>/dev/null | od -An -tx1 > " +
                              out + "; sleep 60'");
    ASSERT_TRUE(t.waitForText("GO"));
    t.hex("1b 5b 32 34 7e");
    ASSERT_TRUE(windowAt(t, 59, 0));
    // 1 2 3 Enter 4 5 6 + F12 x y z
    t.hex("31 32 33 0d 34 35 36 2b 1b 5b 32 34 7e 78 79 7a");
    EXPECT_EQ(receivedBytes(out), " 78 79 7a");
    ASSERT_TRUE(windowAt(t, -1, -1));
    t.hex("1b 5b 32 34 7e");
    ASSERT_TRUE(windowAt(t, 59, 0));
    EXPECT_TRUE(t.waitForText("579.0000")) << t.screen();
}

// F12 while a key waits for a further key (EEX, STO, RCL, FIX, a math error
// message) closes the calculator at once; EEX ends as its own key would.
TEST(EndToEnd, HotKeyClosesWhileAKeyWaitsForAnother) {
    struct Case {
        std::vector<std::string> keys;
        const char* shownAfter;   // at the next pop-up
    } cases[] = {
        {{"5", "[", "7", "2"}, "500.0000"},
        {{"6", "]", "1"}, "6.0000"},
        {{"]", "2"}, "0.0000"},
        {{"7", "[", "-"}, "7.0000"},
        {{"0", "]", "+"}, "0.0000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.front() + c.keys.back());
        StatusFile status;
        TmuxSession t(80, 25, status.after(command("colours")));
        ASSERT_TRUE(t.waitForText("READY"));
        const std::string before = t.screenWithColours();
        t.keys({"F12"});
        ASSERT_TRUE(windowAt(t, 59, 0));
        t.keys(c.keys);
        std::this_thread::sleep_for(std::chrono::milliseconds(300 * int(c.keys.size())));
        t.keys({"F12"});
        EXPECT_TRUE(screenBecomes(t, before)) << t.screen();
        t.keys({"F12"});
        ASSERT_TRUE(windowAt(t, 59, 0));
        EXPECT_TRUE(t.waitForText(c.shownAfter)) << t.screen();
        t.keys({"F12"});
        ASSERT_TRUE(windowAt(t, -1, -1));
        t.keys({"x"});   // the program has its keys again
        EXPECT_EQ(status.read(), "7");
    }
}

TEST(EndToEnd, CommandThatCannotRun) {
    StatusFile status;
    const std::string plain = "/tmp/numlet-test-plain-" + std::to_string(getpid());
    { std::ofstream(plain) << "echo\n"; }
    chmod(plain.c_str(), 0644);
    TmuxSession t(80, 25, status.after(numlet + " no-such-command-here"));
    EXPECT_EQ(status.read(), "127");
    EXPECT_TRUE(t.waitForText("numlet: no-such-command-here: command not found"));
    StatusFile status2;
    TmuxSession t2(80, 25, status2.after(numlet + " " + plain));
    EXPECT_EQ(status2.read(), "126");
    unlink(plain.c_str());
    StatusFile status3;
    TmuxSession t3(80, 25, status3.after(numlet + " ''"));
    EXPECT_EQ(status3.read(), "127");
    EXPECT_TRUE(t3.waitForText("numlet: empty command name\n"));
}

TEST(CommandLine, HelpVersionAndNoTerminal) {
    int status = -1;
    const std::string help = shellOutput(numlet + " --help", &status);
    EXPECT_NE(help.find("Usage: numlet [OPTION...] [COMMAND [ARG...]]"), std::string::npos);
    EXPECT_NE(help.find("--hot-key KEY"), std::string::npos);
    EXPECT_NE(help.find("at least 21 columns by 16 rows"), std::string::npos);
    EXPECT_EQ(status, 0);
    for (const std::string bad : {" --hot-key F13 true", " --hot-key", " --bogus true"}) {
        const std::string error = shellOutput(numlet + bad + " 2>&1", &status);
        EXPECT_EQ(status, 2) << bad;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    }
    shellOutput("NUMLET_HOT_KEY=shift+numlock " + numlet + " true 2>&1", &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(shellOutput(numlet + " --version", &status), "numlet 1.0\n");
    EXPECT_EQ(status, 0);
    const std::string message = shellOutput(numlet + " true < /dev/null 2>&1", &status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
}

TEST(EndToEnd, NothingOnTheScreenIsWipedAtStartAndThePopUpLeavesItAll) {
    TmuxSession t(80, 25, "echo earlier one; printf '\\033[1;35mearlier two\\033[0m\\n'; printf partial; " + numlet +
                              " sh -c 'echo hello; sleep 60'");
    ASSERT_TRUE(t.waitForText("hello"));
    const std::vector<std::string> lines = t.lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "earlier one");
    EXPECT_EQ(lines[1], "earlier two");
    EXPECT_EQ(lines[2], "partial");   // numlet's banner starts on a line of its own
    EXPECT_EQ(t.history(), t.screen());   // nothing pushed into the scrollback
    const std::string before = t.screenWithColours();
    const std::string cursor = t.cursor();
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, 59, 0));
    EXPECT_EQ(cursorField(t.cursor(), 7), "1");   // drawn on the alternate screen
    t.keys({"a"});   // over the earlier lines, the banner and the program's line
    ASSERT_TRUE(windowAt(t, 0, 0));
    t.keys({"F12"});
    EXPECT_TRUE(screenBecomes(t, before)) << t.screen();   // the earlier lines too, colours and all
    EXPECT_EQ(t.cursor(), cursor);
}

TEST(EndToEnd, ChosenHotKeyAndTheBannerThatNamesIt) {
    // tmux does not report Num Lock: the banner names the chosen key alone;
    // the option wins over the environment.
    TmuxSession t(80, 25, "NUMLET_HOT_KEY=F2 " + numlet +
                              " --hot-key shift+F5 sh -c 'stty raw -echo; echo hello; dd bs=1 count=4 2>/dev/null | od -An -c; sleep 60'");
    ASSERT_TRUE(t.waitForText("hello"));
    EXPECT_NE(t.screen().find("Numlet is loaded. Press Shift+F5 to activate."), std::string::npos) << t.screen();
    t.keys({"F5"});   // not the hot key: the program has it ("\e[15~" is four of its bytes)
    t.keys({"S-F5"});
    ASSERT_TRUE(windowAt(t, 59, 0)) << t.screen();
    t.keys({"7", "S-F5"});
    ASSERT_TRUE(windowAt(t, -1, -1));
    EXPECT_TRUE(t.waitForText("033   [   1   5")) << t.screen();
}

TEST(EndToEnd, CursorWaitingToWrapStillWraps) {
    std::string withCalculator, without;
    for (bool pop : {true, false}) {
        TmuxSession t(80, 25, command("edge"));
        ASSERT_TRUE(t.waitForText("EEEE"));
        if (pop) {
            t.keys({"F12"});
            ASSERT_TRUE(windowAt(t, 59, 0));
            t.keys({"F12"});
            ASSERT_TRUE(windowAt(t, -1, -1));
        }
        t.keys({"p"});
        ASSERT_TRUE(t.waitForText("pq"));
        // Text and cursor: tmux keeps blank cells that were erased apart
        // from cells never used, which only its colour capture shows.
        (pop ? withCalculator : without) = t.screen() + t.cursor();
    }
    EXPECT_EQ(withCalculator, without);
    EXPECT_NE(without.find("\npq\n"), std::string::npos);
}

namespace {

// The pane's screen modes: alternate screen, mouse reports (any, SGR),
// keypad, cursor keys, cursor shown.
std::string paneModes(TmuxSession& t) {
    std::string out = t.run("display-message -p '#{alternate_on},#{mouse_any_flag},#{mouse_sgr_flag},#{keypad_flag},"
                            "#{keypad_cursor_flag},#{cursor_flag}'");
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// The terminal settings of the pane's pseudo-terminal, as stty prints them.
std::string paneSettings(TmuxSession& t) {
    std::string tty = t.run("display-message -p '#{pane_tty}'");
    while (!tty.empty() && tty.back() == '\n') tty.pop_back();
    return shellOutput("stty -a -F " + tty);
}

bool rawMode(const std::string& settings) {
    return settings.find("-icanon") != std::string::npos && settings.find("-echo ") != std::string::npos;
}

}  // namespace

TEST(EndToEnd, StoppedNumletGivesTheTerminalBackAndTakesItAgainOnFg) {
    StatusFile status;   // only its name, for the pid
    const std::string pidFile = status.path + ".pid";
    TmuxSession t(80, 25, "PS1='$ ' bash --norc --noprofile --noediting -i");
    ASSERT_TRUE(t.waitForText("$"));
    t.keys({"sh -c 'echo $$ > " + pidFile + "; exec " + command("full") + "'", "Enter"});
    ASSERT_TRUE(t.waitForText("ALT READY"));
    std::string pid;
    ASSERT_TRUE(t.waitFor([&](const std::string&) { return bool(std::ifstream(pidFile) >> pid); }));
    unlink(pidFile.c_str());
    const std::string before = t.screenWithColours();
    const std::string cursor = t.cursor();
    const std::string modes = paneModes(t);
    EXPECT_EQ(modes, "1,1,1,1,1,1");
    EXPECT_TRUE(rawMode(paneSettings(t)));

    for (bool up : {false, true}) {
        SCOPED_TRACE(up ? "calculator up" : "calculator down");
        if (up) {
            t.keys({"F12"});
            ASSERT_TRUE(windowAt(t, 59, 0));
        }
        kill(std::stoi(pid), SIGTSTP);
        ASSERT_TRUE(t.waitForText("Stopped")) << t.screen();
        // The program's screen and modes are off, the calculator with them.
        EXPECT_EQ(paneModes(t), "0,0,0,0,0,1");
        EXPECT_NE(t.screen().find("normal two"), std::string::npos);
        EXPECT_EQ(windowPlace(t.screen()), std::make_pair(-1, -1));
        t.keys({"fg", "Enter"});
        if (up) {
            ASSERT_TRUE(windowAt(t, 59, 0)) << t.screen();
            EXPECT_TRUE(rawMode(paneSettings(t)));
            t.keys({"F12"});
        }
        EXPECT_TRUE(screenBecomes(t, before)) << t.screen();
        EXPECT_EQ(t.cursor(), cursor);
        EXPECT_EQ(paneModes(t), modes);
        EXPECT_TRUE(rawMode(paneSettings(t)));
    }
    t.keys({"F12"});   // the hot key is numlet's, not echoed
    ASSERT_TRUE(windowAt(t, 59, 0)) << t.screen();
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, -1, -1));
    t.keys({"q"});
    ASSERT_TRUE(t.waitForText("normal two"));
    // Keys typed before bash has the terminal again would go to the
    // program's pseudo-terminal, which ends with it: wait for the prompt.
    ASSERT_TRUE(t.waitFor([](const std::string& s) {
        const std::vector<std::string> lines = splitLines(s);
        for (size_t i = lines.size(); i-- > 0;)
            if (!lines[i].empty()) return lines[i] == "$";
        return false;
    })) << t.screen();
    t.keys({"echo status $?", "Enter"});
    EXPECT_TRUE(t.waitForText("status 0"));
}

TEST(EndToEnd, StopAndContinueFromOutsideLeavesItWorking) {
    StatusFile status;
    const std::string pidFile = status.path + ".pid";
    TmuxSession t(80, 25, status.after("sh -c 'echo $$ > " + pidFile + "; exec " + command("colours") + "'"));
    ASSERT_TRUE(t.waitForText("READY"));
    std::string pid;
    ASSERT_TRUE(t.waitFor([&](const std::string&) { return bool(std::ifstream(pidFile) >> pid); }));
    unlink(pidFile.c_str());
    const std::string before = t.screenWithColours();
    t.keys({"F12"});
    ASSERT_TRUE(windowAt(t, 59, 0));
    kill(std::stoi(pid), SIGSTOP);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(std::stoi(pid), SIGCONT);
    t.keys({"7"});
    ASSERT_TRUE(t.waitForText("7.0000")) << t.screen();
    t.keys({"F12"});
    EXPECT_TRUE(screenBecomes(t, before));
    t.keys({"x"});
    EXPECT_EQ(status.read(), "7");
}

TEST(EndToEnd, WithoutAnAlternateScreenTheShadowPutsTheScreenBack) {
    // terminfo without one (TERM=vt100), and tmux with the alternate screen
    // switched off, which only the probe finds out.
    for (bool probe : {false, true}) {
        SCOPED_TRACE(probe ? "probe" : "terminfo");
        TmuxSession t(100, 30, probe ? command("colours") : "TERM=vt100 " + command("colours"));
        if (probe) t.run("set-option -g alternate-screen off");
        ASSERT_TRUE(t.waitForText("READY"));
        if (probe) {   // the setting reaches the pane once numlet runs; start it again
            t.run("respawn-pane -k " + std::string("'") + command("colours") + "'");
            ASSERT_TRUE(t.waitForText("READY"));
        }
        const std::string before = t.screenWithColours();
        const std::string cursor = t.cursor();
        t.keys({"F12"});
        ASSERT_TRUE(windowAt(t, 79, 0));
        EXPECT_EQ(cursorField(t.cursor(), 7), "0");   // on the program's own screen
        t.keys({"a", "z"});
        ASSERT_TRUE(windowAt(t, 0, 14));
        t.keys({"F12"});
        EXPECT_TRUE(screenBecomes(t, before)) << t.screenWithColours();
        EXPECT_EQ(t.cursor(), cursor);
    }
}

TEST(EndToEnd, PopUpInsideOutputThatNeverEndsComesAfterAQuarterSecond) {
    // A CSI, a UTF-8 character, an OSC, an APC, a DCS before its data, in
    // its data, and right after an ESC of its own: each cut there, and the
    // program's next line lands as it would have.
    for (const char* cut : {"\\033[3", "\\342\\202", "\\033]0;title", "\\033_Gf=100", "\\033P1;2", "\\033PA",
                            "\\033Pq\\033"}) {
        SCOPED_TRACE(cut);
        TmuxSession t(80, 24, numlet + " sh -c \"stty -echo; printf 'READY\\n" + cut + "'; read x; echo after; sleep 60\"");
        ASSERT_TRUE(t.waitForText("READY"));
        t.keys({"F12"});
        ASSERT_TRUE(windowAt(t, 59, 0)) << t.screen();
        t.keys({"F12"});
        ASSERT_TRUE(windowAt(t, -1, -1));
        t.keys({"Enter"});
        EXPECT_TRUE(t.waitFor([](const std::string& s) { return s.find("\nafter\n") != std::string::npos; }))
            << t.screen();
    }
}

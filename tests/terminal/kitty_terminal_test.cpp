// numlet under a terminal played by the test: a pseudo-terminal whose other
// end answers the start-up queries as a kitty-protocol terminal would, sends
// press, repeat and release events, and reads the screen through libvterm.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

#include "platform/terminal/shadow_screen.h"

using terminal::ShadowScreen;

namespace {

const std::string numlet = NUMLET_PATH;
const std::string fixture = FIXTURE_PATH;

class PlayedTerminal {
public:
    // kitty: answer `CSI ? u` (else only the cursor and device queries).
    PlayedTerminal(bool kitty, const std::vector<std::string>& argv, unsigned short rows = 25,
                   unsigned short columns = 80)
        : kitty_(kitty) {
        winsize ws{rows, columns, 0, 0};
        pid_ = forkpty(&master_, nullptr, nullptr, &ws);
        if (pid_ == 0) {
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            setenv("TERM", "xterm-256color", 1);
            execv(args[0], args.data());
            _exit(99);
        }
        fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
    ~PlayedTerminal() {
        if (pid_ > 0 && !exited_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(master_);
    }

    void send(const std::string& bytes) {
        [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
    }

    // Reads what numlet writes for `ms`, answering queries as it goes.
    void pump(int ms) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        do {
            pollfd p{master_, POLLIN, 0};
            if (poll(&p, 1, 5) > 0) readSome();
        } while (std::chrono::steady_clock::now() < until);
    }

    bool waitFor(const std::function<bool()>& ready, int timeoutMs = 5000) {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            if (ready()) return true;
            pump(10);
        }
        return ready();
    }

    int exitStatus(int timeoutMs = 5000) {
        for (int waited = 0; waited < timeoutMs; waited += 10) {
            pump(10);
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                exited_ = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }

    pid_t pid() const { return pid_; }
    int answerDelayMs = 0;   // a slow terminal: its answers come this late
    const ShadowScreen& screen() const { return screen_; }
    const std::string& output() const { return output_; }
    std::string text() const { return screen_.text(); }

    // Column of the window's top-left corner on row `row`, or -1.
    int windowColumnOnRow(int row) const {
        for (int c = 0; c + 20 < 80; ++c)
            if (screen_.cell(row, c).chars[0] == U'\u2554' && screen_.cell(row, c + 20).chars[0] == U'\u2557')
                return c;
        return -1;
    }

private:
    void readSome() {
        char buffer[8192];
        const ssize_t n = read(master_, buffer, sizeof buffer);
        if (n <= 0) return;
        output_.append(buffer, size_t(n));
        screen_.feed(reinterpret_cast<const uint8_t*>(buffer), size_t(n));
        answer();
    }

    // Where the cursor is on the screen read so far.
    std::string cursorReport() const {
        const terminal::ShadowCursor c = screen_.cursor();
        return "\x1b[" + std::to_string(c.row + 1) + ";" + std::to_string(c.column + 1) + "R";
    }

    void answer() {
        if (answerDelayMs > 0 && output_.find("\x1b[c", scanned_) != std::string::npos)
            std::this_thread::sleep_for(std::chrono::milliseconds(answerDelayMs));
        for (;;) {
            const size_t at = output_.find("\x1b[", scanned_);
            if (at == std::string::npos || at + 3 > output_.size()) break;
            scanned_ = at + 2;
            if (output_.compare(at, 4, "\x1b[6n") == 0) late_ += cursorReport();
            else if (output_.compare(at, 4, "\x1b[?u") == 0 && kitty_) late_ += "\x1b[?0u";
            else if (output_.compare(at, 3, "\x1b[c") == 0) late_ += "\x1b[?62;22c";
        }
        if (late_.empty()) return;
        if (answerDelayMs_ > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(answerDelayMs_));
            answerDelayMs_ = 0;   // only the first answers are slow
        }
        send(late_);
        late_.clear();
    }

public:
    // The next answers wait this long (a terminal still starting up).
    void delayAnswers(int ms) { answerDelayMs_ = ms; }

private:
    int answerDelayMs_ = 0;
    std::string late_;

    bool kitty_;
    pid_t pid_ = -1;
    int master_ = -1;
    bool exited_ = false;
    ShadowScreen screen_{25, 80};
    std::string output_;
    size_t scanned_ = 0;
};

void expectSameCells(const ShadowScreen& a, const std::vector<terminal::Cell>& before) {
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) ASSERT_EQ(a.cell(r, c), before[size_t(r) * 80 + c]) << r << "," << c;
}

std::vector<terminal::Cell> cellsOf(const ShadowScreen& s) {
    std::vector<terminal::Cell> out;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c) out.push_back(s.cell(r, c));
    return out;
}

}  // namespace

TEST(KittyTerminal, HeldKeysMoveUntilReleasedAndNumLockCloses) {
    PlayedTerminal t(true, {numlet, fixture, "colours"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("READY") != std::string::npos; })) << t.text();
    t.pump(100);
    const std::vector<terminal::Cell> before = cellsOf(t.screen());
    const terminal::ShadowCursor cursorBefore = t.screen().cursor();
    EXPECT_EQ(cursorBefore.shape, 4);   // the program's steady underline

    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; })) << t.text();
    EXPECT_NE(t.output().find("\x1b[>11u"), std::string::npos);   // flags 1, 2 and 8 pushed
    EXPECT_FALSE(t.screen().cursor().visible);
    t.send("\x1b[24;1:3~");   // F12 let go: nothing more

    // J held: press, then repeats; the window keeps moving left.
    t.send("\x1b[106u");
    for (int i = 0; i < 10; ++i) {
        t.pump(30);
        t.send("\x1b[106;1:2u");
    }
    t.send("\x1b[106;1:3u");
    t.pump(100);
    const int stopped = t.windowColumnOnRow(0);
    EXPECT_GE(stopped, 0);
    EXPECT_LE(stopped, 59 - 5);   // about 60 cells a second for some 300 ms
    t.pump(300);
    EXPECT_EQ(t.windowColumnOnRow(0), stopped);   // released: no more

    // Keys typed while up: number-pad digits and Enter in kitty form.
    t.send("\x1b[57400u\x1b[57400;1:3u\x1b[57414u\x1b[57414;1:3u\x1b[57401u\x1b[57401;1:3u\x1b[57413u\x1b[57413;1:3u");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("3.0000") != std::string::npos; })) << t.text();

    t.send("\x1b[57360u\x1b[57360;1:3u");   // Num Lock
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0 && t.screen().cursor().visible; }));
    const size_t pushed = t.output().find("\x1b[>11u");
    EXPECT_NE(t.output().find("\x1b[<u", pushed), std::string::npos);
    expectSameCells(t.screen(), before);
    const terminal::ShadowCursor cursorAfter = t.screen().cursor();
    EXPECT_EQ(cursorAfter.row, cursorBefore.row);
    EXPECT_EQ(cursorAfter.column, cursorBefore.column);
    EXPECT_EQ(cursorAfter.shape, 4);
    terminal::Rendition programsPen;   // bold green, as the program left it
    programsPen.bold = true;
    programsPen.foreground = {1, 2};
    EXPECT_EQ(t.screen().pen(), programsPen);

    t.send("x");
    EXPECT_EQ(t.exitStatus(), 7);
}

TEST(KittyTerminal, AnswersThatComeLateAreStillNumlets) {
    PlayedTerminal t(true, {numlet, "/bin/sh", "-c", "stty raw -echo; echo GO; dd bs=1 count=3 2>/dev/null | od -An -c"});
    t.delayAnswers(2500);   // past numlet's wait: the program runs before they come
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }, 8000)) << t.text();
    t.send("\x1b[24~");   // the kitty answer came late, and counts
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; })) << t.text();
    EXPECT_NE(t.output().find("\x1b[>11u"), std::string::npos);
    t.send("\x1b[57360u\x1b[57360;1:3u");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; }));
    t.send("abc");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("a   b   c") != std::string::npos; })) << t.text();
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST(KittyTerminal, AnswersToNumletsQueriesNeverReachTheProgram) {
    PlayedTerminal t(true, {numlet, "/bin/sh", "-c", "stty raw -echo; echo GO; dd bs=1 count=3 2>/dev/null | od -An -c"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; })) << t.text();
    t.send("abc");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("a   b   c") != std::string::npos; })) << t.text();
    EXPECT_EQ(t.exitStatus(), 0);
}

namespace {

// A push of kitty keyboard flags, CSI > digits u, anywhere in `out`.
bool hasKittyPush(const std::string& out) {
    for (size_t at = out.find("\x1b[>"); at != std::string::npos; at = out.find("\x1b[>", at + 1)) {
        size_t end = at + 3;
        while (end < out.size() && out[end] >= '0' && out[end] <= '9') ++end;
        if (end < out.size() && out[end] == 'u') return true;
    }
    return false;
}

}  // namespace

TEST(KittyTerminal, WithoutTheProtocolNothingIsPushed) {
    PlayedTerminal t(false, {numlet, fixture, "colours"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("READY") != std::string::npos; }));
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; }));
    t.send("j");   // each press moves one cell
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 58; }));
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; }));
    EXPECT_FALSE(hasKittyPush(t.output()));
    EXPECT_EQ(t.output().find("\x1b[<u"), std::string::npos);
    t.send("q");
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST(KittyTerminal, PopUpAskedInsideASequenceWaitsForItsEnd) {
    PlayedTerminal t(false, {numlet, fixture, "partial"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("READY") != std::string::npos; }));
    t.pump(100);   // the program now stands inside "ESC [ 3"
    t.send("\x1b[24~");
    t.pump(50);
    EXPECT_LT(t.windowColumnOnRow(0), 0);   // not yet
    t.send("c");   // the program ends its sequence: the calculator comes up after it
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; })) << t.text();
    // The sequence is whole on the terminal before the calculator's first
    // byte; the rest of the program's output waits until it closes.
    const size_t sequence = t.output().find("\x1b[31m");
    ASSERT_NE(sequence, std::string::npos);
    EXPECT_LT(sequence, t.output().find("\x1b[?25l", sequence));
    EXPECT_EQ(t.output().find('\x18'), std::string::npos);   // nothing cancelled
    EXPECT_EQ(t.text().find("DONE"), std::string::npos);
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; }));
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("DONE") != std::string::npos; }));
    const std::string text = t.text();
    const int doneRow = int(std::count(text.begin(), text.begin() + text.find("DONE"), '\n'));
    EXPECT_EQ(t.screen().cell(doneRow, 0).rendition.foreground, (terminal::Colour{1, 1}));   // red, as asked
    t.send("q");
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST(KittyTerminal, SequenceThatNeverEndsIsCancelledAfterAQuarterSecond) {
    PlayedTerminal t(false, {numlet, fixture, "partial"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("READY") != std::string::npos; }));
    t.pump(100);
    const size_t from = t.output().size();
    const auto start = std::chrono::steady_clock::now();
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; })) << t.text();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 0.24);
    EXPECT_LT(seconds, 2.0);
    // CAN first, before anything of the calculator's.
    EXPECT_EQ(t.output().find('\x18', from), from);
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; }));
    t.send("c");   // the rest of the cancelled sequence is plain text now
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("1mDONE") != std::string::npos; })) << t.text();
    t.send("q");
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST(KittyTerminal, RandomInputAndOutputNeitherCrashNorHang) {
    // The program ignores the signals that random control bytes raise.
    PlayedTerminal t(true, {numlet, "/bin/sh", "-c", "trap \"\" INT QUIT TSTP; head -c 400000 /dev/urandom; sleep 30"});
    std::mt19937 random(11);
    const std::string pieces[] = {"\x1b[24~", "\x1b[57360u", "\x1b[106;1:2u", "\x1b[", "\x1b[<0;3;4M", "1", "+",
                                  "\r", "\x1b[200~", "\x1b[201~", "\x1b", "j", "k", "\x1b[A"};
    for (int i = 0; i < 150; ++i) {
        std::string bytes;
        for (int k = 0; k < 8; ++k)
            bytes += random() % 2 ? pieces[random() % (sizeof pieces / sizeof pieces[0])] : std::string(1, char(random()));
        t.send(bytes);
        t.pump(10);
    }
    const pid_t pid = t.pid();
    kill(pid, SIGTERM);
    EXPECT_EQ(t.exitStatus(), 128 + SIGTERM);
}

TEST(KittyTerminal, AnswersForTheProgramArrivingWhileUpWaitForIt) {
    PlayedTerminal t(true, {numlet, "/bin/sh", "-c", "stty raw -echo; echo GO; dd bs=1 count=6 2>/dev/null | od -An -c"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }));
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; }));
    t.send("\x1b[5;7R");   // the answer to a cursor query the program made
    t.pump(100);
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("033   [   5   ;   7   R") != std::string::npos; })) << t.text();
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST(KittyTerminal, KeysRightAfterTheHotKeyAreTheCalculators) {
    PlayedTerminal t(false, {numlet, "/bin/sh", "-c", "stty raw -echo; echo GO; dd bs=1 count=1 2>/dev/null | od -An -c"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }));
    t.send("\x1b[24~56");   // in one read
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("56") != std::string::npos; })) << t.text();
    ASSERT_EQ(t.windowColumnOnRow(0), 59);
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; }));
    t.send("z");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("   z") != std::string::npos; })) << t.text();
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST(KittyTerminal, TooSmallATerminalRingsThreeBells) {
    PlayedTerminal t(false, {numlet, fixture, "colours"}, 16, 20);   // one column short of the window
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("READY") != std::string::npos; }));
    const size_t from = t.output().size();
    const auto start = std::chrono::steady_clock::now();
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return std::count(t.output().begin() + from, t.output().end(), '\a') == 3; }));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 0.29);   // the first two bells are followed by 150 ms each
    t.pump(600);
    EXPECT_EQ(std::count(t.output().begin() + from, t.output().end(), '\a'), 3);   // not again for the release
    EXPECT_EQ(t.output().find("\x1b[?25l", from), std::string::npos);   // nothing drawn
    t.send("q");
    EXPECT_EQ(t.exitStatus(), 0);
}

TEST(KittyTerminal, HotKeyWorksAgainAfterClosingWithoutItsRelease) {
    PlayedTerminal t(true, {numlet, fixture, "colours"});
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("READY") != std::string::npos; }));
    for (int round = 0; round < 2; ++round) {
        t.send("\x1b[24~");   // the release comes after the pop, in legacy form: not at all
        ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; })) << "round " << round;
        t.send("\x1b[24~");
        ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; })) << "round " << round;
    }
    t.send("q");
    EXPECT_EQ(t.exitStatus(), 0);
}

namespace {

// A program that prints GO, then shows in od what it reads.
std::vector<std::string> reader(int bytes, const std::string& before = "") {
    return {numlet, "/bin/sh", "-c",
            "stty raw -echo; " + before + "echo GO; dd bs=1 count=" + std::to_string(bytes) +
                " 2>/dev/null | od -An -c; sleep 5"};
}

}  // namespace

TEST(KittyTerminal, TabClosesAndTypesXIntoTheProgram) {
    PlayedTerminal t(false, reader(6));
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }));
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; }));
    t.send("1\r3/\tx");   // the x after Tab is the program's
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("0   .   3   3   3   3") != std::string::npos; })) << t.text();
    EXPECT_LT(t.windowColumnOnRow(0), 0);
    EXPECT_EQ(t.output().find("\x1b]52;"), std::string::npos);   // no clipboard: the terminal did not offer one
}

TEST(KittyTerminal, TabTypesABracketedPasteAndCopiesWhereAllowed) {
    PlayedTerminal t(true, reader(12, "printf '\\033[?2004h'; "));
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }));
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; }));
    t.send("\x1b[50u\x1b[50;1:3u\x1b[13u\x1b[13;1:3u\x1b[53u\x1b[53;1:3u\x1b[42;2u\x1b[42;1:3u");   // 2 Enter 5 *
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("10.0000") != std::string::npos; })) << t.text();
    t.send("\x1b[9u\x1b[9;1:3u");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("033   [   2   0   0   ~   1   0 033   [   2   0") !=
                                       std::string::npos; }))
        << t.text();
    EXPECT_NE(t.output().find("\x1b]52;c;MTA=\x1b\\"), std::string::npos);   // "10"
}

TEST(KittyTerminal, APasteIsTypedIntoTheCalculator) {
    PlayedTerminal t(false, reader(1));
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }));
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; }));
    t.send("\x1b[200~12\r\n3 x*\x1b[201~");   // 12 Enter 3 *, the rest left out
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("36.0000") != std::string::npos; })) << t.text();
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; }));
    t.send("q");   // nothing of the paste reached the program
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("   q") != std::string::npos; })) << t.text();
}

TEST(KittyTerminal, AClickOnAKeyPressesItAndOffCloses) {
    PlayedTerminal t(false, reader(1, "printf '\\033[?1002h'; "));
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }));
    t.send("\x1b[24~");
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) == 59; }));
    EXPECT_NE(t.output().find("\x1b[?1000h\x1b[?1006h"), std::string::npos);
    // The window's '7' label is at its column 3, row 7; '+' spans rows 7-9.
    t.send("\x1b[<0;63;8M\x1b[<0;63;8m\x1b[<0;75;10M\x1b[<0;75;10m\x1b[<2;67;8M");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("7.0000") != std::string::npos; })) << t.text();
    const size_t from = t.output().size();
    t.send("\x1b[<0;62;6M\x1b[<0;63;6M");   // the frame beside OFF, then OFF
    ASSERT_TRUE(t.waitFor([&] { return t.windowColumnOnRow(0) < 0; }));
    // The calculator's mouse reporting off, the program's own back on.
    EXPECT_NE(t.output().find("\x1b[?1000l\x1b[?1006l\x1b[?1002h", from), std::string::npos);
}

TEST(KittyTerminal, AnswersComingAfterTheStartUpWaitNeverReachTheProgram) {
    PlayedTerminal t(true, reader(3));
    t.answerDelayMs = 800;   // numlet waits 500 ms
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("GO") != std::string::npos; }));
    t.answerDelayMs = 0;
    ASSERT_TRUE(t.waitFor([&] { return t.output().find("\x1b[>31u") != std::string::npos; }))
        << "the late kitty answer switches the protocol on";
    t.send("abc");
    ASSERT_TRUE(t.waitFor([&] { return t.text().find("a   b   c") != std::string::npos; })) << t.text();
}

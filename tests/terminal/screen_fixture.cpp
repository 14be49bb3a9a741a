// A program for numlet to run in the end-to-end tests: it fills the screen
// with coloured text and sets terminal modes, then answers a few keys.
//   colours  whole screen in colours, cursor shape 4, bold green pen
//   modes    the same, then margins, origin mode, insert mode, DEC graphics
//   alt      some lines, then the alternate screen filled
//   full     as alt, with mouse reports, bracketed paste, application keypad
//            and cursor keys on, as full-screen programs have them
//   stream   200 numbered lines, 20 ms apart
//   partial  "READY", then the start of an escape sequence; 'c' ends it
//   edge     "READY", then a line as wide as the screen: the cursor waits to wrap
// Keys: 'q' ends with status 0, 'x' with status 7, 'p' prints "pq".
#include <termios.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

volatile sig_atomic_t resized = 0;
std::string mode;

void put(const std::string& s) {
    for (size_t done = 0; done < s.size();) {
        const ssize_t n = write(STDOUT_FILENO, s.data() + done, s.size() - done);
        if (n <= 0) return;
        done += size_t(n);
    }
}

void fill(int rows, int columns, const char* last) {
    std::string out = "\x1b[0m\x1b[H";
    char sgr[32];
    for (int r = 0; r < rows; ++r) {
        std::snprintf(sgr, sizeof sgr, "\x1b[%d;1H", r + 1);
        out += sgr;
        for (int c = 0; c < columns; ++c) {
            const int fg = (r * 3 + c / 7) % 8, bg = (r + c / 5 + 3) % 8;
            std::snprintf(sgr, sizeof sgr, "\x1b[%s3%d;4%dm", (r + c) % 11 == 0 ? "1;" : "", fg, bg);
            if (c % 5 == 0) out += sgr;
            out += char('A' + (r * 7 + c) % 26);
        }
    }
    std::snprintf(sgr, sizeof sgr, "\x1b[%d;1H\x1b[0m", rows);
    out += sgr;
    out += last;
    put(out);
}

void draw() {
    winsize ws{};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws);
    const int rows = ws.ws_row > 0 ? ws.ws_row : 24, columns = ws.ws_col > 0 ? ws.ws_col : 80;
    if (mode == "alt" || mode == "full") {
        put("\x1b[?1049h");
        if (mode == "full") put("\x1b[?1000h\x1b[?1006h\x1b[?2004h\x1b=\x1b[?1h");
        fill(rows, columns, "ALT READY");
        put("\x1b[6;20H\x1b[32m");
        return;
    }
    fill(rows, columns, "READY");
    put("\x1b[4 q\x1b[8;34H\x1b[1;32m");
    if (mode == "modes") put("\x1b[5;20r\x1b[?6h\x1b[4h\x1b(0\x1b[4;34H");
}

}  // namespace

int main(int argc, char** argv) {
    mode = argc > 1 ? argv[1] : "colours";
    termios t;
    tcgetattr(STDIN_FILENO, &t);
    termios raw = t;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = [](int) { resized = 1; };
    sigaction(SIGWINCH, &sa, nullptr);

    if (mode == "stream") {
        for (int i = 1; i <= 200; ++i) {
            put("line " + std::to_string(i) + "\r\n");
            usleep(20000);
        }
        put("STREAM DONE\r\n");
    } else if (mode == "partial") {
        put("READY\r\n\x1b[3");
    } else if (mode == "edge") {
        winsize ws{};
        ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws);
        put("READY\r\n\x1b[33m" + std::string(ws.ws_col > 0 ? ws.ws_col : 80, 'E'));
    } else {
        if (mode == "alt" || mode == "full") put("normal one\r\nnormal two\r\n");
        draw();
    }
    for (;;) {
        char c;
        const ssize_t n = read(STDIN_FILENO, &c, 1);
        if (n < 0 && resized) {
            resized = 0;
            if (mode != "stream") draw();
            continue;
        }
        if (n <= 0) break;
        if (c == 'p') put("pq");
        if (c == 'c') put("1mDONE\x1b[0m");
        if (c == 'q' || c == 'x') {
            if (mode == "full") put("\x1b[?1000l\x1b[?1006l\x1b[?2004l\x1b>\x1b[?1l");
            if (mode == "alt" || mode == "full") put("\x1b[?1049l");
            put("\x1b[0m\x1b[0 q");
            tcsetattr(STDIN_FILENO, TCSANOW, &t);
            return c == 'x' ? 7 : 0;
        }
    }
    return 1;
}

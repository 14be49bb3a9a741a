// A program for the real-terminal key tests: it sets the terminal modes its
// arguments give, then records every byte it reads, as it read it, in a file.
//   key_probe FILE [SETUP]   SETUP is written first (C escapes \e and \\);
//                            FILE.ready appears once it is written; Ctrl+D
//                            (alone in a read, or in the kitty protocol's
//                            form) ends the program.
//   key_probe --query FILE   asks the kitty keyboard flags (CSI ? u) and
//                            writes the answer to FILE.
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string unescaped(const char* text) {
    std::string out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '\\' && p[1] == 'e') {
            out += '\x1b';
            ++p;
        } else if (*p == '\\' && p[1] == '\\') {
            out += '\\';
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

void put(const std::string& s) { [[maybe_unused]] ssize_t n = write(STDOUT_FILENO, s.data(), s.size()); }

std::string readFor(int ms) {
    std::string got;
    char buffer[256];
    pollfd p{STDIN_FILENO, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        if (n <= 0) break;
        got.append(buffer, size_t(n));
        if (got.find('u') != std::string::npos) break;
    }
    return got;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    termios saved{};
    tcgetattr(STDIN_FILENO, &saved);
    termios raw = saved;
    cfmakeraw(&raw);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    if (std::strcmp(argv[1], "--query") == 0 && argc > 2) {
        put("\x1b[?u");
        std::ofstream(argv[2]) << readFor(2000);
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        return 0;
    }
    if (argc > 2) put(unescaped(argv[2]));
    put("PROBE\r\n");
    std::ofstream out(argv[1], std::ios::binary);
    std::ofstream(std::string(argv[1]) + ".ready") << "ready\n";
    char buffer[256];
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
        const std::string got(buffer, size_t(n > 0 ? n : 0));
        if (n <= 0 || got == "\x04" || got.find("\x1b[100;5u") != std::string::npos) break;
        out.write(buffer, n);
        out.flush();
    }
    put("\x1b[?1l\x1b>\x1b[<u");
    tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    return 0;
}

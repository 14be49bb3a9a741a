// terminal_bench: bulk output through `cat` plain, under numlet and under
// tmux (as ratios from one run), numlet's resident set size, and its CPU
// use while the calculator is down and while it is up and idle.
//   terminal_bench [--megabytes N] [--idle-seconds S]
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    pid_t pid = -1;
    int master = -1;
    std::string tail;   // the last output, to answer queries in
    double cpuSeconds = 0;   // of the process itself, once it has ended
};

Run start(const std::vector<std::string>& argv) {
    Run run;
    winsize ws{50, 160, 0, 0};
    run.pid = forkpty(&run.master, nullptr, nullptr, &ws);
    if (run.pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        setenv("TERM", "xterm-256color", 1);
        execvp(args[0], args.data());
        _exit(127);
    }
    return run;
}

void answerQueries(Run& run, const char* data, size_t n) {
    run.tail.append(data, n);
    for (const char* q : {"\x1b[6n", "\x1b[c", "\x1b[>c"}) {
        if (run.tail.find(q) != std::string::npos) {
            const char* answer = q[2] == '6' ? "\x1b[1;1R" : q[2] == 'c' ? "\x1b[?62;22c" : "\x1b[>0;0;0c";
            [[maybe_unused]] ssize_t w = write(run.master, answer, std::strlen(answer));
        }
    }
    if (run.tail.size() > 64) run.tail.erase(0, run.tail.size() - 16);
}

// Reads everything until the child ends; returns the seconds taken.
double drain(Run& run, size_t* bytes) {
    const auto start = Clock::now();
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = read(run.master, buffer.data(), buffer.size());
        if (n > 0) {
            *bytes += size_t(n);
            answerQueries(run, buffer.data(), size_t(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break;   // EIO: the last holder of the terminal is gone
        }
    }
    rusage usage{};
    wait4(run.pid, nullptr, 0, &usage);
    close(run.master);
    run.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void pumpFor(Run& run, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    char buffer[65536];
    while (Clock::now() < until) {
        pollfd p{run.master, POLLIN, 0};
        if (poll(&p, 1, 10) > 0) {
            const ssize_t n = read(run.master, buffer, sizeof buffer);
            if (n > 0) answerQueries(run, buffer, size_t(n));
        }
    }
}

// utime + stime of a process, in seconds.
double cpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(all.substr(all.rfind(')') + 2));
    std::string f;
    unsigned long utime = 0, stime = 0;
    for (int i = 3; i <= 15 && fields >> f; ++i) {
        if (i == 14) utime = std::stoul(f);
        if (i == 15) stime = std::stoul(f);
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

std::string statusField(pid_t pid, const std::string& name) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(name + ":", 0) == 0) return line.substr(name.size() + 1);
    return "?";
}

std::string trim(std::string s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.erase(0, 1);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    long megabytes = 200;
    int idleSeconds = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--megabytes") == 0) megabytes = std::atol(argv[i + 1]);
        if (std::strcmp(argv[i], "--idle-seconds") == 0) idleSeconds = std::atoi(argv[i + 1]);
    }
    const std::string numlet = NUMLET_PATH;
    const std::string file = "/tmp/numlet-bench-" + std::to_string(getpid()) + ".txt";
    {
        // Text with some colour, as a build log or a listing has.
        std::ofstream out(file);
        std::string line;
        for (int i = 0; i < 100; ++i) line += char('a' + i % 26);
        const std::string coloured = "\x1b[32mok\x1b[0m " + line.substr(0, 90) + "\n";
        const long lines = megabytes * 1024 * 1024 / long(coloured.size());
        for (long i = 0; i < lines; ++i) out << (i % 3 == 0 ? coloured : line.substr(0, 96) + "\n");
    }

    size_t plainBytes = 0, numletBytes = 0, tmuxBytes = 0;
    Run plain = start({"cat", file});
    const double plainSeconds = drain(plain, &plainBytes);
    Run underNumlet = start({numlet, "cat", file});
    const double numletSeconds = drain(underNumlet, &numletBytes);
    const std::string socket = "numlet-bench-" + std::to_string(getpid());
    Run underTmux = start({"tmux", "-L", socket, "-f", "/dev/null", "new-session", "cat " + file});
    const double tmuxSeconds = drain(underTmux, &tmuxBytes);
    std::system(("tmux -L " + socket + " kill-server 2>/dev/null").c_str());
    unlink(file.c_str());

    std::printf("bulk output: %ld MB through cat in a 160 x 50 pseudo-terminal\n", megabytes);
    std::printf("  plain        %7.3f s  %8.1f MB/s\n", plainSeconds, megabytes / plainSeconds);
    std::printf("  numlet       %7.3f s  %8.1f MB/s  ratio %.2f  (numlet's own CPU %.2f s)\n", numletSeconds,
                megabytes / numletSeconds, numletSeconds / plainSeconds, underNumlet.cpuSeconds);
    std::printf("  tmux         %7.3f s  %8.1f MB/s  ratio %.2f\n", tmuxSeconds, megabytes / tmuxSeconds,
                tmuxSeconds / plainSeconds);
    std::printf("  bytes read: plain %zu, numlet %zu (banner and restore included), tmux %zu\n", plainBytes,
                numletBytes, tmuxBytes);

    // Resident size and CPU of numlet over an idle program.
    Run idle = start({numlet, "sleep", std::to_string(3 * idleSeconds + 5)});
    pumpFor(idle, 1000);
    const double downStart = cpuSeconds(idle.pid);
    pumpFor(idle, idleSeconds * 1000);
    const double downCpu = cpuSeconds(idle.pid) - downStart;
    [[maybe_unused]] ssize_t w = write(idle.master, "\x1b[24~", 5);   // F12: up
    pumpFor(idle, 500);
    const double upStart = cpuSeconds(idle.pid);
    pumpFor(idle, idleSeconds * 1000);
    const double upCpu = cpuSeconds(idle.pid) - upStart;
    std::printf("numlet over an idle program (sleep):\n");
    std::printf("  resident set: %s now, %s peak\n", trim(statusField(idle.pid, "VmRSS")).c_str(),
                trim(statusField(idle.pid, "VmHWM")).c_str());
    std::printf("  CPU while down: %.2f %%   while up and idle: %.2f %%\n", 100.0 * downCpu / idleSeconds,
                100.0 * upCpu / idleSeconds);
    kill(idle.pid, SIGTERM);
    size_t ignored = 0;
    drain(idle, &ignored);
    return plainBytes > 0 && numletBytes >= plainBytes ? 0 : 1;
}

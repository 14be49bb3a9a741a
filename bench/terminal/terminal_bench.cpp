// terminal_bench: numlet against script(1) and tmux, each run in a fresh
// pseudo-terminal drained as fast as possible, as ratios to the same command
// run directly (min / median of alternating runs); the shadow screen's cost
// per byte on the same streams in memory; numlet's peak resident set and its
// CPU use while the calculator is down and while it is up and idle.
//   terminal_bench [--megabytes N] [--runs N] [--idle-seconds S]
//                  [--workload NAME] [--size COLUMNSxROWS] [--numlet PATH]
//                  [--in-memory]
// --workload (ASCII, colour, CJK, cursor, seq, or idle for the memory and
// idle CPU figures alone) and --size run one row of
// the table, to look at one case closely; --numlet measures another build;
// --in-memory gives the shadow screen's cost a byte alone (quick, and the
// run to profile).
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/terminal/workloads.h"
#include "platform/terminal/shadow_screen.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string numletPath = NUMLET_PATH;   // --numlet: another build to measure

struct Size {
    int rows, columns;
};
constexpr Size sizes[] = {{25, 80}, {60, 200}};

struct Run {
    pid_t pid = -1;
    int master = -1;
    std::string tail;   // the last output, to answer queries in
};

Run start(const std::vector<std::string>& argv, Size size) {
    Run run;
    winsize ws{uint16_t(size.rows), uint16_t(size.columns), 0, 0};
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

// numlet and tmux ask the terminal about itself at start-up.
void answerQueries(Run& run, const char* data, size_t n) {
    run.tail.append(data, std::min<size_t>(n, 64));
    if (n > 64) run.tail.append(data + n - 64, 64);
    for (const char* q : {"\x1b[6n", "\x1b[c", "\x1b[>c", "\x1b[>0q"}) {
        const size_t at = run.tail.find(q);
        if (at == std::string::npos) continue;
        const char* answer = q[2] == '6' ? "\x1b[1;1R" : q[2] == 'c' ? "\x1b[?62;22c" : q[3] == 'c' ? "\x1b[>0;0;0c" : "";
        [[maybe_unused]] ssize_t w = write(run.master, answer, std::strlen(answer));
        run.tail.erase(0, at + std::strlen(q));
    }
    if (run.tail.size() > 256) run.tail.erase(0, run.tail.size() - 16);
}

// Reads everything until the child ends; returns the seconds taken.
double drain(Run& run) {
    const auto begin = Clock::now();
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = read(run.master, buffer.data(), buffer.size());
        if (n > 0) answerQueries(run, buffer.data(), size_t(n));
        else if (n < 0 && errno == EINTR) continue;
        else break;   // EIO: the last holder of the terminal is gone
    }
    waitpid(run.pid, nullptr, 0);
    close(run.master);
    return std::chrono::duration<double>(Clock::now() - begin).count();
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
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(name + ":", 0) != 0) continue;
        std::string value = line.substr(name.size() + 1);
        while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
        return value;
    }
    return "?";
}

// Context switches of every thread of a process: each is a wake-up or a
// preemption.
long wakeUps(pid_t pid) {
    long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    std::FILE* list = popen(("ls " + tasks).c_str(), "r");
    if (list == nullptr) return 0;
    for (int tid; std::fscanf(list, "%d", &tid) == 1;) {
        std::ifstream in(tasks + "/" + std::to_string(tid) + "/status");
        for (std::string line; std::getline(in, line);)
            if (line.find("ctxt_switches:") != std::string::npos) total += std::atol(line.c_str() + line.find(':') + 1);
    }
    pclose(list);
    return total;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

std::string quoted(const std::string& command) { return "'" + command + "'"; }

// The command run four ways: directly, under numlet, script and tmux.
std::vector<std::vector<std::string>> ways(const std::string& command, const std::string& socket) {
    return {{"sh", "-c", command},
            {numletPath, "sh", "-c", command},
            {"script", "-q", "-e", "-c", command, "/dev/null"},
            {"tmux", "-L", socket, "-f", "/dev/null", "new-session", command}};
}

// One row of the side-by-side table: "min / median" of each way's ratio to
// the direct run of the same round.
void sideBySide(const char* name, const std::string& command, Size size, int runs, const std::string& socket) {
    const auto argv = ways(command, socket);
    std::vector<std::vector<double>> ratios(argv.size());
    std::vector<double> direct;
    for (int round = 0; round < runs; ++round) {
        std::vector<double> seconds(argv.size());
        for (size_t k = 0; k < argv.size(); ++k) {
            const size_t way = (k + size_t(round)) % argv.size();   // each way goes first in turn
            Run run = start(argv[way], size);
            seconds[way] = drain(run);
        }
        for (size_t way = 1; way < argv.size(); ++way) ratios[way].push_back(seconds[way] / seconds[0]);
        direct.push_back(seconds[0]);
    }
    std::printf("| %dx%d | %s |", size.columns, size.rows, name);
    for (size_t way = 1; way < argv.size(); ++way)
        std::printf(" %.2f / %.2f |", *std::min_element(ratios[way].begin(), ratios[way].end()), median(ratios[way]));
    // The goal's own figure: numlet's median over script's.
    std::printf(" %.2f | %.3f s |\n", median(ratios[1]) / median(ratios[2]), median(direct));
    std::fflush(stdout);
}

// The shadow screen's nanoseconds a byte on the stream, fed as a pseudo-
// terminal hands it out (64 KB reads); the best of three.
double shadowNanoseconds(const std::string& stream, Size size) {
    double best = 1e9;
    for (int attempt = 0; attempt < 3; ++attempt) {
        terminal::ShadowScreen shadow(size.rows, size.columns);
        const auto* bytes = reinterpret_cast<const uint8_t*>(stream.data());
        const auto begin = Clock::now();
        for (size_t at = 0; at < stream.size(); at += 65536)
            shadow.feed(bytes + at, std::min<size_t>(65536, stream.size() - at));
        const double s = std::chrono::duration<double>(Clock::now() - begin).count();
        best = std::min(best, s * 1e9 / double(stream.size()));
    }
    return best;
}

// The program first fills the screen (a few MB of the colour and cursor
// workloads, so that the parser, its thread and the style table have all
// been at work), then sleeps.
void idleFigures(int idleSeconds, const std::string& dir) {
    const Size size{60, 200};
    const std::string file = dir + "/before-idle";
    {
        std::ofstream out(file, std::ios::binary);
        for (const bench::Workload& w : bench::workloads()) out << w.make(size_t(2) << 20, size.rows, size.columns);
    }
    const std::string command = "cat " + quoted(file) + "; exec sleep " + std::to_string(3 * idleSeconds + 5);
    Run idle = start({numletPath, "sh", "-c", command}, size);
    pumpFor(idle, 2000);
    unlink(file.c_str());
    const double downStart = cpuSeconds(idle.pid);
    const long downWakes = wakeUps(idle.pid);
    pumpFor(idle, idleSeconds * 1000);
    const double downCpu = cpuSeconds(idle.pid) - downStart;
    const double downRate = double(wakeUps(idle.pid) - downWakes) / idleSeconds;
    const std::string downPeak = statusField(idle.pid, "VmHWM");
    [[maybe_unused]] ssize_t w = write(idle.master, "\x1b[24~", 5);   // F12: up
    pumpFor(idle, 500);
    const double upStart = cpuSeconds(idle.pid);
    const long upWakes = wakeUps(idle.pid);
    pumpFor(idle, idleSeconds * 1000);
    const double upCpu = cpuSeconds(idle.pid) - upStart;
    const double upRate = double(wakeUps(idle.pid) - upWakes) / idleSeconds;
    std::printf("\nnumlet over an idle program (sleep, after 8 MB of output) at 200x60:\n");
    std::printf("  peak resident set: %s with the calculator down, %s up\n", downPeak.c_str(),
                statusField(idle.pid, "VmHWM").c_str());
    std::printf("  CPU while down: %.2f %% (%.1f wake-ups a second)   while up and idle: %.2f %% (%.1f wake-ups a "
                "second)\n",
                100.0 * downCpu / idleSeconds, downRate, 100.0 * upCpu / idleSeconds, upRate);
    kill(idle.pid, SIGTERM);
    drain(idle);
}

}  // namespace

int main(int argc, char** argv) {
    long megabytes = 100;
    int runs = 5;
    int idleSeconds = 5;
    std::string only;       // one workload, or all
    Size onlySize{0, 0};    // one size, or both
    bool inMemory = false;  // the shadow's cost a byte alone
    for (int i = 1; i < argc; i += 2) {
        if (std::strcmp(argv[i], "--in-memory") == 0) {
            inMemory = true;
            --i;
            continue;
        }
        if (i + 1 == argc) break;
        if (std::strcmp(argv[i], "--workload") == 0) only = argv[i + 1];
        if (std::strcmp(argv[i], "--numlet") == 0) numletPath = argv[i + 1];
        if (std::strcmp(argv[i], "--size") == 0 &&
            std::sscanf(argv[i + 1], "%dx%d", &onlySize.columns, &onlySize.rows) != 2)
            onlySize = {0, 0};
        if (std::strcmp(argv[i], "--megabytes") == 0) megabytes = std::max(1L, std::atol(argv[i + 1]));
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--idle-seconds") == 0) idleSeconds = std::max(1, std::atoi(argv[i + 1]));
    }
    const size_t bytes = size_t(megabytes) << 20;
    const std::string dir = "/tmp/numlet-bench-" + std::to_string(getpid());
    const std::string socket = "numlet-bench-" + std::to_string(getpid());
    if (std::system(("mkdir -p " + dir).c_str()) != 0) return 1;

    if (!inMemory) {
        std::printf("Output through a fresh pseudo-terminal, ratio to the command run directly (min / median of %d "
                    "alternating runs), %ld MB a workload:\n\n",
                    runs, megabytes);
        std::printf("| size | workload | numlet | script(1) | tmux | numlet / script | direct |\n|---|---|---|---|---|---|---|\n");
    }
    std::vector<std::vector<double>> perByte;
    const bool all = only.empty() && onlySize.rows == 0;
    for (const Size size : sizes) {
        if (onlySize.rows != 0 && (onlySize.rows != size.rows || onlySize.columns != size.columns)) continue;
        perByte.emplace_back();
        for (const bench::Workload& w : bench::workloads()) {
            if (!only.empty() && only != w.name) {
                perByte.back().push_back(0);
                continue;
            }
            const std::string stream = w.make(bytes, size.rows, size.columns);
            const std::string file = dir + "/" + w.name;
            std::ofstream(file, std::ios::binary) << stream;
            if (!inMemory) sideBySide(w.name, "cat " + quoted(file), size, runs, socket);
            // In memory as the pseudo-terminal hands it out: LF as CR LF.
            std::string fromPty;
            fromPty.reserve(stream.size() + stream.size() / 16);
            for (char c : stream.substr(0, std::min<size_t>(stream.size(), 32u << 20))) {
                if (c == '\n') fromPty += '\r';
                fromPty += c;
            }
            perByte.back().push_back(shadowNanoseconds(fromPty, size));
            unlink(file.c_str());
        }
        const long count = 20000000L * megabytes / 100;
        if (!inMemory && (only.empty() || only == "seq"))
            sideBySide(("`seq 1 " + std::to_string(count) + "`").c_str(), "seq 1 " + std::to_string(count), size, runs,
                   socket);
    }
    std::system(("tmux -L " + socket + " kill-server 2>/dev/null").c_str());

    std::printf("\nThe shadow screen off the pseudo-terminal, nanoseconds a byte (the same streams, in memory):\n\n");
    std::printf("| size |");
    for (const bench::Workload& w : bench::workloads()) std::printf(" %s |", w.name);
    std::printf("\n|---|");
    for (size_t i = 0; i < bench::workloads().size(); ++i) std::printf("---|");
    std::printf("\n");
    for (size_t s = 0; s < perByte.size(); ++s) {
        const Size size = onlySize.rows != 0 ? onlySize : sizes[s];
        std::printf("| %dx%d |", size.columns, size.rows);
        for (double ns : perByte[s]) std::printf(" %.2f |", ns);
        std::printf("\n");
    }
    if (!inMemory && (all || only == "idle")) idleFigures(idleSeconds, dir);
    std::system(("rmdir " + dir).c_str());
    return 0;
}

// Command lookup, forkpty and the child's exit status.
#include "platform/terminal/pty_child.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace terminal {
namespace {

// 0 runnable, 126 there but not runnable, 127 not there.
int probe(const std::string& path, const char** reason) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0) {
        *reason = "No such file or directory";
        return 127;
    }
    // Checked before access, because X_OK on a directory means it may be searched, and it would
    // pass as runnable.
    if (S_ISDIR(st.st_mode)) {
        *reason = "Is a directory";
        return 126;
    }
    if (access(path.c_str(), X_OK) != 0) {
        *reason = "Permission denied";
        return 126;
    }
    return 0;
}

}  // namespace

CommandLookup lookUpCommand(const char* name) {
    CommandLookup out;
    const char* reason = "";
    if (name[0] == '\0') {
        out.status = 127;
        out.message = "numlet: empty command name";
        return out;
    }
    if (std::strchr(name, '/') != nullptr) {
        out.status = probe(name, &reason);
    } else {
        out.status = 127;
        const char* path = std::getenv("PATH");
        std::string dirs = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
        size_t start = 0;
        // start may equal the size, so an empty entry at the end counts: "/bin:" gives "/bin" and
        // then "", which stands for the current directory.
        while (start <= dirs.size()) {
            size_t end = dirs.find(':', start);
            if (end == std::string::npos) end = dirs.size();
            std::string dir = dirs.substr(start, end - start);
            if (dir.empty()) dir = ".";
            const char* why = "";
            const int found = probe(dir + "/" + name, &why);
            if (found == 0) {
                out.status = 0;
                break;
            }
            // The first match that cannot be run is remembered, but the search goes on: a runnable
            // file in a later directory still wins with status 0.
            if (found == 126 && out.status == 127) {
                out.status = 126;
                reason = why;
            }
            start = end + 1;
        }
        if (out.status == 127) reason = "command not found";
    }
    if (out.status != 0) {
        out.message = "numlet: ";
        out.message.append(name).append(": ").append(reason);
    }
    return out;
}

void execCommand(char* const argv[]) {
    execvp(argv[0], argv);
    const int code = errno == ENOENT ? 127 : 126;
    std::fprintf(stderr, "numlet: %s: %s\r\n", argv[0],
                 code == 127 ? "command not found" : std::strerror(errno));
    // _exit leaves alone the exit handlers and stdio buffers a forked child has copied from its
    // parent; exit would run and flush them a second time.
    _exit(code);
}

Child startChild(char* const argv[], const termios* settings, const winsize* size) {
    Child child;
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, settings, size);
    if (pid < 0) return child;
    if (pid == 0) {
        // An ignored signal stays ignored across exec, so SIGPIPE goes back to its default before
        // the program starts.
        signal(SIGPIPE, SIG_DFL);
        setenv(nestingVariable, "1", 1);
        execCommand(argv);
    }
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    // Programs started later by exec do not inherit the master, which would otherwise keep the
    // pseudo-terminal open.
    fcntl(master, F_SETFD, FD_CLOEXEC);
    child.pid = pid;
    child.master = master;
    return child;
}

int exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
    // SIGINT is 2, so a child it ended gives 130. A status that is neither an exit nor a death by
    // signal falls through to 1.
    if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
    return 1;
}

}  // namespace terminal

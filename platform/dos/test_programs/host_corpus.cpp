// host-corpus: the corpus runner's host twin. Reads CORPUS.IN lines on
// standard input and writes the CORPUS.TRL lines (see corpus_main.cpp) on
// standard output, from the same core built for the host.
#include <cstdio>
#include <cstring>

#include "platform/dos/test_programs/script_runner.h"
#include "platform/dos/test_programs/scripted_platform.h"

int main() {
    static char line[4096];
    while (std::fgets(line, sizeof line, stdin) != nullptr) {
        line[std::strcspn(line, "\r\n")] = '\0';
        runScript(line);
        for (unsigned i = 0; i < scripted::trailLength(); ++i) {
            std::fwrite(scripted::trail() + i * 17, 1, 17, stdout);
            std::fputc('|', stdout);
        }
        std::fputs("\r\n", stdout);
    }
    return 0;
}

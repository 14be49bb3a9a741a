// Host side of the runtime check: computes the expected text with glibc and
// the hardware and compares it with what the DOS program wrote, line by line.
// usage: dos_runtime_compare CASES soft|x87 FILE   (exit 0 when identical)
//   x87: the program was compiled for the coprocessor (NUMLET87)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/dos_runtime/runtime_check_cases.h"

namespace {

std::vector<std::string> expected;

void collect(const char* line, int length) { expected.emplace_back(line, size_t(length)); }

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4 || (std::strcmp(argv[2], "soft") != 0 && std::strcmp(argv[2], "x87") != 0)) {
        std::fprintf(stderr, "usage: %s CASES soft|x87 FILE\n", argv[0]);
        return 2;
    }
    numlet_test::runRuntimeCheck(collect, std::atoi(argv[1]), std::strcmp(argv[2], "x87") == 0);
    FILE* file = std::fopen(argv[3], "rb");
    if (file == nullptr) {
        std::perror(argv[3]);
        return 2;
    }
    std::string section = "(start)";
    int differences = 0;
    size_t lineNumber = 0;
    char text[1024];
    for (const std::string& want : expected) {
        ++lineNumber;
        const bool got = std::fgets(text, sizeof text, file) != nullptr;
        if (want[0] == '#')
            section = want.substr(0, want.size() - 1);
        if (!got) {
            std::printf("line %zu (%s): output ends; expected %s", lineNumber, section.c_str(), want.c_str());
            return 1;
        }
        if (want != text && ++differences <= 10)
            std::printf("line %zu (%s):\n  DOS:  %s  host: %s", lineNumber, section.c_str(), text, want.c_str());
    }
    if (std::fgets(text, sizeof text, file) != nullptr) {
        std::printf("output goes on after line %zu: %s", lineNumber, text);
        return 1;
    }
    std::printf("%zu lines compared, %d differ\n", lineNumber, differences);
    return differences == 0 ? 0 : 1;
}

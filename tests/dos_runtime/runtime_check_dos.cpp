// The runtime check as a DOS program: prints every case to standard output.
#include "platform/dos/runtime/startup/dos_program.h"
#include "tests/dos_runtime/runtime_check_cases.h"

namespace {

char buffer[2048];
int used;

void flush()
{
    if (used > 0)
        dosWrite(1, buffer, uint16_t(used));
    used = 0;
}

void sink(const char* line, int length)
{
    if (used + length > int(sizeof buffer))
        flush();
    for (int i = 0; i < length; ++i)
        buffer[used++] = line[i];
}

}  // namespace

void dosMain()
{
    numlet_test::runRuntimeCheck(sink, 20000, __FLT_EVAL_METHOD__ == 2);  // 2: x87 code
    flush();
    dosExit(0);
}

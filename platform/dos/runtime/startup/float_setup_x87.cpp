// NUMLET87 start-up: a coprocessor is required, so no test and no variable.
#include "platform/dos/runtime/startup/float_kind.h"

uint8_t dosrtUseX87 = 1;

void dosrtSetUpFloat()
{
    dosrt::initX87();
}

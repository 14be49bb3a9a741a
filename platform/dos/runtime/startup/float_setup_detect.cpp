// NUMLET start-up: coprocessor or software arithmetic, by the environment
// variable 87 or else by testing for a coprocessor.
#include "platform/dos/pc_io.h"
#include "platform/dos/runtime/startup/float_kind.h"

uint8_t dosrtUseX87 = 0;

namespace {

// One byte at segment:offset (the environment lies outside our segment); the
// offset wraps within the segment as a 16-bit address does.
uint8_t farByte(uint16_t segment, uint16_t offset) { return pc::farRead8(segment, offset); }

// The first character of the value of variable 87: 'Y', 'N', ...; 0 when the
// variable is missing or empty. The environment is "NAME=value\0" strings
// ended by an empty one; the scan stops at the end of the segment.
uint8_t variable87()
{
    uint16_t env;
    asm volatile("movw 0x2C, %w0" : "=r"(env));  // PSP:2Ch, DS = PSP
    if (env == 0)
        return 0;
    uint16_t at = 0;
    while (farByte(env, at) != 0) {
        if (farByte(env, at) == '8' && farByte(env, at + 1) == '7' && farByte(env, at + 2) == '=')
            return farByte(env, at + 3);
        while (farByte(env, at) != 0) {
            if (++at == 0xFFFF)
                return 0;
        }
        ++at;
    }
    return 0;
}

}  // namespace

void dosrtSetUpFloat()
{
    const uint8_t choice = variable87();
    bool useX87;
    if (choice != 0)
        useX87 = (choice == 'Y' || choice == 'y');
    else
        useX87 = dosrt::x87Present();
    if (useX87)
        dosrt::initX87();
    dosrtUseX87 = useX87 ? 1 : 0;
}

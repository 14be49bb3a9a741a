// What a resident copy of Numlet tells another copy through the multiplex
// interrupt (INT 2Fh): the record an installation check finds, so that a
// second copy refuses to load and NUMLET /U can unload the first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/dos/interrupt_entry.h"

// The vectors Numlet takes, in the order of the record's arrays.
constexpr uint8_t hookedVectors[] = {0x09, 0x28, 0x2F};
constexpr int hookedCount = 3;

// The same in NUMLET.COM and NUMLET87.COM, so either finds the other.
// Laid out for both builds alike: a copy of one build may unload the other.
struct ResidentRecord {
    char signature[8];                 // recordSignature
    uint16_t entries[hookedCount];     // our handlers' offsets in our segment
    FarPointer previous[hookedCount];  // the vectors found at installation
};

// "NUMLET" and the record's layout version.
constexpr char recordSignature[8] = {'N', 'U', 'M', 'L', 'E', 'T', 0, 1};

// Function numbers of INT 2Fh that programs like this one may take.
constexpr uint8_t firstMultiplexNumber = 0xC0;
constexpr uint8_t installationCheck = 0x00;   // AL: AL = FFh and ES:DI = the record
constexpr uint8_t installedAnswer = 0xFF;

extern "C" {
// This copy's record, filled by installation, and the function number it
// answers to (interrupt_entry.S reads both).
extern ResidentRecord residentRecord;
extern uint8_t multiplexNumber;
}

// interrupt_entry.S chains through previous[2] at this offset.
static_assert(offsetof(ResidentRecord, previous) + 2 * sizeof(FarPointer) == 22);
static_assert(sizeof(ResidentRecord) == 26);

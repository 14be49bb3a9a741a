// A resident copy of Numlet, found and unloaded through INT 2Fh and DOS.
// Transient.
#include "platform/dos/install/resident_copy.h"

#include "platform/dos/dos_platform.h"
#include "platform/dos/pc_io.h"
#include "platform/dos/resident_record.h"

namespace {

// Looks for a copy already in memory by trying INT 2Fh function numbers, and takes such a copy out
// again. The search result is the unload's only guide to the copy's segment and record. Unloading
// compares the hooked vectors with the record, restores them, then frees memory; in that order a
// refusal changes nothing and no restored vector leads into freed memory.
constexpr uint16_t environmentOffset = 0x2C;   // in the program segment prefix

bool signatureAt(uint16_t segment, uint16_t offset) {
    for (uint16_t i = 0; i < sizeof recordSignature; ++i)
        if (pc::farRead8(segment, uint16_t(offset + i)) != uint8_t(recordSignature[i])) return false;
    return true;
}

// INT 2Fh with AH = number, AL = 0: AL comes back in `answer`, ES:DI in
// `segment` and `offset`.
void installationCheckOf(uint8_t number, uint8_t& answer, uint16_t& segment, uint16_t& offset) {
    uint16_t ax = pc::word(number, installationCheck);
    // DI goes in as 0. SI carries the returned ES out, because compiled code needs the program's
    // own ES back.
    uint16_t es, di = 0;
    asm volatile(
        "pushl %%ebp\n\t"
        "pushw %%es\n\t"
        "int $0x2f\n\t"
        "movw %%es, %%si\n\t"
        "popw %%es\n\t"
        "popl %%ebp"
        : "+a"(ax), "=S"(es), "+D"(di)
        :
        : "ebx", "ecx", "edx", "cc", "memory");
    answer = pc::low(ax);
    segment = es;
    offset = di;
}

// INT 21h function 25h with DS:DX = `vector`.
void setFarVector(uint8_t number, FarPointer vector) {
    uint16_t ax = pc::word(0x25, number);
    asm volatile("pushw %%ds\n\tmovw %w2, %%ds\n\tint $0x21\n\tpopw %%ds"
                 : "+a"(ax) : "d"(vector.offset), "r"(vector.segment) : "cc", "memory");
}

// INT 21h function 49h: true when DOS freed the block at `segment`.
bool freeBlock(uint16_t segment) {
    uint16_t ax = 0x4900;
    bool failed;
    // POP leaves the flags alone, so the carry DOS sets on failure still reaches `failed`.
    asm volatile("pushw %%es\n\tmovw %w2, %%es\n\tint $0x21\n\tpopw %%es"
                 : "+a"(ax), "=@ccc"(failed) : "r"(segment) : "memory");
    return !failed;
}

FarPointer farPointerAt(uint16_t segment, uint16_t offset) {
    return FarPointer{pc::farRead16(segment, offset), pc::farRead16(segment, uint16_t(offset + 2))};
}

}  // namespace

MultiplexSearch searchMultiplex() {
    MultiplexSearch search{0, 0, 0};
    // Wider than a byte, so the count can reach 100h and end; uint8_t would wrap from FFh to 0.
    for (unsigned number = firstMultiplexNumber; number <= 0xFF; ++number) {
        uint8_t answer;
        uint16_t segment, offset;
        installationCheckOf(uint8_t(number), answer, segment, offset);
        // Another program may answer FFh too; the signature decides.
        if (answer == installedAnswer && signatureAt(segment, offset)) {
            search.copySegment = segment;
            search.recordOffset = offset;
            return search;
        }
        // 0 can stand for none because the search starts at C0h.
        if (answer == 0 && search.freeNumber == 0) search.freeNumber = uint8_t(number);
    }
    return search;
}

Unload unloadResidentCopy(const MultiplexSearch& search) {
    if (search.copySegment == 0) return {UnloadResult::notLoaded, 0};
    const uint16_t segment = search.copySegment;
    const uint16_t record = search.recordOffset;
    for (int i = 0; i < hookedCount; ++i) {
        const FarPointer now = getVector(hookedVectors[i]);
        // For i = 2 the entry is at record + 8 + 4 = record + 12, past the signature and two
        // entries.
        const uint16_t entry = pc::farRead16(segment, uint16_t(record + offsetof(ResidentRecord, entries) + 2 * i));
        if (now.segment != segment || now.offset != entry) return {UnloadResult::vectorTaken, hookedVectors[i]};
    }
    for (int i = 0; i < hookedCount; ++i)
        setFarVector(hookedVectors[i],
                     farPointerAt(segment, uint16_t(record + offsetof(ResidentRecord, previous) + 4 * i)));
    // This word lies in the copy's own block, so it is read before that block is freed.
    const uint16_t environment = pc::farRead16(segment, environmentOffset);
    const bool environmentFreed = environment == 0 || freeBlock(environment);
    // Tried even when the environment could not be freed.
    const bool blockFreed = freeBlock(segment);
    return {environmentFreed && blockFreed ? UnloadResult::unloaded : UnloadResult::memoryNotFreed, 0};
}

// Finding a resident copy of Numlet through the multiplex interrupt, taking
// a free function number for this one, and unloading a copy.
#pragma once

#include <cstdint>

struct MultiplexSearch {
    uint16_t copySegment;   // the resident copy's segment; 0: none found
    uint16_t recordOffset;  // its ResidentRecord, at copySegment:recordOffset
    uint8_t freeNumber;     // the first INT 2Fh function number no one answers; 0: none
};

// Asks each function number from C0h to FFh for an installation check.
MultiplexSearch searchMultiplex();

enum class UnloadResult : uint8_t { unloaded, notLoaded, vectorTaken, memoryNotFreed };

struct Unload {
    UnloadResult result;
    uint8_t vector;   // for vectorTaken: the first vector that no longer points to the copy
};

// Unloads the copy `search` found, if every vector it took still points to
// it: puts back the vectors it found, then frees its environment and its
// memory block. Otherwise changes nothing.
Unload unloadResidentCopy(const MultiplexSearch& search);

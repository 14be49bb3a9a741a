// The output the terminal benchmark measures with: what dominates real
// programs' output, made the same way each time.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace bench {

struct Workload {
    const char* name;
    // About `bytes` of this output for a screen of rows x columns.
    std::string (*make)(size_t bytes, int rows, int columns);
};

// ASCII text, colour (SGR every few characters), CJK wide characters,
// cursor addressing (full-screen redraws).
const std::vector<Workload>& workloads();

}  // namespace bench

// Test helper: a table case's `name` as a GoogleTest test name.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

// Letters and digits kept, every other character '_'.
template <typename Case>
std::string caseName(const testing::TestParamInfo<Case>& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p)
        name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

// A fresh in-memory machine with a patterned screen, for the shell's tests.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/calc_state.h"
#include "platform/memory/memory_platform.h"
#include "platform/memory/scan_keyboard.h"
#include "shell/pop_up.h"

class ShellTest : public testing::Test {
protected:
    void SetUp() override {
        memory::reset();
        resetCalcState();
        scan::reset();
        calculatorRuns = 0;
        // An empty script: a pop-up a test did not script closes at once.
        scan::setScript("");
        // Every cell different from its neighbours, so a cell put back in the
        // wrong place shows.
        for (uint16_t segment : {memory::colourSegment, memory::monoSegment}) {
            uint8_t* cells = memory::screen(segment);
            for (uint32_t i = 0; i < memory::screenBytes(); i += 2) {
                cells[i] = uint8_t('!' + (i / 2) % 90);
                cells[i + 1] = uint8_t((i / 2) * 7 % 256);
            }
        }
        memory::setCursor({6, 7, 12, 34});
        before.assign(memory::screen(), memory::screen() + memory::screenBytes());
    }

    // Every byte went either to the BIOS or was consumed, never both, and
    // the calculator never waited for bytes with interrupts off.
    void TearDown() override {
        EXPECT_FALSE(scan::pollsStalled());
        for (const scan::ByteRecord& record : scan::deliveries())
            EXPECT_NE(record.passed, record.consumed) << "byte " << std::hex << int(record.byte);
    }

    void runScript(const char* text) {
        ASSERT_TRUE(scan::setScript(text)) << text;
        scan::run();
    }

    bool screenAsBefore(uint16_t segment = memory::colourSegment) const {
        const uint8_t* cells = memory::screen(segment);
        return std::vector<uint8_t>(cells, cells + memory::screenBytes()) == before;
    }

    bool cursorAsBefore() const {
        const platform::CursorInfo c = memory::cursor();
        return c.startLine == 6 && c.endLine == 7 && c.row == 12 && c.column == 34;
    }

    std::vector<uint8_t> before;
};

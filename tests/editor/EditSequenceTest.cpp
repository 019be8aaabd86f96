// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditSequenceDriver.h"

#include <gtest/gtest.h>

#include <random>

// Random edit sequences from fixed seeds: the invariants of the driver hold
// and undo and redo walk back and forth between the first and last text.
TEST(EditSequences, RandomEditsUndoToTheStartAndRedoToTheEnd)
{
    std::mt19937 random(20261215);
    for (int run = 0; run < 5000; ++run) {
        std::vector<uint8_t> bytes(8 + random() % 120);
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        const std::string fault = EditSequenceDriver::Run(bytes.data(), bytes.size());
        if (!fault.empty()) {
            std::string trace;
            EditSequenceDriver::Run(bytes.data(), bytes.size(), &trace);
            FAIL() << "run " << run << ": " << fault << "\n" << trace;
        }
    }
}

// SPDX-License-Identifier: GPL-3.0-or-later
// Random edit, undo and redo sequences on the editor's text model; any broken
// invariant aborts (EditSequenceDriver.h).
#include "EditSequenceDriver.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string fault = EditSequenceDriver::Run(data, size);
    if (!fault.empty()) {
        std::fprintf(stderr, "%s\n", fault.c_str());
        std::abort();
    }
    return 0;
}

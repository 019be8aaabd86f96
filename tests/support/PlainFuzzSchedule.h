// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// For a fuzz target's LLVMFuzzerInitialize: libFuzzer's plain schedule
// unless the command line chooses one. The entropic schedule of the
// libFuzzer we build with weighs every feature of a run against a list of
// the rarest ones; where an input reaches thousands of edges that
// bookkeeping costs about as much as the target itself, and the plain
// schedule tries far more inputs in CI's short runs.

#include <cstring>
#include <vector>

inline void UsePlainFuzzSchedule(int* argc, char*** argv)
{
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-entropic=", 10) == 0)
            return;
    static std::vector<char*> args;
    static char plain[] = "-entropic=0";
    args.assign(*argv, *argv + *argc);
    args.push_back(plain);
    args.push_back(nullptr);
    *argv = args.data();
    ++*argc;
}

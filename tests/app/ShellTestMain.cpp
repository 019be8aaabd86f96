// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window tests in the environment's language. Runs under Xvfb.
#include "tests/app/ProgramTestMain.h"

int main(int argc, char** argv)
{
    return RunProgramTests(argc, argv);
}

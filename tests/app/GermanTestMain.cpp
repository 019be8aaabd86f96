// SPDX-License-Identifier: GPL-3.0-or-later
// The program's window tests on a German desktop: LANG and LC_ALL
// de_DE.UTF-8, set here before anything reads them. Runs under Xvfb.
#include "tests/app/ProgramTestMain.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("LANG", "de_DE.UTF-8", 1);
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    unsetenv("LC_MESSAGES");
    unsetenv("LANGUAGE");
    return RunProgramTests(argc, argv);
}

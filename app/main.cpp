// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MyApp.h"

#include <wx/init.h>

int main(int argc, char** argv)
{
    return wxEntry(argc, argv);
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVCommandLine.h"
#include "app/MyApp.h"

#include <wx/init.h>

int main(int argc, char** argv)
{
    // The registration switches are decided before the toolkit starts, so
    // that "/reg", "/regd" and "/unreg" work without a display.
    wxArrayString args;
    for (int i = 1; i < argc; ++i)
        args.push_back(wxString::FromUTF8(argv[i])); // only the ASCII switches matter here
    const KVCommandLine commandLine(args);
    if (commandLine.GetRegistration() != KVCommandLine::Registration::None) {
        // The non-windowed toolkit only (strings, files, processes): with a
        // console application object the toolkit never opens a display.
        wxApp::SetInstance(new wxAppConsole);
        wxInitializer init(argc, argv);
        if (!init.IsOk())
            return 1;
        return KVCommandLine::RunRegistration(commandLine.GetRegistration(),
                                              KVCommandLine::RunningProgramPath(argc > 0 ? argv[0] : ""));
    }
    // Made here, not by the toolkit's initialiser: the application object
    // lives in a static library whose object file nothing else would pull in.
    wxApp::SetInstance(new MyApp);
    return wxEntry(argc, argv);
}

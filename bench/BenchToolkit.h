// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/init.h>

#include <cstdio>
#include <functional>

/// The main of a benchmark that needs windows (run it under xvfb-run): starts
/// the toolkit, makes a shown frame and hands it to setUp, runs the
/// benchmarks named on the command line, then destroys the frame and ends
/// the toolkit. Returns the process's exit code.
inline int RunWindowBenchmarks(int argc, char** argv, const wxSize& frameSize,
                               const std::function<void(wxFrame*)>& setUp)
{
    wxApp::SetInstance(new wxApp);
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv)) {
        std::fprintf(stderr, "cannot start the toolkit (is DISPLAY set?)\n");
        return 1;
    }
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bench", wxDefaultPosition, frameSize); // destroyed below
    frame->Show();
    setUp(frame);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    frame->Destroy();
    wxEntryCleanup();
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVModalRunner.h"

#include <wx/dialog.h>

namespace {

KVModalRunner::Runner& InstalledRunner()
{
    static KVModalRunner::Runner runner;
    return runner;
}

} // namespace

int KVModalRunner::Run(wxDialog& dialog)
{
    // A copy: the runner may install another one while it runs.
    const Runner runner = InstalledRunner();
    return runner ? runner(dialog) : dialog.ShowModal();
}

void KVModalRunner::Install(Runner runner)
{
    InstalledRunner() = std::move(runner);
}

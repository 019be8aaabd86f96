// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

class wxDialog;

/// KVModalRunner: the modal run of the dialogs that commands create and
/// destroy themselves (the solve settings, the solver). It is the toolkit's
/// ShowModal unless a runner is installed: window tests install one that
/// drives the dialog's controls inside its modal loop. GUI thread only.
class KVModalRunner {
public:
    using Runner = std::function<int(wxDialog&)>;

    /// Runs dialog modally and returns the code it ended with.
    static int Run(wxDialog& dialog);
    /// Makes runner the one Run() uses; an empty one restores ShowModal.
    static void Install(Runner runner);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class wxPageSetupDialogData;
class wxPrintDialogData;
class wxPrintout;
class wxWindow;

/// The modal steps of printing: the page setup dialog and the printer run
/// with its print dialog. Window tests install their own, which answer
/// without a modal loop and print to a file or a bitmap. GUI thread only.
class KVPrintDialogs {
public:
    virtual ~KVPrintDialogs() = default;

    /// Shows the page setup dialog on data over parent; on OK data becomes
    /// the dialog's and true is returned, on Cancel data stays.
    virtual bool PageSetup(wxPageSetupDialogData& data, wxWindow* parent);

    /// Asks for the printer and its settings and prints printout; true when
    /// it was printed, and data then holds the settings the user chose. A
    /// cancelled dialog prints nothing and returns false.
    virtual bool Print(wxPrintDialogData& data, wxPrintout& printout, wxWindow* parent);

    /// The installed dialogs, or the toolkit's.
    static KVPrintDialogs& Get();
    /// Makes dialogs the ones Get() returns (not owned); null restores the
    /// toolkit's.
    static void Install(KVPrintDialogs* dialogs);
};

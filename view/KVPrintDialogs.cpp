// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVPrintDialogs.h"

#include <wx/cmndata.h>
#include <wx/print.h>
#include <wx/printdlg.h>

namespace {

KVPrintDialogs* g_installed = nullptr;

} // namespace

bool KVPrintDialogs::PageSetup(wxPageSetupDialogData& data, wxWindow* parent)
{
    wxPageSetupDialog dialog(parent, &data);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    data = dialog.GetPageSetupDialogData();
    return true;
}

bool KVPrintDialogs::Print(wxPrintDialogData& data, wxPrintout& printout, wxWindow* parent)
{
    // The toolkit's printer shows its print dialog and makes the printer
    // context itself (GTK hands out no context before the job runs).
    wxPrinter printer(&data);
    if (!printer.Print(parent, &printout, true))
        return false;
    data = printer.GetPrintDialogData();
    return true;
}

KVPrintDialogs& KVPrintDialogs::Get()
{
    static KVPrintDialogs toolkit;
    return g_installed ? *g_installed : toolkit;
}

void KVPrintDialogs::Install(KVPrintDialogs* dialogs)
{
    g_installed = dialogs;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVMessages.h"

#include <wx/msgdlg.h>

namespace {

class ToolkitMessages final : public KVMessages {
public:
    int Show(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        return wxMessageBox(text, caption, style, parent);
    }
};

KVMessages* g_installed = nullptr;

} // namespace

KVMessages& KVMessages::Get()
{
    static ToolkitMessages toolkit;
    return g_installed ? *g_installed : toolkit;
}

void KVMessages::Install(KVMessages* messages)
{
    g_installed = messages;
}

int KVMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return KVMessages::Get().Show(text, caption, style, parent);
}

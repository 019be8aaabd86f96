// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVMessages.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/textdlg.h>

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

int KVMessages::Choose(const wxString& message, const wxString& caption, const wxArrayString& choices, int initial,
                       wxWindow* parent)
{
    wxSingleChoiceDialog dialog(parent, message, caption, choices, nullptr,
                                wxCHOICEDLG_STYLE | wxRESIZE_BORDER | wxCENTRE);
    if (initial >= 0 && initial < static_cast<int>(choices.size()))
        dialog.SetSelection(initial);
    return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
}

bool KVMessages::EnterText(const wxString& message, const wxString& caption, wxString& text, wxWindow* parent)
{
    wxTextEntryDialog dialog(parent, message, caption, text, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    text = dialog.GetValue();
    return true;
}

wxString KVMessages::ChooseFileToOpen(const wxString& message, const wxString& wildcard, wxWindow* parent)
{
    wxFileDialog dialog(parent, message, wxString(), wxString(), wildcard, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK || dialog.GetFilename().empty())
        return wxString();
    return dialog.GetDirectory() + wxFileName::GetPathSeparator() + dialog.GetFilename();
}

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

// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: the commands that reach outside the program: the document sent
// as a mail attachment, and the program's web pages and feedback address.
#include "view/TKVView.h"

#include "app/services/KVMessages.h"
#include "app/services/KVProductInfo.h"
#include "app/services/KVUrlLauncher.h"
#include "document/TKVDocument.h"
#include "view/KVTopWindow.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/xrc/xmlres.h>

namespace {

/// text without its control characters, which have no place in a mail
/// header (a line break there would start a header of its own).
wxString WithoutControls(const wxString& text)
{
    wxString clean;
    for (const wxUniChar c : text)
        if (c.GetValue() >= 0x20 && c.GetValue() != 0x7F && !(c.GetValue() >= 0x80 && c.GetValue() < 0xA0))
            clean += c;
    return clean;
}

} // namespace

void TKVView::BindMailCommands()
{
    Bind(wxEVT_MENU, &TKVView::OnSendDocument, this, wxID_DUPLICATE);
    Bind(wxEVT_MENU, &TKVView::OnOpenHomepage, this, XRCID("ICM_HOMEPAGE"));
    Bind(wxEVT_MENU, &TKVView::OnOpenForum, this, XRCID("ICM_FORUM"));
    Bind(wxEVT_MENU, &TKVView::OnSendFeedback, this, XRCID("ICM_FEEDBACK"));
}

bool TKVView::SendDocument()
{
    TKVDocument* doc = GetKVDocument();
    if (!doc || !m_Data)
        return false;
    // The saved file is what is sent: a new document asks for its name here,
    // and a cancelled or failed save sends nothing.
    if (!doc->Save())
        return false;
    wxFileName file(doc->GetFilename());
    if (!file.IsOk() || file.GetFullName().empty())
        return false;
    file.MakeAbsolute();
    // xdg-email hands the message to the user's mail client, which asks for
    // the recipient; the attachment goes under its file name. Neither the
    // login name nor a shell is involved.
    const std::vector<wxString> argv = {"xdg-email", "--subject", WithoutControls(file.GetFullName()), "--attach",
                                        file.GetFullPath()};
    if (KVUrlLauncher::Get().Launch(argv))
        return true;
    KVMessageBox(_("Couldn't send eMail!"), _("Message"), wxOK | wxCENTRE, KVTopWindow());
    return false;
}

void TKVView::OnSendDocument(wxCommandEvent&)
{
    SendDocument();
}

void TKVView::OnOpenHomepage(wxCommandEvent&)
{
    if (!KVOpenUrl(KVProductInfo::kHomepage))
        KVMessageBox(_("Could not open Website!"), KVProductInfo::kHomepage, wxOK | wxCENTRE, KVTopWindow());
}

void TKVView::OnOpenForum(wxCommandEvent&)
{
    if (!KVOpenUrl(KVProductInfo::kForum))
        KVMessageBox(_("Could not open Website!"), _("Message"), wxOK | wxCENTRE, KVTopWindow());
}

void TKVView::OnSendFeedback(wxCommandEvent&)
{
    if (!KVOpenUrl(KVProductInfo::FeedbackUrl(KVProductInfo::FeedbackSubject())))
        KVMessageBox(_("Couldn't send eMail."), _("Message"), wxOK | wxCENTRE, KVTopWindow());
}

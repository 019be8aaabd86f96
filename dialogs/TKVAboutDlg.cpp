// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVAboutDlg.h"

#include "app/services/HtmlPageTypes.h"
#include "app/services/KVMessages.h"
#include "app/services/KVProductInfo.h"
#include "app/services/KVUrlLauncher.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/intl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

// Fills the About dialog from its resource and routes its links. Create() loads the controls, sets
// their texts and addresses, and binds OnLink(), which sends a click to the mail, the licence
// window or the browser by the control's id. The licence path is kept from Create() for
// ShowLicence(), so Create() must have succeeded before a link can work.
bool TKVAboutDlg::Create(wxWindow* parent, int id, const wxString& title, const wxString& dataDir)
{
    if (!CreateFromResource(parent, "dlgAbout", id, title))
        return false;
    if (auto* version = wxDynamicCast(FindWindow(XRCID("ID_VERSION")), wxStaticText))
        version->SetLabel(wxString::Format(_("Version %s"), KVProductInfo::kVersion));
    if (auto* copyright = wxDynamicCast(FindWindow(XRCID("ID_COPYRIGHT")), wxStaticText))
        copyright->SetLabel(KVProductInfo::kCopyright);

    m_licencePath = dataDir + "/" + KVProductInfo::kLicencePage;
    auto link = [this](const char* name, const wxString& label, const wxString& url) {
        if (auto* control = wxDynamicCast(FindWindow(XRCID(name)), wxHyperlinkCtrl)) {
            control->SetLabel(label);
            control->SetURL(url);
        }
    };
    // The link needs a URL, while ShowLicence() opens the plain path kept in m_licencePath.
    link("ID_LICENCE", _("Show GPL licence"), wxFileName::FileNameToURL(wxFileName(m_licencePath)));
    const wxString mail = wxString("mailto:") + KVProductInfo::kFeedbackAddress;
    link("ID_EMAILCONTROL", mail, mail);
    link("ID_HOMEPAGE", _("Homepage"), KVProductInfo::kHomepage);
    link("ID_WXCONTROL", KVProductInfo::kToolkitHomepage, KVProductInfo::kToolkitHomepage);
    // Handled here, so the controls never start a browser of their own.
    Bind(wxEVT_HYPERLINK, &TKVAboutDlg::OnLink, this);

    // Measured after the labels are set, since their lengths decide the size the dialog needs.
    GetSizer()->SetSizeHints(this);
    Fit();
    Centre(wxBOTH);
    return true;
}

wxString TKVAboutDlg::FeedbackSubject() const
{
    return KVProductInfo::FeedbackSubject();
}

void TKVAboutDlg::OnLink(wxHyperlinkEvent& event)
{
    const int id = event.GetId();
    if (id == XRCID("ID_EMAILCONTROL"))
        OnSendItem();
    else if (id == XRCID("ID_LICENCE"))
        ShowLicence();
    else
        KVOpenUrl(event.GetURL());
}

// The dialog ends with OK whether or not the mail handler started; the message comes first so that
// it still has this dialog as parent.
void TKVAboutDlg::OnSendItem()
{
    if (!KVOpenUrl(KVProductInfo::FeedbackUrl(FeedbackSubject())))
        KVMessageBox(_("Couldn't send eMail!"), _("Message"), wxOK | wxCENTRE, this);
    EndModal(wxID_OK);
}

void TKVAboutDlg::ShowLicence()
{
    // A window of its own that takes input while the About dialog runs
    // modally: on GTK only a modal window does.
    wxDialog window(this, wxID_ANY, _("Licence"), wxDefaultPosition, wxSize(640, 480),
                    wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER, "frame");
    // The page, the button and the sizer are on the heap because the window deletes them; the
    // window itself goes at the end of this method.
    auto* html =
        new wxHtmlWindow(&window, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHW_SCROLLBAR_AUTO, "htmlWindow");
    auto* close = new wxButton(&window, wxID_CLOSE);
    close->SetDefault();
    close->Bind(wxEVT_BUTTON, [&window](wxCommandEvent&) { window.EndModal(wxID_CLOSE); });
    // Escape acts as the Close button, so both ways end in the handler above.
    window.SetEscapeId(wxID_CLOSE);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(html, 1, wxEXPAND);
    sizer->Add(close, 0, wxALL | wxALIGN_RIGHT, 6);
    window.SetSizer(sizer);
    window.SetSize(wxSize(640, 480));

    UseBuiltInPageTypes();
    // The existence test comes first, so a missing page gets the message below and no load is
    // tried. The window has not been shown yet and is simply dropped on return.
    if (!wxFileName::FileExists(m_licencePath) || !html->LoadFile(wxFileName(m_licencePath))) {
        KVMessageBox(wxString::Format(_("The licence page %s cannot be read."), m_licencePath), _("Message"),
                     wxOK | wxICON_ERROR | wxCENTRE, this);
        return;
    }
    window.Centre(wxBOTH);
    RunLicenceWindow(window);
}

void TKVAboutDlg::RunLicenceWindow(wxDialog& window)
{
    window.ShowModal();
}

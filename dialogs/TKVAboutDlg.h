// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

class wxHyperlinkEvent;

/// TKVAboutDlg. Shows the program's name, version, copyright and licence
/// note, and its links: the licence page of the data folder (shown in a
/// window of its own), the feedback mail address, the program's and the
/// toolkit's web sites. Mail and web links open through KVOpenUrl.
class TKVAboutDlg : public TKVHilfeDlg {
public:
    TKVAboutDlg() = default;

    /// Loads "dlgAbout" under parent with the id (its help topic) and title,
    /// fills in version, copyright and the links (the licence page is
    /// dataDir + "/gpl.html"), fits and centres the dialog. False when the
    /// resource is missing.
    bool Create(wxWindow* parent, int id, const wxString& title, const wxString& dataDir);

    /// Opens the feedback mail (subject FeedbackSubject()) with the desktop's
    /// handler; when that cannot be started, says so. Then ends the dialog
    /// with OK.
    void OnSendItem();

    /// The licence page the licence link shows.
    const wxString& GetLicencePath() const { return m_licencePath; }

protected:
    /// The feedback mail's subject: "User feedback Kalvora " (translated)
    /// and the version.
    virtual wxString FeedbackSubject() const;
    /// Runs the licence window (built, filled, not yet shown) until the
    /// user closes it.
    virtual void RunLicenceWindow(wxDialog& window);

private:
    void OnLink(wxHyperlinkEvent& event);
    void ShowLicence();

    wxString m_licencePath;
};

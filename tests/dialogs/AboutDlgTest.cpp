// SPDX-License-Identifier: GPL-3.0-or-later
// The About dialog: what it shows, the licence window, and the addresses its
// links hand to the desktop, clicked through the link controls' own events.
#include "app/services/KVProductInfo.h"
#include "dialogs/TKVAboutDlg.h"
#include "resources/EmbeddedResources.h"

#include "tests/support/RecordingLauncher.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/html/htmlwin.h>
#include <wx/hyperlink.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

#include <vector>

namespace {

// Runs the About dialog without any modal loop by overriding the steps that would wait for a user
// or end the dialog, and recording what they were given. A test creates the dialog, clicks a link
// by its XRC name, then compares three records: programs launched, messages shown and end codes.
// The launcher recorder is set up before the dialog, so it is in place when a click starts a
// program. The subject is also overridable, which lets the mail test feed in awkward characters.
class AboutUnderTest : public TKVAboutDlg {
public:
    // Codes passed to EndModal, in order; empty means that no click tried to close the dialog.
    std::vector<int> m_endings;
    wxString m_subject = KVProductInfo::FeedbackSubject();
    // What the licence window showed: its title and its page as parsed.
    wxString m_licenceTitle, m_licenceText, m_licencePage;

    // Does not call the base class, because these tests never show the dialog modally and there is
    // no modal loop to end.
    void EndModal(int code) override { m_endings.push_back(code); }

    // Null when the control is absent or is not a hyperlink.
    wxHyperlinkCtrl* Link(const char* name) { return wxDynamicCast(FindWindow(XRCID(name)), wxHyperlinkCtrl); }
    // Returns a marker text instead of dereferencing null, so a lost control appears as a readable
    // mismatch.
    wxString Label(const char* name)
    {
        const wxStaticText* text = wxDynamicCast(FindWindow(XRCID(name)), wxStaticText);
        return text ? text->GetLabel() : wxString("(missing)");
    }
    /// A click as the toolkit reports it: the control sends its link event.
    void Click(const char* name)
    {
        wxHyperlinkCtrl* link = Link(name);
        // A failed ASSERT leaves only Click(), not the calling test, which goes on with its own
        // checks.
        ASSERT_NE(link, nullptr) << name;
        link->SendEvent();
    }

protected:
    wxString FeedbackSubject() const override { return m_subject; }
    // Reads the prepared window instead of showing it. The title is stored first, so an empty
    // m_licenceTitle means this step was never reached.
    void RunLicenceWindow(wxDialog& window) override
    {
        m_licenceTitle = window.GetTitle();
        const wxHtmlWindow* html = wxDynamicCast(window.FindWindow("htmlWindow"), wxHtmlWindow);
        ASSERT_NE(html, nullptr);
        // ToText() is not a const method, hence the cast.
        m_licenceText = const_cast<wxHtmlWindow*>(html)->ToText();
        m_licencePage = html->GetOpenedPage();
    }
};

class AboutDlgTest : public testing::Test {
protected:
    // Runs once for the suite, before the first dialog is built from the XRC resources.
    static void SetUpTestSuite()
    {
        wxXmlResource::Get()->InitAllHandlers();
        if (!wxXmlResource::Get()->GetResourceNode("dlgAbout")) // another suite may have loaded them
            InitEmbeddedResources();
    }

    // GoogleTest builds a new fixture for each test, so the messages start empty every time.
    RecordingMessages m_messages;
};

TEST_F(AboutDlgTest, ShowsVersionCopyrightAndTheLinks)
{
    RecordingLauncher launcher;
    AboutUnderTest dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 3016, "About", KV_DATA_DIR));
    EXPECT_EQ(dialog.GetId(), 3016);
    EXPECT_EQ(dialog.GetTitle(), "About");
    EXPECT_EQ(dialog.Label("ID_VERSION"), "Version 6.06");
    EXPECT_EQ(dialog.Label("ID_COPYRIGHT"), KVProductInfo::kCopyright);

    ASSERT_NE(dialog.Link("ID_LICENCE"), nullptr);
    EXPECT_EQ(dialog.Link("ID_LICENCE")->GetLabel(), "Show GPL licence");
    EXPECT_EQ(dialog.Link("ID_EMAILCONTROL")->GetLabel(), "mailto:feedback@kalvora.org");
    EXPECT_EQ(dialog.Link("ID_HOMEPAGE")->GetLabel(), "Homepage");
    EXPECT_EQ(dialog.Link("ID_WXCONTROL")->GetLabel(), KVProductInfo::kToolkitHomepage);

    // The web links open their address and leave the dialog open.
    dialog.Click("ID_HOMEPAGE");
    dialog.Click("ID_WXCONTROL");
    // One inner vector per launch, the program first and its argument second, in the order of the
    // clicks.
    const std::vector<std::vector<wxString>> expected = {
        {"xdg-open", KVProductInfo::kHomepage},
        {"xdg-open", KVProductInfo::kToolkitHomepage},
    };
    EXPECT_EQ(launcher.m_Launched, expected);
    EXPECT_TRUE(dialog.m_endings.empty());
    EXPECT_TRUE(m_messages.m_Shown.empty());
}

TEST_F(AboutDlgTest, LicenceLinkShowsTheRenderedLicencePage)
{
    RecordingLauncher launcher;
    AboutUnderTest dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 3016, "About", KV_DATA_DIR));
    EXPECT_EQ(dialog.GetLicencePath(), wxString(KV_DATA_DIR) + "/gpl.html");

    dialog.Click("ID_LICENCE");
    EXPECT_EQ(dialog.m_licenceTitle, "Licence");
    EXPECT_TRUE(dialog.m_licencePage.EndsWith("gpl.html")) << dialog.m_licencePage;
    // Rendered, not shown as source: the headings are text, no tag is left.
    EXPECT_TRUE(dialog.m_licenceText.Contains("GNU GENERAL PUBLIC LICENSE")) << dialog.m_licenceText.Left(300);
    EXPECT_TRUE(dialog.m_licenceText.Contains("TERMS AND CONDITIONS"));
    // The angle brackets must survive as plain characters, while the check for "&lt;" below makes
    // sure no undecoded entity is left.
    EXPECT_TRUE(dialog.m_licenceText.Contains("<https://fsf.org/>"));
    EXPECT_FALSE(dialog.m_licenceText.Contains("<h1>"));
    EXPECT_FALSE(dialog.m_licenceText.Contains("&lt;"));
    EXPECT_TRUE(launcher.m_Launched.empty());
    EXPECT_TRUE(dialog.m_endings.empty());
}

TEST_F(AboutDlgTest, MissingLicencePageIsReported)
{
    AboutUnderTest dialog;
    // Creation succeeds even with a wrong data directory; the missing page only matters once the
    // link is clicked.
    ASSERT_TRUE(dialog.Create(nullptr, 3016, "About", "/nonexistent-kalvora-data"));
    dialog.Click("ID_LICENCE");
    EXPECT_TRUE(dialog.m_licenceTitle.empty());
    ASSERT_EQ(m_messages.m_Shown.size(), 1u);
    EXPECT_TRUE(m_messages.m_Shown[0].m_Text.Contains("/nonexistent-kalvora-data/gpl.html"));
}

TEST_F(AboutDlgTest, MailLinkOpensTheEncodedFeedbackAddressAndEndsTheDialog)
{
    // The subject is percent-encoded byte by byte from UTF-8: ü is C3 BC and becomes %C3%BC, a
    // space becomes %20 and & becomes %26. Letters, digits and ~ - _ . stay as they are. The first
    // literal is split after \xBC because the following c is a hex digit and would be read as part
    // of the escape.
    const struct {
        wxString subject;
        const char* url;
    } cases[] = {
        {KVProductInfo::FeedbackSubject(), "mailto:feedback@kalvora.org?subject=User%20feedback%20Kalvora%206.06"},
        {wxString::FromUTF8("R\xC3\xBC"
                            "ckmeldung & Fragen"),
         "mailto:feedback@kalvora.org?subject=R%C3%BCckmeldung%20%26%20Fragen"},
        {wxString::FromUTF8("a=b?c#d/\xE2\x82\xAC~x-y_z."),
         "mailto:feedback@kalvora.org?subject=a%3Db%3Fc%23d%2F%E2%82%AC~x-y_z."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        // Launcher and dialog are made anew for each case, so their records hold that case alone.
        RecordingLauncher launcher;
        AboutUnderTest dialog;
        dialog.m_subject = c.subject;
        ASSERT_TRUE(dialog.Create(nullptr, 3016, "About", KV_DATA_DIR));
        dialog.Click("ID_EMAILCONTROL");
        const std::vector<std::vector<wxString>> expected = {{"xdg-open", c.url}};
        EXPECT_EQ(launcher.m_Launched, expected);
        EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_OK});
    }
    EXPECT_TRUE(m_messages.m_Shown.empty());
}

TEST_F(AboutDlgTest, MailHandlerThatCannotStartIsReported)
{
    // With false the launcher reports failure, yet it still records the attempt.
    RecordingLauncher launcher(false);
    AboutUnderTest dialog;
    ASSERT_TRUE(dialog.Create(nullptr, 3016, "About", KV_DATA_DIR));
    dialog.Click("ID_EMAILCONTROL");
    ASSERT_EQ(launcher.m_Launched.size(), 1u);
    ASSERT_EQ(m_messages.m_Shown.size(), 1u);
    EXPECT_EQ(m_messages.m_Shown[0].m_Text, "Couldn't send eMail!");
    EXPECT_EQ(m_messages.m_Shown[0].m_Caption, "Message");
    EXPECT_EQ(m_messages.m_Shown[0].m_Style, wxOK | wxCENTRE);
    // The dialog ends with wxID_OK even when the mail program could not be started; the message is
    // the only difference from success.
    EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_OK});
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog base, the help by topic and the choosers, under Xvfb.
#include "app/services/Choosers.h"
#include "app/services/KVFontDialog.h"
#include "app/services/KVHelpController.h"
#include "app/services/TKVHilfeDlg.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/frame.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/log.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The path climbs two levels out of the test data folder to the help project. The suite set-up
// uses it, and so do the tests that take the project away and must put it back.
const wxString kHelpProject = wxString(KV_TEST_DATA_DIR) + "/../../resources/help/kv.hhp";

/// Records how the dialog would end instead of needing a modal loop.
class RecordingDlg : public TKVHilfeDlg {
public:
    // Codes in the order of the calls; an empty list means nothing tried to end the dialog.
    std::vector<int> m_endings;
    // The base is not called, since wxDialog::EndModal expects a running ShowModal loop and these
    // dialogs are never run modally. The dialog therefore stays usable after an ending, and one
    // test can press several buttons.
    void EndModal(int code) override { m_endings.push_back(code); }
};

// The help controller and the loaded resource are shared by the whole suite; only the parent frame
// is new for each test. A test that shuts the help down or points it at another project must
// initialize it again with kHelpProject, or the tests after it find no pages.
class HilfeDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Handlers turn resource nodes into controls, so they must be registered before the first
        // dialog is built.
        wxXmlResource::Get()->InitAllHandlers();
        ASSERT_TRUE(wxXmlResource::Get()->Load(wxString(KV_TEST_DATA_DIR) + "/app/test_dialog.xrc"));
        ASSERT_TRUE(KVHelpController::Get().Initialize(kHelpProject));
    }
    static void TearDownTestSuite() { KVHelpController::Get().Shutdown(); }

    void SetUp() override
    {
        // Position and size are explicit so that the centring test has a parent rectangle of a
        // known kind to compare with.
        m_frame = new wxFrame(nullptr, wxID_ANY, "parent", wxPoint(50, 50), wxSize(400, 300));
        m_frame->Show();
    }
    void TearDown() override
    {
        // Closes a viewer the test may have opened, so the next one starts without it. The
        // controller is null once the help has been shut down.
        if (KVHelpController::Get().Controller())
            KVHelpController::Get().Controller()->Quit();
        // Destroy only schedules a top-level window for deletion; the yield lets the pending
        // deletions happen before the next test creates its frame.
        m_frame->Destroy();
        wxYield();
    }

    static wxHtmlWindow* HelpPage()
    {
        // Null until a topic has been shown, because the help window is created on demand. The
        // returned window belongs to the viewer and must not be kept after the viewer closes.
        wxHtmlHelpController* controller = KVHelpController::Get().Controller();
        if (!controller || !controller->GetHelpWindow())
            return nullptr;
        return controller->GetHelpWindow()->GetHtmlWindow();
    }

    /// The link targets of the shown page as the HTML window parsed it; a
    /// page shown as its source has none.
    static std::vector<wxString> LinksOfShownPage()
    {
        std::vector<wxString> links;
        wxHtmlWindow* page = HelpPage();
        // A page that was never parsed has no cell tree; the caller then gets an empty list, as
        // for a page without links.
        if (!page || !page->GetInternalRepresentation())
            return links;
        CollectLinks(page->GetInternalRepresentation(), links);
        return links;
    }

    static void CollectLinks(const wxHtmlCell* cell, std::vector<wxString>& links)
    {
        // The loop follows the siblings and the recursion descends into containers, so links come
        // out in page order. A link that spans several cells is listed once for each of them, so
        // callers should search the list and not count it.
        for (; cell; cell = cell->GetNext()) {
            if (const wxHtmlLinkInfo* link = cell->GetLink())
                links.push_back(link->GetHref());
            if (auto* container = dynamic_cast<const wxHtmlContainerCell*>(cell))
                CollectLinks(container->GetFirstChild(), links);
        }
    }

    // Gives an empty string while no viewer is open, which no expected page name matches.
    static wxString OpenedPage()
    {
        wxHtmlHelpController* controller = KVHelpController::Get().Controller();
        if (!controller || !controller->GetHelpWindow())
            return wxString();
        return controller->GetHelpWindow()->GetHtmlWindow()->GetOpenedPage();
    }

    void Press(wxDialog& dialog, int id)
    {
        // ProcessEvent runs the handlers before it returns, so the effect can be checked on the
        // next line. The event starts at the button and, being a command event, travels up to the
        // dialog. The dialog must contain a window with this id.
        wxCommandEvent event(wxEVT_BUTTON, id);
        event.SetEventObject(dialog.FindWindow(id));
        dialog.FindWindow(id)->GetEventHandler()->ProcessEvent(event);
    }

    // Owned by the toolkit: released with Destroy in TearDown, never with delete.
    wxFrame* m_frame = nullptr;
};

TEST_F(HilfeDlgTest, LoadsByNameWithIdTitleAndDefaultButton)
{
    RecordingDlg dialog;
    ASSERT_TRUE(dialog.CreateFromResource(m_frame, "dlgTest", 3012, "Options"));
    EXPECT_EQ(dialog.GetId(), 3012);
    EXPECT_EQ(dialog.GetTitle(), "Options");
    EXPECT_EQ(dialog.GetParent(), m_frame);
    ASSERT_NE(dialog.GetDefaultButton(), nullptr);
    EXPECT_EQ(dialog.GetDefaultButton()->GetId(), wxID_OK);
    EXPECT_NE(dialog.FindWindow(XRCID("ID_TEXT")), nullptr);
    // Centred in both directions over its parent.
    const wxRect parent = m_frame->GetRect();
    // Centres are compared in whole pixels. A frame at x = 50 with width 400 has its centre at
    // 250; halving an odd width drops half a pixel, hence the tolerance of 2.
    const wxRect rect = dialog.GetRect();
    EXPECT_NEAR(rect.x + rect.width / 2, parent.x + parent.width / 2, 2);
    EXPECT_NEAR(rect.y + rect.height / 2, parent.y + parent.height / 2, 2);

    RecordingDlg missing;
    wxLogNull quiet; // the resource system logs the missing dialog; no message box in a test
    EXPECT_FALSE(missing.CreateFromResource(m_frame, "dlgNoSuchDialog", 3000, "x"));
    EXPECT_EQ(missing.GetDefaultButton(), nullptr);
}

TEST_F(HilfeDlgTest, OkAndCancelEndThroughTheVirtualEndModal)
{
    // Because RecordingDlg only notes the codes, the same dialog takes both presses, and the order
    // in the list is the order of the presses.
    RecordingDlg dialog;
    ASSERT_TRUE(dialog.CreateFromResource(m_frame, "dlgTest", 3019, "Enter label"));
    Press(dialog, wxID_OK);
    Press(dialog, wxID_CANCEL);
    EXPECT_EQ(dialog.m_endings, (std::vector<int>{wxID_OK, wxID_CANCEL}));
    EXPECT_EQ(wxID_OK, 5100);
    EXPECT_EQ(wxID_CANCEL, 5101);
}

TEST_F(HilfeDlgTest, OverriddenCancelIsWhatTheButtonCalls)
{
    struct Solver : RecordingDlg {
        int m_cancels = 0;
        // Does not call the base, so nothing reaches EndModal. The empty m_endings below shows
        // that the button goes through OnCancel and does not end the dialog by a way of its own.
        void OnCancel() override { ++m_cancels; }
    } dialog;
    ASSERT_TRUE(dialog.CreateFromResource(m_frame, "dlgTest", 3001, "Solve functions"));
    Press(dialog, wxID_CANCEL);
    EXPECT_EQ(dialog.m_cancels, 1);
    EXPECT_TRUE(dialog.m_endings.empty());
}

TEST_F(HilfeDlgTest, HelpButtonShowsTheTopicOfTheWindowId)
{
    struct Case {
        int id;
        const char* page;
    };
    // One resource serves all three rows; only the window id given at creation differs, and that
    // id is the help topic. Id 3012 must lead to options.htm, for example.
    const Case cases[] = {{3012, "options.htm"}, {3016, "about.htm"}, {3019, "labelentry.htm"}};
    for (const Case& c : cases) {
        RecordingDlg dialog;
        ASSERT_TRUE(dialog.CreateFromResource(m_frame, "dlgTest", c.id, "x"));
        Press(dialog, wxID_HELP);
        EXPECT_TRUE(OpenedPage().EndsWith(c.page)) << c.id << ": " << OpenedPage();
        // Rendered as HTML: the page's link back to the contents is a link
        // cell, and its title comes from its head, not from the file name.
        const std::vector<wxString> links = LinksOfShownPage();
        EXPECT_NE(std::find(links.begin(), links.end(), "index.htm"), links.end()) << c.page;
        EXPECT_FALSE(HelpPage()->GetOpenedPageTitle().Contains(".htm")) << HelpPage()->GetOpenedPageTitle();
        EXPECT_TRUE(dialog.m_endings.empty()) << "help leaves the dialog open";
    }
}

TEST_F(HilfeDlgTest, EveryDialogTopicHasAPage)
{
    // The ids are not contiguous: 3010 and 3013 are not in the list. Each topic needs a page of
    // its own, so landing on the contents page counts as a failure.
    const int topics[] = {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009,
                          3011, 3012, 3014, 3015, 3016, 3017, 3018, 3019, 3020};
    KVHelpController& help = KVHelpController::Get();
    for (int topic : topics) {
        EXPECT_TRUE(help.DisplayTopic(topic)) << topic;
        EXPECT_FALSE(OpenedPage().EndsWith("index.htm")) << topic;
    }
    EXPECT_FALSE(help.DisplayTopic(4242));
    EXPECT_TRUE(help.DisplayContents());
    EXPECT_TRUE(OpenedPage().EndsWith("index.htm")) << OpenedPage();

    // A failed Initialize also drops the project loaded before, so even topic 3012 has nothing to
    // show. The last line restores the project for the tests that follow.
    EXPECT_FALSE(help.Initialize("/no/such/kv.hhp"));
    EXPECT_FALSE(help.DisplayTopic(3012)) << "no project: nothing to show";
    ASSERT_TRUE(help.Initialize(kHelpProject));
}

TEST_F(HilfeDlgTest, ShutdownWithTheViewerOpenKeepsTheControllerUntilTheViewerIsGone)
{
    // The viewer's frame is destroyed at the next idle time and reports to
    // its controller then; the controller must still be there.
    KVHelpController& help = KVHelpController::Get();
    ASSERT_TRUE(help.DisplayTopic(3012));
    // Both pointers are taken before Shutdown, because afterwards Controller() returns null and
    // there is no other way to reach them.
    wxHtmlHelpController* controller = help.Controller();
    wxWindow* viewer = controller->GetFrame();
    ASSERT_NE(viewer, nullptr);

    help.Shutdown();
    EXPECT_EQ(help.Controller(), nullptr);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(viewer));
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(controller));
    wxYield();
    // Both objects are gone by now. IsScheduledForDestruction only looks the address up in the
    // list of pending deletions and does not touch the object, so the old pointers may still be
    // passed.
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(viewer));
    EXPECT_FALSE(wxTheApp->IsScheduledForDestruction(controller));
    ASSERT_TRUE(help.Initialize(kHelpProject));
}

TEST_F(HilfeDlgTest, FocusInAFieldMakesTheDefaultButtonTheDefaultAgain)
{
    RecordingDlg dialog;
    ASSERT_TRUE(dialog.CreateFromResource(m_frame, "dlgTest", 3012, "Options"));
    dialog.Show();
    auto* other = wxDynamicCast(dialog.FindWindow(XRCID("ID_OTHER")), wxButton);
    ASSERT_NE(other, nullptr);
    dialog.SetDefaultItem(other); // as tabbing over a button leaves it
    dialog.FindWindow(XRCID("ID_TEXT"))->SetFocus();
    // Focus arrives asynchronously, so the loop gives the display up to 20 rounds of 10 ms each
    // and leaves as soon as the field has it.
    for (int i = 0; i < 20 && wxWindow::FindFocus() != dialog.FindWindow(XRCID("ID_TEXT")); ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    if (wxWindow::FindFocus() != dialog.FindWindow(XRCID("ID_TEXT")))
        GTEST_SKIP() << "the display gives no keyboard focus";
    // The handler is called directly, so the check does not depend on when the toolkit sends an
    // idle event.
    wxIdleEvent idle;
    dialog.OnIdleUpdate(idle);
    EXPECT_EQ(dialog.GetDefaultItem(), dialog.GetDefaultButton());

    // With the focus on a button, the dialog's choice of default stays.
    dialog.SetDefaultItem(other);
    other->SetFocus();
    for (int i = 0; i < 20 && wxWindow::FindFocus() != other; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
    dialog.OnIdleUpdate(idle);
    EXPECT_EQ(dialog.GetDefaultItem(), other);
    dialog.Hide();
}

TEST(ChooserConversionTest, ColourBytesAreRedGreenBlueFromTheLowByte)
{
    // In 0x00123456 red is 0x56, green 0x34 and blue 0x12. Green has no check of its own; the
    // conversion back to the same number covers it.
    const std::uint32_t colours[] = {0x00C00000, 0x00007F00, 0x00FFFFFF, 0x00000000, 0x00123456};
    for (std::uint32_t bgr : colours) {
        const wxColour c = ChooserConversion::ToColour(bgr);
        EXPECT_EQ(c.Red(), bgr & 0xFF);
        EXPECT_EQ(c.Blue(), (bgr >> 16) & 0xFF);
        EXPECT_EQ(c.Alpha(), wxALPHA_OPAQUE);
        EXPECT_EQ(ChooserConversion::FromColour(c), bgr);
    }
}

TEST(ChooserConversionTest, FontRecordBothWays)
{
    // The record's style goes in through ToFont, fontStyle is then set on the resulting font, and
    // stored is the style FromFont must write back.
    struct Case {
        int style;
        wxFontStyle fontStyle;
        int stored;
    };
    const Case cases[] = {
        {FontRec::kBold | FontRec::kUnderline, wxFONTSTYLE_NORMAL, FontRec::kBold | FontRec::kUnderline},
        {FontRec::kItalic, wxFONTSTYLE_ITALIC, FontRec::kItalic},
        {0, wxFONTSTYLE_SLANT, 0}, // oblique is not italic
    };
    for (const Case& c : cases) {
        FontRec record;
        CopyFixedText(record.m_face, u"Liberation Serif");
        record.m_size = 14;
        record.m_style = c.style;
        wxFont font = ChooserConversion::ToFont(record);
        EXPECT_EQ(font.GetPointSize(), 14);
        EXPECT_EQ(font.GetFaceName(), "Liberation Serif");
        font.SetStyle(c.fontStyle);
        FontRec back;
        ChooserConversion::FromFont(font, wxColour(1, 2, 3), back);
        EXPECT_EQ(back.m_style, c.stored);
        EXPECT_EQ(back.m_size, 14);
        // Red 1 is the low byte, green 2 the next and blue 3 the third, which gives 0x030201.
        EXPECT_EQ(back.m_colour, 0x030201u);
        EXPECT_EQ(std::u16string(back.m_face.Text()), u"Liberation Serif");
    }
}

TEST(ChooserConversionTest, LongFaceNameIsCutTo99Characters)
{
    // A name that is too long is shortened, not refused: of 120 characters the first 99 remain.
    wxFont font(wxFontInfo(10).FaceName(wxString('F', 120)));
    FontRec record;
    ChooserConversion::FromFont(font, *wxBLACK, record);
    EXPECT_EQ(std::u16string(record.m_face.Text()), std::u16string(99, u'F'));
}

TEST(KVFontDialogTest, OffersColourAndUnderlineAndReportsTheControls)
{
    FontRec record;
    CopyFixedText(record.m_face, u"Liberation Sans");
    record.m_size = 12;
    record.m_style = FontRec::kItalic;
    // 0x0000FF has only its low byte set, so the dialog must start with pure red.
    KVFontDialog dialog(nullptr, ChooserConversion::ToFont(record), ChooserConversion::ToColour(0x0000FF), "Font");
    EXPECT_EQ(dialog.GetTitle(), "Font");
    EXPECT_TRUE(dialog.ItalicBox()->GetValue());
    EXPECT_FALSE(dialog.BoldBox()->GetValue());
    EXPECT_EQ(dialog.GetChosenColour(), wxColour(255, 0, 0));

    // The controls are set from code and the dialog is never shown. Setting a check box this way
    // sends no event, so the chosen font has to be read from the controls when it is asked for.
    dialog.BoldBox()->SetValue(true);
    dialog.UnderlineBox()->SetValue(true);
    dialog.ItalicBox()->SetValue(false);
    dialog.SizeControl()->SetValue(20);
    dialog.ColourControl()->SetColour(wxColour(0, 0, 192));
    FontRec chosen;
    ChooserConversion::FromFont(dialog.GetChosenFont(), dialog.GetChosenColour(), chosen);
    EXPECT_EQ(chosen.m_style, FontRec::kBold | FontRec::kUnderline);
    EXPECT_EQ(chosen.m_size, 20);
    // Blue 192 is 0xC0 and sits in the third byte.
    EXPECT_EQ(chosen.m_colour, 0xC00000u);
    // The face can only be chosen if this machine has the font installed.
    if (dialog.FaceList()->FindString("Liberation Sans") != wxNOT_FOUND) {
        EXPECT_EQ(std::u16string(chosen.m_face.Text()), u"Liberation Sans");
    }
}

} // namespace

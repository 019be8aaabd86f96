// SPDX-License-Identifier: GPL-3.0-or-later
#include "EmbedTestSupport.h"

#include "app/services/MyMacroRecorder.h"
#include "embed/TKVBitmapControl.h"
#include "embed/TKVMetafileControl.h"
#include "embed/TKVTabControl.h"
#include "embed/TKVTabParentControl.h"

#include "tests/support/TempDir.h"

#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

namespace {

// Sends keys and menu commands to embedded controls under a host window and checks the focus,
// position, queued events and recorded macro that result. The fixture makes the host collect
// delete requests, while its helpers build pictures and wait for focus. Queued events and focus
// changes show only after Settle, so the checks on them come after it. A separate test needs no
// window and checks the run-time class information that creates these controls by name.
class TKVControlTest : public EmbedFixture {
protected:
    void SetUp() override
    {
        EmbedFixture::SetUp();
        // The handler never skips the event, so a menu command of any id that reaches the host
        // counts as handled there; the paste step of the macro test relies on this.
        m_Host->Bind(wxEVT_MENU, [this](wxCommandEvent& e) {
            if (e.GetId() == XRCID("ICM_DELWINDOW"))
                m_DeleteRequests.push_back(e.GetEventObject());
        });
    }

    TKVBitmapControl* NewPicture(int id)
    {
        auto* picture = new TKVBitmapControl;
        picture->Create(m_Host, id, wxBitmap(wxImage(20, 20)), wxPoint(0, 0), wxSize(20, 20));
        return picture;
    }

    // Gives the window the focus and waits until the toolkit reports it.
    static bool Focus(wxWindow* w)
    {
        w->SetFocus();
        // Sleeps at most 50 times 5 ms, so a focus that never arrives gives false instead of
        // hanging the test.
        for (int i = 0; i < 50 && wxWindow::FindFocus() != w; ++i) {
            Settle();
            wxMilliSleep(5);
        }
        return wxWindow::FindFocus() == w;
    }

    std::vector<wxObject*> m_DeleteRequests;
};

TEST_F(TKVControlTest, TabPassesTheFocusForwards)
{
    // In creation order the children are 4001, 2001 (hidden), 3001, 4002 and 4003 (hidden): the
    // next visible one after 4001 is 3001, and none follows 4002.
    auto* first = NewPicture(4001);
    auto* hidden = new TKVTabControl;
    hidden->Create(m_Host, 2001, wxPoint(0, 40), wxSize(50, 50));
    hidden->Hide();
    auto* equations = new TKVTabParentControl;
    equations->Create(m_Host, 3001, wxPoint(100, 0), wxSize(100, 100));
    auto* inner = new wxWindow(equations, 1001, wxPoint(10, 10), wxSize(80, 80));
    equations->SetInnerChild(inner);
    auto* last = new TKVMetafileControl;
    last->Create(m_Host, 4002, nullptr, wxPoint(300, 0), wxSize(40, 40));
    auto* hiddenAfter = NewPicture(4003);
    hiddenAfter->Hide();
    Settle();

    ASSERT_TRUE(Focus(first));
    EXPECT_TRUE(Key(first, WXK_TAB));
    Settle();
    // Skips the hidden window and goes into the equations window's editor.
    EXPECT_EQ(wxWindow::FindFocus(), inner);

    ASSERT_TRUE(Focus(last));
    EXPECT_TRUE(Key(last, WXK_TAB, false, true)); // Shift does not go backwards
    Settle();
    // With only a hidden window after it, the last control hands the focus to the host and does
    // not wrap round to the first.
    EXPECT_EQ(wxWindow::FindFocus(), m_Host);

    EXPECT_FALSE(Key(last, WXK_TAB, false, false, true)); // Alt+Tab goes on
}

TEST_F(TKVControlTest, DeleteQueuesARequestNamingTheWindow)
{
    auto* picture = NewPicture(4001);
    EXPECT_TRUE(Key(picture, WXK_DELETE));
    EXPECT_TRUE(m_DeleteRequests.empty()); // queued, not sent
    Settle();
    ASSERT_EQ(m_DeleteRequests.size(), 1u);
    EXPECT_EQ(m_DeleteRequests[0], picture);

    // The first modifier flag still lets Delete queue a request, while Alt leaves the key
    // unhandled and queues nothing, so the count goes from 1 to 2.
    EXPECT_TRUE(Key(picture, WXK_DELETE, true));
    EXPECT_FALSE(Key(picture, WXK_DELETE, false, false, true));
    Settle();
    EXPECT_EQ(m_DeleteRequests.size(), 2u);

    // Other keys reach the moves of the base.
    EXPECT_TRUE(Key(picture, WXK_RIGHT, true));
    // NewPicture places the window at (0, 0), so one step right ends at (1, 0).
    EXPECT_EQ(picture->GetPosition(), wxPoint(1, 0));
}

TEST_F(TKVControlTest, HandledCommandsAreRecordedWithTheWindowId)
{
    // The recorder is shared through Get(), so it is reset here and at the end to keep state from
    // passing between tests.
    MyMacroRecorder::ResetForTesting();
    MyMacroRecorder::InstallAsMacroSink();
    SelectCommandList("TKVView");
    RegisterCommandName("wxID_COPY", wxID_COPY);
    // Paste gets a name too, so its absence from the file cannot be put down to an unregistered
    // command.
    RegisterCommandName("wxID_PASTE", wxID_PASTE);
    auto* picture = NewPicture(4001);
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    recorder->StartRecording();
    // Paste is not the picture's: only the host handles it, after it is passed
    // up, so the picture does not record it.
    Command(picture, wxID_PASTE);
    EXPECT_TRUE(Command(picture, wxID_COPY));

    const TempDir dir("kvmacro");
    const wxString path = dir.File("macro.xml");
    ASSERT_TRUE(recorder->SaveMacro(path));
    wxString text;
    wxFFile(path).ReadAll(&text);
    EXPECT_NE(text.Find("<wxID_COPY window=\"4001\""), wxNOT_FOUND) << text;
    EXPECT_EQ(text.Find("wxID_PASTE"), wxNOT_FOUND) << text;
    MyMacroRecorder::ResetForTesting();
}

} // namespace

namespace {

TEST(EmbedClassInfoTest, ClassesAreCreatableByNameWithTheirBases)
{
    // Each row names only the direct base; longer chains follow from several rows, as
    // TKVBitmapControl, GripBitmapControl, GripPictureControl, GripControl, wxWindow.
    const struct {
        const char* name;
        const char* base;
    } classes[] = {
        {"GripControl", "wxWindow"},
        {"GripParentControl", "GripControl"},
        {"GripControlCanvas", "wxScrolledWindow"},
        {"GripPictureControl", "GripControl"},
        {"GripMetafileControl", "GripPictureControl"},
        {"GripBitmapControl", "GripPictureControl"},
        {"TKVTabControl", "GripControl"},
        {"TKVTabParentControl", "GripParentControl"},
        {"TKVMetafileControl", "GripMetafileControl"},
        {"TKVBitmapControl", "GripBitmapControl"},
    };
    for (const auto& c : classes) {
        const wxClassInfo* info = wxClassInfo::FindClass(c.name);
        // A failed ASSERT ends the whole test, which keeps the null pointer from being used below
        // but leaves the later rows unchecked.
        ASSERT_NE(info, nullptr) << c.name;
        ASSERT_NE(info->GetBaseClass1(), nullptr) << c.name;
        EXPECT_STREQ(wxString(info->GetBaseClass1()->GetClassName()).utf8_str(), c.base) << c.name;
        wxObject* object = wxCreateDynamicObject(c.name);
        EXPECT_NE(object, nullptr) << c.name;
        // The object was only default-constructed, never given a parent by Create, so the test
        // owns it; deleting null is harmless.
        delete object;
    }
}

} // namespace

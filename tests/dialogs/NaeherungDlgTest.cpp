// SPDX-License-Identifier: GPL-3.0-or-later
// The approximation dialog on a record of its own, driven through its
// controls and their events without a modal loop.
#include "app/services/AppSettings.h"
#include "approx/NaeherungDataType.h"
#include "dialogs/TKVNaeherungDlg.h"
#include "resources/EmbeddedResources.h"

#include <gtest/gtest.h>
#include <wx/checkbox.h>
#include <wx/listbox.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <vector>

namespace {

// Drives the approximation dialog without its modal loop: events go straight to the controls, and
// modal ends and beeps are recorded for the test to read. Each test adjusts the fixture's record
// before it creates a dialog on it, then edits controls, presses buttons and compares the record.
// OK writes the controls back, while Cancel leaves the points and their number as they were. The
// current-graph flag is the exception, as it reaches the record as soon as its box is clicked.
class ApproximationUnderTest : public TKVNaeherungDlg {
public:
    using TKVNaeherungDlg::TKVNaeherungDlg;
    // Codes in order of arrival. Nothing really ends here, so the dialog stays usable afterwards
    // and a second ending would show as an extra entry.
    std::vector<int> m_endings;
    int m_beeps = 0;
    void EndModal(int code) override { m_endings.push_back(code); }

    template <class T>
    T* Get(const char* name)
    {
        // wxDynamicCast gives null both for a missing control and for one of another class; the
        // expectation then reports the name.
        T* control = wxDynamicCast(FindWindow(XRCID(name)), T);
        EXPECT_NE(control, nullptr) << name;
        return control;
    }
    // The event is processed before this returns, so a test can check the handler's effects on its
    // next line.
    void Send(const char* name, wxEventType type)
    {
        wxWindow* control = FindWindow(XRCID(name));
        ASSERT_NE(control, nullptr) << name;
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        // A real click carries the new state in the event's int, which is what IsChecked() reads.
        // The box has to be set before the event is sent.
        if (auto* box = wxDynamicCast(control, wxCheckBox))
            event.SetInt(box->GetValue());
        control->GetEventHandler()->ProcessEvent(event);
    }
    void Press(const char* name) { Send(name, wxEVT_BUTTON); }
    void Choose(const char* radio)
    {
        // SetValue on a radio button sends no event, so the state is set first and the event
        // follows; the handler then finds the button already selected.
        Get<wxRadioButton>(radio)->SetValue(true);
        Send(radio, wxEVT_RADIOBUTTON);
    }
    std::vector<wxString> Listed()
    {
        std::vector<wxString> texts;
        for (const wxString& text : Get<wxListBox>("ID_PARAMETER")->GetStrings())
            texts.push_back(text);
        return texts;
    }

protected:
    void Beep() override { ++m_beeps; }
};

class NaeherungDlgTest : public testing::Test {
protected:
    // Runs once for the suite: the XRC handlers and the embedded resources have to be there before
    // the first dialog is created from them.
    static void SetUpTestSuite()
    {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
    }
    void SetUp() override
    {
        m_settings.m_winSeparators = 0;
        m_settings.m_numberFormat = 0;
        AppSettings::Register(&m_settings);
        m_record.m_ErgStr = u"p";
        // Two blanks follow the first point. The list still shows three entries and no empty one,
        // and OK joins the points with single blanks, so an untouched text can be told from a
        // rewritten one.
        m_record.m_ParamStr = u"0,1  1,3 2,7";
        m_record.m_Mode = kLinear;
        m_record.m_NumPts = 10;
    }
    // The registered settings are a member of the fixture, so the pointer is withdrawn before that
    // member is destroyed.
    void TearDown() override { AppSettings::Register(nullptr); }

    // Type 2 belongs to ID_SW12, as 0 does to ID_SW10 and 5 to ID_SW15; type 1 is chosen by the
    // notebook page instead.
    static constexpr int16_t kLinear = 2;
    AppSettings m_settings;
    // The dialogs write into this object. They are locals of the test bodies, so the record
    // outlives them.
    NaeherungDataType m_record;
};

TEST_F(NaeherungDlgTest, ShowsTheRecordAndInsertWritesItBack)
{
    m_record.m_XStr[0] = u"1";
    m_record.m_XStr[1] = u"3";
    m_record.m_YStr[2] = u"8";
    ApproximationUnderTest dialog(m_record);
    ASSERT_TRUE(dialog.Create(nullptr, 3014, "Approximation function"));
    EXPECT_EQ(dialog.GetId(), 3014);
    EXPECT_EQ(dialog.Get<wxTextCtrl>("ID_ERGEBNIS")->GetValue(), "p");
    EXPECT_TRUE(dialog.Get<wxRadioButton>("ID_SW12")->GetValue());
    EXPECT_EQ(dialog.Get<wxNotebook>("ID_PARAMBK")->GetSelection(), 0);
    EXPECT_EQ(dialog.Listed(), (std::vector<wxString>{"0,1", "1,3", "2,7"}));
    EXPECT_EQ(dialog.Get<wxTextCtrl>("ID_X3")->GetValue(), "5"); // 3 + (3 - 1)
    // X3 is derived from X1 and X2, so the user cannot type into it.
    EXPECT_FALSE(dialog.Get<wxTextCtrl>("ID_X3")->IsEnabled());
    EXPECT_EQ(dialog.Get<wxSpinCtrl>("ID_NUMPTS")->GetMax(), 20);

    dialog.Get<wxTextCtrl>("ID_ERGEBNIS")->ChangeValue("q");
    dialog.Choose("ID_SW15");
    // ChangeValue sends no text event, so the point only sits in the entry field; OK still takes
    // it over as the fourth point.
    dialog.Get<wxTextCtrl>("ID_NEWLINE")->ChangeValue("3,13"); // typed, never added
    dialog.Get<wxTextCtrl>("ID_X1")->SetValue("2"); // a change event: X3 follows
    // With X1 = 2 and X2 = 3 the next value is 3 + (3 - 2) = 4.
    EXPECT_EQ(dialog.Get<wxTextCtrl>("ID_X3")->GetValue(), "4");
    dialog.Press("wxID_OK");
    EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_OK});
    EXPECT_EQ(m_record.m_ErgStr, u"q");
    EXPECT_EQ(m_record.m_Mode, 5);
    EXPECT_EQ(m_record.m_ParamStr, u"0,1 1,3 2,7 3,13");
    EXPECT_EQ(m_record.m_XStr[0], u"2");
    EXPECT_EQ(m_record.m_XStr[2], u"4");
    EXPECT_EQ(m_record.m_YStr[2], u"8");
}

TEST_F(NaeherungDlgTest, TheExponentialPageStandsForTypeOne)
{
    m_record.m_Mode = 1;
    ApproximationUnderTest dialog(m_record);
    ASSERT_TRUE(dialog.Create(nullptr, 3014, "Approximation function"));
    EXPECT_EQ(dialog.Get<wxNotebook>("ID_PARAMBK")->GetSelection(), 1);
    dialog.Choose("ID_SW14"); // on the hidden page: does not count
    dialog.Press("wxID_OK");
    // The page in front decides the type: with page 1 showing, the radio button chosen on page 0
    // has no effect.
    EXPECT_EQ(m_record.m_Mode, 1);

    // An unknown stored type opens as the polynomial.
    m_record.m_Mode = 77;
    ApproximationUnderTest unknown(m_record);
    ASSERT_TRUE(unknown.Create(nullptr, 3014, "Approximation function"));
    EXPECT_TRUE(unknown.Get<wxRadioButton>("ID_SW10")->GetValue());
    EXPECT_EQ(unknown.Get<wxNotebook>("ID_PARAMBK")->GetSelection(), 0);
    // The limit depends on the type: 1000 points here, 20 for the linear one.
    EXPECT_EQ(unknown.Get<wxSpinCtrl>("ID_NUMPTS")->GetMax(), 1000);
    unknown.Press("wxID_OK");
    // The fallback is stored by OK, so the 77 does not survive in the record.
    EXPECT_EQ(m_record.m_Mode, 0);
}

TEST_F(NaeherungDlgTest, PointListEditing)
{
    ApproximationUnderTest dialog(m_record);
    ASSERT_TRUE(dialog.Create(nullptr, 3014, "Approximation function"));
    wxTextCtrl* entry = dialog.Get<wxTextCtrl>("ID_NEWLINE");

    entry->ChangeValue("5,6");
    // Enter in the field adds the point as the wxID_YES button does, and empties the field.
    dialog.Send("ID_NEWLINE", wxEVT_TEXT_ENTER);
    EXPECT_EQ(dialog.Listed().back(), "5,6");
    EXPECT_TRUE(entry->GetValue().empty());

    // The first text was added just above, the last came with the record; the count stays at 3 + 1
    // = 4.
    for (const char* typed : {"5,6", "", "2,7"}) {
        entry->ChangeValue(typed);
        dialog.Press("wxID_YES");
    }
    EXPECT_EQ(dialog.m_beeps, 3); // a listed point or nothing: only a beep
    EXPECT_EQ(dialog.Listed().size(), 4u);

    dialog.Get<wxListBox>("ID_PARAMETER")->SetSelection(1);
    // SetSelection sends no event, so the selection is announced by hand; the handler copies entry
    // 1 into the field.
    dialog.Send("ID_PARAMETER", wxEVT_LISTBOX);
    EXPECT_EQ(entry->GetValue(), "1,3");
    dialog.Press("wxID_NO");
    EXPECT_EQ(dialog.Listed(), (std::vector<wxString>{"0,1", "2,7", "5,6"}));
    dialog.Press("wxID_NO"); // no selection left
    // The three refused additions plus this refused removal.
    EXPECT_EQ(dialog.m_beeps, 4);

    dialog.Press("IDIGNORE");
    EXPECT_TRUE(dialog.Listed().empty());
    entry->Clear();
    dialog.Press("wxID_CANCEL");
    EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_CANCEL});
    EXPECT_EQ(m_record.m_ParamStr, u"0,1  1,3 2,7"); // Cancel writes nothing back
}

TEST_F(NaeherungDlgTest, FromCurrentGraphSwitchesTheControlsAndTheRecordAtOnce)
{
    // Type 0 allows up to 1000 points, so the stored 500 is shown unclipped.
    m_record.m_Mode = 0;
    m_record.m_NumPts = 500;
    ApproximationUnderTest dialog(m_record);
    ASSERT_TRUE(dialog.Create(nullptr, 3014, "Approximation function"));
    EXPECT_EQ(dialog.Get<wxSpinCtrl>("ID_NUMPTS")->GetValue(), 500);
    EXPECT_TRUE(dialog.Get<wxListBox>("ID_PARAMETER")->IsEnabled());
    // The number of points can be edited only while the current graph is the source; the point
    // list is the other way round.
    EXPECT_FALSE(dialog.Get<wxSpinCtrl>("ID_NUMPTS")->IsEnabled());

    dialog.Get<wxCheckBox>("ID_CURGRAPH")->SetValue(true);
    dialog.Send("ID_CURGRAPH", wxEVT_CHECKBOX);
    EXPECT_TRUE(m_record.m_CurGraph);
    for (const char* name : {"ID_PARAMETER", "ID_NEWLINE", "wxID_YES", "wxID_NO", "IDIGNORE"})
        EXPECT_FALSE(dialog.FindWindow(XRCID(name))->IsEnabled()) << name;
    EXPECT_TRUE(dialog.Get<wxSpinCtrl>("ID_NUMPTS")->IsEnabled());
    EXPECT_TRUE(dialog.FindWindow(XRCID("ID_NUMPTSTEXT"))->IsEnabled());

    dialog.Choose("ID_SW12"); // "_Linear" takes at most 20 points
    EXPECT_EQ(dialog.Get<wxSpinCtrl>("ID_NUMPTS")->GetValue(), 20);
    dialog.Press("wxID_CANCEL");
    EXPECT_TRUE(m_record.m_CurGraph); // the flag followed the box already
    // The cut to 20 took place in the control alone and would have reached the record only with
    // OK.
    EXPECT_EQ(m_record.m_NumPts, 500);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The solve-settings dialog on a record and templates of its own, driven
// through its controls and button events without a modal loop.
#include "app/services/AppSettings.h"
#include "dialogs/TKVUmformenDlg.h"
#include "document/AuflVorlageObj.h"
#include "document/KVComboData.h"
#include "document/UmformenData.h"
#include "tests/support/DialogSupport.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <vector>

namespace {

// Runs the solve-settings dialog on a record whose template list and histories belong to the
// fixture. SetUp fills those and points the record at them, Open builds the dialog on the record,
// and a test then sets controls, chooses templates and presses buttons by their resource names.
// What the dialog stores is read back from the fixture's members, and the end codes from the
// subclass. Values the dialog shall show at the start must be in the record before Open.
class UmformenUnderTest : public TKVUmformenDlg {
public:
    using TKVUmformenDlg::TKVUmformenDlg;
    // Codes in the order of the calls, so comparing with a vector of one code also proves that the
    // button ended the dialog exactly once.
    std::vector<int> m_endings;
    // The base is not called: the dialog was not started with ShowModal, and wxDialog has no modal
    // loop to leave then.
    void EndModal(int code) override { m_endings.push_back(code); }

    template <typename T>
    T* Get(const char* name)
    {
        return dialogtest::Find<T>(*this, name);
    }
    void Press(const char* name)
    {
        // The two stock buttons go by their wx constants, other names through XRCID. The
        // std::string on the right makes == compare characters instead of pointers.
        dialogtest::Press(*this,
                          name == std::string("wxID_OK")           ? wxID_OK
                              : name == std::string("wxID_CANCEL") ? wxID_CANCEL
                                                                   : XRCID(name));
    }
    // Entry counts from 0 in the box, which leaves the unnamed template out: entry 1 is template 2
    // of the list.
    void ChooseTemplate(int entry) { dialogtest::Choose(Get<wxComboBox>("ID_TEMPLATE"), entry); }
};

AuflVorlageStruct Template(const char16_t* name, const char16_t* solveFor, int16_t append,
                           std::initializer_list<const char16_t*> definitions = {})
{
    AuflVorlageStruct t;
    t.m_Name = RVPStr(name);
    t.m_ErgStr = RVPStr(solveFor);
    t.m_Append = append;
    for (const char16_t* d : definitions) {
        // Add makes the new entry the current one, so the assignment after it fills that entry.
        t.m_ParamList.Add();
        t.m_ParamList.Current() = RVPStr(d);
    }
    return t;
}

std::string Narrow(const wxString& text)
{
    return text.utf8_string();
}

class UmformenDlgTest : public testing::Test {
protected:
    static void SetUpTestSuite() { dialogtest::LoadResources(); }
    void SetUp() override
    {
        m_settings.m_winSeparators = 0;
        // The settings are registered by address, so TearDown must unregister them before the
        // fixture goes.
        AppSettings::Register(&m_settings);
        // Template 0 has no name and stands for the last used settings; T1 and T2 follow at 1 and
        // 2. The third argument holds option bits, which the tests find again as ticked boxes.
        for (const AuflVorlageStruct& t : {Template(u"", u"[last]", 1), Template(u"T1", u"[x]", 8, {u"a = 1"}),
                                           Template(u"T2", u"[y]", 2 | 16, {u"b = 2", u"c = 3"})}) {
            m_templates.Add();
            m_templates.Current() = t;
        }
        // The Add calls left T2 current.
        m_templates.First();
        // Writing a slot does not count it, so the count is set by hand. A text stored later lands
        // in slot 1.
        m_history.m_Items[0] = RVPStr(u"[h]");
        m_history.m_Count = 1;
        // The record holds pointers to the histories and templates, so changes made through the
        // dialog show in the fixture's members.
        m_record.m_ResultHistory = &m_history;
        m_record.m_KeepHistory = &m_keepHistory;
        m_record.m_KeeptogetherHistory = &m_keepTogetherHistory;
        m_record.m_Templates = &m_templates;
    }
    void TearDown() override
    {
        // Null when a test ended before Open. wx windows are destroyed with Destroy, not with
        // delete.
        if (m_dialog)
            m_dialog->Destroy();
        AppSettings::Register(nullptr);
    }
    UmformenUnderTest& Open()
    {
        m_dialog = new UmformenUnderTest(m_record);
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
        EXPECT_TRUE(m_dialog->Create(nullptr, TKVUmformenDlg::kDialogId, "Solve functions"));
        return *m_dialog;
    }

    AppSettings m_settings;
    AuflVorlageObj m_templates;
    KVComboData m_history;
    KVComboData m_keepHistory;
    KVComboData m_keepTogetherHistory;
    UmformenData m_record;
    UmformenUnderTest* m_dialog = nullptr;
};

} // namespace

TEST_F(UmformenDlgTest, OpensOnTemplateZeroWithTheNamedTemplatesListed)
{
    // Set before Open, as the dialog takes the radio button ID_SW21 from it.
    m_record.m_SelectionMode = 1;
    UmformenUnderTest& dialog = Open();
    wxComboBox* templates = dialog.Get<wxComboBox>("ID_TEMPLATE");
    ASSERT_EQ(templates->GetCount(), 2u);
    EXPECT_EQ(templates->GetString(0), "T1");
    EXPECT_EQ(templates->GetString(1), "T2");
    EXPECT_EQ(templates->GetValue(), "");
    EXPECT_EQ(dialog.Get<wxComboBox>("ID_ERGEBNIS")->GetValue(), "[last]");
    ASSERT_EQ(dialog.Get<wxComboBox>("ID_ERGEBNIS")->GetCount(), 1u); // its history
    EXPECT_TRUE(dialog.Get<wxCheckBox>("ID_GLANH")->GetValue());
    EXPECT_FALSE(dialog.Get<wxCheckBox>("ID_COMMENT")->GetValue());
    EXPECT_TRUE(dialog.Get<wxRadioButton>("ID_SW21")->GetValue());
    // Template 0 cannot be deleted, so the button is off while it is loaded.
    EXPECT_FALSE(dialog.Get<wxButton>("ID_DELTEMPLATE")->IsEnabled());
}

TEST_F(UmformenDlgTest, ChoosingATemplateLoadsItAndDeleteRemovesItAtOnce)
{
    UmformenUnderTest& dialog = Open();
    dialog.ChooseTemplate(1); // T2
    EXPECT_EQ(dialog.LoadedTemplate(), 2);
    EXPECT_EQ(dialog.Get<wxComboBox>("ID_ERGEBNIS")->GetValue(), "[y]");
    // Each definition ends with a line break, the last one too.
    EXPECT_EQ(dialog.Get<wxTextCtrl>("ID_DEFINITIONS")->GetValue(), "b = 2\nc = 3\n");
    // T2's options are 2 + 16: they tick these two boxes, and the missing 1 leaves ID_GLANH clear.
    EXPECT_TRUE(dialog.Get<wxCheckBox>("ID_GLDEBUG")->GetValue());
    EXPECT_TRUE(dialog.Get<wxCheckBox>("ID_RULES")->GetValue());
    EXPECT_FALSE(dialog.Get<wxCheckBox>("ID_GLANH")->GetValue());
    EXPECT_TRUE(dialog.Get<wxButton>("ID_DELTEMPLATE")->IsEnabled());

    dialog.Press("ID_DELTEMPLATE");
    EXPECT_EQ(m_templates.Count(), 2); // gone from the document, before any OK
    // Steps over the unnamed template, which stays first.
    EXPECT_EQ(Narrow(ToWxString((++m_templates.begin())->m_Name)), "T1");
    ASSERT_EQ(dialog.Get<wxComboBox>("ID_TEMPLATE")->GetCount(), 1u);
    // With its template gone the dialog falls back to template 0 and shows that one's texts again.
    EXPECT_EQ(dialog.LoadedTemplate(), 0);
    EXPECT_EQ(dialog.Get<wxComboBox>("ID_ERGEBNIS")->GetValue(), "[last]");
    EXPECT_FALSE(dialog.Get<wxButton>("ID_DELTEMPLATE")->IsEnabled());
}

TEST_F(UmformenDlgTest, OkWritesTheControlsIntoTheRecordAndTheHistories)
{
    UmformenUnderTest& dialog = Open();
    dialog.Get<wxComboBox>("ID_ERGEBNIS")->SetValue("[z]");
    dialog.Get<wxComboBox>("ID_PARAMETER")->SetValue("a,b");
    dialog.Get<wxComboBox>("ID_TEMPLATE")->SetValue("Mine");
    dialog.Get<wxTextCtrl>("ID_DEFINITIONS")->SetValue("a = 1\n\n b = 2\n");
    // Template 0 had ticked this box. Cleared here, it must leave no bit behind, so m_Append below
    // is exactly kAddComment.
    dialog.Get<wxCheckBox>("ID_GLANH")->SetValue(false);
    dialog.Get<wxCheckBox>("ID_COMMENT")->SetValue(true);
    dialog.Get<wxCheckBox>("ID_SW10")->SetValue(true);
    dialog.Get<wxRadioButton>("ID_SW21")->SetValue(true);
    dialog.Press("wxID_OK");
    EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_OK});
    EXPECT_EQ(Narrow(ToWxString(m_record.m_ErgStr)), "[z]");
    EXPECT_EQ(Narrow(ToWxString(m_record.m_KeepStr)), "a,b");
    EXPECT_EQ(Narrow(ToWxString(m_record.m_Name)), "Mine");
    EXPECT_EQ(m_record.m_Append, UmformenData::kAddComment);
    EXPECT_EQ(m_record.m_Mode, 1);
    EXPECT_EQ(m_record.m_SelectionMode, 1);
    // The empty line is dropped; a leading blank stays.
    ASSERT_EQ(m_record.m_ParamList.Count(), 2);
    EXPECT_EQ(Narrow(ToWxString(*m_record.m_ParamList.begin())), "a = 1");
    EXPECT_EQ(Narrow(ToWxString(*++m_record.m_ParamList.begin())), " b = 2");
    // The typed texts enter their histories, newest last.
    ASSERT_EQ(m_history.m_Count, 2u);
    EXPECT_EQ(Narrow(ToWxString(m_history.m_Items[1])), "[z]");
    // This history began empty, unlike the result history with its "[h]", so the text is entry 0.
    ASSERT_EQ(m_keepHistory.m_Count, 1u);
    EXPECT_EQ(Narrow(ToWxString(m_keepHistory.m_Items[0])), "a,b");
}

// Cancel does not bring back the record as it was before the dialog: T1's solve text, name and
// options are in it afterwards. The text typed over T1's goes to the history alone.
TEST_F(UmformenDlgTest, CancelKeepsTheLoadedTemplateInTheRecordAndStillStoresHistories)
{
    UmformenUnderTest& dialog = Open();
    dialog.ChooseTemplate(0); // T1
    dialog.Get<wxComboBox>("ID_ERGEBNIS")->SetValue("[typed]");
    dialog.Press("wxID_CANCEL");
    EXPECT_EQ(dialog.m_endings, std::vector<int>{wxID_CANCEL});
    EXPECT_EQ(Narrow(ToWxString(m_record.m_ErgStr)), "[x]"); // what T1 put there
    EXPECT_EQ(Narrow(ToWxString(m_record.m_Name)), "T1");
    EXPECT_EQ(m_record.m_Append, 8);
    ASSERT_EQ(m_history.m_Count, 2u);
    EXPECT_EQ(Narrow(ToWxString(m_history.m_Items[1])), "[typed]");
}

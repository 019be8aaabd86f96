// SPDX-License-Identifier: GPL-3.0-or-later
// The program started from the build's program folder, whose "de" data folder
// holds the German catalogues and help, on a German desktop: what the user
// sees is German (menus, dialogs, messages, the toolkit's own texts, help).
#include "app/KVDocManager.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "app/services/KVHelpController.h"
#include "base/EvalCode.h"
#include "base/RVPStr.h"
#include "dialogs/TKVOptionenDlg.h"
#include "editor/TKVEditSearch.h"
#include "eval/FunctionTable.h"
#include "platform/ConfigStore.h"
#include "view/TKVView.h"

#include "tests/support/MenuMnemonics.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dialog.h>
#include <wx/docview.h>
#include <wx/ffile.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpwnd.h>
#include <wx/html/htmlwin.h>
#include <wx/menu.h>
#include <wx/notebook.h>
#include <wx/panel.h>
#include <wx/stockitem.h>
#include <wx/xrc/xmlres.h>

#include <map>
#include <vector>

namespace {

void Yield()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

using mnemonictest::ExpectDistinctMnemonics;
using mnemonictest::Mnemonic;

// The labels of window and its descendants that carry a mnemonic.
void CollectLabels(wxWindow* window, std::vector<wxString>& labels)
{
    for (wxWindow* child : window->GetChildren()) {
        if (Mnemonic(child->GetLabel()) != 0)
            labels.push_back(child->GetLabel());
        CollectLabels(child, labels);
    }
}

// The labels of window and its descendants that carry a mnemonic, leaving
// out the pages of the notebook skip.
void CollectLabelsOutside(wxWindow* window, const wxWindow* skip, std::vector<wxString>& labels)
{
    for (wxWindow* child : window->GetChildren()) {
        if (child == skip)
            continue;
        if (Mnemonic(child->GetLabel()) != 0)
            labels.push_back(child->GetLabel());
        CollectLabelsOutside(child, skip, labels);
    }
}

// The first notebook among the descendants of window, if any.
wxNotebook* FindNotebook(wxWindow* window)
{
    for (wxWindow* child : window->GetChildren()) {
        if (auto* book = wxDynamicCast(child, wxNotebook))
            return book;
        if (wxNotebook* inner = FindNotebook(child))
            return inner;
    }
    return nullptr;
}

// One line for each label whose mnemonic an earlier one has already.
wxString Clashes(const std::vector<wxString>& labels, const wxString& where)
{
    wxString clashes;
    std::map<wxUniChar, wxString> seen;
    for (const wxString& label : labels) {
        const auto [at, fresh] = seen.emplace(Mnemonic(label), label);
        if (!fresh)
            clashes += where + ": \"" + label + "\" and \"" + at->second + "\"\n";
    }
    return clashes;
}

class GermanSessionTest : public testing::Test {
protected:
    void SetUp() override
    {
        MyApp& app = wxGetApp();
        ConfigFolders folders;
        folders.m_UserDir = m_Dir.File("config");
        folders.m_SystemDir = m_Dir.File("etc");
        app.SetConfigFolders(folders);
        ASSERT_TRUE(app.StartUp(wxArrayString(), KV_PROGRAM_DIR "/kalvora"));
        m_Running = true;
        Yield();
    }
    void TearDown() override
    {
        if (!m_Running)
            return;
        if (MyFrame* frame = wxGetApp().GetMainFrame()) {
            EXPECT_TRUE(frame->Close());
        }
        Yield();
        wxTheApp->ProcessIdle();
        wxGetApp().ShutDown();
    }

    static wxMenuBar* ChildMenuBar()
    {
        wxDocument* doc = wxGetApp().GetDocManager()->GetCurrentDocument();
        wxView* view = doc ? doc->GetFirstView() : nullptr;
        auto* frame = view ? wxDynamicCast(view->GetFrame(), wxFrame) : nullptr;
        return frame ? frame->GetMenuBar() : nullptr;
    }

    TempDir m_Dir{"kvgerman"};
    bool m_Running = false;
};

TEST_F(GermanSessionTest, MenusAreGermanWithDistinctMnemonics)
{
    MyApp& app = wxGetApp();
    EXPECT_TRUE(app.m_dataDir.EndsWith("/de")) << app.m_dataDir;
    const wxMenuBar* child = ChildMenuBar();
    ASSERT_NE(child, nullptr);
    const char* const menus[] = {"&Datei",    "&Bearbeiten", "&Ansicht", "&Einfügen", "Be&rechnen",
                                 "Dia&gramm", "E&xtras",     "&Fenster", "&Hilfe"};
    ASSERT_EQ(child->GetMenuCount(), std::size(menus));
    for (size_t i = 0; i < std::size(menus); ++i)
        EXPECT_EQ(child->GetMenuLabel(i), wxString::FromUTF8(menus[i]));

    // Items from the resources, with their accelerators, and from the code.
    struct {
        const char* id;
        const char* label;
    } items[] = {
        {"wxID_NEW", "&Neu\tStrg+N"}, // the toolkit names the modifier in German too
        {"wxID_EXIT", "&Beenden\tAlt+F4"},
        {"wxID_UNDO", "&Rückgängig"},
        {"CMD_NEWDIAGRAM", "Neues &Diagrammfenster"},
        {"CMD_DELETEALLGRAPHS", "&Alle Graphen löschen"},
        {"CMD_OPTIONEN", "&Optionen..."},
    };
    for (const auto& c : items) {
        const wxMenuItem* item = child->FindItem(XRCID(c.id));
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(c.label)) << c.id;
    }
    const wxMenuItem* next = child->FindItem(wxID_MDI_WINDOW_NEXT);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetItemLabel(), wxString::FromUTF8("&Nächstes"));

    ExpectDistinctMnemonics(*app.GetMainFrame()->GetMenuBar(), "main menu bar");
    ExpectDistinctMnemonics(*child, "document menu bar");
    for (const char* name : {"menuEquations", "menuLabel"}) {
        std::unique_ptr<wxMenu> popup(wxXmlResource::Get()->LoadMenu(name));
        ASSERT_NE(popup, nullptr) << name;
        ExpectDistinctMnemonics(*popup, name);
    }
}

TEST_F(GermanSessionTest, OptionsCommandAsksAndShowsTheDialogInGerman)
{
    MyFrame* frame = wxGetApp().GetMainFrame();
    ASSERT_NE(frame, nullptr);
    RecordingMessages messages({wxNO, wxYES});
    wxCommandEvent command(wxEVT_MENU, XRCID("CMD_OPTIONEN"));

    // With a document open the question comes first; No keeps it open.
    frame->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text,
              wxString::FromUTF8("Der Optionen-Dialog kann nur geöffnet werden, wenn alle Dokumente geschlossen "
                                 "sind !\nDokumente jetzt schließen ?"));
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
    EXPECT_FALSE(wxGetApp().GetDocManager()->GetDocuments().empty());

    // Yes closes the documents once the command has returned (its routing
    // runs through their windows) and opens the dialog; what it shows is
    // read while its modal loop runs, then it is cancelled.
    frame->GetEventHandler()->ProcessEvent(command);
    EXPECT_EQ(messages.m_Shown.size(), 2u);
    EXPECT_FALSE(wxGetApp().GetDocManager()->GetDocuments().empty());
    struct Seen {
        bool found = false;
        wxString title, cancel, help, numberFormat, firstPage, clashes;
    } seen;
    wxTheApp->CallAfter([&seen] {
        for (wxWindow* window : wxTopLevelWindows) {
            auto* dialog = wxDynamicCast(window, TKVOptionenDlg);
            if (!dialog || !dialog->IsModal())
                continue;
            seen.found = true;
            seen.title = dialog->GetTitle();
            if (wxWindow* cancel = dialog->FindWindow(XRCID("wxID_CANCEL")))
                seen.cancel = cancel->GetLabel();
            if (wxWindow* help = dialog->FindWindow(XRCID("wxID_HELP")))
                seen.help = help->GetLabel();
            if (wxWindow* box = dialog->FindWindow(XRCID("ID_SW10")))
                seen.numberFormat = box->GetLabel();
            // Each page with the buttons below it: no two labels share a mnemonic.
            std::vector<wxString> buttons;
            wxNotebook* notebook = nullptr;
            for (wxWindow* child : dialog->GetChildren()) {
                if (auto* book = wxDynamicCast(child, wxNotebook))
                    notebook = book;
                else if (Mnemonic(child->GetLabel()) != 0)
                    buttons.push_back(child->GetLabel());
            }
            if (notebook && notebook->GetPageCount() > 0) {
                seen.firstPage = notebook->GetPageText(0);
                for (size_t i = 0; i < notebook->GetPageCount(); ++i) {
                    std::vector<wxString> labels = buttons;
                    CollectLabels(notebook->GetPage(i), labels);
                    seen.clashes += Clashes(labels, notebook->GetPageText(i));
                }
            }
            dialog->EndModal(wxID_CANCEL);
        }
    });
    Yield();
    EXPECT_TRUE(wxGetApp().GetDocManager()->GetDocuments().empty());
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(seen.title, "Optionen");
    EXPECT_EQ(seen.cancel, "&Abbrechen");
    EXPECT_EQ(seen.help, "&Hilfe");
    EXPECT_EQ(seen.numberFormat, "Exponentielles &Zahlenformat");
    EXPECT_EQ(seen.firstPage, "Allgemein");
    EXPECT_EQ(seen.clashes, "");
}

TEST_F(GermanSessionTest, NewerDialogsAreGermanWithDistinctMnemonics)
{
    // Each dialog of the resources in German: its title, one label, and no two
    // labels sharing a mnemonic within a page together with the controls
    // outside the notebook (the buttons).
    struct {
        const char* name;
        const char* title;
        const char* control;
        const char* label;
    } dialogs[] = {
        {"dlgUmformen", "Funktionen lösen", "ID_GLDEBUG", "E&inzelschritt"},
        {"dlgNaeherung", "Approximationsfunktion", "IDIGNORE", "Alle l&öschen"},
        {"dlgLabelEntry", "Bezeichnung eingeben", "wxID_CANCEL", "&Abbrechen"},
        {"dlgLabel", "Beschriftungsoptionen", "ID_ARROW", "Pf&eil"},
        {"dlgGraph", "Grapheigenschaften", "ID_GRAPHPOSTPROC", "PostProc a&us"},
        {"dlgFourier", "Fourier-Optionen", "ID_SW32", "A&usgabe nicht anpassen"},
        {"dlgGraphladen", "Graph laden", "wxID_HELP", "&Hilfe"},
        {"dlgGraphspeichern", "Graph speichern", "ID_GRAPHTAB", "Ta&bulator"},
        {"dlgDarstellung", "Diagrammeigenschaften", "ID_HIMODE25", "Parameter&liste"},
    };
    for (const auto& c : dialogs) {
        wxDialog dialog;
        ASSERT_TRUE(wxXmlResource::Get()->LoadDialog(&dialog, wxGetApp().GetMainFrame(), c.name)) << c.name;
        EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8(c.title)) << c.name;
        const wxWindow* control = dialog.FindWindow(XRCID(c.control));
        ASSERT_NE(control, nullptr) << c.name << " " << c.control;
        EXPECT_EQ(control->GetLabel(), wxString::FromUTF8(c.label)) << c.name;

        wxNotebook* notebook = FindNotebook(&dialog);
        std::vector<wxString> outside;
        CollectLabelsOutside(&dialog, notebook, outside);
        wxString clashes = Clashes(outside, c.name);
        for (size_t i = 0; notebook && i < notebook->GetPageCount(); ++i) {
            std::vector<wxString> labels = outside;
            CollectLabels(notebook->GetPage(i), labels);
            clashes += Clashes(labels, wxString(c.name) + " > " + notebook->GetPageText(i));
        }
        EXPECT_EQ(clashes, "");
    }
}

TEST_F(GermanSessionTest, PanelsAreGermanWithDistinctMnemonics)
{
    struct {
        const char* name;
        const char* control;
        const char* label;
    } panels[] = {
        {"pnlEinzelwert", "wxID_RETRY", "&Alle zeigen"},
        {"pnlFunktionen", "wxID_YES", "&Einfügen"},
        {"pnlSubmodules", "ID_REMOVE", "Entfernen"},
        {"pnlInteractiveSolver", "ID_OPTIMIZE", "Optimieren"},
    };
    for (const auto& c : panels) {
        wxDialog host(wxGetApp().GetMainFrame(), wxID_ANY, "host");
        wxPanel panel;
        ASSERT_TRUE(wxXmlResource::Get()->LoadPanel(&panel, &host, c.name)) << c.name;
        const wxWindow* control = panel.FindWindow(XRCID(c.control));
        ASSERT_NE(control, nullptr) << c.name << " " << c.control;
        EXPECT_EQ(control->GetLabel(), wxString::FromUTF8(c.label)) << c.name;
        std::vector<wxString> labels;
        CollectLabels(&panel, labels);
        EXPECT_EQ(Clashes(labels, c.name), "");
    }
}

TEST_F(GermanSessionTest, TextsOfTheLowerLayersAndOfTheToolkitAreGerman)
{
    // Texts kept in the display-free libraries reach the user through the lookup.
    EXPECT_EQ(wxGetTranslation(ToWxString(EvalCodeText(kEvalDivisionByZero))), "Division durch Null !");
    EXPECT_EQ(wxGetTranslation(ToWxString(FunctionTable[25].help)),
              wxString::FromUTF8("Liefert den Sinus von Arg1 (im Bogenmaß)."));
    EXPECT_EQ(wxGetTranslation("Solve by using arcus function (B = func(A) -> A = func^-1(B))"),
              "Mit der Umkehrfunktion aufgelöst (B = func(A) -> A = func^-1(B))");
    // The desktop library's own texts (its stock buttons) follow the desktop.
    EXPECT_STREQ(g_dgettext("gtk30", "_Cancel"), "_Abbrechen");
    // The toolkit's own catalogue: texts the program's catalogue does not hold.
    EXPECT_EQ(wxGetStockLabel(wxID_FIND), "&Suchen...");
    wxDocument* doc = wxGetApp().GetDocManager()->GetCurrentDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->GetUserReadableName().StartsWith("Unbenannt")) << doc->GetUserReadableName();
    // The number format follows the desktop's German locale.
    EXPECT_EQ(wxString(ToWxString(wxGetApp().m_winNumberFormat.m_DecimalSeparator)), ",");
    // The help project of the German data folder.
    wxFFile project(wxGetApp().m_dataDir + "/kv.hhp");
    wxString text;
    ASSERT_TRUE(project.IsOpened() && project.ReadAll(&text, wxConvUTF8));
    EXPECT_NE(text.Find("Title=Kalvora-Hilfe"), wxNOT_FOUND);
}

TEST_F(GermanSessionTest, TheVariableWrittenAsALabelGetsTheHintInGerman)
{
    // New graph on [x]: the message's first line, the hint below it and the
    // question, all German.
    wxDocument* doc = wxGetApp().GetDocManager()->GetCurrentDocument();
    auto* view = doc ? wxDynamicCast(doc->GetFirstView(), TKVView) : nullptr;
    ASSERT_NE(view, nullptr);
    TKVEditSearch* edit = view->GetMainEditor();
    ASSERT_NE(edit, nullptr);
    edit->InsertText(RVPStr(u"[f] = [x]^2-2"), false, true, false);
    edit->SetSelection(0, 0, false);
    edit->SetFocus();
    Yield();
    RecordingMessages messages({wxNO});
    wxCommandEvent command(wxEVT_MENU, XRCID("CMD_NEWGRAPH"));
    view->GetFrame()->GetEventHandler()->ProcessEvent(command);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text,
              "Unbekannte Bezeichnung !\nDie Variable wird x geschrieben, ohne Klammern.\n\nFehlerstelle zeigen ?");
    EXPECT_EQ(messages.m_Shown[0].m_Caption, "Kalvora");
    doc->Modify(false);
}

TEST_F(GermanSessionTest, HelpShowsTheGermanPagesWithTheirLetters)
{
    KVHelpController& help = KVHelpController::Get();
    ASSERT_TRUE(help.IsInitialized());
    ASSERT_TRUE(help.DisplayContents());
    wxHtmlHelpWindow* window = help.Controller()->GetHelpWindow();
    ASSERT_NE(window, nullptr);
    const wxString page = window->GetHtmlWindow()->ToText();
    // Read as UTF-8, not as Latin-1 ("lÃ¶st").
    EXPECT_NE(page.Find(wxString::FromUTF8("löst Gleichungssysteme")), wxNOT_FOUND) << page;
    EXPECT_NE(page.Find(wxString::FromUTF8("Datenpunkte ändern")), wxNOT_FOUND) << page;
    help.Controller()->Quit();
    Yield();
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu of the running program, chosen as the user chooses it from
// the main frame's and the document frame's menu bars: documents made,
// opened, saved under the names given in the file dialogs, closed, printed
// and previewed, sent by mail, and the program ended. Runs under Xvfb.
#include "app/KVDocManager.h"
#include "app/MyFrame.h"
#include "editor/TKVEditSearch.h"
#include "view/KVPrintDialogs.h"
#include "view/KVPrintOut.h"

#include "tests/app/MenuDriver.h"
#include "tests/app/ProgramSession.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/RecordingMessages.h"

#include <gtest/gtest.h>
#include <wx/cmndata.h>
#include <wx/ffile.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/generic/printps.h>
#include <wx/printdlg.h>
#include <wx/prntbase.h>

using namespace editortest;
using namespace menutest;

namespace {

KVDocManager& Manager()
{
    return *wxGetApp().GetDocManager();
}

TKVView* CurrentView()
{
    return ViewOf(Manager().GetCurrentDocument());
}

wxString FileText(const wxString& path)
{
    wxString text;
    wxFFile file(path, "rb");
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

/// Types text into the main editor of view, focused first.
void TypeInto(TKVView& view, const std::u16string& text)
{
    TKVEdit* edit = view.GetMainEditor();
    ASSERT_NE(edit, nullptr);
    edit->SetFocus();
    Yield();
    Type(edit, text);
    Yield();
}

TEST(FileMenuProgram, DocumentsAreMadeSavedOpenedAndClosed)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    MyFrame& main = *wxGetApp().GetMainFrame();
    TKVView* view = CurrentView();
    ASSERT_NE(view, nullptr);
    wxDocument* doc = view->GetDocument();
    TypeInto(*view, u"[f] = x+1");
    ASSERT_TRUE(doc->IsModified());
    EXPECT_TRUE(FrameOf(*view).GetTitle().EndsWith("*")) << FrameOf(*view).GetTitle();

    // Save of a document never saved asks for its name.
    RecordingMessages messages;
    const wxString first = program.Dir().File("first.rud");
    messages.m_FileAnswers = {first};
    ASSERT_TRUE(Enabled(FrameOf(*view), "File/Save"));
    Choose(FrameOf(*view), "File/Save");
    ASSERT_EQ(messages.m_Files.size(), 1u);
    EXPECT_EQ(messages.m_Files[0].m_Title, "Save As");
    EXPECT_NE(messages.m_Files[0].m_Style & wxFD_SAVE, 0);
    EXPECT_TRUE(messages.m_Files[0].m_Wildcard.Contains("*.rud")) << messages.m_Files[0].m_Wildcard;
    ASSERT_TRUE(wxFileName::FileExists(first));
    EXPECT_TRUE(FileText(first).Contains("[f] = x+1"));
    EXPECT_EQ(doc->GetFilename(), first);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(FrameOf(*view).GetTitle(), "first.rud") << "the saved document's title shows no change";
    EXPECT_FALSE(Enabled(FrameOf(*view), "File/Save")) << "nothing to save";

    // Save as proposes the present name and saves under the new one.
    const wxString second = program.Dir().File("second.rud");
    messages.m_FileAnswers = {second};
    Choose(FrameOf(*view), "File/Save as...");
    ASSERT_EQ(messages.m_Files.size(), 2u);
    EXPECT_EQ(messages.m_Files[1].m_DefaultName, first);
    ASSERT_TRUE(wxFileName::FileExists(second));
    EXPECT_EQ(doc->GetFilename(), second);
    // A cancelled Save as changes nothing.
    Choose(FrameOf(*view), "File/Save as...");
    EXPECT_EQ(doc->GetFilename(), second);

    // Saved again under its name, the title loses its "*" too.
    TypeInto(*view, u"2");
    ASSERT_TRUE(doc->IsModified());
    EXPECT_EQ(FrameOf(*view).GetTitle(), "second.rud*");
    Choose(FrameOf(*view), "File/Save");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(FileText(second).Contains("[f] = x+12"));
    EXPECT_EQ(FrameOf(*view).GetTitle(), "second.rud");

    // Closed, the main frame's own menu bar is left.
    Choose(FrameOf(*view), "File/Close");
    wxTheApp->ProcessIdle();
    ASSERT_TRUE(Manager().GetDocumentsVector().empty());

    // Without a document the entries that need one are off.
    for (const char* entry : {"File/Save", "File/Close", "File/Page setup...", "File/Print...", "File/Page view",
                              "Extras/Play macro...", "Extras/Record macro", "Extras/End macro recording..."})
        EXPECT_FALSE(Enabled(main, entry)) << entry;
    EXPECT_FALSE(Tool(*wxGetApp().m_mainToolBar, "wxID_PRINT_SETUP")->IsEnabled());
    EXPECT_FALSE(Tool(*wxGetApp().m_mainToolBar, "ICM_PLAYMACRO")->IsEnabled());

    // Open from the main frame's menu, answered in the file dialog.
    messages.m_FileAnswers = {first};
    Choose(main, "File/Open...");
    ASSERT_EQ(messages.m_Files.size(), 4u);
    EXPECT_NE(messages.m_Files[3].m_Style & wxFD_OPEN, 0);
    ASSERT_EQ(Manager().GetDocumentsVector().size(), 1u);
    view = CurrentView();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument()->GetFilename(), first);
    EXPECT_EQ(Text(*view->GetMainEditor()).substr(0, 9), u"[f] = x+1");
    for (const char* entry : {"File/Page setup...", "File/Print...", "Extras/Play macro...", "Extras/Record macro"})
        EXPECT_TRUE(Enabled(FrameOf(*view), entry)) << entry;
    // The next Open starts in the folder of the last one.
    Choose(FrameOf(*view), "File/Open...");
    ASSERT_EQ(messages.m_Files.size(), 5u);
    EXPECT_EQ(wxFileName(messages.m_Files[4].m_DefaultName).GetPath(), wxFileName(first).GetPath());
    EXPECT_EQ(Manager().GetDocumentsVector().size(), 1u) << "a cancelled Open opens nothing";

    // New from the document's frame: a second, empty document with its diagram.
    Choose(FrameOf(*view), "File/New");
    ASSERT_EQ(Manager().GetDocumentsVector().size(), 2u);
    TKVView* fresh = CurrentView();
    ASSERT_NE(fresh, view);
    EXPECT_EQ(Text(*fresh->GetMainEditor()), u"");
    EXPECT_EQ(fresh->CountDiagrams(), 1);

    // A modified document asks before Close all; Cancel keeps everything.
    TypeInto(*fresh, u"[g] = 2");
    RecordingMessages asked({wxCANCEL});
    Choose(FrameOf(*fresh), "File/Close all");
    wxTheApp->ProcessIdle();
    ASSERT_EQ(asked.m_Shown.size(), 1u);
    EXPECT_TRUE(asked.m_Shown[0].m_Text.StartsWith("Do you want to save changes to ")) << asked.m_Shown[0].m_Text;
    EXPECT_NE(asked.m_Shown[0].m_Style & wxCANCEL, 0);
    EXPECT_FALSE(Manager().GetDocumentsVector().empty());
    // No drops the changes and closes them all.
    RecordingMessages dropped({wxNO});
    Choose(FrameOf(*CurrentView()), "File/Close all");
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(Manager().GetDocumentsVector().empty());
    EXPECT_FALSE(FileText(first).Contains("[g]"));

    // New from the main frame.
    Choose(main, "File/New");
    EXPECT_EQ(Manager().GetDocumentsVector().size(), 1u);
    ASSERT_NE(CurrentView(), nullptr);
}

// Next goes round: from the last document back to the first.
TEST(FileMenuProgram, WindowNextBringsTheOtherDocumentToTheFront)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    MyFrame& main = *wxGetApp().GetMainFrame();
    TKVView* first = CurrentView();
    ASSERT_NE(first, nullptr);
    Choose(FrameOf(*first), "File/New");
    TKVView* second = CurrentView();
    ASSERT_NE(second, first);
    ASSERT_EQ(main.GetActiveChild(), &FrameOf(*second));
    Choose(FrameOf(*second), "Window/Next");
    EXPECT_EQ(main.GetActiveChild(), &FrameOf(*first));
    EXPECT_EQ(CurrentView(), first);
    Choose(FrameOf(*first), "Window/Next");
    EXPECT_EQ(main.GetActiveChild(), &FrameOf(*second));
}

TEST(FileMenuProgram, ExitAsksForTheModifiedDocumentAndEndsTheProgram)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    TKVView* view = CurrentView();
    ASSERT_NE(view, nullptr);
    TypeInto(*view, u"[h] = 4");
    const wxString path = program.Dir().File("kept.rud");
    RecordingMessages messages({wxYES});
    messages.m_FileAnswers = {path};
    Choose(FrameOf(*view), "File/Exit");
    wxTheApp->ProcessIdle();
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_TRUE(messages.m_Shown[0].m_Text.StartsWith("Do you want to save changes to "));
    // Yes saves it under the name given, then the program's window is gone.
    EXPECT_TRUE(FileText(path).Contains("[h] = 4"));
    EXPECT_TRUE(Manager().GetDocumentsVector().empty());
    EXPECT_EQ(wxGetApp().GetMainFrame(), nullptr);
}

/// The print dialogs answered: page setup sets wide margins, printing goes
/// to a PostScript file.
class AnsweringPrintDialogs : public KVPrintDialogs {
public:
    explicit AnsweringPrintDialogs(const wxString& file)
        : m_File(file)
    {
        Install(this);
    }
    ~AnsweringPrintDialogs() override { Install(nullptr); }

    bool PageSetup(wxPageSetupDialogData& data, wxWindow*) override
    {
        ++m_Setups;
        data.SetMarginTopLeft(wxPoint(40, 30));
        data.SetMarginBottomRight(wxPoint(35, 25));
        return true;
    }
    bool Print(wxPrintDialogData& data, wxPrintout& printout, wxWindow* parent) override
    {
        m_Printed.push_back(static_cast<KVPrintOut&>(printout).GetWindow());
        data.GetPrintData().SetFilename(m_File);
        data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
        data.SetAllPages(true);
        data.SetFromPage(1);
        data.SetToPage(9999);
        wxPostScriptPrinter printer(&data);
        return printer.Print(parent, &printout, false);
    }

    wxString m_File;
    int m_Setups = 0;
    std::vector<wxWindow*> m_Printed;
};

TEST(FileMenuProgram, PageSetupPrintAndPageView)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    TKVView* view = CurrentView();
    ASSERT_NE(view, nullptr);
    TypeInto(*view, u"[p] = 12345");
    TKVEditSearch* edit = view->GetMainEditor();
    const wxString printed = program.Dir().File("out.ps");
    AnsweringPrintDialogs dialogs(printed);

    Choose(FrameOf(*view), "File/Page setup...");
    EXPECT_EQ(dialogs.m_Setups, 1);
    EXPECT_EQ(edit->GetPageSetup().topLeftMargin, wxPoint(40, 30));
    EXPECT_EQ(edit->GetPageSetup().bottomRightMargin, wxPoint(35, 25));

    // The focused main editor is what is printed: its text is in the file.
    edit->SetFocus();
    Yield();
    Choose(FrameOf(*view), "File/Print...");
    ASSERT_EQ(dialogs.m_Printed.size(), 1u);
    EXPECT_EQ(dialogs.m_Printed[0], edit);
    const wxString postscript = FileText(printed);
    EXPECT_TRUE(postscript.StartsWith("%!PS")) << postscript.Left(20);
    EXPECT_TRUE(postscript.Contains("%%Page: 1"));

    // Page view opens the preview window over the program's window.
    Choose(FrameOf(*view), "File/Page view");
    wxPreviewFrame* preview = nullptr;
    for (wxWindow* top : wxTopLevelWindows)
        if (auto* frame = wxDynamicCast(top, wxPreviewFrame))
            preview = frame;
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->IsShown());
    EXPECT_EQ(preview->GetTitle(), "Print preview");
    preview->Close(true);
    Yield();
    wxTheApp->ProcessIdle();
}

TEST(FileMenuProgram, SendToMailsTheSavedDocument)
{
    ProgramSession program;
    ASSERT_TRUE(program.Started());
    TKVView* view = CurrentView();
    ASSERT_NE(view, nullptr);
    TypeInto(*view, u"[s] = x*3");
    RecordingMessages messages;
    RecordingLauncher launcher;

    // A document never saved is named first; a cancelled name sends nothing.
    Choose(FrameOf(*view), "File/Send to...");
    ASSERT_EQ(messages.m_Files.size(), 1u);
    EXPECT_EQ(messages.m_Files[0].m_Title, "Save As");
    EXPECT_TRUE(launcher.m_Launched.empty());
    EXPECT_TRUE(view->GetDocument()->IsModified());

    const wxString path = program.Dir().File("mailed.rud");
    messages.m_FileAnswers = {path};
    Choose(FrameOf(*view), "File/Send to...");
    EXPECT_EQ(launcher.m_Launched,
              (std::vector<std::vector<wxString>>{{"xdg-email", "--subject", "mailed.rud", "--attach", path}}));
    EXPECT_TRUE(FileText(path).Contains("[s] = x*3"));
    EXPECT_FALSE(view->GetDocument()->IsModified());
    EXPECT_TRUE(messages.m_Shown.empty());

    // Changed again: saved under its name before it goes.
    TypeInto(*view, u"1");
    Choose(FrameOf(*view), "File/Send to...");
    EXPECT_EQ(messages.m_Files.size(), 2u);
    ASSERT_EQ(launcher.m_Launched.size(), 2u);
    EXPECT_EQ(launcher.m_Launched[1], launcher.m_Launched[0]);
    EXPECT_TRUE(FileText(path).Contains("[s] = x*31")) << FileText(path);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVDocManager.h"
#include "app/KVMDIChildFrame.h"
#include "app/KVZoomBox.h"
#include "app/MyApp.h"
#include "app/MyFrame.h"
#include "document/TKVDocument.h"
#include "platform/ConfigStore.h"
#include "view/TKVView.h"

#include "tests/support/MenuMnemonics.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/evtloop.h>
#include <wx/ffile.h>
#include <wx/fileconf.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/intl.h>
#include <wx/log.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

namespace {

void Yield()
{
    for (int i = 0; i < 5; ++i)
        wxTheApp->Yield(true);
}

TEST(ZoomBox, ParsesTypedAndChosenTexts)
{
    struct {
        const char* text;
        bool ok;
        int percent;
    } cases[] = {
        {"85", true, 85},      {"85%", true, 85},   {"75%", true, 75},  {"10", true, 10},
        {"1000%", true, 1000}, {"1500%", false, 0}, {"9", false, 0},    {"%", false, 0},
        {"", false, 0},        {"abc", false, 0},   {"85%%", false, 0}, // only one trailing character is dropped
    };
    for (const auto& c : cases) {
        int percent = 0;
        EXPECT_EQ(KVZoomBox::ParseZoom(c.text, percent), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(percent, c.percent) << c.text;
        }
    }
}

TEST(DocManager, DefaultDiagramOnlyForNewOrEmptyDocuments)
{
    struct {
        long diagFlags;
        long createFlags;
        bool empty;
        bool wanted;
    } cases[] = {
        {1, wxDOC_NEW, false, true},
        {1, wxDOC_SILENT, false, false}, // a saved document opened silently gets no diagram
        {1, 0, false, false},
        {1, wxDOC_SILENT, true, true}, // an empty file counts as new
        {1, 0, true, true},
        {6, wxDOC_NEW, true, false}, // bit 0 off: never
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVDocManager::WantsDefaultDiagram(c.diagFlags, c.createFlags, c.empty), c.wanted)
            << c.diagFlags << " " << c.createFlags << " " << c.empty;
}

// The program started as from the command line, in a temporary folder of its
// own, and closed again when the test ends, so that no test sees what another
// left behind.
class ShellTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_Dir.Write("saved.rud", "<?xml version=\"1.0\"?><Kalvora_Document/>");
        m_Dir.Write("empty.rud", "");
        m_Dir.Write("notes.txt", "text");
        MyApp& app = wxGetApp();
        ConfigFolders folders;
        folders.m_UserDir = m_Dir.File("config");
        folders.m_SystemDir = m_Dir.File("etc");
        app.SetConfigFolders(folders);
        // No "." in the name: ".rud" is appended.
        wxArrayString args;
        args.push_back(m_Dir.File("saved"));
        ASSERT_TRUE(app.StartUp(args, m_Dir.File("kalvora")));
        m_Running = true;
        Yield();
    }
    void TearDown() override
    {
        if (m_Running)
            CloseProgram();
    }

    /// Closes the main frame as the user does and lets the toolkit destroy
    /// the windows; the document manager is still there.
    static void CloseMainFrame()
    {
        if (MyFrame* frame = wxGetApp().GetMainFrame()) {
            EXPECT_TRUE(frame->Close());
        }
        Yield();
        wxTheApp->ProcessIdle(); // deletes the destroyed frames
    }
    /// The frame closed, then the program shut down (the settings are written).
    void CloseProgram()
    {
        m_Running = false;
        CloseMainFrame();
        wxGetApp().ShutDown();
    }

    wxString Path(const char* name) const { return m_Dir.File(name); }
    static KVDocManager* Manager() { return wxGetApp().GetDocManager(); }
    static TKVView* ViewOf(wxDocument* doc) { return wxDynamicCast(doc->GetFirstView(), TKVView); }
    static KVMDIChildFrame* ChildOf(wxDocument* doc) { return wxDynamicCast(ViewOf(doc)->GetFrame(), KVMDIChildFrame); }
    static wxDocument* FindDoc(const wxString& path)
    {
        for (wxDocument* doc : Manager()->GetDocumentsVector()) {
            if (doc->GetFilename() == path)
                return doc;
        }
        return nullptr;
    }

    TempDir m_Dir{"kvshell"};
    bool m_Running = false;
    int m_ViewCommands = 0;
    int m_FrameCommands = 0;
};

// Ending the program: the test closes it itself and reads what it wrote.
class ShellClosingTest : public ShellTest { };

TEST_F(ShellTest, StartsWithTheFrameAndTheCommandLineDocument)
{
    MyApp& app = wxGetApp();
    MyFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Kalvora");
    EXPECT_EQ(app.GetTopWindow(), frame);
    ASSERT_NE(app.m_mainToolBar, nullptr);
    ASSERT_NE(app.m_diagToolBar, nullptr);
    ASSERT_NE(app.m_zoomBox, nullptr);
    EXPECT_EQ(app.m_zoomBox->GetCount(), 7u);
    EXPECT_EQ(app.m_zoomBox->GetString(0), "200%");
    EXPECT_EQ(app.m_zoomBox->GetString(6), "25%");
    // Between "ICM_LABELENTRY" and "ICM_PLAYMACRO".
    EXPECT_EQ(app.m_mainToolBar->GetToolPos(app.m_zoomBox->GetId()), 23);
    EXPECT_EQ(app.m_mainToolBar->GetToolPos(XRCID("ICM_LABELENTRY")), 22);
    EXPECT_TRUE(frame->GetAuiManager().GetPane("tb1").IsToolbar());
    EXPECT_EQ(frame->GetAuiManager().GetPane("tb2").dock_row, 2);
    ASSERT_NE(app.m_statusBar, nullptr);
    EXPECT_EQ(app.m_statusBar->GetFieldsCount(), 3);
    EXPECT_EQ(app.m_statusBar->GetName(), "status_line");
    EXPECT_EQ(app.m_zoom, 100);

    wxDocument* doc = FindDoc(Path("saved.rud"));
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(ViewOf(doc), nullptr);
    EXPECT_EQ(ViewOf(doc)->GetDefaultDiagramRequest(), 0); // a saved document gets no diagram
    EXPECT_NE(ChildOf(doc), nullptr);
    EXPECT_EQ(ChildOf(doc)->GetTitle(), "saved.rud");
    // Both menu bars carry the window menu before Help.
    for (wxFrame* f : {static_cast<wxFrame*>(frame), static_cast<wxFrame*>(ChildOf(doc))}) {
        const wxMenuBar* bar = f->GetMenuBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_GE(bar->GetMenuCount(), 3u);
        EXPECT_EQ(bar->GetMenuLabel(bar->GetMenuCount() - 2), "&Window");
        EXPECT_EQ(bar->GetMenuLabel(bar->GetMenuCount() - 1), "&Help");
    }
    EXPECT_EQ(ChildOf(doc)->GetMenuBar()->GetMenuCount(), 9u);
}

TEST_F(ShellTest, NewAndEmptyDocumentsGetTheDefaultDiagram)
{
    wxDocument* fresh = Manager()->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(fresh, nullptr);
    Yield(); // the new tab is raised at idle time, before it may close again
    EXPECT_EQ(ViewOf(fresh)->GetDefaultDiagramRequest(), 1);
    wxDocument* empty = Manager()->CreateDocument(Path("empty.rud"), wxDOC_SILENT);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(wxDynamicCast(empty, TKVDocument)->IsEmptyFile());
    EXPECT_EQ(ViewOf(empty)->GetDefaultDiagramRequest(), 1);
    EXPECT_EQ(ViewOf(empty)->CountDiagrams(), 1);
    Yield(); // the diagram's changes are cleared after the build
    EXPECT_FALSE(empty->IsModified());
    fresh->DeleteAllViews();
    empty->DeleteAllViews();
    Yield();
}

TEST_F(ShellTest, DroppedFilesOpenOnlyWhenATemplateTakesThem)
{
    const size_t before = Manager()->GetDocumentsVector().size();
    wxArrayString files;
    files.push_back(Path("empty.rud"));
    files.push_back(Path("notes.txt"));
    Manager()->OpenFilesSilently(files);
    Yield(); // the new tab is raised at idle time, before it may close again
    EXPECT_EQ(Manager()->GetDocumentsVector().size(), before + 1);
    wxDocument* opened = FindDoc(Path("empty.rud"));
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(FindDoc(Path("notes.txt")), nullptr);
    opened->DeleteAllViews();
    Yield();
}

TEST_F(ShellTest, CommandsReachTheViewOnceAndTheFrameOnce)
{
    wxDocument* doc = FindDoc(Path("saved.rud"));
    ASSERT_NE(doc, nullptr);
    TKVView* view = ViewOf(doc);
    KVMDIChildFrame* child = ChildOf(doc);
    auto* editor = new wxPanel(child, 1000); // stands for the main editor
    child->SetMainWindow(editor);
    child->Activate();
    Yield();
    MyFrame* frame = wxGetApp().GetMainFrame();

    const int viewId = XRCID("CMD_TEST_VIEWCOMMAND");
    const int frameId = XRCID("CMD_TEST_FRAMECOMMAND");
    // Counted in the fixture: the bindings stay until the program closes
    // with the test (unbinding on the main frame would leave an empty slot
    // in its table that the toolkit trips over while the frame closes).
    view->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ++m_ViewCommands; }, viewId);
    frame->Bind(
        wxEVT_MENU, [this](wxCommandEvent&) { ++m_FrameCommands; }, frameId);

    wxEvtHandler* sources[] = {frame->GetEventHandler(), child->GetEventHandler(), editor->GetEventHandler(),
                               child->GetPlainView()->GetEventHandler()};
    for (wxEvtHandler* source : sources) {
        m_ViewCommands = m_FrameCommands = 0;
        wxCommandEvent toView(wxEVT_MENU, viewId);
        EXPECT_TRUE(source->ProcessEvent(toView));
        wxCommandEvent toFrame(wxEVT_MENU, frameId);
        EXPECT_TRUE(source->ProcessEvent(toFrame));
        EXPECT_EQ(m_ViewCommands, 1);
        EXPECT_EQ(m_FrameCommands, 1);
    }
}

TEST_F(ShellTest, SidePanelsStackAtTheLeftBelowThePlainView)
{
    wxDocument* doc = FindDoc(Path("saved.rud"));
    ASSERT_NE(doc, nullptr);
    KVMDIChildFrame* child = ChildOf(doc);
    // The function panel the settings open with every document stays out.
    if (wxWindow* functions = ViewOf(doc)->FindSidePanel("pnlFunktionen"))
        functions->Hide();
    child->SetMainWindow(new wxPanel(child, 1000));
    wxWindow* column = child->GetPanelParent();
    auto* narrow = new wxPanel(column, wxID_ANY, wxDefaultPosition, wxSize(100, 40));
    auto* wide = new wxPanel(column, wxID_ANY, wxDefaultPosition, wxSize(160, 50));
    auto* hidden = new wxPanel(column, wxID_ANY, wxDefaultPosition, wxSize(300, 30));
    hidden->Hide();
    child->LayoutChildWindows();
    const int h = child->GetPlainView()->GetSize().GetHeight();
    EXPECT_EQ(child->GetPlainView()->GetPosition(), wxPoint(0, 0));
    EXPECT_EQ(child->GetPlainView()->GetSize().GetWidth(), child->GetClientSize().GetWidth());
    EXPECT_EQ(column->GetPosition(), wxPoint(0, h));
    EXPECT_EQ(column->GetSize().GetWidth(), 160); // as wide as the widest shown panel: no scroll bar
    EXPECT_EQ(narrow->GetRect(), wxRect(0, 0, 160, 40));
    EXPECT_EQ(wide->GetRect(), wxRect(0, 40, 160, 50));
    EXPECT_FALSE(hidden->IsShown());
    const wxRect main = child->GetMainWindow()->GetRect();
    EXPECT_EQ(main.GetPosition(), wxPoint(160, h));
    EXPECT_EQ(main.GetWidth(), std::max(0, child->GetClientSize().GetWidth() - 160));
    // With no panel shown the column goes and the editor takes its place.
    narrow->Destroy();
    wide->Destroy();
    hidden->Destroy();
    child->LayoutChildWindows();
    EXPECT_FALSE(column->IsShown());
    EXPECT_EQ(child->GetMainWindow()->GetPosition(), wxPoint(0, h));
}

// Records what the toolkit would show as error and warning boxes.
class LogRecorder : public wxLog {
public:
    LogRecorder()
        : m_Previous(wxLog::SetActiveTarget(this))
    {
    }
    ~LogRecorder() override { wxLog::SetActiveTarget(m_Previous); }
    std::vector<wxString> m_Messages;

protected:
    void DoLogTextAtLevel(wxLogLevel level, const wxString& text) override
    {
        if (level <= wxLOG_Warning)
            m_Messages.push_back(text);
    }

private:
    wxLog* m_Previous;
};

TEST_F(ShellTest, AMissingCommandLineDocumentIsReportedOnce)
{
    RecordingMessages messages;
    LogRecorder log;
    const size_t before = Manager()->GetDocumentsVector().size();
    wxArrayString args;
    args.push_back(Path("missing"));
    wxGetApp().OpenFirstDocument(args);
    Yield();
    wxLog::FlushActive();
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Error opening file " + Path("missing.rud") + "\nNo such file or directory");
    EXPECT_EQ(Manager()->GetDocumentsVector().size(), before);
}

TEST_F(ShellTest, ReopeningAnOpenDocumentOnlyBringsItsWindowToTheFront)
{
    MyApp& app = wxGetApp();
    wxDocument* empty = Manager()->CreateDocument(Path("empty.rud"), wxDOC_SILENT);
    ASSERT_NE(empty, nullptr);
    Yield();
    ASSERT_EQ(ViewOf(empty)->GetDefaultDiagramRequest(), 1);
    wxDocument* saved = FindDoc(Path("saved.rud"));
    ASSERT_NE(saved, nullptr);
    ChildOf(saved)->Activate();
    Yield();
    ASSERT_EQ(app.GetMainFrame()->GetActiveChild(), ChildOf(saved));

    // Built a second time, the view would now be asked for no diagram.
    const long diagFlags = app.m_diagFlags;
    app.m_diagFlags = 0;
    const size_t count = Manager()->GetDocumentsVector().size();
    wxArrayString dropped;
    dropped.push_back(Path("empty.rud"));
    Manager()->OpenFilesSilently(dropped);
    EXPECT_EQ(Manager()->CreateDocument(Path("empty.rud"), wxDOC_SILENT), empty); // as from the file history
    Yield();
    app.m_diagFlags = diagFlags;
    EXPECT_EQ(Manager()->GetDocumentsVector().size(), count);
    EXPECT_EQ(ViewOf(empty)->GetDefaultDiagramRequest(), 1);
    EXPECT_EQ(app.GetMainFrame()->GetActiveChild(), ChildOf(empty));
    empty->DeleteAllViews();
    Yield();
}

TEST_F(ShellTest, ADocumentClosedBeforeTheNextIdlePassLeavesTheMenuBarsSound)
{
    // No idle pass between opening and closing: a toolkit assertion fails
    // the test (see the test main).
    wxDocument* saved = FindDoc(Path("saved.rud"));
    ASSERT_NE(saved, nullptr);
    for (int round = 0; round < 2; ++round) {
        wxDocument* fresh = Manager()->CreateDocument(wxString(), wxDOC_NEW);
        ASSERT_NE(fresh, nullptr);
        fresh->Modify(false); // its default diagram would ask to save
        EXPECT_TRUE(Manager()->CloseDocument(fresh));
        Yield();
        wxTheApp->ProcessIdle();
    }
    EXPECT_EQ(Manager()->GetDocumentsVector().size(), 1u);
    EXPECT_TRUE(ChildOf(saved)->GetMenuBar()->IsAttached());
}

TEST_F(ShellTest, NoTwoEntriesOfAMenuShareAMnemonic)
{
    wxDocument* saved = FindDoc(Path("saved.rud"));
    ASSERT_NE(saved, nullptr);
    // Redo and Replace apart: Alt+E, A reaches Replace.
    wxMenuBar* bar = ChildOf(saved)->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(mnemonictest::Mnemonic(bar->FindItem(XRCID("CMD_EDITREPLACE"))->GetItemLabel()), 'a');
    EXPECT_EQ(bar->FindItem(wxID_SAVEAS)->GetItemLabelText(), "Save as...");
    mnemonictest::ExpectDistinctMnemonics(*bar, "document menu bar");
    mnemonictest::ExpectDistinctMnemonics(*wxGetApp().GetMainFrame()->GetMenuBar(), "main menu bar");
    for (const char* name : {"menuEquations", "menuLabel"}) {
        std::unique_ptr<wxMenu> popup(wxXmlResource::Get()->LoadMenu(name));
        ASSERT_NE(popup, nullptr) << name;
        mnemonictest::ExpectDistinctMnemonics(*popup, name);
    }
}

// A message catalogue with one translation, as msgfmt writes it.
void WriteCatalogue(const wxString& path, const char* original, const char* translation)
{
    const std::pair<std::string, std::string> entries[] = {{"", "Content-Type: text/plain; charset=UTF-8\n"},
                                                           {original, translation}};
    const uint32_t n = 2, originals = 28, translations = originals + 8 * n;
    std::vector<uint32_t> words = {0x950412de, 0, n, originals, translations, 0, translations + 8 * n};
    std::string strings;
    const uint32_t stringsAt = translations + 8 * n;
    std::vector<uint32_t> tables[2];
    for (int column = 0; column < 2; ++column) {
        for (const auto& entry : entries) {
            const std::string& text = column == 0 ? entry.first : entry.second;
            tables[column].push_back(uint32_t(text.size()));
            tables[column].push_back(stringsAt + uint32_t(strings.size()));
            strings += text;
            strings += '\0';
        }
    }
    words.insert(words.end(), tables[0].begin(), tables[0].end());
    words.insert(words.end(), tables[1].begin(), tables[1].end());
    wxFFile out(path, "wb");
    out.Write(words.data(), words.size() * 4);
    out.Write(strings.data(), strings.size());
}

TEST_F(ShellTest, LanguageFollowsTheDeFolderAndTheSystemLanguage)
{
    MyApp& app = wxGetApp();
    // Choosing again after start-up: a warning of the toolkit about the
    // run-time locale is kept out of a box.
    LogRecorder log;
    const wxString dataDir = app.m_dataDir;
    TempDir withDe, withoutDe;
    wxFileName::Mkdir(withDe.File("de"), 0700);
    WriteCatalogue(withDe.File("de/kvde.mo"), "Options", "Optionen");
    struct Case {
        const char* language;
        bool deFolder;
        const char* dataFolder;
        const char* options;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", true, "/de", "Optionen"},
        {"de_AT.UTF-8", true, "/en", "Options"},
        {"en_US.UTF-8", true, "/en", "Options"},
        {"de_DE.UTF-8", false, "", "Options"},
    };
    wxString saved;
    const bool hadLcAll = wxGetEnv("LC_ALL", &saved);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << (c.deFolder ? " with de" : " without de"));
        const wxString folder = c.deFolder ? withDe.Path() : withoutDe.Path();
        wxSetEnv("LC_ALL", c.language);
        app.m_dataDir = folder;
        app.ChooseLanguage();
        EXPECT_EQ(app.m_dataDir, folder + c.dataFolder);
        EXPECT_EQ(wxGetTranslation("Options"), c.options);
    }
    if (hadLcAll)
        wxSetEnv("LC_ALL", saved);
    else
        wxUnsetEnv("LC_ALL");
    app.m_dataDir = dataDir;
    app.ChooseLanguage();
    EXPECT_EQ(wxGetTranslation("Options"), "Options");
    wxLog::FlushActive();
}

TEST_F(ShellClosingTest, ClosingClosesTheDocumentsAndWritesTheSettings)
{
    MyApp& app = wxGetApp();
    MyFrame* frame = app.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->SetSize(50, 60, 700, 500);
    Yield();
    CloseMainFrame();
    EXPECT_TRUE(Manager()->GetDocumentsVector().empty());
    CloseProgram();
    const wxString file = ConfigStore::UserFile(ConfigStore::kAppName, app.GetConfigFolders());
    ASSERT_TRUE(wxFileExists(file)) << file;
    wxFileConfig config(wxEmptyString, wxEmptyString, file, wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    long width = 0;
    EXPECT_TRUE(config.Read("/Window/XMax", &width));
    EXPECT_GT(width, 0);
    EXPECT_TRUE(config.HasEntry("/Formats/Options"));
}

} // namespace

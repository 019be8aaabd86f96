// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/MyApp.h"

#include "app/KVSplashPicture.h"
#include "app/services/MyMacroRecorder.h"

#include "app/KVCommandLine.h"
#include "app/KVDocManager.h"
#include "app/KVMDIChildFrame.h"
#include "app/KVSplashPicture.h"
#include "app/MyFrame.h"
#include "app/services/ApplicationNumberFormat.h"
#include "app/services/KVHelpController.h"
#include "app/services/MenuFactory.h"
#include "base/ZahlFormatObj.h"
#include "platform/KVClipboardFormats.h"
#include "platform/UserLocale.h"
#include "resources/EmbeddedPictures.h"
#include "resources/EmbeddedResources.h"

#include <wx/docview.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/splash.h>
#include <wx/statusbr.h>
#include <wx/toolbar.h>
#include <wx/translation.h>
#include <wx/xrc/xmlres.h>

#include <clocale>

// The entry point lives in main.cpp, so that tests can link this library.
wxIMPLEMENT_APP_NO_MAIN(MyApp);

MyApp::MyApp()
{
    AppSettings::Register(this);
    MyMacroRecorder::InstallAsMacroSink();
}
MyApp::~MyApp() = default;

bool MyApp::OnInit()
{
    // No wxApp::OnInit: its command-line parser would refuse the program's
    // own arguments ("/t", a document path).
    wxArrayString args;
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    const KVCommandLine commandLine(args);
    const wxString programPath = KVCommandLine::RunningProgramPath(argc > 0 ? argv[0] : wxString());
    if (commandLine.GetRegistration() != KVCommandLine::Registration::None) {
        // main() handles these before the toolkit starts; kept here for a
        // start through another entry point. No window: OnRun returns 0.
        KVCommandLine::RunRegistration(commandLine.GetRegistration(), programPath);
        return true;
    }
    return StartUp(args, programPath);
}

bool MyApp::StartUp(const wxArrayString& args, const wxString& programPath)
{
    m_programPath = programPath;
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);

    // Splash picture with the notice line, shown until the first document is open.
    wxBitmap splashBitmap = KVSplashPicture::Make();
    std::unique_ptr<wxSplashScreen> splash;
    if (splashBitmap.IsOk()) {
        splash = std::make_unique<wxSplashScreen>(splashBitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_NO_TIMEOUT, 0,
                                                  nullptr, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                                  wxSIMPLE_BORDER | wxSTAY_ON_TOP);
    }

    KVClipboardFormats::Register();
    m_diagramFormat = KVClipboardFormats::Diagram();
    m_graphFormat = KVClipboardFormats::Graph();
    m_textDataFormat = KVClipboardFormats::TextData();

    if (!wxImage::FindHandler(wxBITMAP_TYPE_GIF))
        wxImage::AddHandler(new wxGIFHandler);
    if (!wxImage::FindHandler(wxBITMAP_TYPE_XPM))
        wxImage::AddHandler(new wxXPMHandler);
    // The resource handlers and the embedded documents are process-wide: a
    // later start-up in the same process (the shell tests start the program
    // once per test) finds them in place.
    static const bool resourcesLoaded = [] {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
        return true;
    }();
    (void)resourcesLoaded;

    m_dataDir = wxFileName(programPath).GetPath(wxPATH_GET_VOLUME);
    ChooseLanguage();

    m_winNumberFormat = UserNumberFormat();
    const char* point = std::localeconv()->decimal_point;
    SetInternalDecimalPoint(point && point[0] == ',' ? u"," : u".");

    m_docManager = std::make_unique<KVDocManager>();
    m_docManager->AddKalvoraTemplate();
    SetFileHistory(m_docManager->GetFileHistory());
    ReadConfiguration(false);

    wxRect rect(m_windowLeft, m_windowTop, m_windowWidth, m_windowHeight);
    if (!IsUsableWindowRect(rect, DisplayAreas()))
        rect = wxRect(wxDefaultPosition, wxSize(kDefaultRight + 1, kDefaultBottom + 1));
    m_mainFrame = new MyFrame(m_docManager.get(), nullptr, wxID_ANY, "Kalvora", rect.GetPosition(), rect.GetSize(),
                              wxDEFAULT_FRAME_STYLE);
    m_mainFrame->SetMenuBar(CreateMainMenuBar(m_docManager->GetFileHistory()));
    m_statusBar =
        m_mainFrame->CreateStatusBar(3, wxSTB_DEFAULT_STYLE | wxFULL_REPAINT_ON_RESIZE, wxID_ANY, "status_line");
    const wxIcon icon = EmbeddedPictures::Icon("app_icon_kv");
    if (icon.IsOk())
        m_mainFrame->SetIcon(icon);
    m_zoom = 100;
    m_mainFrame->CreateWindowMenu();
    if (m_options & kOptFrameMaximized)
        m_mainFrame->Maximize();
    SetTopWindow(m_mainFrame);
    m_mainFrame->Show();

    OpenFirstDocument(args);
    return true;
}

void MyApp::OpenFirstDocument(const wxArrayString& args)
{
    const KVCommandLine commandLine(args);
    const wxString path = commandLine.GetDocumentPath();
    if (!path.empty()) {
        // Silently: the document's reader reports file errors itself; a path
        // no template accepts opens nothing.
        if (m_docManager->FindTemplateForPath(path))
            m_docManager->CreateDocument(path, wxDOC_SILENT);
        return;
    }
    wxDocument* doc = m_docManager->CreateDocument(wxString(), wxDOC_NEW);
    wxView* view = doc ? doc->GetFirstView() : nullptr;
    if (view && commandLine.WantsSingleValue()) {
        view->QueueEvent(new wxCommandEvent(wxEVT_MENU, XRCID("CMD_EINZWERT")));
        // Opening the panel marks the document; a new one starts unmodified.
        view->QueueEvent(new wxCommandEvent(wxEVT_MENU, XRCID("ICM_CLEARMODIFIED")));
    }
}

void MyApp::ChooseLanguage()
{
    // The run-time locale stays as the toolkit set it; numbers never depend
    // on it, and LC_NUMERIC is kept at "C" for everything that formats them.
    // Its character category names it: the whole of it is a list of all
    // categories once they differ (numbers, messages), which cannot be set
    // again as one name.
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    const wxString runtime = current ? wxString(current) : wxString("C");
    m_locale.reset(); // a locale restores the one before it when it goes
    m_locale = std::make_unique<wxLocale>();
    if (wxFileName::DirExists(m_dataDir + "/de")) {
        const bool german = UserLocale::IsGermanGermany();
        const wxString shortName = german ? "de_DE" : "en_EN";
        m_locale->Init(german ? "Deutsch" : "English", shortName, runtime, true);
        // Given the run-time locale "C", the toolkit takes the catalogue
        // language from it (English) rather than from the short name: set it
        // here, so that the catalogues below load in their language.
        if (wxTranslations* translations = wxTranslations::Get())
            translations->SetLanguage(shortName);
        wxLocale::AddCatalogLookupPathPrefix(m_dataDir);
        m_locale->AddCatalog("de");
        m_locale->AddCatalog("kvde");
        // The desktop libraries translate their own texts (the stock buttons
        // OK, Cancel, Help of every dialog) by the run-time message locale:
        // the desktop's, in a German session. Numbers stay untouched.
        if (german)
            std::setlocale(LC_MESSAGES, "");
        m_dataDir += german ? "/de" : "/en";
    } else {
        m_locale->Init("English", "en_EN", runtime, true);
    }
    std::setlocale(LC_NUMERIC, "C");
}

int MyApp::OnRun()
{
    if (!m_mainFrame)
        return 0;
    return wxApp::OnRun();
}

void MyApp::ShutDown()
{
    if (m_docManager) {
        WriteConfiguration();
        SetFileHistory(nullptr);
        m_docManager.reset();
    }
    m_locale.reset();
}

int MyApp::OnExit()
{
    ShutDown();
    return wxApp::OnExit();
}

KVMDIChildFrame* MyApp::CreateChildFrame(wxDocument* doc, wxView* view)
{
    auto* parent = wxDynamicCast(GetTopWindow(), wxMDIParentFrame);
    if (!parent || !doc)
        return nullptr;
    auto* frame = new KVMDIChildFrame(doc, view, parent, doc->GetUserReadableName());
    const wxIcon icon = EmbeddedPictures::Icon("doc_icon_kv");
    if (icon.IsOk())
        frame->SetIcon(icon);
    wxDocManager* manager = doc->GetDocumentManager();
    wxMenuBar* menuBar = CreateChildMenuBar(manager ? manager->GetFileHistory() : nullptr);
    AddWindowMenu(menuBar);
    frame->SetMenuBar(menuBar);
    if (m_options & kOptChildMaximized)
        frame->Maximize();
    frame->Show();
    return frame;
}

bool MyApp::IsZoomInToolChecked() const
{
    return ::IsZoomInToolChecked(m_diagToolBar);
}

void MyApp::InitHelp()
{
    // A missing or unreadable project leaves the help closed; its commands
    // then show nothing.
    KVHelpController::Get().Initialize(m_dataDir + "/kv.hhp");
}

void MyApp::CloseHelp()
{
    KVHelpController::Get().Shutdown();
}

void MyApp::ShowHelpContents()
{
    KVHelpController::Get().DisplayContents();
}

void MyApp::ShowHelpTopic(int topic)
{
    KVHelpController::Get().DisplayTopic(topic);
}

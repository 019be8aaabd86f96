// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/AppSettings.h"
#include "base/NumListFormat.h"

#include <wx/app.h>
#include <wx/dataobj.h>
#include <wx/weakref.h>

#include <memory>

class KVDocManager;
class KVMDIChildFrame;
class KVZoomBox;
class MyFrame;
class wxDocument;
class wxLocale;
class wxStatusBar;
class wxToolBar;
class wxView;

/// The application object: starts and ends the program and holds the state
/// every subsystem reads through wxGetApp(): the settings (AppSettings), the
/// user's number format, the private clipboard formats, the document manager,
/// the main frame's toolbars, zoom box and status bar, and the help.
class MyApp : public wxApp, public AppSettings {
public:
    MyApp();
    ~MyApp() override;

    bool OnInit() override;
    /// Runs the main loop only when the main frame exists (not after a
    /// registration switch).
    int OnRun() override;
    /// Writes the configuration (when a document manager exists), then drops
    /// the document manager and the locale.
    int OnExit() override;

    /// Everything OnInit does after the registration switches: splash,
    /// clipboard formats, handlers, resources, language, separators, document
    /// manager, configuration, main frame and the first document. args: the
    /// arguments after the program name; programPath: the absolute program path.
    bool StartUp(const wxArrayString& args, const wxString& programPath);
    /// The document the command line names ("/t" or none: a new one).
    void OpenFirstDocument(const wxArrayString& args);

    /// The user-interface language and the data folder: with a folder "de"
    /// in the data folder, German (catalogues "de" and "kvde" from there,
    /// data folder ".../de") for a German (Germany) system language and
    /// English (".../en") for any other; without it English and the data
    /// folder as it is. Called by StartUp with the program's folder as data
    /// folder.
    void ChooseLanguage();

    /// The configuration written and the document manager and locale dropped.
    void ShutDown();

    /// The document's child frame for view: the frame factory of the
    /// document template (KVDocManager::AddKalvoraTemplate).
    KVMDIChildFrame* CreateChildFrame(wxDocument* doc, wxView* view);

    /// True when the diagram toolbar's "CMD_ZOOMIN" tool is pressed.
    bool IsZoomInToolChecked() const;

    /// Help on the help project "kv.hhp" in the data folder (KVHelpController).
    void InitHelp();
    void CloseHelp();
    void ShowHelpContents();
    void ShowHelpTopic(int topic);

    KVDocManager* GetDocManager() const { return m_docManager.get(); }
    MyFrame* GetMainFrame() const { return m_mainFrame; }
    const wxString& GetProgramPath() const { return m_programPath; }

    NumListFormat m_winNumberFormat; // the user's separators, taken at start
    wxDataFormat m_graphFormat; // "Kalvora Graph 1.1"
    wxDataFormat m_diagramFormat; // "Kalvora Diagramm 1.2"
    wxDataFormat m_textDataFormat; // "Kalvora Text Data 1.0"
    wxStatusBar* m_statusBar = nullptr; // owned by the main frame
    wxToolBar* m_mainToolBar = nullptr; // owned by the main frame
    wxToolBar* m_diagToolBar = nullptr; // owned by the main frame
    KVZoomBox* m_zoomBox = nullptr; // owned by the main toolbar

private:
    std::unique_ptr<wxLocale> m_locale;
    std::unique_ptr<KVDocManager> m_docManager;
    wxWeakRef<MyFrame> m_mainFrame; // owned by the toolkit's window tree; null once it is deleted
    wxString m_programPath;
};

wxDECLARE_APP(MyApp);

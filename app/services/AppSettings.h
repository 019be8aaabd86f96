// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/GraphladenData.h"
#include "app/services/GraphspeichernData.h"
#include "platform/ConfigStore.h"

#include <wx/gdicmn.h>
#include <wx/string.h>

#include <vector>

class wxConfigBase;
class wxFileHistory;

/// Option bits of m_options ("/Formats/Options").
enum AppOption : long {
    kOptLowerCaseNames = 0x1, // function names in lower case
    kOptWritten = 0x2, // set whenever the configuration is written
    kOptFrameMaximized = 0x4, // main frame maximised
    kOptChildMaximized = 0x8, // child frames maximised
    kOptRemindSave = 0x20, // remind to save before solving
    kOptConfirmDelete = 0x40, // warn before deleting embedded windows and graphs
    kOptMetafileAsXpm = 0x100, // store metafile pictures as bitmaps
    kOptRealOnly = 0x200, // real evaluator for new documents
    kOptOpenFunctionPanel = 0x400 // open the function panel with each document
};

/// The options of a first start (1133).
inline constexpr long kDefaultOptions = kOptLowerCaseNames | kOptFrameMaximized | kOptChildMaximized | kOptRemindSave |
    kOptConfirmDelete | kOptOpenFunctionPanel;

/// The user's settings while the program runs. The application object derives
/// from this class and registers itself; code below the application reads the
/// fields through AppSettings::Get() directly (there are no getters). The
/// fields are read from the configuration at start-up (and by the options
/// dialog's reset) and written back only at exit.
class AppSettings {
public:
    AppSettings() = default;
    virtual ~AppSettings();

    /// The registered settings. Before anything registers (tests of lower
    /// windows), a process-wide instance with every default is returned.
    static AppSettings& Get();

    /// Makes settings the instance Get() returns; null goes back to the
    /// defaults instance. The application registers itself while it lives.
    static void Register(AppSettings* settings);

    /// Reads every setting from "Kalvora 6", or with useDefaults from the
    /// factory defaults "Kalvora 6 defaults"; a missing value takes its
    /// default. Then loads the recent-file list from the same place, adding to
    /// the entries the list already has.
    void ReadConfiguration(bool useDefaults);

    /// Writes every setting but "/Solver/DbgOut" to "Kalvora 6", then the
    /// recent-file list. Sets option bit 0x2 first.
    void WriteConfiguration();

    /// Where the configuration files are; the current user's folders unless set.
    void SetConfigFolders(const ConfigFolders& folders) { m_configFolders = folders; }
    const ConfigFolders& GetConfigFolders();

    /// The recent-file list read and written with the settings (not owned;
    /// the document manager's). Null: no list is read or written.
    void SetFileHistory(wxFileHistory* history) { m_fileHistory = history; }

    /// The window rectangle as stored: left, top, right, bottom.
    static constexpr int kDefaultLeft = 0, kDefaultTop = 0, kDefaultRight = 639, kDefaultBottom = 479;

    /// True when a stored frame rectangle can be shown: positive width and
    /// height, and some part of it on one of the displays. With no displays
    /// given only the size counts.
    static bool IsUsableWindowRect(const wxRect& rect, const std::vector<wxRect>& displays);

    // Settings, in the order they are read. Colours are 0x00BBGGRR.
    long m_numberFormat = 0; // "/Formats/Numberformat"
    long m_winSeparators = 1; // "/Formats/Winseparators"
    long m_options = kDefaultOptions; // "/Formats/Options", AppOption bits
    wxString m_filePath; // "/Formats/FilePath", default document folder
    char16_t m_labelFontStyle = u'2'; // "/Formats/LabelFontStyle": '0' + bits 1 bold, 2 italic, 4 underline
    char16_t m_commentFontStyle = u'0'; // "/Formats/CommentFontStyle"
    long m_labelFontColour = 0xC00000; // "/Formats/LabelFontColour"
    long m_commentFontColour = 0x007F00; // "/Formats/CommentFontColour"
    long m_diagColour = 0xFFFFFF; // "/Formats/DiagColour"
    long m_graphDarst = 1; // "/Formats/GraphDarst": bit 0 interpolate, bit 1 interpolate and mark
    long m_graphOpt = 1; // "/Formats/GraphOpt": bit 0 bold
    long m_graphSymb = 0; // "/Formats/GraphSymb": bit 0 set means without symbols
    long m_diagFlags = 7; // "/Formats/DiagFlags"
    long m_editFlags = 1; // "/Formats/EditFlags": bit 0 live scrolling
    GraphspeichernData m_graphspeichern; // flags in "/Graph-File/Write-Format"
    int m_windowLeft = 0; // "/Window/XMin"
    int m_windowTop = 0; // "/Window/YMin"
    int m_windowWidth = 0; // "/Window/XMax" - XMin
    int m_windowHeight = 0; // "/Window/YMax" - YMin
    long m_undoCount = 20; // "/Diagram/UndoCount"
    long m_solverDbgOut = 0; // "/Solver/DbgOut", read only
    GraphladenData m_graphladen; // "/Graph-File-Load/..."

    // Setting-like state that is not stored.
    int m_zoom = 100; // percent, set by the zoom box
    wxString m_dataDir; // folder of the help project and the licence page

    /// The separators of the application's current number format, as
    /// "Winseparators" chooses them.
    void GetCurrentSeparators(wxString& decimal, wxString& list) const
    {
        CurrentSeparators(m_winSeparators != 0, decimal, list);
    }

protected:
    /// The separators of the application's current number format: the user's
    /// locale when winSeparators is set, else the built-in "." and ",".
    /// They are the defaults of the graph-import separators.
    virtual void CurrentSeparators(bool winSeparators, wxString& decimal, wxString& list) const;

    /// The rectangles of the connected displays; empty when there is no
    /// display to ask (no windowed application running).
    virtual std::vector<wxRect> DisplayAreas() const;

private:
    void DoRead(wxConfigBase& config);
    void DoWrite(wxConfigBase& config);

    ConfigFolders m_configFolders;
    wxFileHistory* m_fileHistory = nullptr;
};

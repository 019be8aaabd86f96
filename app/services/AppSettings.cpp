// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/AppSettings.h"

#include "app/services/DisplayAreas.h"
#include "platform/UserLocale.h"

#include <wx/app.h>
#include <wx/confbase.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/log.h>

#include <climits>

namespace {
// Holds the settings as plain fields and moves them between memory and a configuration store.
// Get() returns the instance in this pointer, which is not owned, or a shared defaults object.
// ReadConfiguration opens the store and lets DoRead fill the fields, each with its own default;
// WriteConfiguration runs the same way back through DoWrite. Both sides name the same keys, so a
// key changed in one must be changed in the other. The recent-file list travels along when one is
// set.
AppSettings* g_registered = nullptr;
} // namespace

AppSettings::~AppSettings()
{
    // Only the registered object clears the pointer, so destroying another instance leaves the
    // registration intact. Afterwards Get() falls back to the defaults object instead of returning
    // a dangling reference.
    if (g_registered == this)
        g_registered = nullptr;
}

AppSettings& AppSettings::Get()
{
    // Created on the first call and shared by all callers: a field changed in it stays changed for
    // whoever asks next.
    static AppSettings defaults;
    return g_registered ? *g_registered : defaults;
}

void AppSettings::Register(AppSettings* settings)
{
    // Only the pointer is kept, so the caller must keep the object alive while it is registered.
    g_registered = settings;
}

namespace {

long ReadLong(wxConfigBase& config, const char* key, long fallback)
{
    long value = fallback;
    config.Read(key, &value, fallback);
    return value;
}

wxString ReadText(wxConfigBase& config, const char* key, const wxString& fallback)
{
    wxString value;
    config.Read(key, &value, fallback);
    return value;
}

/// A style text keeps its first character only; an empty text gives 0.
char16_t ReadStyleChar(wxConfigBase& config, const char* key, const wxString& fallback)
{
    const wxString text = ReadText(config, key, fallback);
    if (text.empty())
        return 0;
    const wxUniChar c = text[0];
    // A text "23" gives '2'. A first character above 0xFFFF does not fit into char16_t and gives
    // 0, like an empty text.
    return c.GetValue() <= 0xFFFF ? char16_t(c.GetValue()) : char16_t(0);
}

wxString StyleText(char16_t c)
{
    // A style character of 0 (read from an empty text) goes back as an empty text.
    return c ? wxString(wxUniChar(c)) : wxString();
}

} // namespace

const ConfigFolders& AppSettings::GetConfigFolders()
{
    // An empty m_UserDir is the mark for "not set yet". Folders passed to SetConfigFolders with
    // that field empty are therefore replaced here too.
    if (m_configFolders.m_UserDir.empty())
        m_configFolders = ConfigFolders::ForCurrentUser();
    return m_configFolders;
}

void AppSettings::CurrentSeparators(bool winSeparators, wxString& decimal, wxString& list) const
{
    if (winSeparators) {
        const UserSeparators user = UserLocale::ReadSeparators();
        decimal = user.m_Decimal;
        list = user.m_List;
    } else {
        decimal = ".";
        list = ",";
    }
}

std::vector<wxRect> AppSettings::DisplayAreas() const
{
    // Only a running windowed application has displays to ask; without one
    // (a tool or a test without a display) only the size is checked.
    if (wxTheApp && wxTheApp->IsGUI())
        return ConnectedDisplayAreas();
    return {};
}

bool AppSettings::IsUsableWindowRect(const wxRect& rect, const std::vector<wxRect>& displays)
{
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    if (displays.empty())
        return true;
    for (const wxRect& display : displays) {
        // Any overlap is enough. On a display of 1920 x 1080 at (0, 0), a window of 639 x 479 at
        // (1900, 1000) passes although most of it is outside; one at (-5000, -5000) does not.
        if (display.Intersects(rect))
            return true;
    }
    return false; // for example a minimised window's far-off position
}

void AppSettings::ReadConfiguration(bool useDefaults)
{
    auto config =
        ConfigStore::Open(useDefaults ? ConfigStore::kDefaultsName : ConfigStore::kAppName, GetConfigFolders());
    DoRead(*config);
    if (m_fileHistory) {
        // The list loads its entries relative to the current path, while DoRead uses absolute
        // keys, so the path is set to the root first.
        config->SetPath("/");
        m_fileHistory->Load(*config);
    }
}

void AppSettings::DoRead(wxConfigBase& config)
{
    m_numberFormat = ReadLong(config, "/Formats/Numberformat", 0);
    m_winSeparators = ReadLong(config, "/Formats/Winseparators", 1);
    m_options = ReadLong(config, "/Formats/Options", kDefaultOptions);

    m_filePath = ReadText(config, "/Formats/FilePath", wxString());
    // Reading the settings also changes the working directory of the process, and relative paths
    // resolve there from now on. An empty path leaves it untouched.
    if (!m_filePath.empty()) {
        wxLogNull quiet; // a folder that cannot be entered leaves the working directory as it is
        wxSetWorkingDirectory(m_filePath);
    }

    // The default "2" is '0' + 2, thus italic; the "0" of the comment font means no style bit.
    m_labelFontStyle = ReadStyleChar(config, "/Formats/LabelFontStyle", "2");
    m_commentFontStyle = ReadStyleChar(config, "/Formats/CommentFontStyle", "0");
    m_labelFontColour = ReadLong(config, "/Formats/LabelFontColour", 0xC00000);
    m_commentFontColour = ReadLong(config, "/Formats/CommentFontColour", 0x007F00);
    m_diagColour = ReadLong(config, "/Formats/DiagColour", 0xFFFFFF);
    m_graphDarst = ReadLong(config, "/Formats/GraphDarst", 1);
    m_graphOpt = ReadLong(config, "/Formats/GraphOpt", 1);
    m_graphSymb = ReadLong(config, "/Formats/GraphSymb", 0);
    m_diagFlags = ReadLong(config, "/Formats/DiagFlags", 7);
    m_editFlags = ReadLong(config, "/Formats/EditFlags", 1);
    m_graphspeichern.m_flags = ReadLong(config, "/Graph-File/Write-Format", 0);

    // The store holds edges, the fields hold origin and size: edges 100, 50, 900, 650 become a
    // window of 800 x 600 at (100, 50).
    const long xMin = ReadLong(config, "/Window/XMin", kDefaultLeft);
    const long yMin = ReadLong(config, "/Window/YMin", kDefaultTop);
    const long xMax = ReadLong(config, "/Window/XMax", kDefaultRight);
    const long yMax = ReadLong(config, "/Window/YMax", kDefaultBottom);
    // Computed in long so that stored extremes cannot overflow; a rectangle
    // the frame cannot use (no size, or nowhere on a display, as a minimised
    // window's position is) gives way to the default rectangle.
    const long width = xMax - xMin;
    const long height = yMax - yMin;
    // Half the int range for position and size keeps later int sums such as left + width in range,
    // since twice INT_MAX / 2 does not exceed INT_MAX.
    const bool fits = xMin >= INT_MIN / 2 && xMin <= INT_MAX / 2 && yMin >= INT_MIN / 2 && yMin <= INT_MAX / 2 &&
        width <= INT_MAX / 2 && height <= INT_MAX / 2;
    const wxRect stored = fits ? wxRect(int(xMin), int(yMin), int(width), int(height)) : wxRect();
    // The displays are asked only when the values fit into int.
    if (fits && IsUsableWindowRect(stored, DisplayAreas())) {
        m_windowLeft = stored.x;
        m_windowTop = stored.y;
        m_windowWidth = stored.width;
        m_windowHeight = stored.height;
    } else {
        // All four values are replaced together, never a single one: stored edges with XMax equal
        // to XMin have no width and give 639 x 479 at (0, 0).
        m_windowLeft = kDefaultLeft;
        m_windowTop = kDefaultTop;
        m_windowWidth = kDefaultRight - kDefaultLeft;
        m_windowHeight = kDefaultBottom - kDefaultTop;
    }

    m_undoCount = ReadLong(config, "/Diagram/UndoCount", 20);
    m_solverDbgOut = ReadLong(config, "/Solver/DbgOut", 0);

    // The separator defaults follow the "Winseparators" just read.
    wxString decimal, list;
    // Has to follow the read of m_winSeparators above; otherwise the defaults would come from the
    // previous setting. The call is virtual, so a derived class can supply other separators.
    CurrentSeparators(m_winSeparators != 0, decimal, list);
    GraphladenData& load = m_graphladen;
    load.m_mode = int(ReadLong(config, "/Graph-File-Load/Mode", 0));
    // The default counts only while the key is missing. DoWrite stores both separators each time,
    // so after the first write a changed "Winseparators" no longer alters them.
    load.m_decSeparator = ReadText(config, "/Graph-File-Load/DecSeparator", decimal);
    load.m_listSeparator = ReadText(config, "/Graph-File-Load/ListSeparator", list);
    // Flags are stored as numbers, and any value other than 0 reads as true.
    load.m_tabSeparator = ReadLong(config, "/Graph-File-Load/TabSeparator", 1) != 0;
    load.m_spaceSeparator = ReadLong(config, "/Graph-File-Load/SpaceSeparator", 1) != 0;
    load.m_imaginaryDataIncluded = ReadLong(config, "/Graph-File-Load/ImaginaryDataIncluded", 1) != 0;
    load.m_headerIncluded = ReadLong(config, "/Graph-File-Load/HeaderIncluded", 0) != 0;
    load.m_xValuesIncluded = ReadLong(config, "/Graph-File-Load/XValuesIncluded", 1) != 0;
    load.m_xValuesColumn = int(ReadLong(config, "/Graph-File-Load/XValuesColumn", 1));
}

void AppSettings::WriteConfiguration()
{
    // The target is the user's own configuration even when the fields were last read from the
    // factory defaults, which this method leaves unchanged.
    auto config = ConfigStore::Open(ConfigStore::kAppName, GetConfigFolders());
    DoWrite(*config);
    if (m_fileHistory) {
        // Save writes relative to the current path; it must be the same root that
        // ReadConfiguration loads from.
        config->SetPath("/");
        m_fileHistory->Save(*config);
    }
    // Puts the changes into permanent storage now, after both the settings and the list have been
    // written.
    config->Flush();
}

void AppSettings::DoWrite(wxConfigBase& config)
{
    config.Write("/Formats/Numberformat", m_numberFormat);
    config.Write("/Formats/Winseparators", m_winSeparators);
    // Set before the write so that the stored number contains the bit: the default 1133 goes out
    // as 1135. The bit stays set in memory as well.
    m_options |= kOptWritten;
    config.Write("/Formats/Options", m_options);
    config.Write("/Formats/FilePath", m_filePath);
    config.Write("/Formats/LabelFontColour", m_labelFontColour);
    config.Write("/Formats/CommentFontColour", m_commentFontColour);
    config.Write("/Formats/DiagColour", m_diagColour);
    config.Write("/Formats/LabelFontStyle", StyleText(m_labelFontStyle));
    config.Write("/Formats/CommentFontStyle", StyleText(m_commentFontStyle));
    config.Write("/Formats/GraphDarst", m_graphDarst);
    config.Write("/Formats/GraphOpt", m_graphOpt);
    config.Write("/Formats/GraphSymb", m_graphSymb);
    config.Write("/Formats/DiagFlags", m_diagFlags);
    config.Write("/Formats/EditFlags", m_editFlags);
    config.Write("/Graph-File/Write-Format", m_graphspeichern.m_flags);
    config.Write("/Window/XMin", long(m_windowLeft));
    config.Write("/Window/YMin", long(m_windowTop));
    // The size is turned back into an edge, the reverse of DoRead: left 100 and width 800 give
    // 900. The sum is formed in long, so the widening comes before the addition.
    config.Write("/Window/XMax", long(m_windowLeft) + m_windowWidth);
    config.Write("/Window/YMax", long(m_windowTop) + m_windowHeight);
    config.Write("/Diagram/UndoCount", m_undoCount);

    // All nine import values, so that each survives the next start.
    const GraphladenData& load = m_graphladen;
    config.Write("/Graph-File-Load/Mode", long(load.m_mode));
    config.Write("/Graph-File-Load/DecSeparator", load.m_decSeparator);
    config.Write("/Graph-File-Load/ListSeparator", load.m_listSeparator);
    // Flags go out as 1 or 0, matching the numeric read and the test against 0 in DoRead.
    config.Write("/Graph-File-Load/TabSeparator", long(load.m_tabSeparator));
    config.Write("/Graph-File-Load/SpaceSeparator", long(load.m_spaceSeparator));
    config.Write("/Graph-File-Load/ImaginaryDataIncluded", long(load.m_imaginaryDataIncluded));
    config.Write("/Graph-File-Load/HeaderIncluded", long(load.m_headerIncluded));
    config.Write("/Graph-File-Load/XValuesIncluded", long(load.m_xValuesIncluded));
    config.Write("/Graph-File-Load/XValuesColumn", long(load.m_xValuesColumn));
}

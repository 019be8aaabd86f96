// SPDX-License-Identifier: GPL-3.0-or-later
// Settings read and written over temporary configuration folders.
#include "app/services/AppSettings.h"
#include "app/services/ApplicationNumberFormat.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/textfile.h>

#include <locale.h>

#include <cstdlib>
#include <functional>

namespace {

// The file configuration asks the standard paths for its folders, which
// needs the toolkit's base initialised (no display).
class WxBaseEnvironment : public testing::Environment {
    // Initialises wxBase when the environment object is built and releases it when that object is
    // destroyed, so the member alone covers the whole test run.
    wxInitializer m_init;
};
// The initialiser runs before main, which makes the toolkit ready before the first test.
// GoogleTest owns the environment and deletes it, so this pointer must not be deleted here.
const auto* const g_wxBase = testing::AddGlobalTestEnvironment(new WxBaseEnvironment);

// Puts a user folder and a system folder beneath one temporary root. Only the system folder is
// made up front, so a test can still see whether reading the settings created something for the
// user.
class TempFolders {
public:
    TempFolders()
    {
        m_folders.m_UserDir = m_root.File("user"); // made on the first write
        m_folders.m_SystemDir = m_root.File("etc");
        wxFileName::Mkdir(m_folders.m_SystemDir, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    }

    const ConfigFolders& Folders() const { return m_folders; }

    void WriteFile(const wxString& path, const wxString& text) const
    {
        // The parent folder is made on demand, which is how the user folder comes into being. With
        // wxPATH_MKDIR_FULL an existing folder is no error, so repeated calls are fine.
        wxFileName::Mkdir(wxFileName(path).GetPath(), wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
        // Write mode truncates: a second call for the same path replaces the old text, which the
        // window rectangle cases rely on when they rewrite one file again and again.
        wxFile file(path, wxFile::write);
        file.Write(text);
    }
    // The default name is the program's own configuration; ConfigStore::kDefaultsName selects the
    // file that a reset reads.
    wxString UserFile(const char* name = ConfigStore::kAppName) const { return ConfigStore::UserFile(name, m_folders); }
    wxString SystemFile(const char* name = ConfigStore::kAppName) const
    {
        return ConfigStore::SystemFile(name, m_folders);
    }

private:
    TempDir m_root{"kv_settings"};
    ConfigFolders m_folders;
};

/// Settings whose displays and locale separators the test decides.
class TestSettings : public AppSettings {
public:
    // Empty unless a test fills it. ValuesSurviveAWriteAndARead leaves it empty and still expects
    // its rectangle back, so an empty list must not lead to the fallback rectangle.
    std::vector<wxRect> m_displays;
    wxString m_localeDecimal = ",";
    wxString m_localeList = ";";

protected:
    void CurrentSeparators(bool winSeparators, wxString& decimal, wxString& list) const override
    {
        // Only the locale's pair is replaced, which keeps the results independent of the machine's
        // locale. With the switch off the call goes to the base class, so its own pair stays under
        // test.
        if (winSeparators) {
            decimal = m_localeDecimal;
            list = m_localeList;
        } else {
            AppSettings::CurrentSeparators(false, decimal, list);
        }
    }
    std::vector<wxRect> DisplayAreas() const override { return m_displays; }
};

wxString Stored(const ConfigFolders& folders, const char* key)
{
    // Opens the configuration afresh, so the answer comes from what was stored and not from a
    // settings object in memory. The "<missing>" text tells an absent key from one stored with an
    // empty value, as FilePath is.
    auto config = ConfigStore::Open(ConfigStore::kAppName, folders);
    wxString value;
    return config->Read(key, &value) ? value : wxString("<missing>");
}

// GoogleTest builds a new fixture for each test, so every test begins with its own folders and
// untouched settings. SetUp hands the folders over before the test body runs; a second settings
// object made inside a test needs the same call before it reads.
class AppSettingsTest : public testing::Test {
protected:
    TempFolders m_tmp;
    TestSettings m_settings;
    void SetUp() override { m_settings.SetConfigFolders(m_tmp.Folders()); }
};

// One row of the defaults table. The getter converts its field to long, so numbers, flags,
// characters and members of nested structs can share one comparison, and the text names the row
// when it fails.
struct DefaultCase {
    const char* what;
    std::function<long(const AppSettings&)> field;
    long expected;
};

TEST_F(AppSettingsTest, FirstStartReadsEveryDefault)
{
    // Fields set to something else first, so a default that is never assigned shows.
    m_settings.m_options = m_settings.m_numberFormat = m_settings.m_undoCount = -5;
    m_settings.m_graphladen.m_xValuesColumn = -5;
    // Neither folder holds a configuration file at this point, so each value has to come from the
    // built-in defaults.
    m_settings.ReadConfiguration(false);

    // The font styles are characters: '2' is compared as its character code, not as the number 2.
    // The window fields hold a width and a height, while the file keeps the right and bottom
    // edges.
    const DefaultCase cases[] = {
        {"Numberformat", [](const AppSettings& s) { return s.m_numberFormat; }, 0},
        {"Winseparators", [](const AppSettings& s) { return s.m_winSeparators; }, 1},
        {"Options", [](const AppSettings& s) { return s.m_options; }, 1133},
        {"LabelFontStyle", [](const AppSettings& s) { return long(s.m_labelFontStyle); }, '2'},
        {"CommentFontStyle", [](const AppSettings& s) { return long(s.m_commentFontStyle); }, '0'},
        {"LabelFontColour", [](const AppSettings& s) { return s.m_labelFontColour; }, 0xC00000},
        {"CommentFontColour", [](const AppSettings& s) { return s.m_commentFontColour; }, 0x007F00},
        {"DiagColour", [](const AppSettings& s) { return s.m_diagColour; }, 0xFFFFFF},
        {"GraphDarst", [](const AppSettings& s) { return s.m_graphDarst; }, 1},
        {"GraphOpt", [](const AppSettings& s) { return s.m_graphOpt; }, 1},
        {"GraphSymb", [](const AppSettings& s) { return s.m_graphSymb; }, 0},
        {"DiagFlags", [](const AppSettings& s) { return s.m_diagFlags; }, 7},
        {"EditFlags", [](const AppSettings& s) { return s.m_editFlags; }, 1},
        {"Write-Format", [](const AppSettings& s) { return s.m_graphspeichern.m_flags; }, 0},
        {"left", [](const AppSettings& s) { return long(s.m_windowLeft); }, 0},
        {"top", [](const AppSettings& s) { return long(s.m_windowTop); }, 0},
        {"width", [](const AppSettings& s) { return long(s.m_windowWidth); }, 639},
        {"height", [](const AppSettings& s) { return long(s.m_windowHeight); }, 479},
        {"UndoCount", [](const AppSettings& s) { return s.m_undoCount; }, 20},
        {"DbgOut", [](const AppSettings& s) { return s.m_solverDbgOut; }, 0},
        {"Mode", [](const AppSettings& s) { return long(s.m_graphladen.m_mode); }, 0},
        {"TabSeparator", [](const AppSettings& s) { return long(s.m_graphladen.m_tabSeparator); }, 1},
        {"SpaceSeparator", [](const AppSettings& s) { return long(s.m_graphladen.m_spaceSeparator); }, 1},
        {"ImaginaryDataIncluded", [](const AppSettings& s) { return long(s.m_graphladen.m_imaginaryDataIncluded); }, 1},
        {"HeaderIncluded", [](const AppSettings& s) { return long(s.m_graphladen.m_headerIncluded); }, 0},
        {"XValuesIncluded", [](const AppSettings& s) { return long(s.m_graphladen.m_xValuesIncluded); }, 1},
        {"XValuesColumn", [](const AppSettings& s) { return long(s.m_graphladen.m_xValuesColumn); }, 1},
    };
    for (const DefaultCase& c : cases)
        EXPECT_EQ(c.field(m_settings), c.expected) << c.what;
    EXPECT_TRUE(m_settings.m_filePath.empty());
    // "Winseparators" is on by default: the import separators are the locale's.
    EXPECT_EQ(m_settings.m_graphladen.m_decSeparator, ",");
    EXPECT_EQ(m_settings.m_graphladen.m_listSeparator, ";");
    // Reading creates nothing.
    EXPECT_FALSE(wxFileExists(m_tmp.UserFile()));
}

TEST_F(AppSettingsTest, SeparatorDefaultsFollowTheSwitchReadJustBefore)
{
    // Only the switch is stored. The separator keys are absent, so their defaults must be worked
    // out after the switch has been read: 0 gives "." and ",", where the default of 1 would give
    // the "," and ";" of TestSettings.
    m_tmp.WriteFile(m_tmp.UserFile(), "[Formats]\nWinseparators=0\n");
    m_settings.ReadConfiguration(false);
    EXPECT_EQ(m_settings.m_graphladen.m_decSeparator, ".");
    EXPECT_EQ(m_settings.m_graphladen.m_listSeparator, ",");
}

TEST(ApplicationNumberFormatTest, TheLocalesSeparatorsOnlyWithTheSwitch)
{
    // Only probes whether the locale is installed; the result is never made current and is freed
    // again at once. Without the locale the test is skipped instead of failing.
    locale_t german = newlocale(LC_NUMERIC_MASK, "de_DE.UTF-8", locale_t(0));
    if (german == locale_t(0))
        GTEST_SKIP() << "de_DE.UTF-8 is not generated on this machine (scripts/deps makes it)";
    freelocale(german);
    // The environment names the locale; put it back as it was.
    const char* before = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the text that getenv returned. Afterwards the old
    // pointer is only compared with null, which tells an unset variable from an empty one.
    const std::string saved = before ? before : "";
    // LC_ALL overrides LC_NUMERIC and LANG, so this one variable decides whatever else the
    // environment sets.
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    struct Case {
        long winSeparators;
        std::u16string list, decimal;
        int16_t mode;
    };
    const Case cases[] = {{1, u";", u",", 1}, {0, u",", u".", 2}};
    AppSettings settings;
    // ApplicationNumberFormat takes no argument and finds the settings through this registration.
    AppSettings::Register(&settings);
    // The checks are EXPECT and not ASSERT, so a mismatch still reaches the lines below that
    // withdraw the registration and restore the environment.
    for (const Case& c : cases) {
        settings.m_winSeparators = c.winSeparators;
        const ZahlFormatObj format = ApplicationNumberFormat();
        EXPECT_EQ(std::u16string(format.ListSeparator()), c.list) << c.winSeparators;
        EXPECT_EQ(std::u16string(format.DecimalSeparator()), c.decimal) << c.winSeparators;
        EXPECT_EQ(format.m_Format.m_LeadingZeroMode, c.mode) << c.winSeparators;
    }
    // The settings object is local, so the registration has to be withdrawn before it goes out of
    // scope, or a dangling pointer would stay behind for later tests.
    AppSettings::Register(nullptr);
    if (before)
        setenv("LC_ALL", saved.c_str(), 1);
    else
        unsetenv("LC_ALL");
}

TEST_F(AppSettingsTest, UserValuesOverMachineWideOverDefaults)
{
    // Options stands in both files, Numberformat and UndoCount only in the machine-wide one and
    // DiagFlags in neither, so each level of precedence is met once.
    m_tmp.WriteFile(m_tmp.SystemFile(), "[Formats]\nOptions=5\nNumberformat=1\n[Diagram]\nUndoCount=50\n");
    m_tmp.WriteFile(m_tmp.UserFile(), "[Formats]\nOptions=9\n");
    m_settings.ReadConfiguration(false);
    EXPECT_EQ(m_settings.m_options, 9); // user
    EXPECT_EQ(m_settings.m_numberFormat, 1); // machine-wide
    EXPECT_EQ(m_settings.m_undoCount, 50); // machine-wide
    EXPECT_EQ(m_settings.m_diagFlags, 7); // default

    // The line count is taken before the write, so any line added to or removed from the
    // machine-wide file shows in the comparison.
    wxTextFile before(m_tmp.SystemFile());
    before.Open();
    const size_t systemLines = before.GetLineCount();
    m_settings.WriteConfiguration();
    wxTextFile after(m_tmp.SystemFile());
    after.Open();
    EXPECT_EQ(after.GetLineCount(), systemLines) << "the machine-wide file is never written";
}

TEST_F(AppSettingsTest, ResetReadsTheFactoryDefaultsKey)
{
    // The two files disagree on Options, so the value shows which one was read. Reading again
    // without the reset must bring 9 back, which proves that the reset left the user's own file
    // alone.
    m_tmp.WriteFile(m_tmp.UserFile(), "[Formats]\nOptions=9\n");
    m_tmp.WriteFile(m_tmp.UserFile(ConfigStore::kDefaultsName), "[Formats]\nOptions=77\n");
    m_settings.ReadConfiguration(true);
    EXPECT_EQ(m_settings.m_options, 77);
    m_settings.ReadConfiguration(false);
    EXPECT_EQ(m_settings.m_options, 9);
}

TEST_F(AppSettingsTest, ExitWritesEveryValueButTheSolverTrace)
{
    m_settings.ReadConfiguration(false);
    // These fields are moved off their defaults so that the table shows values written from
    // memory: HeaderIncluded goes from 0 to 1 and XValuesColumn from 1 to 4. The trace flag is set
    // as well; otherwise its absence from the file would prove little.
    m_settings.m_graphladen.m_headerIncluded = true;
    m_settings.m_graphladen.m_xValuesColumn = 4;
    m_settings.m_solverDbgOut = 1;
    m_settings.WriteConfiguration();

    struct Written {
        const char* key;
        const char* value;
    };
    // Colours are stored in decimal: 0xC00000 is 12582912 and 0x007F00 is 32512. The options go
    // from the default 1133 to 1133 + 2 = 1135. XMax and YMax are edges, left plus width and top
    // plus height, here 0 + 639 and 0 + 479.
    const Written written[] = {
        {"/Formats/Numberformat", "0"},
        {"/Formats/Winseparators", "1"},
        {"/Formats/Options", "1135"}, // bit 0x2 added on every write
        {"/Formats/FilePath", ""},
        {"/Formats/LabelFontColour", "12582912"},
        {"/Formats/CommentFontColour", "32512"},
        {"/Formats/DiagColour", "16777215"},
        {"/Formats/LabelFontStyle", "2"},
        {"/Formats/CommentFontStyle", "0"},
        {"/Formats/GraphDarst", "1"},
        {"/Formats/GraphOpt", "1"},
        {"/Formats/GraphSymb", "0"},
        {"/Formats/DiagFlags", "7"},
        {"/Formats/EditFlags", "1"},
        {"/Graph-File/Write-Format", "0"},
        {"/Window/XMin", "0"},
        {"/Window/YMin", "0"},
        {"/Window/XMax", "639"},
        {"/Window/YMax", "479"},
        {"/Diagram/UndoCount", "20"},
        {"/Graph-File-Load/Mode", "0"},
        {"/Graph-File-Load/DecSeparator", ","},
        {"/Graph-File-Load/ListSeparator", ";"},
        {"/Graph-File-Load/TabSeparator", "1"},
        {"/Graph-File-Load/SpaceSeparator", "1"},
        {"/Graph-File-Load/ImaginaryDataIncluded", "1"},
        {"/Graph-File-Load/HeaderIncluded", "1"},
        {"/Graph-File-Load/XValuesIncluded", "1"},
        {"/Graph-File-Load/XValuesColumn", "4"},
        {"/Solver/DbgOut", "<missing>"},
    };
    for (const Written& w : written)
        EXPECT_EQ(Stored(m_tmp.Folders(), w.key), w.value) << w.key;
    // The added bit also stays in the settings object, not just in the file.
    EXPECT_EQ(m_settings.m_options, 1135);
}

TEST_F(AppSettingsTest, ValuesSurviveAWriteAndARead)
{
    m_settings.ReadConfiguration(false);
    // wxConfig can expand references to environment variables while reading. The dollar and
    // percent signs here and in the separators would come back altered if that happened, so they
    // must survive literally.
    m_settings.m_filePath = "/no/such/$HOME/${USER}";
    m_settings.m_graphladen.m_decSeparator = "$";
    m_settings.m_graphladen.m_listSeparator = "%PATH%";
    m_settings.m_labelFontStyle = u'7';
    m_settings.m_windowLeft = 10;
    m_settings.m_windowTop = 20;
    m_settings.m_windowWidth = 300;
    m_settings.m_windowHeight = 200;
    m_settings.WriteConfiguration();

    // A second object reads the files, so nothing can be carried over in memory. The rectangle is
    // stored as the edges 10, 20, 310 and 220 and must turn back into a width of 300 and a height
    // of 200.
    TestSettings next;
    next.SetConfigFolders(m_tmp.Folders());
    next.ReadConfiguration(false);
    EXPECT_EQ(next.m_filePath, "/no/such/$HOME/${USER}");
    EXPECT_EQ(next.m_graphladen.m_decSeparator, "$");
    EXPECT_EQ(next.m_graphladen.m_listSeparator, "%PATH%");
    EXPECT_EQ(next.m_labelFontStyle, u'7');
    EXPECT_EQ(wxRect(next.m_windowLeft, next.m_windowTop, next.m_windowWidth, next.m_windowHeight),
              wxRect(10, 20, 300, 200));
}

TEST_F(AppSettingsTest, StyleTextKeepsItsFirstCharacter)
{
    // A key that is present but empty yields the null character and not the default style '0', so
    // a stored empty value counts as a value.
    m_tmp.WriteFile(m_tmp.UserFile(), "[Formats]\nLabelFontStyle=3xyz\nCommentFontStyle=\n");
    m_settings.ReadConfiguration(false);
    EXPECT_EQ(m_settings.m_labelFontStyle, u'3');
    EXPECT_EQ(m_settings.m_commentFontStyle, char16_t(0));
}

TEST_F(AppSettingsTest, UnusableWindowRectangleFallsBackToTheDefault)
{
    // Two displays side by side: together they cover x from 0 to 3199, with the second one
    // beginning at 1280.
    m_settings.m_displays = {wxRect(0, 0, 1280, 1024), wxRect(1280, 0, 1920, 1080)};
    struct RectCase {
        const char* what;
        long xMin, yMin, xMax, yMax;
        wxRect expected;
    };
    const wxRect fallback(0, 0, 639, 479);
    // Each expected size is the difference of the edges: 2500 - 1500 = 1000 wide on the second
    // display, 300 - (-200) = 500 for the one partly off screen. That one is kept because part of
    // it is visible. The last row would be 4294967294 wide, more than a 32-bit int holds, so the
    // difference must be judged before it is narrowed.
    const RectCase cases[] = {
        {"usable", 100, 50, 900, 650, wxRect(100, 50, 800, 600)},
        {"on the second display", 1500, 100, 2500, 800, wxRect(1500, 100, 1000, 700)},
        {"partly off screen", -200, -10, 300, 400, wxRect(-200, -10, 500, 410)},
        {"negative width", 500, 0, 100, 400, fallback},
        {"zero height", 0, 300, 600, 300, fallback},
        {"minimised position", -32000, -32000, -31840, -31969, fallback},
        {"off every display", 5000, 5000, 5600, 5400, fallback},
        {"absurd extremes", -2147483647L, 0, 2147483647L, 400, fallback},
    };
    // The same settings object serves all rows, and usable rectangles come first. A fallback
    // therefore has to be assigned; merely ignoring the bad values would leave the previous row's
    // rectangle in place.
    for (const RectCase& c : cases) {
        m_tmp.WriteFile(
            m_tmp.UserFile(),
            wxString::Format("[Window]\nXMin=%ld\nYMin=%ld\nXMax=%ld\nYMax=%ld\n", c.xMin, c.yMin, c.xMax, c.yMax));
        m_settings.ReadConfiguration(false);
        EXPECT_EQ(wxRect(m_settings.m_windowLeft, m_settings.m_windowTop, m_settings.m_windowWidth,
                         m_settings.m_windowHeight),
                  c.expected)
            << c.what;
    }
}

TEST_F(AppSettingsTest, FilePathBecomesTheWorkingDirectoryWhenItExists)
{
    // The working directory belongs to the whole process, so it is kept here and put back for the
    // tests that follow.
    const wxString saved = wxGetCwd();
    // The system folder serves as the target because TempFolders has already made it.
    const wxString folder = wxFileName(m_tmp.SystemFile()).GetPath();
    m_tmp.WriteFile(m_tmp.UserFile(), "[Formats]\nFilePath=" + folder + "\n");
    m_settings.ReadConfiguration(false);
    EXPECT_EQ(wxGetCwd(), folder);

    // Going back first gives the second read a known starting point: the missing folder must stay
    // in m_filePath without moving the working directory. It also takes the process out of the
    // temporary folder.
    wxSetWorkingDirectory(saved);
    m_tmp.WriteFile(m_tmp.UserFile(), "[Formats]\nFilePath=/no/such/folder\n");
    m_settings.ReadConfiguration(false);
    EXPECT_EQ(m_settings.m_filePath, "/no/such/folder");
    EXPECT_EQ(wxGetCwd(), saved);
}

TEST_F(AppSettingsTest, RecentFilesAreReadAndWrittenWithTheSettings)
{
    wxFileHistory history(9);
    // The history must be attached before reading, or there is nowhere to put the entries. It is a
    // local that ends before the fixture's settings do, so the settings must not be read or
    // written after this body.
    m_settings.SetFileHistory(&history);
    // The file keys stand before the first section and so belong to the root group, which is why
    // they are looked up as "/file1" and "/file3".
    m_tmp.WriteFile(m_tmp.UserFile(), "file1=/docs/b.rud\nfile2=/docs/a.rud\n[Formats]\nOptions=1\n");
    m_settings.ReadConfiguration(false);
    ASSERT_EQ(history.GetCount(), 2u);
    EXPECT_EQ(history.GetHistoryFile(0), "/docs/b.rud");

    // A new entry goes to the front, so the order becomes c, b, a: file1 is now the new document
    // and a.rud moves from file2 to file3.
    history.AddFileToHistory("/docs/c.rud");
    m_settings.WriteConfiguration();
    EXPECT_EQ(Stored(m_tmp.Folders(), "/file1"), "/docs/c.rud");
    EXPECT_EQ(Stored(m_tmp.Folders(), "/file3"), "/docs/a.rud");
}

} // namespace

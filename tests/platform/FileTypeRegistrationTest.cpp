// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVDesktopExport.h"
#include "platform/KVFileTypeRegistration.h"
#include "platform/KVRegistryStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>
#include <wx/utils.h>

#include <utility>
#include <vector>

namespace {

// Tests the registry store kept in a file, the expansion of command templates and Exec quoting,
// and the full cycle of registering and unregistering the document type. The fixtures give a test
// its own temporary directory, which holds the store file and the desktop data home. Registration
// writes keys through the store and desktop files below the data home; its error boxes land in a
// collecting reporter, so their number, order and captions can be compared. Tests reopen the store
// from its path where they must prove what reached the disk.
struct CollectingReporter : KVRegistrationReporter {
    std::vector<std::pair<wxString, wxString>> m_Boxes; // (text, caption)
    void ShowError(const wxString& text, const wxString& caption) override { m_Boxes.emplace_back(text, caption); }
};

wxString ReadFile(const wxString& path)
{
    // A file that cannot be opened gives an empty string, so a missing file shows up as a failed
    // Find in the caller.
    wxFFile file(path, "rb");
    wxString text;
    if (file.IsOpened())
        file.ReadAll(&text, wxConvUTF8);
    return text;
}

std::vector<wxString> FilesBelow(const wxString& dir)
{
    wxArrayString files;
    // wxDir reports an error for a folder it cannot open, so a missing one is skipped and gives an
    // empty list.
    if (wxDirExists(dir))
        wxDir::GetAllFiles(dir, &files);
    std::vector<wxString> out(files.begin(), files.end());
    std::sort(out.begin(), out.end());
    return out;
}

class RegistryStoreTest : public testing::Test {
protected:
    // Declared ahead of m_Dir, so wxWidgets is initialised before the directory exists and shut
    // down after it is gone.
    wxInitializer m_Init;
    TempDir m_Dir;
    // The fixture does not create the Kalvora folder. The store has to make it on its first write,
    // and one test blocks that by putting a plain file in its place.
    wxString StorePath() const { return m_Dir.Path() + "/Kalvora/classes-root.reg"; }
};

TEST_F(RegistryStoreTest, KeysValuesAndDeleteRules)
{
    KVRegistryStore store(StorePath());
    // Creating a deep key creates its missing parents too, which the next two checks rely on.
    EXPECT_EQ(store.CreateKey("A\\B\\C"), 0);
    EXPECT_TRUE(store.KeyExists("A"));
    EXPECT_TRUE(store.KeyExists("a\\b")); // case folds, as the registry does
    // The empty name addresses the key's default value.
    EXPECT_EQ(store.SetValue("A\\B", "", "default"), 0);
    // Tab and newline separate fields and rows in the store file and the backslash starts an
    // escape, so this value comes back intact only if all three are escaped.
    EXPECT_EQ(store.SetValue("A\\B", "Name", "x\ty\\z\n"), 0);
    // Setting a value does not create its key, unlike CreateKey with parents.
    EXPECT_EQ(store.SetValue("Missing", "", "v"), KVRegistryStore::kNotFound);

    // All of these deletions must fail and leave the tree as it was, since the second store below
    // expects the three keys. A doubled or leading backslash means an empty path component, which
    // is an invalid parameter and not merely a missing key.
    struct {
        const char* key;
        int code;
    } deletes[] = {
        {"A", KVRegistryStore::kAccessDenied}, // has subkeys
        {"A\\B", KVRegistryStore::kAccessDenied},       {"Nope", KVRegistryStore::kNotFound},
        {"A\\\\B", KVRegistryStore::kInvalidParameter}, {"\\A", KVRegistryStore::kInvalidParameter},
        {"", KVRegistryStore::kInvalidParameter},
    };
    for (const auto& d : deletes)
        EXPECT_EQ(store.DeleteKey(d.key), d.code) << d.key;

    // A second store on the same file sees everything, escapes included.
    KVRegistryStore again(StorePath());
    wxString data;
    // Key and value name are both spelled in another case than when stored.
    ASSERT_TRUE(again.GetValue("a\\B", "name", data));
    EXPECT_EQ(data, "x\ty\\z\n");
    ASSERT_TRUE(again.GetValue("A\\B", "", data));
    EXPECT_EQ(data, "default");
    // The listing keeps the case used at creation and puts parents before their children.
    EXPECT_EQ(again.GetKeys(), (std::vector<wxString>{"A", "A\\B", "A\\B\\C"}));

    // Children go first, because a key with subkeys is refused. The values still held by A\B do
    // not block its deletion.
    EXPECT_EQ(again.DeleteKey("A\\B\\C"), 0);
    EXPECT_EQ(again.DeleteKey("A\\B"), 0);
    EXPECT_EQ(again.DeleteKey("A"), 0);
    EXPECT_FALSE(wxFileExists(StorePath())); // the last key takes the file with it
}

TEST_F(RegistryStoreTest, DamagedFileKeepsWhatParses)
{
    // wxFFile does not create folders, so this one must exist before the file is opened for
    // writing.
    wxFileName::Mkdir(m_Dir.Path() + "/Kalvora", 0700, wxPATH_MKDIR_FULL);
    wxFFile file(StorePath(), "wb");
    // After the header, a K row declares a key and a V row gives key, name and data. Key Good and
    // its default value are sound. The rest must be dropped without losing them: a row of no known
    // kind, a key with a stray backslash, a value for an undeclared key, and a key that unescapes
    // to \bad, with an empty first component.
    file.Write(wxString("KalvoraClassesRoot 1\nK\tGood\nV\tGood\t\tv\ngarbage\nK\t\\q\nV\tMissing\t\tx\nK\t\\\\bad\n"));
    file.Close();
    KVRegistryStore store(StorePath());
    EXPECT_EQ(store.GetKeys(), (std::vector<wxString>{"Good"}));
    wxString data;
    EXPECT_TRUE(store.GetValue("Good", "", data));
    EXPECT_EQ(data, "v");
}

TEST(RegistrationExpand, DollarCodes)
{
    // $p gives the program path in quotes, $P the bare path, and $w the system directory with a
    // slash after it. The %1 is left for whoever runs the command.
    struct {
        const char* data;
        const char* system;
        const char* expected;
    } cases[] = {
        {"$p \"%1\"", "/usr/bin", "\"/opt/kv/kalvora\" \"%1\""},
        {"$P,1", "/usr/bin", "/opt/kv/kalvora,1"},
        {"$wnotepad.exe \"%1\"", "/usr/bin", "/usr/bin/notepad.exe \"%1\""},
        {"$wnotepad.exe \"%1\"", "/usr/bin/", "/usr/bin/notepad.exe \"%1\""}, // one slash only
        {"plain", "/usr/bin", "plain"},
        {"", "/usr/bin", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVFileTypeRegistration::ExpandData(c.data, "/opt/kv/kalvora", c.system), c.expected) << c.data;
}

TEST(DesktopExport, ExecQuoting)
{
    // Two layers of escaping add up. Quoting puts a backslash before a dollar, backtick, quote or
    // backslash, and the string layer then doubles each backslash: a dollar gets two in front, a
    // lone backslash becomes four. A percent sign is doubled so that it does not start a field
    // code. Relative paths and line breaks give an empty result.
    struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/opt/kv/kalvora", "\"/opt/kv/kalvora\""},
        {"/opt/my kv/kalvora", "\"/opt/my kv/kalvora\""},
        {"/opt/$HOME/`x`/k\"v", "\"/opt/\\\\$HOME/\\\\`x\\\\`/k\\\\\"v\""},
        {"/opt/back\\slash", "\"/opt/back\\\\\\\\slash\""},
        {"/opt/100%/kv", "\"/opt/100%%/kv\""},
        {"relative/kalvora", ""},
        {"/opt/new\nline", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KVDesktopExport::QuoteExecArgument(wxString::FromUTF8(c.path)), c.expected) << c.path;
}

class RegistrationTest : public RegistryStoreTest {
protected:
    // Not created here, so its existence tells whether any desktop file was exported.
    wxString DataHome() const { return m_Dir.Path() + "/share"; }
};

TEST_F(RegistrationTest, RegisterWritesTableAndDesktopFilesUnregisterRemovesThem)
{
    KVRegistryStore store(StorePath());
    CollectingReporter reporter;
    KVFileTypeRegistration reg(store, reporter, DataHome());
    const wxString log = m_Dir.Path() + "/debugreg.txt";
    ASSERT_TRUE(reg.RegisterFileType("/opt/kv/kalvora", log));
    EXPECT_TRUE(reporter.m_Boxes.empty());
    EXPECT_TRUE(wxFileExists(log));
    EXPECT_EQ(wxFileName::GetSize(log), 0u); // all rows written: empty log

    struct {
        const char* key;
        const char* name;
        const char* data;
    } values[] = {
        {"Kalvora.Document.6", "", "Kalvora Arbeitsblatt"},
        {"Kalvora.Document.6\\protocol\\StdFileEditing\\verb\\0", "", "&Bearbeiten"},
        {"Kalvora.Document.6\\protocol\\StdFileEditing\\verb\\1", "", "&Open"},
        {"Kalvora.Document.6\\Shell\\Bearbeiten\\Command", "", "/usr/bin/notepad.exe \"%1\""},
        {"Kalvora.Document.6\\Shell\\Open\\Command", "", "\"/opt/kv/kalvora\" \"%1\""},
        {"Kalvora.Document.6\\DefaultIcon", "", "/opt/kv/kalvora,1"},
        {".rud", "", "Kalvora.Document.6"},
        {".rud", "Content Type", "application/Kalvora"},
        {".rud\\ShellNew", "NullFile", ""},
    };
    // A fresh store reads the file, so the values checked are those on disk.
    KVRegistryStore reread(StorePath());
    for (const auto& v : values) {
        wxString data;
        ASSERT_TRUE(reread.GetValue(v.key, v.name, data)) << v.key;
        EXPECT_EQ(data, wxString::FromUTF8(v.data)) << v.key;
    }
    // The nine values sit in eight keys; the parents protocol, StdFileEditing, verb, Shell,
    // Bearbeiten and Open bring the total to 14.
    EXPECT_EQ(reread.GetKeys().size(), 14u);
    EXPECT_TRUE(reread.GetValueNames("Kalvora.Document.6\\Shell").empty());

    const KVDesktopExport desktop(DataHome());
    const wxString entry = ReadFile(desktop.DesktopEntryPath());
    EXPECT_NE(entry.Find("Exec=\"/opt/kv/kalvora\" %f\n"), wxNOT_FOUND);
    EXPECT_NE(entry.Find("MimeType=application/x-kalvora;\n"), wxNOT_FOUND);
    const wxString mime = ReadFile(desktop.MimePackagePath());
    EXPECT_NE(mime.Find("<glob pattern=\"*.rud\"/>"), wxNOT_FOUND);
    EXPECT_NE(mime.Find("<comment>Kalvora worksheet</comment>"), wxNOT_FOUND);
    const wxString icon = ReadFile(desktop.IconPath());
    EXPECT_TRUE(icon.StartsWith("\x89PNG") || wxFileName::GetSize(desktop.IconPath()) > 100u);

    // A second registration overwrites the same values.
    ASSERT_TRUE(reg.RegisterFileType("/opt/kv/kalvora"));
    EXPECT_EQ(KVRegistryStore(StorePath()).GetKeys().size(), 14u);

    ASSERT_TRUE(reg.UnregisterFileType());
    EXPECT_TRUE(reporter.m_Boxes.empty());
    EXPECT_TRUE(KVRegistryStore(StorePath()).GetKeys().empty());
    EXPECT_FALSE(wxFileExists(StorePath()));
    EXPECT_FALSE(wxFileExists(desktop.DesktopEntryPath()));
    EXPECT_FALSE(wxFileExists(desktop.MimePackagePath()));
    EXPECT_FALSE(wxFileExists(desktop.IconPath()));
    // What stays below the data home is only what the desktop tools rebuild.
    for (const wxString& f : FilesBelow(DataHome()))
        EXPECT_TRUE(f.StartsWith(DataHome() + "/mime/") || f.StartsWith(DataHome() + "/applications/mimeinfo.cache"))
            << f;
}

// The type gio gives path on a desktop that knows the system's types and
// those below dataHome; empty when gio cannot tell.
wxString ContentType(const wxString& path, const wxString& dataHome)
{
    // A supplied environment replaces the child's whole environment, so it starts as a copy of the
    // current one; otherwise PATH and the like would be lost.
    wxExecuteEnv env;
    wxGetEnvMap(&env.env);
    env.env["XDG_DATA_HOME"] = dataHome;
    env.env["XDG_DATA_DIRS"] = "/usr/share";
    wxArrayString output;
    const wxString command = "gio info -a standard::content-type \"" + path + "\"";
    if (wxExecute(command, output, wxEXEC_SYNC | wxEXEC_NOEVENTS, &env) != 0)
        return wxString();
    // The loop takes a copy because both calls change it: leading blanks go first, then StartsWith
    // stores what follows the prefix back into line.
    for (wxString line : output)
        if (line.Trim(false).StartsWith("standard::content-type: ", &line))
            return line.Trim();
    return wxString();
}

TEST_F(RegistrationTest, TheUsersPackageIsTheInstalledOneAndKnowsADocumentWithoutItsName)
{
    KVRegistryStore store(StorePath());
    CollectingReporter reporter;
    KVFileTypeRegistration reg(store, reporter, DataHome());
    ASSERT_TRUE(reg.RegisterFileType("/opt/kv/kalvora"));
    const wxString written = ReadFile(KVDesktopExport(DataHome()).MimePackagePath());
    // Two unreadable files would both be empty and compare equal; the Find checks that follow rule
    // that out.
    EXPECT_EQ(written, ReadFile(KV_TEST_DATA_DIR "/../../resources/desktop/kalvora.xml"));
    EXPECT_NE(written.Find("<mime-type type=\"application/x-kalvora\">"), wxNOT_FOUND);
    EXPECT_NE(written.Find("<root-XML namespaceURI=\"\" localName=\"Kalvora_Document\"/>"), wxNOT_FOUND);
    EXPECT_NE(written.Find("<match type=\"string\" value=\"Kalvora Dokument V \" offset=\"0\"/>"), wxNOT_FOUND);

    // Renamed copies as the desktop sees them once it has read the package.
    const wxString folder = m_Dir.Path() + "/documents/";
    wxFileName::Mkdir(folder, 0700, wxPATH_MKDIR_FULL);
    // Without an extension the *.rud pattern cannot match, so the type must come from the root
    // element or the leading text.
    ASSERT_TRUE(wxCopyFile(KV_TEST_DATA_DIR "/document/handwritten.rud", folder + "saved-copy"));
    ASSERT_TRUE(wxCopyFile(KV_TEST_DATA_DIR "/document/legacy-v5.kvd", folder + "older-copy"));
    wxFFile(folder + "other-xml", "wb").Write(wxString("<?xml version=\"1.0\"?>\n<html/>\n"));
    wxFFile(folder + "other-text", "wb").Write(wxString("Some V 5 text\n"));
    // The cache is what update-mime-database produces, and the probe shows whether gio answers.
    // Skipping this late still lets the package checks above count.
    if (!wxFileExists(DataHome() + "/mime/mime.cache") || ContentType(folder + "other-text", DataHome()).empty())
        GTEST_SKIP() << "no update-mime-database or no gio";
    const struct {
        const char* file;
        const char* type;
    } cases[] = {
        {"saved-copy", "application/x-kalvora"},
        {"older-copy", "application/x-kalvora"},
        {"other-xml", "text/html"},
        {"other-text", "text/plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ContentType(folder + c.file, DataHome()), c.type) << c.file;
}

TEST_F(RegistrationTest, UnregisterWithNothingRegisteredReportsEachDistinctKey)
{
    KVRegistryStore store(StorePath());
    CollectingReporter reporter;
    KVFileTypeRegistration reg(store, reporter, wxString());
    EXPECT_FALSE(reg.UnregisterFileType());
    // One box per distinct key, the same 14 that registering creates. Deletion runs on after a
    // failure and goes child before parent, ending at the key that registration creates first.
    ASSERT_EQ(reporter.m_Boxes.size(), 14u);
    EXPECT_EQ(reporter.m_Boxes.front(), std::make_pair(wxString("Error deleting key"), wxString(".rud\\ShellNew")));
    EXPECT_EQ(reporter.m_Boxes.back().second, "Kalvora.Document.6");
}

TEST_F(RegistrationTest, KeyLeftByAnotherProgramIsReportedAndOthersGo)
{
    KVRegistryStore store(StorePath());
    CollectingReporter reporter;
    KVFileTypeRegistration reg(store, reporter, wxString());
    ASSERT_TRUE(reg.RegisterFileType("/opt/kv/kalvora"));
    // A foreign subkey makes .rud undeletable, while its own ShellNew and the other keys still go:
    // 13 of 14 are removed, yet the call returns false.
    ASSERT_EQ(store.CreateKey(".rud\\OpenWithProgids"), 0);
    EXPECT_FALSE(reg.UnregisterFileType());
    ASSERT_EQ(reporter.m_Boxes.size(), 1u);
    EXPECT_EQ(reporter.m_Boxes[0].second, ".rud");
    EXPECT_EQ(store.GetKeys(), (std::vector<wxString>{".rud", ".rud\\OpenWithProgids"}));
}

TEST_F(RegistrationTest, UnwritableStoreStopsWithoutLogAndLogsEveryRowWithLog)
{
    // The store's folder is a file: nothing can be written below it.
    wxFFile blocker(m_Dir.Path() + "/Kalvora", "wb");
    blocker.Close();
    KVRegistryStore store(StorePath());
    CollectingReporter reporter;
    KVFileTypeRegistration reg(store, reporter, DataHome());
    EXPECT_FALSE(reg.RegisterFileType("/opt/kv/kalvora"));
    ASSERT_EQ(reporter.m_Boxes.size(), 1u);
    EXPECT_EQ(reporter.m_Boxes[0], std::make_pair(wxString("Error 5 creating key"), wxString("Kalvora.Document.6")));
    EXPECT_FALSE(wxDirExists(DataHome())); // no desktop files after a failed registration

    reporter.m_Boxes.clear();
    const wxString log = m_Dir.Path() + "/debugreg.txt";
    EXPECT_FALSE(reg.RegisterFileType("/opt/kv/kalvora", log));
    // With a log, registration carries on past failures and reports per table row. Rows can share
    // a key, as the two values of .rud do, so there are more reports than the 14 keys.
    EXPECT_EQ(reporter.m_Boxes.size(), 15u);
    const wxString text = ReadFile(log);
    EXPECT_TRUE(text.StartsWith("Failed to create key Kalvora.Document.6.\n"));
    EXPECT_EQ(text.Freq('\n'), 15u);
}

} // namespace

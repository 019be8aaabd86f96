// SPDX-License-Identifier: GPL-3.0-or-later
// The program itself, started as a user would: the registration switches run
// without a display and leave exactly the files and keys they should.
#include "app/KVCommandLine.h"
#include "platform/KVRegistryStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/dir.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/init.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the program with one argument in a home of its own, without DISPLAY.
int RunProgram(const std::string& arg, const wxString& home, const wxString& cwd)
{
    const std::string exe = KV_PROGRAM;
    std::vector<std::string> env = {"HOME=" + home.ToStdString(), "XDG_DATA_HOME=" + home.ToStdString() + "/share",
                                    "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    std::vector<char*> envp;
    for (auto& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string argv0 = exe, argv1 = arg;
    char* argv[] = {argv0.data(), argv1.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, cwd.fn_str());
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

std::vector<wxString> FilesBelow(const wxString& dir)
{
    wxArrayString files;
    if (wxDirExists(dir))
        wxDir::GetAllFiles(dir, &files, wxEmptyString, wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN);
    std::vector<wxString> out(files.begin(), files.end());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(ProgramRun, RegisterThenUnregisterWithoutADisplay)
{
    wxInitializer init;
    TempDir home;
    ASSERT_EQ(RunProgram("/regd", home.Path(), home.Path()), 0);
    EXPECT_TRUE(wxFileExists(home.Path() + "/debugreg.txt"));
    EXPECT_EQ(wxFileName::GetSize(home.Path() + "/debugreg.txt"), 0u);

    KVRegistryStore store(home.Path() + "/share/Kalvora/classes-root.reg");
    EXPECT_EQ(store.GetKeys().size(), 14u);
    wxString open;
    ASSERT_TRUE(store.GetValue("Kalvora.Document.6\\Shell\\Open\\Command", "", open));
    // The absolute path of the running program, whatever argv[0] was.
    wxFileName program(KV_PROGRAM);
    program.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_ABSOLUTE);
    EXPECT_EQ(open, "\"" + program.GetFullPath() + "\" \"%1\"");
    const wxString share = home.Path() + "/share";
    EXPECT_TRUE(wxFileExists(share + "/applications/kalvora.desktop"));
    EXPECT_TRUE(wxFileExists(share + "/mime/packages/kalvora.xml"));
    EXPECT_TRUE(wxFileExists(share + "/icons/hicolor/48x48/mimetypes/application-x-kalvora.png"));
    EXPECT_FALSE(wxDirExists(home.Path() + "/.config")); // no window, no settings

    ASSERT_EQ(RunProgram("/unreg", home.Path(), home.Path()), 0);
    for (const wxString& f : FilesBelow(share)) {
        // Only the caches the desktop tools rebuild remain.
        EXPECT_TRUE(f.StartsWith(share + "/mime") || f.StartsWith(share + "/applications") ||
                    f.StartsWith(share + "/icons") || f == share + "/Kalvora")
            << f;
        EXPECT_FALSE(f.EndsWith(".reg") || f.EndsWith("kalvora.desktop") || f.EndsWith("kalvora.xml") ||
                     f.EndsWith(".png"))
            << f;
    }
    EXPECT_FALSE(wxDirExists(home.Path() + "/.config"));

    // Unregistering again reports each key and fails.
    EXPECT_EQ(RunProgram("/unreg", home.Path(), home.Path()), 1);
}

TEST(CommandLine, SwitchesAndDocumentPath)
{
    using R = KVCommandLine::Registration;
    struct {
        std::vector<const char*> args;
        R registration;
        const char* document;
    } cases[] = {
        {{}, R::None, ""},
        {{"/t"}, R::None, ""},
        {{"work"}, R::None, "work.rud"},
        {{"work.rud"}, R::None, "work.rud"},
        {{"my.folder/work"}, R::None, "my.folder/work"}, // any "." counts
        {{"notes.txt"}, R::None, "notes.txt"},
        {{"work", "/reg"}, R::Register, "work.rud"}, // the switch is the last argument
        {{"/reg", "work"}, R::None, "/reg.rud"},
        {{"/regd"}, R::RegisterWithLog, "/regd.rud"}, // never opened: the switch ends the program
        {{"/unreg"}, R::Unregister, "/unreg.rud"},
        {{"/REG"}, R::None, "/REG.rud"}, // exact and case-sensitive
    };
    for (const auto& c : cases) {
        wxArrayString args;
        for (const char* a : c.args)
            args.push_back(a);
        const KVCommandLine line(args);
        EXPECT_EQ(line.GetRegistration(), c.registration) << (c.args.empty() ? "" : c.args[0]);
        EXPECT_EQ(line.GetDocumentPath(), c.document) << (c.args.empty() ? "" : c.args[0]);
    }
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/KVCommandLine.h"

#include "platform/KVFileTypeRegistration.h"
#include "platform/KVRegistryStore.h"

#include <wx/filename.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Registration runs before any window exists, often without a display: its
// error boxes become lines on standard error ("caption: text").
class StderrReporter : public KVRegistrationReporter {
public:
    void ShowError(const wxString& text, const wxString& caption) override
    {
        // The casts are needed because a variadic call cannot take the buffer objects utf8_str()
        // returns. Those temporaries live until the whole statement ends, so both pointers stay
        // valid while fprintf reads them.
        std::fprintf(stderr, "%s: %s\n", static_cast<const char*>(caption.utf8_str()),
                     static_cast<const char*>(text.utf8_str()));
    }
};

} // namespace

// Matches exactly and looks at the last argument alone: "/reg plan.rud" yields None and is treated
// as a document start.
KVCommandLine::Registration KVCommandLine::GetRegistration() const
{
    if (m_Args.empty())
        return Registration::None;
    const wxString& last = m_Args.Last();
    if (last == "/reg")
        return Registration::Register;
    if (last == "/regd")
        return Registration::RegisterWithLog;
    if (last == "/unreg")
        return Registration::Unregister;
    return Registration::None;
}

wxString KVCommandLine::GetDocumentPath() const
{
    // With "/t" the result must be empty, or the caller would try to open a file named "/t.rud"
    // instead of making a new document.
    if (m_Args.empty() || WantsSingleValue())
        return wxString();
    wxString path = m_Args[0];
    // A "." anywhere in the path counts: "plan" becomes "plan.rud", while "plan.txt" and "./plan"
    // stay as typed.
    if (!path.Contains("."))
        path += ".rud";
    return path;
}

wxString KVCommandLine::RunningProgramPath(const wxString& argv0)
{
    char buffer[PATH_MAX];
    // On Linux this link leads to the running executable; realpath returns null when it cannot be
    // resolved, and argv0 is used instead.
    if (realpath("/proc/self/exe", buffer))
        return wxString(buffer, *wxConvFileName);
    wxFileName name(argv0);
    name.MakeAbsolute();
    name.Normalize(wxPATH_NORM_DOTS | wxPATH_NORM_TILDE | wxPATH_NORM_ABSOLUTE);
    return name.GetFullPath();
}

int KVCommandLine::RunRegistration(Registration what, const wxString& programPath)
{
    // Returns before the store is constructed, so None counts as success.
    if (what == Registration::None)
        return 0;
    KVRegistryStore store(KVRegistryStore::DefaultFilePath());
    StderrReporter reporter;
    // Declared after store and reporter, so it is destroyed before them.
    KVFileTypeRegistration registration(store, reporter, KVRegistryStore::UserDataHome());
    bool ok = false;
    switch (what) {
    case Registration::Register:
        ok = registration.RegisterFileType(programPath);
        break;
    case Registration::RegisterWithLog:
        ok = registration.RegisterFileType(programPath, wxFileName::GetCwd() + "/debugreg.txt");
        break;
    case Registration::Unregister:
        ok = registration.UnregisterFileType();
        break;
    case Registration::None:
        break;
    }
    return ok ? 0 : 1;
}

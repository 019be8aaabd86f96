// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>

#include <cstring>

/// A fresh folder under the system's temporary folder, removed with all it
/// holds when the object goes. Tests point HOME, configuration folders and
/// files they write at it, so they never touch the real ones.
class TempDir {
public:
    explicit TempDir(const wxString& prefix = "kvtest")
    {
        m_Path = wxFileName::CreateTempFileName(prefix);
        wxRemoveFile(m_Path);
        wxFileName::Mkdir(m_Path, 0700);
    }
    ~TempDir() { wxFileName::Rmdir(m_Path, wxPATH_RMDIR_RECURSIVE); }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const wxString& Path() const { return m_Path; }
    wxString File(const wxString& name) const { return m_Path + "/" + name; }

    /// Writes text as the file name (folders below Path() are created).
    void Write(const wxString& name, const char* text) const
    {
        wxFileName::Mkdir(wxFileName(File(name)).GetPath(), 0700, wxPATH_MKDIR_FULL);
        wxFFile f(File(name), "wb");
        f.Write(text, std::strlen(text));
    }

private:
    wxString m_Path;
};

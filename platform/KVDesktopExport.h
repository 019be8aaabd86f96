// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

#include <vector>

/// What the desktop needs to open documents with the program, written as the
/// freedesktop files under a data home: the shared-mime-info package
/// (mime/packages/kalvora.xml, the one installed with the program, which
/// knows a document by its name, its root element and the older format's
/// first line), a desktop entry (applications/kalvora.desktop)
/// and the document icon (icons/hicolor/48x48/mimetypes/<icon>.png). After
/// writing or removing them the desktop's caches are rebuilt with
/// update-mime-database and update-desktop-database, each started with an
/// argument vector (never through a shell); a tool that is not installed is
/// skipped.
struct KVDesktopFileType {
    wxString m_MimeType; // the package's type, "application/x-kalvora"
    wxString m_Description; // the desktop entry's comment
    wxString m_ProgramPath; // absolute path of the program
};

class KVDesktopExport {
public:
    explicit KVDesktopExport(const wxString& dataHome)
        : m_DataHome(dataHome)
    {
    }

    /// Writes the three files; false (with whatever was written removed) when
    /// a file cannot be written or the program path cannot be put into a
    /// desktop entry safely (it holds a control character or is not absolute).
    bool Export(const KVDesktopFileType& type, bool runTools = true);
    /// Removes the three files (missing ones are no error); false when one
    /// exists and cannot be removed.
    bool Remove(bool runTools = true);

    wxString MimePackagePath() const;
    wxString DesktopEntryPath() const;
    wxString IconPath() const;

    /// The Exec line's program part: quoted and escaped by the desktop entry
    /// rules; empty when the path cannot be represented.
    static wxString QuoteExecArgument(const wxString& path);
    /// The shared-mime-info package, as installed with the program (built
    /// in from resources/desktop/kalvora.xml).
    static const char* MimePackage();
    /// The document icon as PNG bytes (48 x 48).
    static std::vector<unsigned char> DocumentIconPng();

private:
    void RunTools() const;

    wxString m_DataHome;
};

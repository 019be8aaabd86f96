// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVDesktopExport.h"

#include <wx/ffile.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <cstring>

namespace {

const char* const kIconName = "application-x-kalvora";

bool HasControlChar(const wxString& text)
{
    for (wxUniChar c : text) {
        if (c.GetValue() < 32 || c.GetValue() == 127)
            return true;
    }
    return false;
}

bool WriteFile(const wxString& path, const void* data, size_t size)
{
    if (!wxFileName::Mkdir(wxFileName(path).GetPath(), 0755, wxPATH_MKDIR_FULL))
        return false;
    wxFFile file(path, "wb");
    return file.IsOpened() && file.Write(data, size) == size && file.Close();
}

bool WriteText(const wxString& path, const wxString& text)
{
    const wxScopedCharBuffer utf8 = text.utf8_str();
    return WriteFile(path, utf8.data(), utf8.length());
}

bool RemoveIfExists(const wxString& path)
{
    return !wxFileName::FileExists(path) || wxRemoveFile(path);
}

// Finds a program on PATH, as execvp would, so that a missing tool is skipped
// instead of making the child report a failed exec.
wxString FindProgram(const wxString& name)
{
    wxString path;
    if (!wxGetEnv("PATH", &path))
        path = "/usr/bin:/bin";
    for (const wxString& dir : wxSplit(path, ':', '\0')) {
        if (dir.empty())
            continue;
        const wxString candidate = dir + "/" + name;
        if (wxFileName::IsFileExecutable(candidate))
            return candidate;
    }
    return wxString();
}

void RunTool(const wxString& program, const wxString& folder)
{
    const wxString exe = FindProgram(program);
    if (exe.empty() || !wxFileName::DirExists(folder))
        return;
    const wxScopedCharBuffer exeBytes = exe.fn_str();
    const wxScopedCharBuffer folderBytes = folder.fn_str();
    const char* argv[] = {exeBytes.data(), folderBytes.data(), nullptr};
    wxExecute(argv, wxEXEC_SYNC | wxEXEC_NOEVENTS);
}

} // namespace

wxString KVDesktopExport::MimePackagePath() const
{
    return m_DataHome + "/mime/packages/kalvora.xml";
}

wxString KVDesktopExport::DesktopEntryPath() const
{
    return m_DataHome + "/applications/kalvora.desktop";
}

wxString KVDesktopExport::IconPath() const
{
    return m_DataHome + "/icons/hicolor/48x48/mimetypes/" + kIconName + ".png";
}

// Desktop entry rules: an argument with reserved characters is quoted, and
// inside the quotes '"', '`', '$' and '\' take a backslash; the Exec value is
// then a string value, in which each backslash is doubled again, and a
// literal '%' is written "%%" so it is not taken for a field code.
wxString KVDesktopExport::QuoteExecArgument(const wxString& path)
{
    if (path.empty() || HasControlChar(path) || !wxFileName(path).IsAbsolute())
        return wxString();
    wxString quoted = "\"";
    for (wxUniChar c : path) {
        const auto v = c.GetValue();
        if (v == '"' || v == '`' || v == '$' || v == '\\')
            quoted += '\\';
        quoted += c;
    }
    quoted += "\"";
    wxString value;
    for (wxUniChar c : quoted) {
        if (c.GetValue() == '\\')
            value += "\\\\";
        else if (c.GetValue() == '%')
            value += "%%";
        else
            value += c;
    }
    return value;
}

// A sheet of paper with a folded corner and a stacked fraction on it, drawn
// pixel by pixel so that no display is needed.
std::vector<unsigned char> KVDesktopExport::DocumentIconPng()
{
    const int size = 48;
    wxImage image(size, size);
    image.InitAlpha();
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            image.SetRGB(x, y, 255, 255, 255);
            image.SetAlpha(x, y, 0);
        }
    }
    const int left = 8, right = 40, top = 3, bottom = 45, fold = 10;
    for (int y = top; y <= bottom; ++y) {
        for (int x = left; x <= right; ++x) {
            if (x - (right - fold) > y - top)
                continue; // cut-off corner
            const bool edge = x == left || x == right || y == top || y == bottom || x - (right - fold) == y - top;
            const unsigned char shade = edge ? 60 : 250;
            image.SetRGB(x, y, shade, shade, edge ? 90 : 250);
            image.SetAlpha(x, y, 255);
        }
    }
    auto block = [&](int x0, int y0, int x1, int y1, unsigned char r, unsigned char g, unsigned char b) {
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                image.SetRGB(x, y, r, g, b);
    };
    block(18, 16, 30, 22, 30, 80, 170); // numerator
    block(14, 25, 34, 26, 20, 20, 20); // fraction bar
    block(18, 29, 30, 35, 170, 40, 40); // denominator
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    wxMemoryOutputStream out;
    image.SaveFile(out, wxBITMAP_TYPE_PNG);
    std::vector<unsigned char> bytes(out.GetSize());
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

bool KVDesktopExport::Export(const KVDesktopFileType& type, bool runTools)
{
    const wxString exec = QuoteExecArgument(type.m_ProgramPath);
    if (exec.empty() || HasControlChar(type.m_MimeType) || HasControlChar(type.m_Description))
        return false;

    // The desktop entry's strings take no line breaks (checked above); a
    // backslash in the description is doubled as the format asks.
    wxString comment = type.m_Description;
    comment.Replace("\\", "\\\\");
    const wxString desktop = wxString("[Desktop Entry]\n") + "Type=Application\n" + "Name=Kalvora\n" +
        "Comment=" + comment + "\n" + "Exec=" + exec + " %f\n" + "Icon=" + kIconName + "\n" +
        "MimeType=" + type.m_MimeType + ";\n" + "Terminal=false\n" + "Categories=Education;Science;Math;\n";

    const std::vector<unsigned char> icon = DocumentIconPng();
    const char* mime = MimePackage();
    const bool ok = WriteFile(MimePackagePath(), mime, std::strlen(mime)) && WriteText(DesktopEntryPath(), desktop) &&
        !icon.empty() && WriteFile(IconPath(), icon.data(), icon.size());
    if (!ok) {
        Remove(false);
        return false;
    }
    if (runTools)
        RunTools();
    return true;
}

bool KVDesktopExport::Remove(bool runTools)
{
    // Every file is removed, whichever of them fails.
    const bool mimeRemoved = RemoveIfExists(MimePackagePath());
    const bool entryRemoved = RemoveIfExists(DesktopEntryPath());
    const bool iconRemoved = RemoveIfExists(IconPath());
    const bool ok = mimeRemoved && entryRemoved && iconRemoved;
    if (runTools)
        RunTools();
    return ok;
}

void KVDesktopExport::RunTools() const
{
    RunTool("update-mime-database", m_DataHome + "/mime");
    RunTool("update-desktop-database", m_DataHome + "/applications");
}

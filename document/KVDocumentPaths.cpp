// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVDocumentPaths.h"

#include <wx/string.h>

#include <sys/stat.h>

// Both helpers work on path text with "/" as the separator, and only the final check in
// ResolveLinkedPath asks the file system.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // For "/g.txt" the slash is at 0, where the cut would leave an empty string.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string ResolveLinkedPath(const RVPStr& path, const std::string& documentFolder)
{
    std::string name = ToWxString(path).utf8_string();
    if (name.empty())
        return {};
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const bool driveLetter = name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z'));
    // "C:g.txt" has no slash, so just the two drive characters go.
    if (driveLetter)
        name = name.substr(name.find_last_of('/') == std::string::npos ? 2 : name.find_last_of('/') + 1);
    if (name.empty())
        return {};
    if (name[0] != '/')
        name = (documentFolder.empty() ? std::string(".") : documentFolder) + "/" + name;
    struct stat info { };
    // stat follows symbolic links, so a link to a regular file passes.
    if (stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return name;
}

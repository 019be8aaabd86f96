// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <string>

/// The file a document names (a linked graph, a function file, a submodule)
/// as a path to open: "\" is read as "/", a relative path is taken from
/// documentFolder, and a path with a drive letter ("C:\data\g.txt", written
/// on another system) is looked for by its file name in documentFolder.
/// Empty unless the result names an existing regular file, so a document
/// can never make the program read a device, a pipe or a folder.
std::string ResolveLinkedPath(const RVPStr& path, const std::string& documentFolder);

/// The folder part of a path ("." when it has none).
std::string FolderOf(const std::string& path);

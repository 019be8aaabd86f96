// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <string>

class KVDaten;

/// KVModuleSource: where the function collection gets the submodule
/// documents a document names. KVSubmoduleCache reads them from files; tests
/// put documents of their own in its place.
class KVModuleSource {
public:
    virtual ~KVModuleSource() = default;

    /// The key of the submodule that a document in folder names by path: the
    /// file it stands for, the same for every spelling of it (a second
    /// meeting of a key is skipped). Never empty for a non-empty path.
    virtual std::string Resolve(const RVPStr& path, const std::string& folder) = 0;
    /// The document under key, or null when it cannot be read (the source
    /// has told the user why). It stays valid while the source lives, until
    /// the same key is loaded again.
    virtual const KVDaten* Load(const std::string& key) = 0;
    /// The folder the paths of the document under key are taken from.
    virtual std::string FolderOfKey(const std::string& key) = 0;
};

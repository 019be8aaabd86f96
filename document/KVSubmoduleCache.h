// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"
#include "document/KVDocumentFile.h"
#include "document/KVModuleSource.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

/// KVSubmoduleCache: submodule documents read from their files and kept, so
/// that a collection (every hover, every calculation) reads a file again
/// only when it changed: an entry serves while the file's modification time,
/// size and identity stay as they were when it was read. Only regular files
/// are opened.
class KVSubmoduleCache : public KVModuleSource {
public:
    /// Reads path into data (LoadDocumentFile by default).
    using Loader = std::function<KVLoadResult(KVDaten& data, const std::string& path)>;
    /// Tells the user that path could not be read, and why.
    using Reporter = std::function<void(const std::string& path, KVLoadResult why)>;

    /// format: the number format of the documents read (the user's).
    explicit KVSubmoduleCache(const NumListFormat& format, Reporter reporter = {}, Loader loader = {});
    ~KVSubmoduleCache() override;

    /// "\" is read as "/", a relative path is taken from folder, a path with
    /// a drive letter by its file name in folder; an existing file's key is
    /// its canonical path (links and "." and ".." resolved).
    std::string Resolve(const RVPStr& path, const std::string& folder) override;
    const KVDaten* Load(const std::string& key) override;
    std::string FolderOfKey(const std::string& key) override;

    /// Number of documents held.
    size_t Size() const { return m_Entries.size(); }

private:
    struct Entry;

    NumListFormat m_Format;
    Reporter m_Reporter;
    Loader m_Loader;
    std::map<std::string, std::unique_ptr<Entry>> m_Entries;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVSubmoduleCache.h"

#include "document/KVDaten.h"
#include "document/KVDocumentPaths.h"

#include <wx/string.h>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

// Keeps loaded submodule documents in memory and reads a file again only when it has changed on
// disk. Resolve turns a path into a key, and Load looks that key up, comparing the file's present
// device, inode, size and modification time with those noted in the entry. A match returns the
// held document; otherwise the old entry is dropped and the file is read anew. Failures go to the
// reporter, if there is one, and are not stored, so the next Load tries again.
struct KVSubmoduleCache::Entry {
    dev_t m_Device = 0;
    ino_t m_Inode = 0;
    off_t m_Size = 0;
    timespec m_Modified{};
    std::unique_ptr<KVDaten> m_Data;

    // Device and inode reveal a file replaced by another under the same name; size and the time,
    // down to the nanosecond, reveal one rewritten in place.
    bool Matches(const struct stat& info) const
    {
        return m_Device == info.st_dev && m_Inode == info.st_ino && m_Size == info.st_size &&
            m_Modified.tv_sec == info.st_mtim.tv_sec && m_Modified.tv_nsec == info.st_mtim.tv_nsec;
    }
};

// An empty loader selects LoadDocumentFile; an empty reporter is allowed and keeps failures
// silent.
KVSubmoduleCache::KVSubmoduleCache(const NumListFormat& format, Reporter reporter, Loader loader)
    : m_Format(format)
    , m_Reporter(std::move(reporter))
    , m_Loader(loader ? std::move(loader)
                      : Loader([](KVDaten& data, const std::string& path) { return LoadDocumentFile(data, path); }))
{
}

// Defined here because destroying the entries needs the complete Entry type.
KVSubmoduleCache::~KVSubmoduleCache() = default;

std::string KVSubmoduleCache::Resolve(const RVPStr& path, const std::string& folder)
{
    const std::string found = ResolveLinkedPath(path, folder);
    std::error_code error;
    if (!found.empty()) {
        // Resolves links and dot segments, so different spellings of one file share a key; if that
        // fails, the path as found serves as the key.
        const std::filesystem::path canonical = std::filesystem::weakly_canonical(found, error);
        return error ? found : canonical.string();
    }
    // No such file: a key that names it as written, so that reading it fails
    // with that name.
    std::string name = ToWxString(path).utf8_string();
    for (char& c : name)
        if (c == '\\')
            c = '/';
    // In the folder /d, the name sub\..\m becomes /d/sub/../m and then, normalized, /d/m.
    if (!name.empty() && name[0] != '/')
        name = (folder.empty() ? std::string(".") : folder) + "/" + name;
    return std::filesystem::path(name).lexically_normal().string();
}

const KVDaten* KVSubmoduleCache::Load(const std::string& key)
{
    struct stat info { };
    const bool regular = stat(key.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    auto it = m_Entries.find(key);
    if (regular && it != m_Entries.end() && it->second->Matches(info))
        return it->second->m_Data.get();
    // Frees the outdated document, so pointers that earlier calls returned for this key end here,
    // even if the new read fails.
    if (it != m_Entries.end())
        m_Entries.erase(it);
    if (!regular) {
        if (m_Reporter)
            m_Reporter(key, KVLoadResult::CannotOpen);
        return nullptr;
    }
    auto entry = std::make_unique<Entry>();
    // Noted from the state before the read: if the file changes during loading, the next Load
    // finds a difference and reads it again.
    entry->m_Device = info.st_dev;
    entry->m_Inode = info.st_ino;
    entry->m_Size = info.st_size;
    entry->m_Modified = info.st_mtim;
    entry->m_Data = std::make_unique<KVDaten>(m_Format);
    const KVLoadResult result = m_Loader(*entry->m_Data, key);
    // An empty file counts as a success and is cached like any other document.
    if (result != KVLoadResult::Loaded && result != KVLoadResult::Empty) {
        if (m_Reporter)
            m_Reporter(key, result);
        return nullptr;
    }
    // Taken before entry is moved from; the document has its own heap allocation, so the address
    // holds when the map takes over the entry or grows later.
    const KVDaten* data = entry->m_Data.get();
    m_Entries.emplace(key, std::move(entry));
    return data;
}

std::string KVSubmoduleCache::FolderOfKey(const std::string& key)
{
    return FolderOf(key);
}

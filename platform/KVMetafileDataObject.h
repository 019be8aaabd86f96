// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/KVEnhMetaFile.h"

#include <wx/dataobj.h>

#include <memory>

/// An enhanced metafile on the clipboard, as its bytes under "image/emf".
/// Bytes that come in are validated (KVEnhMetaFile::FromBytes) against their
/// byte count before anything reads them; bad ones give no metafile.
class KVMetafileDataObject : public wxDataObjectSimple {
public:
    static wxDataFormat Format();

    explicit KVMetafileDataObject(std::shared_ptr<const KVEnhMetaFile> metafile = nullptr);

    std::shared_ptr<const KVEnhMetaFile> GetMetafile() const { return m_Metafile; }

    /// The metafile on the clipboard, or null (no such format, bad bytes,
    /// clipboard not available).
    static std::shared_ptr<const KVEnhMetaFile> FromClipboard();

    using wxDataObjectSimple::GetDataHere;
    using wxDataObjectSimple::GetDataSize;
    using wxDataObjectSimple::SetData;
    size_t GetDataSize() const override;
    bool GetDataHere(void* buf) const override;
    bool SetData(size_t len, const void* buf) override;

private:
    std::shared_ptr<const KVEnhMetaFile> m_Metafile;
};

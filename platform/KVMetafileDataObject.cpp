// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVMetafileDataObject.h"

#include <wx/clipbrd.h>

#include <cstring>

// Carries a metafile over the clipboard as raw bytes: reading copies out the bytes of the held
// metafile, and writing rebuilds it through KVEnhMetaFile::FromBytes, leaving null if that gives
// none.
wxDataFormat KVMetafileDataObject::Format()
{
    return wxDataFormat("image/emf");
}

KVMetafileDataObject::KVMetafileDataObject(std::shared_ptr<const KVEnhMetaFile> metafile)
    : wxDataObjectSimple(Format())
    , m_Metafile(std::move(metafile))
{
}

size_t KVMetafileDataObject::GetDataSize() const
{
    return m_Metafile ? m_Metafile->Bytes().size() : 0;
}

bool KVMetafileDataObject::GetDataHere(void* buf) const
{
    // No buffer size is passed in, so the caller must provide GetDataSize() bytes.
    if (!m_Metafile || buf == nullptr)
        return false;
    std::memcpy(buf, m_Metafile->Bytes().data(), m_Metafile->Bytes().size());
    return true;
}

bool KVMetafileDataObject::SetData(size_t len, const void* buf)
{
    // A null buffer counts as length 0, whatever len says.
    m_Metafile = KVEnhMetaFile::FromBytes(static_cast<const uint8_t*>(buf), buf ? len : 0);
    return m_Metafile != nullptr;
}

std::shared_ptr<const KVEnhMetaFile> KVMetafileDataObject::FromClipboard()
{
    // The locker closes the clipboard again on each return path.
    wxClipboardLocker lock;
    if (!lock || !wxTheClipboard->IsSupported(Format()))
        return nullptr;
    KVMetafileDataObject data;
    if (!wxTheClipboard->GetData(data))
        return nullptr;
    return data.GetMetafile();
}

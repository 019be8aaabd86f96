// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVDataIOObj.h"
#include "base/ListObj.h"
#include "base/RVPStr.h"

#include <cstdint>
#include <string>

/// PictureObj: a picture embedded in the main editor as the document stores
/// it: its kind, its bytes exactly as they were read or made (a packed
/// bitmap, an enhanced metafile, an XPM text) and its window rectangle. The
/// byte count is the size of m_Data: a file's own "Size" never overrides
/// the bytes it actually holds.
class PictureObj : public KVDataIOObj {
public:
    PictureObj() = default;
    PictureObj(const PictureObj&) = default;
    PictureObj& operator=(const PictureObj&) = default;
    virtual ~PictureObj() = default;

    bool HasData() const { return !m_Data.empty(); }
    int32_t Size() const { return static_cast<int32_t>(m_Data.size()); }

    RVPStr m_Type; // "XPM", "Dib" or "EnhMetaFile"
    std::string m_Data;
    // Window rectangle in 1/96 inch; set by whoever adds the record.
    int32_t m_WinXPos = 0;
    int32_t m_WinYPos = 0;
    int32_t m_WinHeight = 0;
    int32_t m_WinWidth = 0;
};

/// PictureArrObj: the document's picture records, each new one made where
/// it stays.
class PictureArrObj : public ListObj<PictureObj> {
protected:
    iterator NewElementAt(const_iterator position) override { return EmplaceAt(position); }
};

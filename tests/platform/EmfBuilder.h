// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds small enhanced metafiles record by record for the tests.

#include "platform/KVEmfRecords.h"
#include "platform/KVLittleEndian.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class EmfBuilder {
public:
    /// A picture of width x height pixels on a 96-dpi reference device.
    EmfBuilder(int width, int height, uint16_t handles = 4)
    {
        using namespace KVLittleEndian;
        const uint32_t words[] = {KVEmf::kHeader, 88, 0, 0, static_cast<uint32_t>(width - 1),
                                  static_cast<uint32_t>(height - 1), 0, 0,
                                  static_cast<uint32_t>(width * 2540 / 96),
                                  static_cast<uint32_t>(height * 2540 / 96), KVEmf::kSignature,
                                  KVEmf::kVersion, 0, 0};
        for (uint32_t w : words)
            PutU32(m_Bytes, w);
        PutU16(m_Bytes, handles);
        PutU16(m_Bytes, 0);
        for (uint32_t w : {0u, 0u, 0u, 960u, 960u, 254u, 254u})
            PutU32(m_Bytes, w);
    }

    /// Appends a record of a type with its words after type and size.
    EmfBuilder& Add(uint32_t type, std::initializer_list<uint32_t> words)
    {
        using namespace KVLittleEndian;
        PutU32(m_Bytes, type);
        PutU32(m_Bytes, static_cast<uint32_t>(8 + 4 * words.size()));
        for (uint32_t w : words)
            PutU32(m_Bytes, w);
        return *this;
    }

    /// Appends raw bytes as a record body (padded to 4).
    EmfBuilder& AddRaw(uint32_t type, const std::vector<uint8_t>& body)
    {
        using namespace KVLittleEndian;
        PutU32(m_Bytes, type);
        PutU32(m_Bytes, static_cast<uint32_t>(8 + (body.size() + 3) / 4 * 4));
        m_Bytes.insert(m_Bytes.end(), body.begin(), body.end());
        while (m_Bytes.size() % 4)
            m_Bytes.push_back(0);
        return *this;
    }

    /// Adds the end-of-file record and fills in the header's counts.
    std::vector<uint8_t> Finish()
    {
        Add(KVEmf::kEof, {0, 16, 20});
        std::vector<uint8_t> out = m_Bytes;
        KVLittleEndian::SetU32(out, 48, static_cast<uint32_t>(out.size()));
        return out;
    }

private:
    std::vector<uint8_t> m_Bytes;
};

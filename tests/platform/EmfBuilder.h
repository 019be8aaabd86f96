// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Builds small enhanced metafiles record by record for the tests, with the
// smallest header (KVEmf::kMinHeaderSize bytes), so the first record starts there.

#include "platform/KVEmfRecords.h"
#include "platform/KVEmfWriter.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

class EmfBuilder {
public:
    /// A picture of width x height pixels on a 96-dpi reference device.
    EmfBuilder(int width, int height, uint16_t handles = 4)
    {
        m_Header.frame = {0, 0, width * 2540 / 96, height * 2540 / 96};
        m_Header.handles = handles;
        m_Header.headerSize = KVEmf::kMinHeaderSize;
    }

    /// Appends a record of a type with its words after type and size.
    EmfBuilder& Add(uint32_t type, std::initializer_list<uint32_t> words)
    {
        m_Writer.Add(type, words);
        return *this;
    }

    /// Appends raw bytes as a record body (padded to 4).
    EmfBuilder& AddRaw(uint32_t type, const std::vector<uint8_t>& body)
    {
        m_Writer.AddRaw(type, body);
        return *this;
    }

    /// Adds the end-of-file record and the header.
    std::vector<uint8_t> Finish() { return m_Writer.Finish(m_Header); }

private:
    KVEmfWriter m_Writer;
    KVEmfWriter::Header m_Header;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphBlockReader.h"

#include "diagram/LittleEndian.h"

#include <cstring>

namespace {

constexpr size_t kOffCount = 4;
constexpr size_t kOffXStart = 28;
constexpr size_t kOffXEnd = 32;
constexpr size_t kOffFormatId = 76;

} // namespace

GraphBlockReader::GraphBlockReader(const uint8_t* data, size_t size)
    : m_Data(data)
    , m_Size(data ? size : 0)
{
}

bool GraphBlockReader::IsValidBlock(const uint8_t* data, size_t available)
{
    if (!data || available < GraphDataObj::kBlockHeaderSize)
        return false;
    const uint32_t count = LittleEndian::Get32(data + kOffCount);
    if (count > GraphDataObj::kMaxBlockPoints)
        return false;
    const uint32_t startWord = LittleEndian::Get32(data + kOffXStart);
    const uint32_t endWord = LittleEndian::Get32(data + kOffXEnd);
    // A start word of 0 stores no X values, which only a graph of no
    // points may do.
    const bool holdsCount =
        startWord == 0 ? count == 0 : endWord >= startWord && uint64_t(endWord - startWord) == 8 * uint64_t(count);
    if (!holdsCount)
        return false;
    if (GraphDataObj::kBlockHeaderSize + 24 * uint64_t(count) > available)
        return false;
    if (!std::memchr(data + kOffFormatId, 0, GraphDataObj::kFormatIdSize))
        return false;
    // Name and file name are checked by Unflatten, which reads nothing of a
    // block it refuses.
    return true;
}

GraphBlockReader::Result GraphBlockReader::Next(GraphDataObj& graph)
{
    if (m_Failed)
        return Result::kInvalid;
    const size_t left = m_Size - m_Position;
    // Behind the first block a further one needs more than a bare record.
    if (m_Position > 0 && left <= GraphDataObj::kBlockHeaderSize)
        return Result::kEnd;
    const uint8_t* block = m_Data ? m_Data + m_Position : nullptr;
    if (!IsValidBlock(block, left)) {
        m_Failed = true;
        return Result::kInvalid;
    }
    const size_t length = graph.Unflatten(block, left);
    if (length == 0) {
        m_Failed = true;
        return Result::kInvalid;
    }
    m_Position += length;
    return Result::kGraph;
}

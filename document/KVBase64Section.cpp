// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVBase64Section.h"

#include "base/Base64Decoder.h"

#include <algorithm>
#include <iterator>

namespace {

// Writes the bytes of up to four characters (fewer only at the end of the
// text) to out at o, never at or past n; false for a character outside the
// alphabet.
bool DecodeGroup(const unsigned char* in, size_t count, char* out, size_t& o, size_t n)
{
    int v[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < count; ++k) {
        v[k] = Base64Decoder::ValueOf(in[k]);
        if (v[k] < 0)
            return false;
    }
    const unsigned bits = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
    const size_t bytes = count == 4 ? 3 : count == 3 ? 2 : count == 2 ? 1 : 0;
    for (size_t b = 0; b < bytes && o < n; ++b)
        out[o++] = static_cast<char>(bits >> (16 - 8 * b));
    return true;
}

// Whole quartets of in; stops writing at n but checks every character.
bool DecodeQuartets(const unsigned char* in, size_t length, char* out, size_t& o, size_t n)
{
    // The bulk: quartets whose three bytes all fit.
    const size_t fitting = std::min(length / 4, (n - std::min(n, o)) / 3);
    if (Base64Decoder::DecodePlainQuartets(in, fitting, out + o) < fitting)
        return false;
    o += 3 * fitting;
    for (size_t i = 4 * fitting; i + 4 <= length; i += 4)
        if (!DecodeGroup(in + i, 4, out, o, n))
            return false;
    return true;
}

} // namespace

KVBase64Section::KVBase64Section(const KVXmlNode& element)
{
    KVXmlNode* child = element.GetChildren();
    if (!child || child->GetType() != KVXML_CDATA_SECTION_NODE)
        return;
    m_Chunks = child->TakeCDataChunks();
    if (!m_Chunks)
        return;
    size_t total = 0;
    for (const std::string& chunk : *m_Chunks)
        total += chunk.size();
    // Up to two "=" at the very end, looked for across chunk borders.
    size_t padding = 0;
    for (auto chunk = m_Chunks->end(); chunk != m_Chunks->begin() && padding < 2;) {
        --chunk;
        const std::string& text = *chunk;
        size_t k = text.size();
        while (k > 0 && padding < 2 && text[k - 1] == '=') {
            --k;
            ++padding;
        }
        if (k > 0)
            break;
    }
    m_Characters = total - padding;
    const size_t rest = m_Characters % 4;
    // "=" after one character of a quartet, or two after a whole one, is
    // no padding: the decoder reads such text differently.
    m_PaddingFits = padding == 0 || rest >= 2;
    m_CleanSize = m_Characters / 4 * 3 + (rest == 3 ? 2 : rest == 2 ? 1 : 0);
}

bool KVBase64Section::DecodeTo(char* out, size_t n) const
{
    if (!m_Chunks || !m_PaddingFits)
        return false;
    n = std::min(n, m_CleanSize);
    size_t o = 0;
    size_t remaining = m_Characters;
    unsigned char held[4];
    size_t heldCount = 0;
    for (const std::string& chunk : *m_Chunks) {
        auto* p = reinterpret_cast<const unsigned char*>(chunk.data());
        size_t length = std::min(chunk.size(), remaining);
        remaining -= length;
        // A quartet begun in the chunk before.
        // (Fewer than four are ever held between chunks.)
        while (heldCount > 0 && heldCount < 4 && length > 0) {
            held[heldCount++] = *p++;
            --length;
            if (heldCount == 4) {
                if (!DecodeGroup(held, 4, out, o, n))
                    return false;
                heldCount = 0;
            }
        }
        const size_t whole = length / 4 * 4;
        if (!DecodeQuartets(p, whole, out, o, n))
            return false;
        for (size_t k = whole; k < length; ++k)
            held[heldCount++] = p[k];
    }
    return DecodeGroup(held, heldCount, out, o, n);
}

std::string KVBase64Section::Decode() const
{
    std::string bytes;
    if (!m_Chunks)
        return bytes;
    bytes.resize(m_CleanSize);
    if (DecodeTo(bytes.data(), bytes.size()))
        return bytes;
    return DecodeAnyText();
}

std::string KVBase64Section::DecodeAnyText() const
{
    std::string bytes;
    if (!m_Chunks)
        return bytes;
    Base64Decoder decoder;
    for (const std::string& chunk : *m_Chunks)
        decoder.Feed(chunk.data(), chunk.size(), bytes);
    return bytes;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlNode.h"

#include <cstddef>
#include <memory>
#include <string>

/// KVBase64Section: the base64 CDATA section of an element, taken out of
/// the tree, decoded straight into the memory that will hold the bytes. The
/// text stays in the parser's chunks; it is never joined into one string.
///
/// A section written by the program is plain alphabet text with at most two
/// "=" at its end; it decodes in bulk to CleanSize() bytes. Any other text
/// (blanks, line ends, characters outside the alphabet) decodes character
/// by character as Base64Decoder reads it, through Decode().
class KVBase64Section {
public:
    /// Takes the CDATA child of element (when it has one) out of the tree.
    explicit KVBase64Section(const KVXmlNode& element);

    bool Present() const { return m_Chunks != nullptr; }
    /// The bytes the section decodes to when it is plain base64.
    std::size_t CleanSize() const { return m_CleanSize; }
    /// Writes the first n bytes (n at most CleanSize()) to out. False when
    /// the text is not plain base64: out then holds nothing useful and
    /// Decode() gives the bytes.
    bool DecodeTo(char* out, std::size_t n) const;
    /// All the bytes, plain or not.
    std::string Decode() const;
    /// All the bytes, read by the decoder that takes any text (it skips
    /// characters outside the alphabet): Decode after DecodeTo failed.
    std::string DecodeAnyText() const;

private:
    std::unique_ptr<KVXmlChunkList> m_Chunks;
    std::size_t m_Characters = 0; // alphabet characters, the final "=" left out
    std::size_t m_CleanSize = 0;
    bool m_PaddingFits = false; // the final "=" stand where padding may
};

// SPDX-License-Identifier: GPL-3.0-or-later
// Decodes arbitrary text whole, in pieces whose sizes the first bytes choose
// and one character at a time; the results must agree, and encoding then decoding the bytes must
// give them back. Any difference aborts.
#include "base/Base64.h"
#include "base/Base64Decoder.h"
#include "base/KVXmlValues.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const size_t cuts = data[0] % 8 + 1;
    const uint8_t* pattern = data + 1;
    const char* text = reinterpret_cast<const char*>(data + 1 + cuts > data + size ? data + size : data + 1 + cuts);
    const size_t length = static_cast<size_t>(reinterpret_cast<const char*>(data + size) - text);

    std::string whole;
    DecodeBase64(text, length, whole);

    Base64Decoder decoder;
    std::string streamed;
    KVXmlChunkList chunks;
    for (size_t i = 0, k = 0; i < length; ++k) {
        size_t piece = pattern[k % cuts] % 6;
        if (piece == 0) {
            // An empty piece in between changes nothing.
            decoder.Feed(text + i, 0, streamed);
            chunks.Add();
            piece = 1;
        }
        piece = std::min(piece, length - i);
        decoder.Feed(text + i, piece, streamed);
        chunks.Add();
        chunks.Current().assign(text + i, piece);
        i += piece;
    }
    if (streamed != whole)
        std::abort();
    // One character at a time never takes the bulk path of whole quartets.
    Base64Decoder single;
    std::string oneByOne;
    for (size_t i = 0; i < length; ++i)
        single.Feed(text + i, 1, oneByOne);
    if (oneByOne != whole)
        std::abort();
    if (whole.size() > CDataSize(chunks))
        std::abort();
    std::string fromChunks;
    DecodeCDataBase64(chunks, fromChunks);
    if (fromChunks != whole)
        std::abort();

    std::string encoded;
    EncodeBase64(data, size, encoded);
    std::string back;
    DecodeBase64(encoded.data(), encoded.size(), back);
    if (back != std::string(reinterpret_cast<const char*>(data), size))
        std::abort();
    return 0;
}

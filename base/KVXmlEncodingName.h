// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

// The names of the XML declaration's encoding that the reader and the
// writer both take for UTF-8, and the name a document's declaration gives.

/// Whether name (of any case) names UTF-8: "utf-8", "utf8" or no name.
bool IsUtf8EncodingName(std::u16string_view name);
bool IsUtf8EncodingName(std::string_view name);

/// The encoding named in the XML declaration at the start of bytes (after
/// a byte-order mark), empty when there is none or it is not complete in
/// bytes.
std::string_view DeclaredEncoding(std::string_view bytes);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "typeset/FormatStrObj.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/// The editor's text as it travels through the clipboard and drag and drop.
///
/// Our own format carries the selected text with its style codes and "\r\n"
/// line breaks, as UTF-16 code units, little-endian. Any program can put
/// bytes under that name, so reading it trusts nothing: line ends become
/// "\r\n", TAB a blank, and of the units below 32 only well-formed style
/// codes of character styles stay (no page-break code).
///
/// Other programs get plain text: style codes removed, lines joined by "\n".
namespace EditClipText {

std::vector<uint8_t> EncodePrivate(const RVPStr& styled);
FormatStrObj DecodePrivate(const void* bytes, size_t count);

/// The plain text other programs get; with brackets wrapped in "(" and ")".
RVPStr PlainForOthers(const RVPStr& styled, bool brackets);

} // namespace EditClipText

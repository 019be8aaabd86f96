// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <string_view>

/// Text that reaches an editor from outside typing (paste, drop, macro
/// playback, dialogs) in the form the line model holds: every line end (CR LF,
/// a lone CR or a lone LF) becomes "\r\n", TAB becomes a blank and every other
/// unit below 32 is removed, so no stray style code or control character can
/// enter a line. Documents keep their style codes and do not come this way.
RVPStr NormaliseExternalText(std::u16string_view text);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/UnitBlocks.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class ZahlFormatObj;

/// The save's look at a formula text in a format whose conversions swap
/// single characters (separators of one character each, no leading zero
/// added or dropped): built once for the format, it gives the stored form
/// of a text as DisplayToInternal gives it, when InternalToDisplay turns
/// that form back into the text itself. A save then writes that form and
/// leaves the text as it is, with no conversion either way. It is made
/// beside the conversions it follows (ZahlFormatObj.cpp).
class StoredFormScan {
public:
    explicit StoredFormScan(const ZahlFormatObj& format);

    /// The stored form of text: text itself when it is the same (a text
    /// line always is), else held in room. Nothing when the format's
    /// conversions are not single swaps, when the text holds a NUL unit, or
    /// when its stored form would not turn back into it: then the text must
    /// be converted for real.
    std::optional<std::u16string_view> KeptTextStoredForm(std::u16string_view text, std::u16string& room) const;

private:
    /// What the stored form makes of a unit outside labels and comments;
    /// kOpens begins a label or comment, kNotKept a unit that would not
    /// read back as it is.
    enum Action : uint8_t { kKeep, kToComma, kToPoint, kOpens, kNotKept };
    Action ActionOf(char16_t c) const { return c < 128 ? m_ascii[c] : SwapAction(c); }
    /// A unit's action by the two swaps, labels and comments aside.
    Action SwapAction(char16_t c) const;
    /// KeptTextStoredForm with the units of marked as the marked ones.
    template <std::size_t N>
    std::optional<std::u16string_view> Scan(std::u16string_view text, std::u16string& room,
                                            const unitblocks::MarkedUnits<N>& marked) const;

    /// Every unit whose action is not kKeep (repeated to fill the room):
    /// a block of units none of which is among them is passed at once.
    unitblocks::Marked m_marked{};
    /// The same when they are four at most (as in the stored format itself):
    /// a block is then compared with four units, not eight.
    unitblocks::MarkedUnits<4> m_fewMarked{};
    bool m_few = false;
    /// Whether every marked unit but the openers of labels and comments is
    /// below 0x20 (as in the stored format itself, where only the NUL and
    /// the placeholder are): a text without such units is then its own
    /// stored form, labels and comments or not.
    bool m_onlyControls = false;
    /// The end of a label or comment, and the NUL, which a save refuses
    /// there as well.
    unitblocks::MarkedUnits<2> m_labelEnd{};
    unitblocks::MarkedUnits<2> m_commentEnd{};
    bool m_singleSwaps = false;
    bool m_swap = false;
    char16_t m_list = 0;
    char16_t m_decimal = 0;
    std::array<Action, 128> m_ascii{};
};

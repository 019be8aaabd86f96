// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// FixedText100: a text of the fixed text fields of stored records (font
/// face names, diagram texts and labels). The stored field is 100 UTF-16
/// code units, at most 99 characters and a terminator, the unused units 0;
/// the text keeps that bound (a longer one is cut to 99 characters) but
/// holds only what is set: records full of these are copied, made and
/// destroyed often, and most of their texts are empty or short.
class FixedText100 {
public:
    /// Units of the stored field, the terminator included.
    static constexpr int kSize = 100;
    static constexpr uint32_t kMaxLength = kSize - 1;

    FixedText100() = default;
    /// Copies at most 99 characters of text (null gives the empty text).
    explicit FixedText100(const char16_t* text);
    FixedText100& operator=(const char16_t* text);
    /// The same as the assignment; text may be this text's own.
    void Assign(const char16_t* text);

    /// The text, NUL-terminated.
    const char16_t* Text() const { return m_text.c_str(); }
    std::u16string_view View() const { return m_text; }
    uint32_t Length() const { return static_cast<uint32_t>(m_text.size()); }

    /// The stored field: the text, then zeros up to kSize units.
    void StoreField(char16_t (&field)[kSize]) const;
    /// The text of a stored field: its units up to the first 0, at most 99.
    void LoadField(const char16_t (&field)[kSize]);

private:
    std::u16string m_text;
};

/// Copies text into the field, cut to 99 characters (null gives the empty
/// text). The text may be the field's own.
void CopyFixedText(FixedText100& field, const char16_t* text);

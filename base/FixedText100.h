// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// FixedText100: the fixed text field of stored records (font face names,
/// diagram texts and labels): 100 UTF-16 code units holding at most 99
/// characters and a terminator, no length field. Unused units are 0, so a
/// stored record is the same whatever text stood there before.
struct FixedText100 {
    static constexpr int kSize = 100;

    FixedText100();
    /// Copies the field and forces the terminator at index 99.
    FixedText100(const FixedText100& other);
    FixedText100& operator=(const FixedText100& other);
    /// Copies at most 99 characters of text (null gives the empty field).
    explicit FixedText100(const char16_t* text);
    FixedText100& operator=(const char16_t* text);

    const char16_t* Text() const { return m_text; }

    char16_t m_text[kSize];
};

/// Copies text into the field, cut to 99 characters and terminated.
void CopyFixedText(FixedText100& field, const char16_t* text);

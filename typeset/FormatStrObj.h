// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

/// FormatStrObj ("formatierter String": styled string). The text of an
/// editor line as typed, with the inline style codes of StyleCodes.h.
///
/// A style code may hold a size unit of value 0 (the editor's own point size),
/// so this text is handled by its length throughout: copying, assigning and
/// inserting keep every unit, zero units included, where the plain string
/// operations would stop at the first zero unit.
class FormatStrObj : public RVPStr {
public:
    FormatStrObj() = default;
    /// Copies every unit of any string, up to its length.
    FormatStrObj(const RVPStr& other);
    FormatStrObj(const FormatStrObj& other);
    /// Copies a NUL-terminated text.
    explicit FormatStrObj(const char16_t* text);
    FormatStrObj& operator=(const RVPStr& other);
    FormatStrObj& operator=(const FormatStrObj& other);
    ~FormatStrObj() = default;

    /// Replaces the text by count units, zero units included.
    bool AssignUnits(const char16_t* units, uint32_t count);
    /// Inserts count units at index (index equal to the length appends; a
    /// larger index changes nothing and returns false).
    bool InsertUnits(uint32_t index, const char16_t* units, uint32_t count);

    /// Length-based versions of the string operations of the same name.
    bool Insert(uint32_t index, const char16_t* text);
    bool InsertChar(uint32_t index, char16_t c);
};

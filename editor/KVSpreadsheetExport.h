// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVStrListObj.h"
#include "base/ZahlFormatObj.h"

#include <string>

/// Turns formula lines ("label = expression") into the text a spreadsheet
/// takes from the clipboard: a row of labels and a row of formulas, one
/// column per label, cells separated by TAB and each row ended by "\r\n".
/// Label references and the calculation variables (X, F, T, W, HI) become
/// references to the cells of row 2, function names the spreadsheet's names,
/// numbers are read with the editor's number format and written in mode 1.
///
/// The lines are the caller's; the conversion removes the lines it does not
/// export (empty lines and text lines, which begin with a blank or a control
/// character).
class KVSpreadsheetExport : public ZahlFormatObj {
public:
    KVSpreadsheetExport(const NumListFormat& format, RVStrListObj& lines);

    /// Replaces out with the spreadsheet text (empty when no line is
    /// exported). Never fails; a number that cannot be read is written as the
    /// value the scanner gave for it. Returns 0.
    int ConvertToSpreadsheet(RVPStr& out);

    /// The letters of column j (from 0): A..Z, AA..ZZ, AAA, ... (bijective
    /// base 26, so the names never repeat).
    static std::u16string ColumnName(int column);

private:
    /// Appends the reference (column letters and row 2) of the column whose
    /// label equals key ignoring case; the last such column wins, and a
    /// missing one is added with the formula "1".
    void AppendReference(RVPStr& formula, const RVPStr& key);
    /// "=" and the translation of one expression.
    RVPStr Translate(const RVPStr& source);

    RVStrListObj& m_lines;
    RVStrListObj m_labels;
    RVStrListObj m_formulas;
};

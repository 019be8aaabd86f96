// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "base/RVPStr.h"

class KVEditorLines;

/// KVSolveResults: how solved equations go back into an editor, and the
/// rules of the interactive solver's operand and substitution.
namespace KVSolveResults {

/// The results of a solve: for every entry from 1 on (with onlyMarked only
/// those that carry the result mark) the label, " = ", the expression and
/// "\r\n".
RVPStr ResultText(const FunctionArrObj& equations, bool onlyMarked);

/// The equations of an interactive step: label, " = " when label and
/// expression are both non-empty, expression, "\r\n".
RVPStr EquationsText(const FunctionArrObj& equations);

/// The flat range of the lines a solve replaces: the selected lines (the
/// last one when the selection ends inside it) or, when the selection is
/// empty or useSelection is false, the caret line; from the start of the
/// first to the start of the line after the last (textLength when it is the
/// last line).
void SolvedLinesRange(KVEditorLines& lines, bool useSelection, int textLength, int& from, int& to);

/// The selection widened to whole lines as the interactive solver writes
/// back: from the start of the first selected line; to the start of the line
/// after the last one when the selection ends inside it or is empty at a
/// line's start (textLength after the last line), else the start of the last
/// line.
void WidenToLines(KVEditorLines& lines, int textLength, int& from, int& to);

/// The operand an operation of the interactive solver passes: the bare
/// expression for '=' and '+', the expression in round brackets otherwise.
RVPStr InteractiveOperand(char16_t op, const RVPStr& expression);

/// The current equation for substitution, from entry 1: label becomes its
/// label and replacement "(" + its right side + ")"; shown gets
/// label " = " right side. False (nothing changed) when the list has no
/// entry 1 or its label or right side is empty.
bool TakeCurrentEquation(const FunctionArrObj& equations, RVPStr& label, RVPStr& replacement, RVPStr& shown);

/// Replaces every occurrence of label by replacement in the label, then in
/// the right side, of every entry from 1 on that has both; nothing when
/// label or replacement is empty.
void SubstituteCurrentEquation(FunctionArrObj& equations, const RVPStr& label, const RVPStr& replacement);

/// Replaces every occurrence of pattern in text (left to right, the inserted
/// text is not scanned again, case-sensitive).
void ReplaceAll(RVPStr& text, std::u16string_view pattern, std::u16string_view replacement);

} // namespace KVSolveResults

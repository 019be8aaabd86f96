// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/ParamsObj.h"
#include "base/RVPStr.h"

#include <memory>

/// CpxObj: one entry of the function list, i.e. one editor line split into
/// label, parameter list and expression, with the value last computed for it
/// and the arguments parsed for a call.
///
/// Documents hold entries by the hundred thousand, and most lines as read
/// from a file (and many as collected) have no label and no parameter list:
/// those two texts and the parsed arguments live in one block of their own,
/// made only when one of them is set. An entry without the block reads them
/// from one shared empty block (texts never written, whose versions never
/// change) and has no parsed arguments.
class CpxObj {
public:
    /// Bits of m_flags.
    enum Flags : int {
        FlagValueCurrent = 1, ///< m_value holds the current result
        FlagIntegrationStart = 2, ///< start of the running integration or differentiation stored
        FlagDependsOnVariables = 4, ///< the value depends on the calculation variables (x and the like)
        FlagLineChanged = 8, ///< the editor line changed since the last calculation
    };

    CpxObj() = default;
    /// Copies texts, value and flags; the copy has no parsed arguments.
    CpxObj(const CpxObj& other);
    /// As the copy constructor; the target's own parsed arguments are
    /// deleted, since they belonged to its old texts.
    CpxObj& operator=(const CpxObj& other);
    ~CpxObj();

    /// The name before "=" as written ("[name]" keeps its brackets), without
    /// the parameter list.
    const RVPStr& Label() const { return m_details->m_label; }
    /// The parameter list as written, from "(" to the end of the left-hand
    /// side; empty when there is none.
    const RVPStr& ParamText() const { return m_details->m_paramText; }
    /// The texts to change in place (the block is made when there is none).
    RVPStr& EditLabel() { return MakeDetails().m_label; }
    RVPStr& EditParamText() { return MakeDetails().m_paramText; }
    /// Replace the text; an empty text on an entry without the block makes
    /// none.
    void SetLabel(const RVPStr& text);
    void SetParamText(const RVPStr& text);

    /// The parsed arguments; null when no call's arguments were parsed for
    /// this entry.
    ParamsObj* Params() const { return m_details->m_params.get(); }
    /// The parsed arguments, made (empty) when there are none.
    ParamsObj& EditParams();
    /// Deletes the parsed arguments, when there are any.
    void DeleteParams();
    /// Deletes the parsed arguments and takes params in their place.
    void SetParams(std::unique_ptr<ParamsObj> params);

    /// Right-hand side of the line, without "=" and the blanks after it. The
    /// evaluator rewrites it in place (numbers and names become references).
    RVPStr m_expression;
    int m_flags = 0;
    /// Valid while FlagValueCurrent is set.
    Cpx m_value;

private:
    struct Details {
        RVPStr m_label;
        RVPStr m_paramText;
        /// Owned; null when no call's arguments were parsed for this entry.
        std::unique_ptr<ParamsObj> m_params;
    };
    Details& MakeDetails();
    /// Label and parameter text of copy source, into this entry's block
    /// (made only when one of them is set).
    void CopyTextsOf(const CpxObj& source);

    bool HasOwnDetails() const { return m_details != &s_noDetails; }

    /// The block of every entry that has none of its own: empty texts and
    /// no arguments, never written. Read through the same pointer as an
    /// own block, so reading an entry takes no branch.
    static const Details s_noDetails;
    /// Owned (deleted with the entry) unless it is s_noDetails; written
    /// only after MakeDetails gave the entry a block of its own.
    Details* m_details = const_cast<Details*>(&s_noDetails);
};

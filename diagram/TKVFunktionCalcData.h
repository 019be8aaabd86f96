// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eval/ParserObj.h"

#include <cstdint>
#include <string>
#include <vector>

class DiagDataObj;
class GraphDataObj;

/// TKVFunktionCalcData ("Funktion berechnen": calculate a function): the
/// request of one value-table calculation, owned by the caller.
class TKVFunktionCalcData {
public:
    explicit TKVFunktionCalcData(ParserObj::FehlerRec* error)
        : m_Error(error)
    {
    }

    /// The diagram whose settings are read and whose graph list receives the
    /// result (the first plot's X cursor and AkGraph are written).
    DiagDataObj* m_Target = nullptr;
    /// The function's label, normally without brackets; a short one is held
    /// within the string (a request is made for every table, and its name
    /// is read once).
    std::u16string m_FunctionName;
    /// A graph of the diagram whose X values (and Y values, as the
    /// evaluator's y) are used, or null for the diagram's X range.
    const GraphDataObj* m_SourceGraph = nullptr;
    /// In: non-zero asks for one evaluation only; out: what it returned.
    uint8_t m_Probe = 0;
    /// One flag per function-list entry, marked by the evaluations of the
    /// first point (or coefficient) only; may be null.
    std::vector<bool>* m_UsedEntries = nullptr;
    /// The caller's error record; cleared when a calculation is built.
    ParserObj::FehlerRec* m_Error;
};

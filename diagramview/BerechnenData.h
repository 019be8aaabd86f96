// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "eval/ParserObj.h"

#include <cstdint>
#include <vector>

class GraphDataObj;
class KVGraphCalcTarget;

/// BerechnenData ("berechnen": calculate): the request the document view
/// hands to the progress dialog, owned by the view.
struct BerechnenData {
    /// 0: the result is a new graph; else it replaces the graph of its name.
    uint8_t m_ReplaceGraph = 0;
    /// The document view (not read here).
    void* m_View = nullptr;
    /// The diagram window whose record is calculated and receives the graph.
    KVGraphCalcTarget* m_Diagram = nullptr;
    RVPStr m_FunctionName;
    /// A graph whose X values are used, or null for the diagram's X range.
    const GraphDataObj* m_SourceGraph = nullptr;
    std::vector<bool>* m_UsedEntries = nullptr;
    /// Holds the evaluation error after the run (code 0: none).
    ParserObj::FehlerRec m_Error;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "diagram/DiagDataObj.h"

/// TKVGraphControlData: the state a diagram window owns of its diagram, and
/// the content of one undo step. The function list holds a single entry whose
/// expression is the diagram's post-processing term, so the graph list's
/// post-processing evaluates that term through the window's own evaluator.
class TKVGraphControlData {
public:
    /// A one-entry function list and default diagram data.
    TKVGraphControlData() = default;
    TKVGraphControlData(const TKVGraphControlData& other) = default;
    TKVGraphControlData& operator=(const TKVGraphControlData& other) = default;
    virtual ~TKVGraphControlData() = default;

    /// Copies the settings part of source into target: everything but the
    /// graph list (labels, fonts, plots, window rectangle, AkGraph included).
    static void CopySettingsPart(const DiagDataObj& source, DiagDataObj& target);

    /// Makes the evaluated term and the graph list's switch agree with the
    /// settings: the function list's current entry gets PostProcTerm, the
    /// graph list's switch PostProc.
    void SyncPostProcessing();

    FunctionArrObj m_FunctionList;
    DiagDataObj m_DiagData;
};

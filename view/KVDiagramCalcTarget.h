// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagramview/KVGraphCalcTarget.h"

class TKVGraphControl;

/// A diagram window as the progress dialog calculates for it: the window's
/// own record, and a new graph's name checked against the window's graphs.
class KVDiagramCalcTarget : public KVGraphCalcTarget {
public:
    explicit KVDiagramCalcTarget(TKVGraphControl& diagram)
        : m_Diagram(diagram)
    {
    }

    DiagDataObj& CalcData() override;
    /// The diagram window's own check of a new graph's name.
    int CheckFunctionName(RVPStr& name, wxWindow* parent, bool noQuestion) override;

private:
    TKVGraphControl& m_Diagram;
};

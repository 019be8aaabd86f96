// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVDiagramCalcTarget.h"

#include "diagramview/TKVGraphControl.h"

// Both calls go straight to the diagram window; callers get a reference to its record, not a copy.
DiagDataObj& KVDiagramCalcTarget::CalcData()
{
    return m_Diagram.m_DiagData;
}

int KVDiagramCalcTarget::CheckFunctionName(RVPStr& name, wxWindow* parent, bool noQuestion)
{
    return m_Diagram.CheckFunctionName(name, parent, noQuestion);
}

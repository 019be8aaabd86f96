// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVDiagramCalcTarget.h"

#include "app/services/KVMessages.h"
#include "diagramview/TKVGraphControl.h"

#include <wx/intl.h>

DiagDataObj& KVDiagramCalcTarget::CalcData()
{
    return m_Diagram.m_DiagData;
}

int KVDiagramCalcTarget::CheckFunctionName(RVPStr& name, wxWindow* parent, bool noQuestion)
{
    while (name.Length() == 0 || m_Diagram.FindGraph(name.Buffer())) {
        if (noQuestion)
            return 5101;
        wxString answer = ToWxString(name);
        if (!KVMessages::Get().AskText(_("Function name already used !"), "Kalvora", answer, parent))
            return 5101;
        name = FromWxString(answer);
    }
    return 5100;
}

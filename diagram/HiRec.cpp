// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/HiRec.h"

void InitHiRec(HiRec& hi)
{
    hi.m_ParList = u"";
    hi.m_Label = u"";
    hi.m_Unit = u"";
    hi.m_Start = 0.0;
    hi.m_End = 0.0;
    hi.m_Step = 0.0;
    hi.m_ListPos = 0;
    hi.m_Mode = HiRec::kOff;
}

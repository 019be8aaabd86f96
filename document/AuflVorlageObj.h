// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ListObj.h"
#include "base/RVPStr.h"
#include "base/RVStrListObj.h"

#include <cstdint>

/// AuflRec ("Aufl": solve): one set of solve settings as the transform
/// dialog edits them. The texts stay in the stored number form.
struct AuflRec {
    RVPStr m_ErgStr; // the label to solve for
    RVPStr m_KeepStr; // labels to keep
    RVPStr m_KeeptogetherStr; // labels to keep together
    RVStrListObj m_ParamList; // parameter texts
    int16_t m_Mode = 0;
    int16_t m_Range = 0;
    int16_t m_Append = 25;
};

/// AuflVorlageStruct ("Vorlage": template): solve settings under a name. The
/// document's template 0 holds the current, unnamed settings.
struct AuflVorlageStruct : AuflRec {
    RVPStr m_Name;
};

/// AuflVorlageObj: the document's solve templates, element 0 the current
/// settings, elements 1 and on the named templates. Each new template is
/// made where it stays.
class AuflVorlageObj : public ListObj<AuflVorlageStruct> {
protected:
    iterator NewElementAt(const_iterator position) override { return EmplaceAt(position); }
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/TKVGraphControlData.h"

// Copies settings by assigning only the two base parts of DiagDataObj, and hands the
// post-processing term and switch to the members that use them.
void TKVGraphControlData::CopySettingsPart(const DiagDataObj& source, DiagDataObj& target)
{
    static_cast<KVDataIOObj&>(target) = static_cast<const KVDataIOObj&>(source);
    static_cast<DiagDataBaseObj&>(target) = static_cast<const DiagDataBaseObj&>(source);
}

void TKVGraphControlData::SyncPostProcessing()
{
    // The assignment below goes through Current(), so a list without a current entry gets one
    // first.
    if (!m_FunctionList.HasCurrent())
        m_FunctionList.Add();
    m_FunctionList.Current().m_expression = m_DiagData.m_PostProcTerm.Text();
    m_DiagData.m_Graphs.m_PostProc = m_DiagData.m_PostProc;
}

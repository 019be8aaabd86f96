// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "base/RVStrListObj.h"

#include <cstdint>

class AuflVorlageObj;
struct KVComboData;

/// UmformenData ("umformen": transform): the solve settings the transform
/// dialog edits, owned by the solve command. The dialog reads and writes the
/// texts; the histories and the template list are the document's (not
/// owned) and change in place.
struct UmformenData {
    /// Append bits, by value.
    enum AppendBits : int16_t {
        kAppendResult = 1, ///< results after the text instead of in place of the solved lines
        kSingleStep = 2,
        kShorting = 4,
        kAddComment = 8, ///< a heading naming the template above the results
        kShowRules = 16,
    };

    uint16_t m_SelectionMode = 0; ///< 0 the current function, 1 the selected text
    RVPStr m_ErgStr; ///< label to solve for
    RVPStr m_KeepStr; ///< labels to keep
    RVPStr m_KeeptogetherStr; ///< labels to keep together
    RVStrListObj m_ParamList; ///< definitions, one equation each
    int16_t m_Mode = 0; ///< 1 extract constants
    int16_t m_Range = 0; ///< carried along unchanged
    int16_t m_Append = 0; ///< AppendBits
    RVPStr m_Name; ///< name to store the settings under
    KVComboData* m_ResultHistory = nullptr;
    KVComboData* m_KeepHistory = nullptr;
    KVComboData* m_KeeptogetherHistory = nullptr;
    AuflVorlageObj* m_Templates = nullptr; ///< 0 the last settings, 1.. named
};

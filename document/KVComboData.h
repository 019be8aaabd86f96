// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <cstdint>

/// KVComboData: the history of one combo box as a document keeps it: at most
/// nine texts in the order of the box's list, the oldest first and the newest
/// last, in the stored number form. Items at m_Count and beyond are not
/// entries, whatever they hold.
struct KVComboData {
    static constexpr int kMaxItems = 9;

    RVPStr m_Items[kMaxItems];
    uint32_t m_Count = 0; // 0 to 9
};

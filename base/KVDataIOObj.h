// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

/// KVDataIOObj: base record of the document's stored records (the document
/// data, diagrams, pictures, equations windows): two words that the records
/// themselves never interpret and that every copy carries along unchanged.
struct KVDataIOObj {
    uint32_t m_IOWord0 = 0;
    uint32_t m_IOWord1 = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"

#include <complex>
#include <cstddef>

namespace evaldetail {

// Values are read from the program's stack part by part: a complex value
// written there as two parts (most operations produce it so) and read back
// whole would wait for both writes (a store-forwarding stall).
inline double Load(const double* slot)
{
    return *slot;
}
inline std::complex<double> Load(const std::complex<double>* slot)
{
    const double* parts = reinterpret_cast<const double*>(slot); // allowed for std::complex
    double re = parts[0];
    double im = parts[1];
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__SSE2_MATH__))
    asm("" : "+x"(re), "+x"(im)); // keeps the compiler from joining the reads
#endif
    return {re, im};
}

// The values of a call's arguments, from the program's stack to the
// target's argument list.
// Most calls give one: that one without the loop's set-up.
inline void CopyArguments(Cpx* slot, const double* arguments, size_t count)
{
    if (count == 1) {
        slot->m_re = Load(arguments);
        slot->m_im = 0.0;
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        slot[i].m_re = Load(arguments + i);
        slot[i].m_im = 0.0;
    }
}
inline void CopyArguments(Cpx* slot, const std::complex<double>* arguments, size_t count)
{
    if (count == 1) {
        const std::complex<double> a = Load(arguments);
        slot->m_re = a.real();
        slot->m_im = a.imag();
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const std::complex<double> a = Load(arguments + i);
        slot[i].m_re = a.real();
        slot[i].m_im = a.imag();
    }
}

} // namespace evaldetail

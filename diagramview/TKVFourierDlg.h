// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"
#include "diagram/HiRec.h"

#include <cstdint>

/// FourierData: what the Fourier dialog sets up. The helper variable's
/// start, end, step and label are read and written; the result is the
/// post-processor scaling chosen (0 from 1 to -1, 1 from 1 to 0, 2 output
/// not adjusted) with the bits 0xF0 set, or 0 when the values are unusable.
struct FourierData {
    HiRec m_Hi;
    uint32_t m_Result = 2;
};

/// TKVFourierDlg: the dialog "Fourier options": the helper variable then
/// runs over the odd harmonics f, 3f, 5f ... of a pulse approximation. The
/// fundamental is given as a frequency f or as a pulse width w = 0.5 / f,
/// the extent as a number of harmonics n or as a settling time
/// t = 1 / (f n). Values not above 1e-18 are never divided by.
class TKVFourierDlg : public TKVHilfeDlg {
public:
    /// Sets the record's result to 2.
    explicit TKVFourierDlg(FourierData* data);

    /// Loads "dlgFourier" under parent with the id (its help topic) and
    /// title and fills the controls from the helper variable.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// The fundamental field switches between frequency and pulse width.
    void OnFundamentalMode();
    /// The harmonics field switches between count and settling time; reads
    /// the count back (an unusable one becomes 999999 after a message).
    void OnHarmonicsMode();
    void OnOK() override;

    static constexpr double kSmallest = 1e-18;
    static constexpr uint32_t kMaxHarmonics = 999999;
    /// 0.5 / value, or 1 when value is not above kSmallest.
    static double Reciprocal(double value);
    /// The harmonics count the helper variable steps through.
    static uint32_t HarmonicsOf(const HiRec& hi);

private:
    FourierData* m_Data;
    int m_FundamentalMode = 0; ///< 0 frequency, 1 pulse width in "ID_FOUTEXT"
    int m_HarmonicsMode = 0; ///< 0 count, 1 settling time in "ID_FOUOBW"
    uint32_t m_Harmonics = 1;
    double m_Fundamental = 1.0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// BruchRec ("Bruch": fraction). A number as the scanner read it, with
/// numerator and denominator kept apart, so that the solver can multiply,
/// divide and reduce exact fractions instead of rounded quotients.
struct BruchRec {
    /// The numerator; for a plain number the number itself.
    double m_Value = 0.0;
    /// 1.0 when the number is no fraction.
    double m_Denominator = 1.0;
    /// Set when the text was a mixed fraction "a b/c" (or "a b\c").
    bool m_IsFraction = false;
};

/// Divides value and denominator by their greatest common divisor when both
/// are whole numbers (finite); other records keep their parts. Afterwards a
/// value or a denominator of 0 sets the denominator to 1.
void ReduceFraction(BruchRec& fraction);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <vector>

/// ZahlArrObj ("Zahl": number): growable array of numbers with a cursor
/// position. Callers use the vector operations directly; GetAt/SetAt add the
/// forgiving access that per-character widths and marker tables rely on.
template <typename T>
class ZahlArrObj : public std::vector<T> {
public:
    ZahlArrObj() = default;
    /// Copies the values; the cursor goes to the first position.
    ZahlArrObj(const ZahlArrObj& other)
        : std::vector<T>(other)
    {
    }
    ZahlArrObj& operator=(const ZahlArrObj& other)
    {
        std::vector<T>::operator=(other);
        m_cursor = 0;
        return *this;
    }

    /// Element i; an index outside the array reads 0.
    T GetAt(long i) const
    {
        return (i >= 0 && static_cast<size_t>(i) < this->size()) ? (*this)[static_cast<size_t>(i)] : T(0);
    }

    /// Writes element i, first growing the array with zeros to hold it.
    /// A negative index changes nothing.
    void SetAt(long i, T value)
    {
        if (i < 0)
            return;
        if (static_cast<size_t>(i) >= this->size())
            this->resize(static_cast<size_t>(i) + 1, T(0));
        (*this)[static_cast<size_t>(i)] = value;
    }

    /// Index of the largest (or smallest) element, the first of equals;
    /// 0 for an empty array. The cursor goes to the first position.
    int ExtremeIndex(bool largest)
    {
        m_cursor = 0;
        size_t best = 0;
        for (size_t i = 1; i < this->size(); ++i) {
            const T v = (*this)[i];
            if (largest ? v > (*this)[best] : v < (*this)[best])
                best = i;
        }
        return static_cast<int>(best);
    }

    /// Index of the last non-zero element, searching down to index 1; 0 when
    /// none from index 1 on is non-zero. The cursor goes to the first position.
    int LastNonZeroIndex()
    {
        m_cursor = 0;
        for (size_t i = this->size(); i > 1; --i) {
            if ((*this)[i - 1] != T(0))
                return static_cast<int>(i - 1);
        }
        return 0;
    }

    size_t Cursor() const { return m_cursor; }

private:
    size_t m_cursor = 0;
};

class ShortArrObj : public ZahlArrObj<short> { };
class LongArrObj : public ZahlArrObj<long> { };

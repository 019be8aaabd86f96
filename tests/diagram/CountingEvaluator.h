// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "eval/ParserObj.h"

#include <cmath>
#include <functional>
#include <vector>

namespace diagtest {

/// An evaluator that records every evaluation (x, y, helper value,
/// keep-text, whether a used-entries vector came along) and answers with
/// m_Function(x, helper). The k-th call (from 1) fails with m_FailCode when
/// m_FailAt is k; m_FailWhen fails calls for which it says so.
class CountingEvaluator : public ParserObj {
public:
    struct Call {
        double x;
        Cpx y;
        double helper;
        bool keepText;
        bool withUsed;
    };

    bool Evaluate(Cpx* result, double x, Cpx y, FehlerRec* error, double helper, bool keepText,
                  std::vector<bool>* used) override
    {
        m_Calls.push_back({x, y, helper, keepText, used != nullptr});
        if (used && !used->empty())
            (*used)[0] = true;
        const bool fails = static_cast<int>(m_Calls.size()) == m_FailAt || (m_FailWhen && m_FailWhen(x));
        if (fails) {
            *error = FehlerRec(m_FailCode, 3, 1, true, x);
            return false;
        }
        *result = m_Function(x, helper);
        return m_Returns;
    }
    bool EvaluateChecked(double x, Cpx, Cpx* result) override
    {
        *result = m_Function(x, 0);
        return true;
    }

    std::vector<double> Xs() const
    {
        std::vector<double> xs;
        for (const Call& c : m_Calls)
            xs.push_back(c.x);
        return xs;
    }
    std::vector<double> Helpers() const
    {
        std::vector<double> hs;
        for (const Call& c : m_Calls)
            hs.push_back(c.helper);
        return hs;
    }

    std::function<Cpx(double, double)> m_Function = [](double x, double hi) { return Cpx(x * 10 + hi); };
    std::function<bool(double)> m_FailWhen;
    int m_FailAt = 0;
    int m_FailCode = 105;
    bool m_Returns = true;
    std::vector<Call> m_Calls;
};

} // namespace diagtest

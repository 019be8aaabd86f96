// SPDX-License-Identifier: GPL-3.0-or-later
// Solving one equation for a label, and carrying a solution into another.
#include "solver/SolverObj.h"

#include "eval/FunctionTable.h"
#include "eval/OperandReader.h"

#include <cmath>
#include <wx/translation.h>

namespace {

std::u16string_view View(const RVPStr& text)
{
    return text.View();
}

void Assign(RVPStr& out, std::u16string_view text)
{
    out.Assign(text.data(), static_cast<uint32_t>(text.size()));
}

// A label, or a label called with arguments; not a power of a label.
bool IsLabelSymbol(const std::u16string& text)
{
    if (text.size() < 2 || text[0] != u'[' || text[1] == u'@')
        return false;
    const size_t close = text.find(u']');
    return close != std::u16string::npos && (close + 1 == text.size() || text[close + 1] == u'(');
}

void DropLeadingPlus(RVPStr& text)
{
    if (text.Length() > 0 && text.At(0) == u'+')
        text.Delete(0, 1);
}

} // namespace

std::u16string SolverObj::NormalText(std::u16string_view text, bool bracket)
{
    std::u16string tokens(text);
    TextToTokens(tokens, false);
    SimplifyExpression(tokens, bracket);
    return TokensToText(tokens);
}

void SolverObj::SolveForLabel(RVPStr& left, RVPStr& right, RVPStr& label, bool eliminate, bool extractConstants,
                              bool inner)
{
    std::u16string d(View(left));
    std::u16string e(View(right));
    if (m_trace) {
        const std::u16string line = u"\r\n" + std::u16string(View(label));
        m_trace->AppendGrowing(line.data(), static_cast<uint32_t>(line.size()));
        AddTraceTag(u" FAL");
    }
    const RVPStr wanted = label;
    bool usable = true;
    TokeniseSides(d, e, !inner);

    std::u16string k;
    if (label.Length() > 0) {
        for (int i = 0; i < SymbolCount(); ++i) {
            if (Symbol(i) == View(label)) {
                k = {u'%', static_cast<char16_t>(i)};
                if (m_knownLabels.count(label)) {
                    k.clear();
                    usable = false;
                }
                break;
            }
        }
    }
    if (!k.empty() || eliminate) {
        // The sides as written, for the roots' check against their
        // denominators.
        const std::u16string writtenD = d;
        const std::u16string writtenE = e;
        const int firstAppended = m_equations ? m_equations->Count() : 0;
        ClearNestedFractions(d, e);
        SimplifyProducts(d);
        SimplifyProducts(e);
        ClearFractions(d, e, true);
        usable = false;
        int j = 0;
        bool repeat = true;
        while (repeat && !Failed()) {
            if (eliminate) {
                // The next label in order of first appearance that is
                // neither known nor a helper label. A power of a label is no
                // candidate: eliminating x^2 would leave x in the others.
                for (; j < SymbolCount() && !Failed(); ++j) {
                    const std::u16string& text = Symbol(j);
                    if (IsLabelSymbol(text) && !m_knownLabels.count(RVPStr(text.c_str()))) {
                        k = {u'%', static_cast<char16_t>(j)};
                        ++j;
                        break;
                    }
                }
            }
            if (!k.empty()) {
                const std::u16string savedK = k;
                const std::u16string savedD = d;
                const std::u16string savedE = e;
                IsolateLabel(d, e, k, extractConstants);
                if (ErrorCode() == kSolverNoSquareResult) {
                    // A multiplier and a divisor: times the label, once more.
                    ClearError();
                    k = savedK;
                    d = savedD;
                    e = savedE;
                    MultiplyBy(d, u'*', k);
                    MultiplyBy(e, u'*', k);
                    IsolateLabel(d, e, k, extractConstants);
                }
                if (!k.empty() && !Failed()) {
                    std::vector<std::u16string> denominators = DivisorsHolding(writtenD, k[1]);
                    for (std::u16string& divisor : DivisorsHolding(writtenE, k[1]))
                        denominators.push_back(std::move(divisor));
                    const std::u16string labelText = SymbolOf(k);
                    if (!denominators.empty() && !DropFalseRoots(denominators, labelText, e, firstAppended)) {
                        // Every root was false: the equation stays as written.
                        k.clear();
                        d = writtenD;
                        e = writtenE;
                    }
                }
                Assign(label, k.empty() ? std::u16string_view() : std::u16string_view(SymbolOf(k)));
            } else {
                label = RVPStr();
            }
            repeat = eliminate && j < SymbolCount() && label.Length() == 0;
        }
        // An equation that yields no label here keeps the denominators it was
        // written with, so that the final solve checks its roots against them.
        if (label.Length() == 0 && !Failed() &&
            (!DivisorsHolding(writtenD, 0).empty() || !DivisorsHolding(writtenE, 0).empty())) {
            d = writtenD;
            e = writtenE;
        }
    } else {
        label = RVPStr();
    }

    if ((label.Length() > 0 || !usable) && !Failed()) {
        CollectPowers(d);
        CollectPowers(e);
        FactorOut(d);
        FactorOut(e);
        if (!Failed()) {
            Assign(left, TokensToText(d));
            Assign(right, TokensToText(e));
            if (right.Length() == 0)
                right = u"0";
        }
    }

    if (label.Length() == 0 && wanted.Length() > 0 && usable && !inner && !Failed() && m_noInversion) {
        for (int h = 1; h < SymbolCount() && !m_avoidedInversion; ++h)
            m_avoidedInversion = Symbol(h).find(View(wanted)) != std::u16string::npos;
    } else if (label.Length() == 0 && wanted.Length() > 0 && usable && !inner && !Failed()) {
        // The label stands only inside a function call or a power: isolate
        // that operand as a whole, invert it and solve again.
        bool tried = false;
        for (int h = 1; h < SymbolCount() && label.Length() == 0 && !tried && !Failed(); ++h) {
            const std::u16string symbol = Symbol(h);
            if (symbol.find(View(wanted)) == std::u16string::npos)
                continue;
            RVPStr g = left;
            RVPStr other = right;
            RVPStr x(symbol.c_str());
            SolveForLabel(g, other, x, false, extractConstants, true);
            if (View(g).find(View(wanted)) == std::u16string_view::npos)
                continue;
            tried = true;
            if (!InvertSubExpression(g, other, wanted))
                continue;
            x = wanted;
            SolveForLabel(g, other, x, false, extractConstants, false);
            if (x == wanted) {
                left = g;
                right = other;
                label = x;
            }
        }
    }
    if (Failed())
        label = RVPStr();
    DropLeadingPlus(left);
    DropLeadingPlus(right);
    if (right == u"-0")
        right = u"0";
}

bool SolverObj::InvertSubExpression(RVPStr& sub, RVPStr& other, const RVPStr& label)
{
    const std::u16string g(View(sub));
    int pos = 0;
    uint8_t row = 0;
    TokenKind kind = ReadToken(m_format, g.c_str(), pos, row);
    const int first = kind == kTokenName ? row : -1;
    while (kind == kTokenName && FunctionArgCount(row) > 0 && static_cast<size_t>(pos) < g.size())
        kind = ReadToken(m_format, g.c_str(), pos, row);
    const size_t m = static_cast<size_t>(pos);
    if (m < g.size() && g[m] == u'^') {
        const std::u16string exponentText = g.substr(m + 1);
        if (g.find(View(label)) < m) {
            // base^p = h: base = h^(1/p); an even whole p has the negative
            // root as a second solution.
            std::u16string bare = exponentText;
            if (bare.size() >= 2 && bare.front() == u'(' && bare.back() == u')')
                bare = bare.substr(1, bare.size() - 2);
            std::u16string p = bare;
            TextToTokens(p, false);
            SimplifyProducts(p);
            p = TokensToText(p);
            AddProtocolLine(wxTRANSLATE(u"Removed exponent by applying its inversion (Base^Exp^(1/Exp) -> Base)"));
            int at = 0;
            int error = 0;
            BruchRec fraction;
            double v = 0.0;
            if (m_format.ScanFraction(p.c_str(), at, error, fraction))
                v = fraction.m_Denominator == 1.0 ? fraction.m_Value : fraction.m_Value / fraction.m_Denominator;
            const bool numeric = error == 0 && v != 0.0 && static_cast<size_t>(at) == p.size();
            const std::u16string z = numeric ? u"(1\\" + p + u")" : NormalText(u"1\\(" + bare + u")", true);
            const std::u16string h = NormalText(View(other), true) + u"^" + z;
            Assign(sub, std::u16string_view(g).substr(0, m));
            Assign(other, h);
            if (numeric && v > 0.0 && std::fmod(v, 2.0) == 0.0) {
                std::u16string negative = h;
                TextToTokens(negative, false);
                MultiplyBy(negative, u'*', u"-");
                AppendResultEquation(View(sub), std::u16string(TokensToText(negative)));
            }
            return !Failed();
        }
        // b^x = h: x = ln(h)/ln(b).
        AddProtocolLine(wxTRANSLATE(u"Solve for exponent using ln (ln(Base^Exp) -> Exp*ln(Base))"));
        const std::u16string h = NormalText(View(other), false);
        const std::u16string base = NormalText(std::u16string_view(g).substr(0, m), false);
        Assign(other, u"ln(" + h + u")\\ln(" + base + u")");
        Assign(sub, exponentText);
        return !Failed();
    }
    if (m < g.size() || first < 0)
        return false;
    const FunkTabRec& function = FunctionTable[first];
    if (!function.inverse || function.inverse[0] == 0)
        return false;
    AddProtocolLine(wxTRANSLATE(u"Solve by using arcus function (B = func(A) -> A = func^-1(B))"));
    const std::u16string h = NormalText(View(other), false);
    const std::u16string inverted = std::u16string(function.inverse) + u"(" + h + u")";
    Assign(other, inverted);
    Assign(sub, std::u16string_view(g).substr(std::char_traits<char16_t>::length(function.name)));
    if (first == kRowSQR || first == kRowCOSH) {
        // Even functions: the negative argument is a solution as well.
        std::u16string negative = inverted;
        TextToTokens(negative, false);
        MultiplyBy(negative, u'*', u"-");
        AppendResultEquation(View(sub), std::u16string(TokensToText(negative)));
    }
    return !Failed();
}

bool SolverObj::SubstituteLabel(const RVPStr& label, const RVPStr& solution, RVPStr& left, RVPStr& right,
                                bool extractConstants)
{
    AddTraceTag(u" FGS");
    RVPStr x = label;
    const RVPStr s = solution;
    const bool avoiding = m_avoidLabelDivisors;
    m_avoidLabelDivisors = true;
    m_avoidedLabelDivisor = false;
    m_noInversion = true;
    m_avoidedInversion = false;
    SolveForLabel(left, right, x, false, extractConstants, false);
    m_avoidLabelDivisors = avoiding;
    m_noInversion = false;
    if (x.Length() > 0) {
        left = s;
        return true;
    }
    if ((!m_avoidedLabelDivisor && !m_avoidedInversion) || Failed())
        return false;
    // Isolating the label would divide by a factor that may be 0 (x*y = 3*x
    // for y), or it stands inside a power or a function (x^2 = 3*y-5): the
    // solution takes the label's place as it stands. A square of the label
    // becomes a product, which the rules multiply out, so that the square
    // stays solvable for the searched label.
    const std::u16string_view name = label.View();
    const std::u16string replacement = u"(" + std::u16string(s.View()) + u")";
    const std::u16string squared = u"(" + replacement + u"*" + replacement + u")";
    for (RVPStr* side : {&left, &right}) {
        std::u16string text(side->View());
        for (size_t at = text.find(name); at != std::u16string::npos;) {
            const size_t end = at + name.size();
            const bool square = text.compare(end, 2, u"^2") == 0 &&
                (end + 2 == text.size() ||
                 std::u16string_view(u"0123456789.,^").find(text[end + 2]) == std::u16string_view::npos);
            const std::u16string& by = square ? squared : replacement;
            text.replace(at, square ? name.size() + 2 : name.size(), by);
            at = text.find(name, at + by.size());
        }
        Assign(*side, NormalText(text, false));
    }
    return !Failed();
}

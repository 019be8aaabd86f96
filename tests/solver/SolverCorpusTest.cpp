// SPDX-License-Identifier: GPL-3.0-or-later
// The solver over a corpus of systems: each is built around a planted point
// (every label's value chosen first), must hold at that point after every
// elimination step, and must end with the planted value among its results.
// The results are also written out and checked by an independent computer
// algebra system (tests/solver/check_solver_results.py, needs SymPy).
#include "eval/ParserBaseObj.h"
#include "solver/SolverObj.h"
#include "tests/solver/SolverTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using solvertest::Narrow;

namespace {

struct Case {
    std::string name;
    std::vector<std::pair<std::string, std::string>> equations;
    std::string searched; // without brackets
    std::vector<std::string> keep; // parameters, without brackets
    std::map<std::string, double> point; // the planted value of every label
    int flags = 0;
    /// The inverse functions give one branch only (periodic functions): the
    /// results must be solutions, but not every solution is expected.
    bool principal = false;
    double low = 0.5; // range of the parameters at the checker's points
    double high = 3.0;
    /// The group the checker counts the case in.
    std::string family = "worked";
    /// Rational coefficients only: the checker compares exactly.
    bool exact = false;
    /// Checked at the planted point after every step (the evaluator reads
    /// numbers of at most nine digits, which long eliminations exceed).
    bool stepCheck = true;
};

std::string Label(const std::string& name)
{
    return "[" + name + "]";
}

std::string Number(double v)
{
    // Nine digits are what the number scanner reads; to_chars ignores the
    // process locale.
    char buffer[32];
    const std::to_chars_result r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 9);
    return std::string(buffer, r.ptr);
}

/// "c*[x]" with a sign in front unless first; c in quarters when decimals
/// (1.25*[x]).
std::string Term(int c, const std::string& label, bool first, bool decimals = false)
{
    std::string out = c < 0 ? "-" : (first ? "" : "+");
    if (decimals)
        return out + Number(std::abs(c) / 4.0) + "*" + Label(label);
    if (std::abs(c) != 1)
        out += std::to_string(std::abs(c)) + "*";
    return out + Label(label);
}

/// A whole number from the environment, or the fallback when unset.
unsigned EnvironmentNumber(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    unsigned value = fallback;
    if (text != nullptr)
        std::from_chars(text, text + std::strlen(text), value);
    return value;
}

/// A coefficient with up to nine decimal places, held exactly as
/// numerator / 10^places.
std::string Decimal(long long numerator, int places)
{
    std::string digits = std::to_string(numerator < 0 ? -numerator : numerator);
    if (places > 0) {
        if (static_cast<int>(digits.size()) <= places)
            digits.insert(0, places + 1 - digits.size(), '0');
        digits.insert(digits.size() - places, ".");
    }
    return (numerator < 0 ? "-" : "") + digits;
}

/// Whether the square matrix has a non-zero determinant (Gaussian
/// elimination with partial pivoting, relative to the rows' sizes).
bool Regular(const std::vector<std::vector<long long>>& matrix)
{
    const size_t n = matrix.size();
    std::vector<std::vector<long double>> m(n);
    long double scale = 1;
    for (size_t i = 0; i < n; ++i) {
        long double norm = 0;
        for (long long v : matrix[i]) {
            m[i].push_back(static_cast<long double>(v));
            norm = std::max(norm, std::fabs(static_cast<long double>(v)));
        }
        scale *= norm;
    }
    long double determinant = scale > 0 ? 1 : 0;
    for (size_t k = 0; k < n && determinant != 0; ++k) {
        size_t pivot = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::fabs(m[i][k]) > std::fabs(m[pivot][k]))
                pivot = i;
        std::swap(m[k], m[pivot]);
        determinant *= m[k][k];
        for (size_t i = k + 1; i < n && m[k][k] != 0; ++i)
            for (size_t j = n; j-- > k;)
                m[i][j] -= m[i][k] / m[k][k] * m[k][j];
    }
    return scale > 0 && std::fabs(determinant) > 1e-9L * scale;
}

/// The corpus of a fixed seed, each random family built `repeat` times
/// over. scripts/test runs the defaults; KV_SOLVER_SEED and
/// KV_SOLVER_REPEAT widen a run by hand.
std::vector<Case> BuildCorpus(unsigned seed, int repeat)
{
    std::vector<Case> corpus;
    std::mt19937 random(seed);
    const auto pick = [&random](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    const auto nonZero = [&pick](int lo, int hi) {
        int v = 0;
        while (v == 0)
            v = pick(lo, hi);
        return v;
    };

    // The worked examples.
    corpus.push_back(
        {"two labels", {{"[x]", "[y]+1"}, {"[y]", "2*[a]"}}, "x", {"a"}, {{"a", 1.5}, {"x", 4}, {"y", 3}}});
    corpus.push_back({"sum and difference", {{"[x]+[y]", "3"}, {"[x]-[y]", "1"}}, "x", {}, {{"x", 2}, {"y", 1}}});
    corpus.push_back({"square", {{"[x]^2+2*[x]", "3"}}, "x", {}, {{"x", 1}}});
    corpus.push_back({"common sum",
                      {{"[a]*[q]+[b]*[q]", "[a]*[z]+[b]*[z]"}, {"[z]", "[a]-1"}},
                      "q",
                      {"a", "b"},
                      {{"a", 2}, {"b", 0.5}, {"z", 1}, {"q", 1}},
                      SolverObj::kShorting});
    corpus.push_back({"reciprocal sum", {{"[x]+1/[x]", "[a]"}}, "x", {"a"}, {{"x", 2}, {"a", 2.5}}, 0, false, 2.5, 5});

    // Linear systems: n equations with integer coefficients, or with
    // decimal ones (quarters), around a planted integer point; zero plants
    // 0 for the searched label.
    const auto linear = [&](const std::string& family, int n, bool decimals, bool zero) {
        Case c;
        c.family = family;
        c.name = family + " " + std::to_string(n) + "." + std::to_string(corpus.size());
        c.exact = true;
        c.stepCheck = n <= 4;
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i)
            names.push_back(n <= 4 ? std::string(1, "xyzw"[i]) : "x" + std::to_string(i + 1));
        for (int i = 0; i < n; ++i)
            c.point[names[i]] = nonZero(-4, 4);
        c.searched = names[pick(0, n - 1)];
        if (zero)
            c.point[c.searched] = 0;
        // A matrix with a non-zero determinant: unit lower times upper.
        std::vector<std::vector<int>> a(n, std::vector<int>(n, 0));
        std::vector<std::vector<int>> lower(n, std::vector<int>(n, 0));
        std::vector<std::vector<int>> upper(n, std::vector<int>(n, 0));
        for (int i = 0; i < n; ++i) {
            lower[i][i] = 1;
            upper[i][i] = nonZero(-3, 3);
            for (int j = 0; j < i; ++j)
                lower[i][j] = n <= 4 ? pick(-2, 2) : pick(-1, 1);
            for (int j = i + 1; j < n; ++j)
                upper[i][j] = n <= 4 ? pick(-2, 2) : pick(-1, 1);
        }
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                for (int m = 0; m < n; ++m)
                    a[i][j] += lower[i][m] * upper[m][j];
        std::vector<int> order(n);
        for (int i = 0; i < n; ++i)
            order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        const double scale = decimals ? 4.0 : 1.0;
        for (int r = 0; r < n; ++r) {
            const int i = order[r];
            std::string left;
            std::string right;
            double value = 0;
            for (int j = 0; j < n; ++j) {
                // Decimals: the coefficient in quarters, a*4 + 1 keeps it non-whole.
                const int coefficient = decimals && a[i][j] != 0 ? a[i][j] * 4 + (a[i][j] > 0 ? 1 : -1) : a[i][j];
                value += coefficient / scale * c.point[names[j]];
                if (coefficient == 0)
                    continue;
                // Some terms stand on the right side, negated.
                if (left.empty() || pick(0, 3) != 0)
                    left += Term(coefficient, names[j], left.empty(), decimals);
                else
                    right += Term(-coefficient, names[j], false, decimals);
            }
            c.equations.push_back({left, Number(value) + right});
        }
        const int options[] = {0, SolverObj::kExtractConstants, SolverObj::kShorting};
        c.flags = options[corpus.size() % 3];
        corpus.push_back(c);
    };
    for (int n = 2; n <= 4; ++n)
        for (int k = 0; k < 6 * repeat; ++k)
            linear("linear", n, false, false);
    for (int n = 2; n <= 4; ++n)
        for (int k = 0; k < 3 * repeat; ++k)
            linear("decimal", n, true, false);
    for (int n = 2; n <= 4; ++n)
        for (int k = 0; k < 3 * repeat; ++k)
            linear("zero", n, k % 3 == 2, true);
    // Systems as large as users type them, one of each size and kind.
    for (int n = 5; n <= 12 && repeat > 0; ++n) {
        linear("linear", n, false, false);
        linear("decimal", n, true, false);
        if (n % 3 == 0)
            linear("zero", n, n == 9, true);
    }

    // y = 1/(1+1/(...(1+x))) of depth 1 to 20, solved for x.
    for (int depth = 1; depth <= 20; ++depth) {
        std::string right = "1+[x]";
        double value = 1 + 0.5;
        for (int i = 1; i < depth; ++i) {
            right = "1+1/(" + right + ")";
            value = 1 + 1 / value;
        }
        Case c{"nested " + std::to_string(depth),
               {{"[y]", "1/(" + right + ")"}},
               "x",
               {"y"},
               {{"x", 0.5}, {"y", 1 / value}}};
        c.family = "nested";
        c.exact = true;
        c.stepCheck = false;
        c.low = 0.2;
        c.high = 0.4;
        corpus.push_back(c);
    }

    // The searched label a factor of both sides: 0 is a solution.
    const std::vector<std::pair<std::string, std::string>> commons = {
        {"2*[x]", "5*[x]"},
        {"[x]*[a]+3*[x]", "[x]*[b]"},
        {"[x]*[x]*4", "[x]*[x]*[a]"},
        {"[x]*([a]+1)", "[x]*2*[b]"},
    };
    for (size_t k = 0; k < commons.size(); ++k) {
        Case c{"common factor " + std::to_string(k), {commons[k]}, "x", {"a", "b"}, {{"x", 0}, {"a", 1.5}, {"b", 2}}};
        c.family = "common factor";
        c.exact = true;
        corpus.push_back(c);
    }
    // ... and behind a label to eliminate: y = 3 holds only where x <> 0.
    const std::vector<std::pair<std::string, std::string>> behind[] = {
        {{"[x]*[y]", "[x]*3"}, {"[y]+[z]", "[a]"}, {"[z]", "[b]"}},
        {{"[x]*[y]", "3*[x]"}, {"[x]+[y]", "5"}}, // x = 2 as well
    };
    for (const auto& equations : behind) {
        Case c{"common factor behind y", equations, "x", {"a", "b"}, {{"x", 0}, {"a", 1.5}, {"b", 2}}};
        c.point["y"] = equations.size() == 3 ? -0.5 : 5;
        c.point["z"] = 2;
        c.family = "common factor";
        c.exact = true;
        corpus.push_back(c);
    }
    {
        // ... and behind labels that wait for a square (z*(a-z) = b*(a-z)-a):
        // x*(a-z) = 3*x is solved for z, and x = 0 is kept beside z = a-3.
        Case c{"common factor behind a square",
               {{"[x]*[y]", "3*[x]"}, {"[y]+[z]", "[a]"}, {"[z]*[y]", "[b]*[y]-[a]"}},
               "x",
               {"a", "b"},
               {{"x", 0}, {"y", 1}, {"z", 1}, {"a", 2}, {"b", 3}}};
        c.family = "common factor";
        c.exact = true;
        c.stepCheck = false; // the list holds z = a-3 of the branch x <> 0
        corpus.push_back(c);
    }

    // Linear systems held exactly as numerators over 10^places: decimals
    // of up to nine places, several unknowns planted 0, and labels standing
    // on both sides of an equation (the right side's share subtracted).
    const auto exactLinear = [&](const std::string& family, int n, int places, int zeros, bool bothSides) {
        Case c;
        c.family = family;
        c.name = family + " " + std::to_string(n) + "." + std::to_string(corpus.size());
        c.exact = true;
        c.stepCheck = false; // long decimals exceed what the point evaluator reads
        long long unit = 1;
        for (int i = 0; i < places; ++i)
            unit *= 10;
        std::vector<std::string> names;
        std::vector<long long> point;
        for (int i = 0; i < n; ++i) {
            names.push_back(std::string(1, "xyzw"[i]));
            point.push_back(nonZero(-4, 4));
        }
        const int searched = pick(0, n - 1);
        c.searched = names[searched];
        for (int i = 0, left = zeros; i < n && left > 0; ++i) {
            const int j = (searched + i) % n;
            point[j] = 0;
            --left;
        }
        for (int i = 0; i < n; ++i)
            c.point[names[i]] = static_cast<double>(point[i]);
        std::vector<std::vector<long long>> a(n, std::vector<long long>(n, 0));
        // Drawn again until the matrix is regular: a singular one leaves the
        // searched label open.
        while (!Regular(a)) {
            for (int i = 0; i < n; ++i) {
                a[i][i] = nonZero(-3, 3) * unit;
                for (int j = 0; j < n; ++j)
                    if (j != i)
                        a[i][j] = pick(-2, 2) * unit;
                // A fraction part on every term keeps the decimals long.
                for (int j = 0; j < n; ++j)
                    if (places > 0 && a[i][j] != 0)
                        a[i][j] +=
                            (a[i][j] > 0 ? 1 : -1) * std::uniform_int_distribution<long long>(1, unit - 1)(random);
            }
        }
        const auto term = [&](long long coefficient, const std::string& label, bool first) {
            std::string out = coefficient < 0 ? "-" : (first ? "" : "+");
            if (places > 0 || std::llabs(coefficient) != 1)
                out += Decimal(std::llabs(coefficient), places) + "*";
            return out + Label(label);
        };
        for (int i = 0; i < n; ++i) {
            std::string left;
            std::string right;
            long long value = 0;
            for (int j = 0; j < n; ++j) {
                value += a[i][j] * point[j];
                if (a[i][j] == 0)
                    continue;
                long long share = bothSides && pick(0, 1) == 1 ? nonZero(-2, 2) * unit : 0;
                if (a[i][j] + share == 0)
                    share = 0;
                left += term(a[i][j] + share, names[j], left.empty());
                if (share != 0)
                    right += term(share, names[j], false);
            }
            c.equations.push_back({left, Decimal(value, places) + right});
        }
        const int options[] = {0, SolverObj::kExtractConstants, SolverObj::kShorting};
        c.flags = options[corpus.size() % 3];
        corpus.push_back(c);
    };
    for (int k = 0; k < 3 * repeat; ++k) {
        const int n = 2 + k % 3;
        exactLinear("long decimal", n, 4 + pick(0, 5), 0, false);
        exactLinear("zeros", n, k % 2 == 0 ? 0 : 2, n, false);
        exactLinear("zeros", n, 0, n - 1, k % 2 == 1);
        exactLinear("both sides", n, k % 3 == 2 ? 3 : 0, 0, true);
    }

    // Products and powers of labels around a planted integer point:
    // x*y = p and x + k*y = s (both roots of the square are wanted), and
    // x^2 + k*y = v with y - x = w.
    for (int i = 0; i < 3 * repeat; ++i) {
        const int x = nonZero(-4, 4);
        const int y = nonZero(-4, 4);
        const int k = nonZero(-3, 3);
        Case product{"product " + std::to_string(corpus.size()),
                     {{"[x]*[y]", Number(x * y)}, {"[x]" + Term(k, "y", false), Number(x + k * y)}},
                     "x",
                     {},
                     {{"x", x}, {"y", y}}};
        product.family = "product";
        product.exact = true;
        product.stepCheck = false; // the list holds the branch of the other root
        corpus.push_back(product);
        Case power{"power " + std::to_string(corpus.size()),
                   {{"[x]^2" + Term(k, "y", false), Number(x * x + k * y)}, {"[y]-[x]", Number(y - x)}},
                   "y",
                   {},
                   {{"x", x}, {"y", y}}};
        power.family = "power";
        power.exact = true;
        power.stepCheck = false;
        corpus.push_back(power);
        // A parameter times a label on both sides of two equations.
        Case common{
            "label on both sides " + std::to_string(corpus.size()),
            {{"[a]*[x]+[y]", "2*[x]" + std::string(y < 0 ? "" : "+") + Number(y)}, {"[y]*[x]", Number(y) + "*[x]"}},
            "x",
            {"a"},
            {{"x", 0}, {"y", y}, {"a", 1.5}}};
        common.family = "common factor";
        common.exact = true;
        corpus.push_back(common);
    }

    // Products and powers with parameters: both roots in the parameters.
    for (int i = 0; i < repeat; ++i) {
        const int k = nonZero(-3, 3);
        Case sum{"product with parameters " + std::to_string(corpus.size()),
                 {{"[x]*[y]", "[a]"}, {"[x]" + Term(k, "y", false), "[b]"}},
                 "x",
                 {"a", "b"},
                 {{"x", 2}, {"y", 1}, {"a", 2}, {"b", 2.0 + k}}};
        Case square{"square with parameters " + std::to_string(corpus.size()),
                    {{"[x]^2", Number(std::abs(k)) + "*[a]*[y]"}, {"[y]", "[x]+[a]"}},
                    "x",
                    {"a"},
                    {{"x", 0}, {"y", 0}, {"a", 0}}};
        for (Case* c : {&sum, &square}) {
            c->family = "parameters";
            c->exact = true;
            c->stepCheck = false;
            corpus.push_back(*c);
        }
    }

    // a*x+b = c and a/x = b with known labels.
    for (int k = 0; k < 4; ++k) {
        const double a = nonZero(-5, 5);
        const double b = pick(-5, 5);
        const double x = nonZero(-5, 5);
        corpus.push_back({"a*x+b=c " + std::to_string(k),
                          {{"[a]*[x]+[b]", "[c]"}},
                          "x",
                          {"a", "b", "c"},
                          {{"a", a}, {"b", b}, {"c", a * x + b}, {"x", x}}});
        corpus.push_back(
            {"a/x=b " + std::to_string(k), {{"[a]/[x]", "[b]"}}, "x", {"a", "b"}, {{"a", a}, {"b", a / x}, {"x", x}}});
    }

    // Quadratics with integer roots: k*(x-r)*(x-s) = 0 written out.
    for (int k = 0; k < 5; ++k) {
        const int lead = nonZero(-3, 3);
        const int r = pick(-6, 6);
        int s = pick(-6, 6);
        if (s == r)
            s = r + 1;
        const int p = -lead * (r + s);
        const int q = lead * r * s;
        std::string left = (lead == 1 ? "" : lead == -1 ? "-" : std::to_string(lead) + "*") + std::string("[x]^2");
        if (p != 0)
            left += Term(p, "x", false);
        corpus.push_back({"quadratic " + std::to_string(k), {{left, Number(-q)}}, "x", {}, {{"x", double(r)}}});
    }

    // f(x) = a for every function of the table with an inverse; x planted
    // inside the inverse's branch.
    struct Function {
        const char* name;
        double x;
        bool principal;
    };
    const Function functions[] = {
        {"LN", 2.5, false},     {"SIN", 0.5, true},   {"COS", 0.7, true},     {"TAN", 0.4, true},
        {"EXP", 1.2, false},    {"SQT", 2.0, false},  {"SQR", 1.5, false},    {"ASIN", 0.3, false},
        {"ACOS", 0.9, false},   {"ATAN", 0.6, false}, {"SINH", 0.8, false},   {"COSH", 1.1, false},
        {"TANH", 0.5, false},   {"SQRT", 3.0, false}, {"ARSINH", 1.3, false}, {"ARCOSH", 2.0, false},
        {"ARTANH", 0.4, false},
    };
    for (const Function& f : functions) {
        Case c{std::string("function ") + f.name,
               {{std::string(f.name) + "([x])", "[a]"}},
               "x",
               {"a"},
               {{"x", f.x}, {"a", 0}},
               0,
               f.principal};
        corpus.push_back(c);
    }

    // x^n = a and b^x = a.
    for (int n = 2; n <= 5; ++n)
        corpus.push_back({"power " + std::to_string(n),
                          {{"[x]^" + std::to_string(n), "[a]"}},
                          "x",
                          {"a"},
                          {{"x", 1.5}, {"a", std::pow(1.5, n)}},
                          0,
                          false});
    for (int b = 2; b <= 4; ++b)
        corpus.push_back({"exponent " + std::to_string(b),
                          {{std::to_string(b) + "^[x]", "[a]"}},
                          "x",
                          {"a"},
                          {{"x", 1.7}, {"a", std::pow(b, 1.7)}}});
    return corpus;
}

/// Replaces every label by its value in brackets; helper labels first get
/// the value of their defining equation.
class PointEvaluator {
public:
    explicit PointEvaluator(const std::map<std::string, double>& point)
        : m_point(point)
    {
    }

    /// False when the text does not evaluate (or a label has no value).
    bool Value(const std::u16string& text, double& out)
    {
        std::u16string replaced;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] != u'[') {
                replaced += text[i];
                continue;
            }
            const size_t close = text.find(u']', i);
            if (close == std::u16string::npos)
                return false;
            const std::string name = Narrow(text.substr(i + 1, close - i - 1));
            const auto found = m_point.find(name);
            if (found == m_point.end())
                return false;
            const std::string value = "(" + Number(found->second) + ")";
            replaced += std::u16string(value.begin(), value.end());
            i = close;
        }
        return m_parser.TryEvaluateText(replaced.c_str(), 0.0, &out) && std::isfinite(out);
    }

    void Define(const std::string& name, double value) { m_point[name] = value; }

private:
    std::map<std::string, double> m_point;
    ParserBaseObj<double> m_parser{DefaultNumListFormat};
};

bool Near(double a, double b)
{
    return std::fabs(a - b) <= 1e-6 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

std::u16string Wide(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

std::string Json(std::u16string_view text)
{
    std::string out = "\"";
    for (char c : Narrow(text)) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '"' || c == '\\')
            out += '\\' + std::string(1, c);
        else
            out += c;
    }
    return out + "\"";
}

/// Stops a solver that runs longer than its bound, as a watching thread.
class Watchdog {
public:
    Watchdog(SolverObj& solver, std::chrono::seconds bound)
        : m_thread([this, &solver, bound] {
            std::unique_lock<std::mutex> lock(m_mutex);
            if (!m_done.wait_for(lock, bound, [this] { return m_finished; }))
                solver.RequestStop();
        })
    {
    }
    ~Watchdog()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

struct Outcome {
    std::vector<std::u16string> results; // right sides of the searched label's result equations
    std::vector<std::pair<std::u16string, std::u16string>> helpers; // helper labels and their values
    std::u16string conditions;
    int error = 0;
};

/// Runs the case, checking the planted point after every elimination step.
Outcome RunCase(const Case& c)
{
    FunctionArrObj list;
    for (const auto& [left, right] : c.equations) {
        list.Add();
        list.Current().SetLabel(RVPStr(Wide(left).c_str()));
        list.Current().m_expression = RVPStr(Wide(right).c_str());
    }
    std::u16string keep;
    for (const std::string& k : c.keep)
        keep += Wide(Label(k));
    SolverObj solver(&list, RVPStr(Wide(c.searched).c_str()), RVPStr(keep.c_str()), RVPStr(), c.flags,
                     DefaultNumListFormat, nullptr, nullptr);
    const Watchdog watchdog(solver, std::chrono::seconds(20));
    solver.PrepareSolver();
    int step = 0;
    while (!solver.Failed() && !solver.Finished() && solver.EliminationStep()) {
        ++step;
        if (solver.Finished())
            break;
        if (!c.stepCheck)
            continue;
        // Every equation still holds at the planted point; helper labels
        // take the value of their equation.
        PointEvaluator at(c.point);
        for (const CpxObj& e : list) {
            const std::string label = Narrow(e.Label().View());
            double v = 0;
            if (label.rfind("[@", 0) == 0 && at.Value(std::u16string(e.m_expression.View()), v))
                at.Define(label.substr(1, label.size() - 2), v);
        }
        bool first = true;
        for (const CpxObj& e : list) {
            if (std::exchange(first, false))
                continue;
            double left = 0;
            double right = 0;
            const bool both = at.Value(std::u16string(e.Label().View()), left) &&
                at.Value(std::u16string(e.m_expression.View()), right);
            EXPECT_TRUE(both && Near(left, right))
                << c.name << ", step " << step << ": " << Narrow(e.Label().View()) << " = "
                << Narrow(e.m_expression.View()) << " (" << left << " against " << right << ")";
        }
    }
    Outcome out;
    out.error = solver.ErrorCode();
    out.conditions = std::u16string(solver.Conditions().View());
    const std::u16string searched = Wide(Label(c.searched));
    bool first = true;
    for (const CpxObj& e : list) {
        if (std::exchange(first, false) || !(e.m_flags & SolverObj::kResultMark))
            continue;
        if (e.Label().View() == searched)
            out.results.emplace_back(e.m_expression.View());
        else if (e.Label().View().substr(0, 2) == u"[@")
            out.helpers.emplace_back(e.Label().View(), e.m_expression.View());
    }
    return out;
}

} // namespace

TEST(SolverCorpus, PlantedPointsHoldAndAreFound)
{
    const std::vector<Case> corpus = BuildCorpus(EnvironmentNumber("KV_SOLVER_SEED", 20261215),
                                                 static_cast<int>(EnvironmentNumber("KV_SOLVER_REPEAT", 1)));
    TempDir dir("kvsolver");
    // KV_SOLVER_RESULTS keeps the results file of a widened run for a look.
    const char* kept = std::getenv("KV_SOLVER_RESULTS");
    const std::string path = kept != nullptr ? std::string(kept) : std::string(dir.File("results.jsonl").utf8_str());
    std::ofstream file(path);
    for (Case c : corpus) {
        if (c.name.rfind("function ", 0) == 0) {
            // The planted parameter is the function's value at x.
            std::u16string text = Wide(c.equations[0].first);
            PointEvaluator at(c.point);
            ASSERT_TRUE(at.Value(text, c.point["a"])) << c.name;
            c.low = 0.8 * c.point["a"];
            c.high = 1.2 * c.point["a"];
        }
        const Outcome out = RunCase(c);
        EXPECT_EQ(out.error, 0) << c.name;
        bool found = false;
        PointEvaluator at(c.point);
        for (const auto& [label, expression] : out.helpers) {
            double v = 0;
            ASSERT_TRUE(at.Value(expression, v)) << c.name << ": " << Narrow(label);
            at.Define(Narrow(label.substr(1, label.size() - 2)), v);
        }
        for (const std::u16string& r : out.results) {
            double v = 0;
            found = found || (at.Value(r, v) && Near(v, c.point.at(c.searched)));
        }
        // A deep continued fraction amplifies the nine digits of the planted
        // parameter past the evaluator's tolerance: the exact check below
        // decides for those.
        EXPECT_TRUE(found || c.family == "nested")
            << c.name << ": the planted value of " << c.searched << " is no result";

        file << "{\"name\": " << Json(Wide(c.name)) << ", \"equations\": [";
        for (size_t i = 0; i < c.equations.size(); ++i)
            file << (i ? ", " : "") << "[" << Json(Wide(c.equations[i].first)) << ", "
                 << Json(Wide(c.equations[i].second)) << "]";
        file << "], \"searched\": " << Json(Wide(c.searched)) << ", \"keep\": [";
        for (size_t i = 0; i < c.keep.size(); ++i)
            file << (i ? ", " : "") << Json(Wide(c.keep[i]));
        file << "], \"results\": [";
        for (size_t i = 0; i < out.results.size(); ++i)
            file << (i ? ", " : "") << Json(out.results[i]);
        file << "], \"helpers\": [";
        for (size_t i = 0; i < out.helpers.size(); ++i)
            file << (i ? ", " : "") << "[" << Json(out.helpers[i].first) << ", " << Json(out.helpers[i].second) << "]";
        file << "], \"conditions\": " << Json(out.conditions) << ", \"error\": " << out.error
             << ", \"principal\": " << (c.principal ? "true" : "false") << ", \"range\": [" << c.low << ", " << c.high
             << "], \"family\": " << Json(Wide(c.family)) << ", \"exact\": " << (c.exact ? "true" : "false") << "}\n";
    }
    file.close();

    if (std::system("python3 -c 'import sympy' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 with SymPy is not installed (scripts/deps installs python3-sympy)";
    const std::string checker = std::string(KV_TEST_DATA_DIR) + "/../solver/check_solver_results.py";
    const std::string command = "python3 '" + checker + "' '" + path + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "the computer algebra check failed (see its output above)";
}

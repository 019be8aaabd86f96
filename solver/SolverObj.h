// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/FunctionArrObj.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "solver/SolverTools.h"

#include <string>
#include <string_view>
#include <vector>

/// SolverObj: one solve request and every rewriting operation of the solver.
/// The sides of the equations are read into token strings over the symbol
/// table of SolverTools and rewritten there.
///
/// Operations stop as soon as the error code is set and leave their strings
/// as far as they got; callers then discard them.
class SolverObj : public SolverTools {
public:
    /// Option bits of a solve request.
    enum Flags : int {
        kExtractConstants = 1, ///< a compound constant coefficient is named by a helper equation
        kSingleStep = 2, ///< equation listings in the result text of every step
        kShorting = 4, ///< the common-factor search runs while isolating
        kShowRules = 8, ///< the protocol is written; when clear it is dropped
    };
    /// Bit of an equation entry's flags that marks a result equation.
    static constexpr int kResultMark = CpxObj::FlagValueCurrent;

    /// A solve request over equations (not owned; entry 0 is the list's
    /// placeholder). The texts are copied; trace and protocol stay with the
    /// caller and may be null, and the protocol is not used unless flags
    /// hold kShowRules.
    SolverObj(FunctionArrObj* equations, const RVPStr& searchedLabel, const RVPStr& keepList,
              const RVPStr& keepTogetherList, int flags, const NumListFormat& format, RVPStr* trace, RVPStr* protocol);
    /// A solver without equations, for rewriting single terms.
    SolverObj(const NumListFormat& format, RVPStr* trace, RVPStr* protocol);

    // ---- Read by the callers after a unit of work ----

    bool Solved() const { return m_solved; }
    bool Finished() const { return m_finished; }
    bool StepResult() const { return m_stepResult; }
    const RVPStr& ResultText() const { return m_resultText; }
    const RVPStr& SearchedLabel() const { return m_searchedLabel; }
    const RVPStr& KeepList() const { return m_keepList; }
    const RVPStr& KeepTogetherList() const { return m_keepTogetherList; }
    FunctionArrObj* Equations() const { return m_equations; }
    bool ExtractConstants() const { return m_extractConstants; }
    bool SingleStep() const { return m_singleStep; }
    bool Shorting() const { return m_shorting; }
    int HelperCounter() const { return m_helperCounter; }
    int CurrentIndex() const { return m_currentIndex; }

    // ---- Reading equations into token strings ----

    /// TextToTokens on the left side with reset, then on the right side
    /// without.
    void TokeniseSides(std::u16string& left, std::u16string& right, bool reset);
    /// Replaces formula text by its token string. reset starts a fresh symbol
    /// table (entry 1 is the number one). Sets kSolverSyntax,
    /// kSolverParenthesis, kSolverMemory or kSolverTooLong on failure.
    void TextToTokens(std::u16string& text, bool reset);

    // ---- Simplification rules ----

    /// Summands of a token string as SortFactors writes them: entry 0 is an
    /// empty placeholder, entry k is summand k's sign ('+' when it had none)
    /// followed by its factors, each with its operator.
    using SummandList = std::vector<std::u16string>;

    /// Folds number factors, cancels a factor against its reciprocal, drops
    /// factors one and combines powers of one base or of one exponent.
    void SimplifyProducts(std::u16string& tokens);
    /// tokens := tokens * other or tokens / other (op '*' or '/'); other
    /// "-" negates. An empty other empties tokens.
    void MultiplyBy(std::u16string& tokens, char16_t op, std::u16string_view other);
    /// Multiplies out bracket products and clears divisions by brackets by
    /// multiplying both strings, then simplifies both (constants summed, like
    /// summands merged, common factors cancelled). With a denominator "1" as
    /// first string and an expression as second, the first collects the
    /// divisors cleared from the second. equationSides: the strings are the
    /// two sides of an equation being solved (see CancelCommonFactors).
    void ClearFractions(std::u16string& first, std::u16string& second, bool equationSides = false);
    /// Before-part (up to the first bracket group, with the operator and a
    /// sign in front of it) and the group with its brackets; both empty when
    /// there is no group.
    void SplitAtBracket(std::u16string_view summand, std::u16string& before, std::u16string& group, size_t& pos);
    /// The factors after a bracket group to the end of the summand.
    void ReadAfterBracket(std::u16string_view summand, std::u16string& after, size_t& pos);
    /// Multiplies both strings by divisor (an operand or bracket group): a
    /// summand dividing by it loses that division, the others get it as a
    /// factor. True when a division was cancelled (then the condition
    /// " ElimDiv: " is recorded).
    bool MultiplySidesByDivisor(std::u16string& first, std::u16string& second, std::u16string_view divisor);
    /// Drops the first factor of summand (unsigned) equal to factor; the
    /// number one remains of a summand that had only it. False when absent.
    bool RemoveFactor(std::u16string& summand, std::u16string_view factor);
    /// Adds all constant summands into one, placed last; none when they add
    /// up to 0.
    void SumConstants(std::u16string& tokens);
    /// True when summand (with its sign) is a number or number/number;
    /// value then holds it as a fraction.
    bool ReadConstantSummand(std::u16string_view summand, mpq_class& value);
    /// Appends the exact value as tokens: a sign, then a whole number, or a
    /// whole numerator "/" denominator.
    void ConstantToTokens(const mpq_class& value, std::u16string& tokens);
    /// Moves every factor's own sign into the sign of its summand.
    void ExtractFactorSigns(std::u16string& tokens);
    /// The summand list of tokens; simple factors ordered by symbol index,
    /// bracket factors behind them as they stand. Without includeOnes the
    /// factors one are left out.
    SummandList SortFactors(std::u16string_view tokens, bool includeOnes);
    /// Merges equal summands into one times their count and drops opposite
    /// pairs.
    void CombineLikeSummands(std::u16string& tokens);
    /// The factors that every summand of both strings holds.
    std::vector<std::u16string> CommonFactors(std::u16string_view first, std::u16string_view second);
    /// Divides both strings by their common factors (the number one and the
    /// number 0 excepted). With equationSides a multiplied factor that holds
    /// a label still to be solved for stays: dividing x*a = x*b by x would
    /// lose the solution x = 0.
    void CancelCommonFactors(std::u16string& first, std::u16string& second, bool equationSides = false);
    /// True when the operand (a token string) holds a label that may still
    /// be solved for: the searched label or (unless searchedOnly) one that
    /// is not known. Helper labels stand for constants and do not count.
    bool HoldsUnsolvedLabel(std::u16string_view operand, bool searchedOnly = false) const;
    /// True for the operand of the searched label or of a power [x]^n of it
    /// (n a positive whole number).
    bool IsPowerOfSearchedLabel(std::u16string_view operand) const;
    /// Appends the result equation searched label = 0, unless there is one.
    void AppendZeroSolution();
    /// Every long whole number of the equation list and the conditions in
    /// the form the evaluator reads (ReadableText): what the document gets.
    void MakeListReadable();
    /// Repeated equal factors of a summand become one power.
    void CollectPowers(std::u16string& tokens);
    /// The first factor that divides ("/" and its operand), or empty.
    std::u16string FindDivisor(std::u16string_view tokens);
    /// True when tokens can stand as a constant coefficient: longer than one
    /// operand, and every label in it (inside brackets too) is a known label,
    /// neither the searched label nor a helper label ("[@...").
    bool IsConstantExpression(std::u16string_view tokens);

    /// Labels never chosen for elimination: the searched label, the keep
    /// list and every label eliminated so far (with their brackets).
    RVPStrSet m_knownLabels;

    // ---- Factoring out ----

    /// Rewrites a sum into factored form: the factor met in most summands is
    /// pulled out in front of a bracket of what remains of them, again and
    /// again; keep-together labels are never pulled out.
    void FactorOut(std::u16string& tokens);
    /// When every summand of sum stands in list with one common relative
    /// sign (and, exact, list holds nothing else), those entries are deleted
    /// and the sign (+1 or -1) returned; otherwise 0 and list is unchanged.
    int MatchSumInList(std::u16string_view sum, SummandList& list, bool exact);
    /// For a one-summand product: a bracket factor whose sum stands in list,
    /// or as the bracket of a list entry. On success product becomes that
    /// bracket factor, other gets the remaining factors, cofactor what the
    /// list contributed, and the sign is returned.
    int MatchBracketFactor(std::u16string& product, SummandList& list, std::u16string& other, std::u16string& cofactor);
    /// The first list entry with a bracket factor whose sum equals sum up to
    /// a sign: the entry is deleted, its other factors (with its sign) become
    /// the cofactor and the sign is returned; 0 when there is none.
    int TakeBracketSummand(std::u16string_view sum, SummandList& list, std::u16string& cofactor);

    /// Labels (with brackets) that FactorOut never pulls out of a sum.
    RVPStrSet m_keepTogetherLabels;

    // ---- Normal form ----

    /// Over a common denominator, factored, divided by the denominator; with
    /// bracket a compound result stands in brackets. An empty result is the
    /// number 0.
    void SimplifyExpression(std::u16string& tokens, bool bracket);
    /// Puts tokens in round brackets unless they are one operand or nothing
    /// and do not begin with '-'.
    static void BracketIfCompound(std::u16string& tokens);

    /// The token of a whole number ("-" in front of a negative one). Empty
    /// when the table is full or the number leaves kMaxConstantBits
    /// (kSolverConstantOverflow).
    std::u16string NumberToken(const mpz_class& value);
    /// The conditions the rewriting relied on, one "<> 0" line each.
    const RVPStr& Conditions() const { return m_conditions; }

    // ---- Isolating a label ----

    /// Rewrites the equation left = right (token strings) into label =
    /// solution for the label token (kind and index: any operand whose index
    /// is label's counts as the label). On failure label is emptied and the
    /// sides stay; kSolverNoSquareResult when the label both multiplies and
    /// divides. May append result equations (a second root, a helper
    /// equation naming a constant coefficient).
    void IsolateLabel(std::u16string& left, std::u16string& right, std::u16string& label, bool extractConstants);
    /// solution := solution / coefficient; the coefficient is used up. A
    /// constant coefficient 0 sets kSolverDivisionByZero.
    void DivideByCoefficient(std::u16string& coefficient, std::u16string& solution, bool extractConstants);
    /// For square * label^degree + rest = 0: rest becomes the root
    /// (-rest / square)^(1/degree); for an even degree the negative root is
    /// appended as a result equation.
    bool RemoveExponent(std::u16string& rest, std::u16string_view label, std::u16string& square, int degree);
    /// For square * label^2 - linear * label + rest = 0: rest / linear
    /// becomes the first root; the second is appended as a result equation.
    void SolveQuadratic(std::u16string& linear, std::u16string& rest, std::u16string_view label,
                        std::u16string& square);
    /// The helper label that names coefficient number counter of the
    /// searched label [x]: "[@x-0]", "[@x-1]", ...
    std::u16string HelperLabel(int counter) const;

    // ---- Solving for a label and substitution ----

    /// Solves left = right (formula texts, rewritten in place) for label. In
    /// eliminate mode the first unknown label of the equation is chosen
    /// (helper labels and known labels are skipped). On return label holds
    /// the label solved for, empty when none could be isolated; the sides
    /// then read label = solution. inner: the call on a sub-expression of an
    /// outer one, which keeps the symbol table.
    void SolveForLabel(RVPStr& left, RVPStr& right, RVPStr& label, bool eliminate, bool extractConstants, bool inner);
    /// Solves left = right for label; on success the left side becomes
    /// solution (label = T turns into solution = T) and true is returned.
    bool SubstituteLabel(const RVPStr& label, const RVPStr& solution, RVPStr& left, RVPStr& right,
                         bool extractConstants);

    // ---- Common-factor search ----

    /// Looks for a factor (a product, or a sum of products) that both sums
    /// share; when found both become their quotients by it and
    /// " Elim: factor <> 0" is recorded. Sums beyond 255 summands, searches
    /// estimated at 100000 states or more, and factors other than a plain
    /// operand leave the sums as they are.
    void CommonFactorSearch(std::u16string& first, std::u16string& second);

    // ---- The driver ----

    /// Resets the run (error code, conditions, result marks, label sets,
    /// helper counter), removes lines that hold no equation and builds the
    /// known labels. Called once before the first EliminationStep.
    void PrepareSolver();
    /// Adds the labels of a list text (separated by the list separator,
    /// "[a]b" counts as two) to set, each in square brackets.
    void ParseLabelList(RVPStrSet& set, std::u16string_view text);
    /// Clears the result mark of every entry, the placeholder included.
    void ClearResultMarks();
    /// One unit of an elimination run: solves the next equation that holds
    /// an unknown label and substitutes the solution into the others, or,
    /// once every equation was tried, solves for the searched label. False
    /// once the run has finished.
    bool EliminationStep();
    /// True when an equation other than entry index holds the searched label.
    bool OthersHoldSearchedLabel(int index) const;
    /// The last step of a run: every equation solved for the searched label;
    /// kSolverNotSolved when none could be.
    void SolveForSearchedLabel();
    /// Applies "operator operand" to both sides of every equation ('*', '/',
    /// '+', '-'), or solves every equation for the operand ('='). True when
    /// no error is set.
    bool ApplyToBothSides(std::u16string_view operand, char16_t op);

    /// Normalises the power operand of text from start to end (base, '^',
    /// exponent): base and exponent in normal form, numeric powers folded
    /// (only when the base's normal form is one number and the result is a
    /// storable number), constant summands of the exponent pulled out as a
    /// factor in front. start, end and depth follow the text. False when
    /// nothing of a power remains (it became a number token, written in
    /// front of end).
    /// base^exponent exactly: a whole exponent always, a fractional one
    /// when the root is rational. out = 0 when it is not folded; false with
    /// kSolverConstantOverflow when the power would leave kMaxConstantBits.
    bool ExactPower(const mpq_class& base, const mpq_class& exponent, mpq_class& out);
    bool NormalisePower(RVPStr& text, int& start, int& end, int& depth);

private:
    void AddCondition(std::u16string_view prefix, std::u16string_view operand);
    /// The same for a divisor given as formula text.
    void AddConditionText(std::u16string_view prefix, std::u16string_view text);
    bool ClearPass(std::u16string& scanned, std::u16string& other, int& steps);
    void SimplifyFactorList(std::vector<std::u16string>& factors);
    void FoldAllNumbers(std::vector<std::u16string>& factors);
    void FoldNumbers(std::vector<std::u16string>& factors, size_t i, size_t& j);
    bool CombinePowers(std::vector<std::u16string>& factors, size_t i, size_t& j);
    std::vector<std::u16string> Factors(std::u16string_view summand);

    /// Appends a result equation label = expression behind all others; the
    /// list's cursor stays where it was.
    void AppendResultEquation(std::u16string_view label, std::u16string_view expression);

    // ---- Nested fractions ----

    /// True when a bracket group that divides holds a division by a label or
    /// a group itself.
    bool HasNestedDivision(std::u16string_view tokens) const;
    /// The formula texts of every divisor, at any depth, that holds the label
    /// (its index unit; 0: any label).
    std::vector<std::u16string> DivisorsHolding(std::u16string_view tokens, char16_t labelIndex);
    /// Sums summands that differ only in their number factors, exactly.
    void MergeLikeTerms(std::u16string& tokens);
    /// tokens as one numerator over one denominator, both without brackets,
    /// built from the innermost group out; the factors common to both are
    /// cancelled at every level, so a continued fraction stays as small as
    /// its value.
    void ToSingleFraction(std::u16string_view tokens, std::u16string& numerator, std::u16string& denominator);
    /// With a nested division on either side: left = right becomes
    /// numerator(left) * denominator(right) = numerator(right) *
    /// denominator(left), each side multiplied by every denominator once.
    /// Every denominator that holds a label is recorded as an " ElimDiv: "
    /// condition.
    void ClearNestedFractions(std::u16string& left, std::u16string& right);
    /// True when root put for label makes one of the denominators (formula
    /// texts) 0. Leaves no condition, protocol line or error behind.
    bool MakesADenominatorZero(const std::vector<std::u16string>& denominators, std::u16string_view label,
                               std::u16string_view root);
    /// Drops the roots of label that make a denominator of the equation as
    /// it was written 0: the appended ones from entry first on, and the
    /// solution side (replaced by a surviving appended root, or false when
    /// none is left). Each dropped root is listed in the protocol.
    bool DropFalseRoots(const std::vector<std::u16string>& denominators, std::u16string_view label,
                        std::u16string& solution, int first);
    /// Inverts the outermost operation of sub = other (a power, an exponent
    /// or a function with an inverse) so that the part holding label stands
    /// alone; false when there is nothing to invert.
    bool InvertSubExpression(RVPStr& sub, RVPStr& other, const RVPStr& label);
    /// Formula text in normal form (read, SimplifyExpression, written).
    std::u16string NormalText(std::u16string_view text, bool bracket);
    /// Label + "=" + expression + "\r\n" for every entry that holds an
    /// equation.
    void AppendListing(RVPStr& out);
    /// The searched label as a label text: in square brackets.
    RVPStr BracketedSearchedLabel() const;

    RVPStr m_searchedLabel;
    RVPStr m_keepList;
    RVPStr m_keepTogetherList;
    /// Helper labels made so far ("[@x-0]", "[@x-1]", ...).
    int m_helperCounter = 0;
    /// Set while the final solve runs: a plain factor of the searched label
    /// common to both sides is then cancelled and its solution 0 kept as a
    /// result equation of its own.
    bool m_finalSolve = false;
    /// Set while an elimination step looks for an equation whose label can
    /// be isolated without cancelling a factor of the searched label that
    /// its coefficient and the rest share: x*y = 3*x gives y = 3 only where
    /// x <> 0, and the solution x = 0 would be lost. Such equations wait
    /// until no other one can be solved.
    bool m_avoidLabelDivisors = false;
    /// Set when an isolation was refused for that reason.
    bool m_avoidedLabelDivisor = false;
    /// Set while an elimination step takes an equation as it comes, after
    /// none could be solved without such a cancelling, and no other equation
    /// holds the searched label: x*A = x*B then holds for x = 0 whatever the
    /// other labels are, so x = 0 is kept as a result of its own before the
    /// factor x is cancelled for the rest.
    bool m_keepZeroOfSearched = false;
    /// Set while a solved label is carried into another equation: a label
    /// that stands only inside a power or a function call is then not freed
    /// by inverting it (the inverse gives one branch, sqrt(x) for x^2), and
    /// m_avoidedInversion tells the substitution to put the solution in the
    /// label's place instead.
    bool m_noInversion = false;
    bool m_avoidedInversion = false;
    FunctionArrObj* m_equations = nullptr;
    /// The next equation an elimination step tries.
    int m_currentIndex = 1;
    bool m_extractConstants = false;
    bool m_singleStep = false;
    bool m_shorting = false;
    bool m_solved = false;
    bool m_finished = false;
    bool m_stepResult = true;
    RVPStr m_resultText;
    /// One line per condition, such as " ElimSame: [x] <> 0\r\n".
    RVPStr m_conditions;

    /// What one operand read left: a complete operand, an opened group, or
    /// rewritten text to be read again from the same place.
    enum class OperandRead { Operand, Group, Again };
    OperandRead ReadOperandAt(RVPStr& text, int& pos, int& depth, bool& afterProduct, bool& afterSign);
    void SyntaxError(const RVPStr& text);

    /// Nesting of TextToTokens through the bases and exponents of powers.
    int m_readDepth = 0;
};

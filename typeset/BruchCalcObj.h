// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlArrObj.h"

#include <string>
#include <vector>

struct BruchType;
struct FractionPart;
class TextMeasurer;
class ZahlFormatObj;

/// BruchCalcObj ("Bruch": fraction). Typesets one formula line into the
/// display form of its BruchType: runs of characters between position
/// markers, stacked fractions for "\", raised exponents for "^", the rows of
/// every group and the extents that size tall brackets. "/" stays inline and
/// "*" shows as a middle dot outside labels.
///
/// One object lays out one line and is then discarded; all state lives in the
/// object and the line record. Any syntax fault, a refused marker or nesting
/// deeper than kMaxDepth sets the line's HasError and ErrorPos, and the line
/// is then shown as plain text.
class BruchCalcObj {
public:
    /// Nesting limit of typeset groups (whole formula, numerators,
    /// denominators, exponents; brackets do not count).
    static constexpr int kMaxDepth = 50;

    /// Empties RowLevel, MarkerX, LevelsAbove and LevelsBelow of line.
    /// format gives the separators and number scanner (the editor passes its
    /// evaluator); window measures. showAllBrackets keeps the outer brackets
    /// of fraction and power operands; markLabels measures labels and comments
    /// in their fonts and sets label subscripts.
    BruchCalcObj(BruchType* line, const ZahlFormatObj* format, TextMeasurer* window, bool showAllBrackets,
                 bool markLabels);

    /// Typesets the NUL-terminated text as group n starting at pixel x and
    /// returns its width (0 after a failure). termFlag and fractionFlag are set
    /// when a term, resp. a term other than a power, was laid out inside.
    /// nested counts one nesting level. sourceOffset is the index of text in
    /// the line's SourceText, so that error positions point into the line.
    /// The editor calls it once per line with n = GetMarkerCounter() + 1 and
    /// nested true.
    int TypesetExpression(const char16_t* text, int x, bool& termFlag, bool& fractionFlag, int n, bool nested,
                          int sourceOffset = 0);

    int GetMarkerCounter() const { return m_markerCounter; }

private:
    /// Tokenizer state of one TypesetExpression call.
    struct Scan {
        int pos = 0;
        int depth = 0;
        std::vector<int> brackets; // per bracket depth: "(" or call position, -1 after an operator
        int commentStart = -1; // opening quote of an unterminated comment
        int underscore = 0; // first "_" inside a label; 0 when none
        int primary = -1; // start of the primary that ends at pos; -1 after anything else

        /// The entry of the current depth; the stack grows (with -1) to reach it.
        int& Bracket()
        {
            if (brackets.size() <= static_cast<size_t>(depth))
                brackets.resize(static_cast<size_t>(depth) + 1, -1);
            return brackets[static_cast<size_t>(depth)];
        }
    };
    /// One fraction or power term found by NextToken.
    struct Term {
        bool found = false;
        int op = 0; // index of "\" or "^"
        int start = 0; // first character of the left operand
        int end = -1; // last character of the right operand; -1 while unknown
        int opDepth = 0; // bracket depth of the operator
    };
    /// Where a group writes: its number, bracket group stack and running width.
    struct GroupCtx {
        const char16_t* text;
        int offset;
        int n;
        bool nested;
        std::vector<int> groups; // element 0 unused; top = current bracket group
        int x;
        int width = 0;
    };

    // Tokens and stretches
    bool NextToken(GroupCtx& g, Scan& s, Term& t);
    bool ReadOperand(GroupCtx& g, Scan& s, Term& t);
    bool ReadOperator(GroupCtx& g, Scan& s, Term& t, bool firstToken, bool wasOperator, bool wasSign,
                      bool& operatorSeen, bool& signSeen);
    bool TypesetStretch(GroupCtx& g, int from, int to, bool commentMode);
    int TypesetLabelRun(GroupCtx& g, const std::u16string& run, int x, int sourcePos);
    static void MiddleDots(std::u16string& run);

    // Terms
    bool TypesetExponent(GroupCtx& g, const Term& t, bool& termFlag, bool& fractionFlag, int& raise);
    bool TypesetTerm(GroupCtx& g, const Term& t, int raise);
    bool TypesetRaised(GroupCtx& g, const Term& t, int raise);
    bool TypesetNumerator(GroupCtx& g, const Term& t, FractionPart& part);
    bool TypesetDenominator(GroupCtx& g, const Term& t, FractionPart& part);
    bool TypesetFractionPart(GroupCtx& g, const char16_t* text, int offset, int rowStep, FractionPart& part);
    bool AddFractionBar(GroupCtx& g, int sourcePos, int& barEnd);
    int TypesetOperand(GroupCtx& g, const char16_t* text, int offset, int x);
    void AfterOperand(int displayStart);
    void BlankRedundantBrackets(int pos);
    int DisplayLength() const;

    // Levels and vertical placement
    void LevelPass(int n, bool termFlag, bool firstPass, bool fractionFlag, bool last);
    void ShiftRows(bool away, int first);
    int GapToFractionRow(int n) const;
    int GapToStartRow(int n) const;
    void VerticalPlacement(bool closer, int exponentDepth, int fractionDepth, int n);
    int ExtentAway(int m) const;
    int ExtentToward(int m) const;

    // Line record access
    bool AddMarker(int parent, int bracketGroup, int x, int sourcePos);
    void Fail(int sourcePos);
    short Row(long m) const;
    void RaiseAbove(int group, int value);
    void RaiseBelow(int group, int value);

    BruchType* m_line;
    const ZahlFormatObj* m_format;
    TextMeasurer* m_window;
    bool m_showAllBrackets;
    bool m_markLabels;
    int m_fractionDepth = 0;
    int m_exponentDepth = 0;
    int m_markerCounter = 0;
    /// Per nesting depth: a marker recorded by the term at that depth (-1: none).
    ShortArrObj m_referenceMarkers;
    /// Per nesting depth: the marker counter when the term at that depth began (-1: none).
    ShortArrObj m_startCounts;
    int m_depth = 0;
    bool m_failed = false;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class ParserObj;

/// Steps over formula text that the evaluator is not to read (the branch of
/// an IF not taken, an integrand at the first point of a run) by the same
/// grammar the evaluator reads it with, without evaluating or rewriting
/// anything. So the step ends on the same element whether the text is as
/// typed or rewritten into references: a reference ('#', '=' or '%' with its
/// index unit) is one element exactly where a factor begins, and an index
/// unit that happens to be ',', ')' or '"' is never taken for a delimiter.
/// Text the grammar rejects is stepped over without an error, one element
/// at a time, so a syntax error in skipped text never shows.
class GrammarSkipper {
public:
    /// How a skip ended.
    enum class End {
        Separator, ///< on the list separator at bracket depth 0 (not stepped over)
        Closed, ///< a ')' that closes more than the text opened was stepped over
        TextEnd, ///< the end of the text
        TooDeep, ///< nested too deeply to read (the evaluator fails with 111)
    };

    /// format: the evaluator whose list separator and number format apply.
    explicit GrammarSkipper(const ParserObj& format);

    /// Steps over one expression from pos.
    End SkipExpression(const char16_t* text, int& pos);
    /// Steps over expressions joined by list separators up to and over the
    /// ')' that closes them: the rest of an argument list.
    End SkipToClose(const char16_t* text, int& pos);

    /// Limit on nested levels; chains such as 1^1^...^1 nest the reading.
    static constexpr int kMaxNesting = 2000;

private:
    End Expression();
    void PowerOperand();
    void Factor(bool readSign);
    End ArgumentList(); // after its '(' was stepped over
    void Blanks();
    bool AtSeparator() const;
    bool Deeper();

    const ParserObj& m_format;
    const char16_t* m_text = nullptr;
    int m_pos = 0;
    int m_depth = 0;
    bool m_tooDeep = false;
};

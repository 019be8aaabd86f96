// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/TextPos.h"
#include "typeset/TextMeasurer.h"

#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <vector>

class TKVEdit;
struct BruchType;
class wxDC;

/// Walks the lines of a TKVEdit as they are shown: typeset lines from their
/// display text and marker arrays (runs on their rows, fraction bars, tall
/// brackets), text lines and lines shown plain from their source text (style
/// codes switch the font, parentheses coloured by depth), labels and comments
/// in their fonts and colours, the selection and the error highlight.
///
/// With a context it draws; without one it draws nothing and only places the
/// caret (where the caret's column is passed) and, when asked, collects the
/// client x of every column boundary for hit tests. Both walks compute every
/// x the same way, so the caret always stands where the text was drawn.
///
/// The measuring context of the editor must be open (BeginCalc).
class TKVEditPainter {
public:
    /// A column boundary of a line as drawn: client x and the top of its row.
    struct Boundary {
        int column;
        int x;
        int rowTop;
    };

    TKVEditPainter(TKVEdit& edit, wxDC* dc);

    /// Draws list index `index` with its top at client y `top`; returns the
    /// layout x at which the line ends.
    int DrawLine(int index, int top);

    /// Draws for a picture of the lines, whatever the desktop's colours: no
    /// selection and no caret, black text (labels, comments, errors and the
    /// depth colours of brackets in their own colours) on a transparent
    /// background, no page-break decoration.
    void SetPictureMode();

    /// Collects the boundaries of the next DrawLine (drawing nothing).
    void CollectBoundaries(std::vector<Boundary>* out) { m_boundaries = out; }

    /// Depth colour of a parenthesis on a line shown plain (depth from 1).
    static wxColour DepthColour(int depth);

private:
    enum class Kind { Typeset, Text, Plain };

    void SetColours(bool selected, bool error);
    void UseFont(TextMeasurer::Font font);
    void UseStyle(char16_t styleChar, int size);
    /// Draws (or measures) count units starting with the current label state;
    /// returns the width.
    int Emit(const char16_t* text, int count, int x, int y);
    /// text at (x, y), on the selection's highlight when selected.
    void DrawText(const wxString& text, int x, int y, TextExtent extent);
    int FlushSegment(const std::u16string& units, TextMeasurer::Font font, const wxColour* colour, int x, int y);
    int TallBracket(char16_t ch, int x, int y);
    /// A tall bracket on paper: an elliptic arc over top + bottom at client x.
    void PrintedBracket(char16_t ch, int x, int y, int top, int bottom, int width);
    void DrawRun(const char16_t* text, int count, int& x, int y, int& column);
    void Bar(int x, int y, int xEnd, int yEnd);
    /// At a boundary the runs do not pass (fraction bars, the line's end).
    void Track(int x, int y, int column);
    void PlaceCaret(int x, int y);
    void Record(int column, int x, int y);
    bool IsErrorFrom(int column) const;
    void DrawPageBreak(int top);

    TKVEdit& m_edit;
    wxDC* m_dc;
    std::vector<Boundary>* m_boundaries = nullptr;

    // The line being walked.
    const BruchType* m_line = nullptr;
    int m_index = 0;
    Kind m_kind = Kind::Plain;
    int m_u = 1;
    int m_scroll = 0;
    int m_group = -1;
    int m_labelState = 0; ///< 0, or (closing char << 8) + 1 inside a label or comment
    int m_parenDepth = 0;
    bool m_marking = false;
    /// Printing without colours: labels and comments in the text colour,
    /// comments with their quotes.
    bool m_printPlain = false;
    bool m_selected = false;
    wxColour m_fg;
    wxColour m_bg;
    TextPos m_from;
    TextPos m_to;
    TextPos m_caret;
    bool m_emptySelection = true;
    bool m_picture = false;
    bool m_fillSelection = false;
};

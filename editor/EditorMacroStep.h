// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/TextPos.h"

class KVEditModel;
class KVXmlNode;

/// The editor's steps of a macro, read back for playback. A macro file may
/// come from anywhere, so nothing in it is trusted: positions are clamped to
/// the lines and columns that exist, the lines a step may add after the last
/// one and the blanks it may insert are bounded, and a value that is not a
/// decimal number makes the step invalid (the player then stops).
class EditorMacroStep {
public:
    enum class Result {
        Apply, ///< carry the step out with the values read
        Ignore, ///< the step asks for nothing: pass over it
        Invalid, ///< damaged: stop playing
    };

    /// Lines a text step may add after the last line.
    static constexpr int kMaxAddedLines = 1000;
    /// Blanks a text step without text may insert.
    static constexpr int kMaxBlanks = 1000;
    /// Largest coordinate or size of an embedded window, in pixels.
    static constexpr int kMaxWindowExtent = 100000;

    /// "CMD_SETEDITSELECTION": anchor (startx, starty) and caret (endx, endy),
    /// each clamped into the text (a missing value counts as 0). Ignore
    /// without attributes.
    static Result ReadSelection(const KVXmlNode* step, KVEditModel& model, TextPos& anchor, TextPos& caret);

    /// What a "CMD_EDITINSERT" step does before its text goes in.
    struct Insert {
        /// The caret goes to At first (any position value is not 0).
        bool Positioned = false;
        /// Where the text goes, clamped into the text as it will be once
        /// AddLines empty lines are appended.
        TextPos At;
        /// Empty lines to append so that At's line exists.
        int AddLines = 0;
        /// Without text: the number of blanks to insert (|endx - startx|).
        int Blanks = 0;
    };
    /// "CMD_EDITINSERT"; hasText tells whether the step carries text. Ignore
    /// without attributes; Invalid when the line lies more than
    /// kMaxAddedLines after the last line or the blanks exceed kMaxBlanks.
    static Result ReadInsert(const KVXmlNode* step, bool hasText, KVEditModel& model, Insert& insert);

    /// "CMD_FONTHEIGHT": the point size in "points", 1 to 255. Ignore without
    /// "points"; Invalid for any other value.
    static Result ReadFontHeight(const KVXmlNode* step, int& points);

    /// "CMD_RESIZEWINDOW": left, top, width and height from startx, starty,
    /// endx, endy. Invalid for a negative size or one beyond kMaxWindowExtent.
    static Result ReadWindowRect(const KVXmlNode* step, int& x, int& y, int& width, int& height);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "editor/TextPos.h"

#include <string_view>

/// What the editor's text model needs of the window that shows it. TKVEdit
/// implements it; tests implement it with a recording fake. The model calls
/// it synchronously from inside its operations, in the order the operation
/// lists, and never expects an answer other than IsRecording's.
///
/// Line arguments are list indices (1 = first line).
class KVEditObserver {
public:
    virtual ~KVEditObserver() = default;

    /// Lines firstIndex..lastIndex (lastIndex >= firstIndex, both existing)
    /// changed: lay them out again, setting their Changed flag when
    /// markChanged is true. Lines may have been inserted or removed at or
    /// after firstIndex, so every cached line top and page guide from
    /// firstIndex on is stale; those above it are not.
    virtual void LayoutLines(int firstIndex, int lastIndex, bool markChanged) = 0;

    /// Every line was replaced (the model was cleared): drop all cached
    /// geometry. Nothing needs to be laid out or painted now.
    virtual void LinesReset() = 0;

    /// Line heights above or at the changed lines may differ: move the
    /// embedded windows so they keep their place in the text.
    virtual void MoveEmbeddedWindows() = 0;

    /// The text or the selection changed in a way that needs a full repaint:
    /// scroll the caret into view when scrollToCaret is true and the window
    /// is shown, then update the scrollbars and invalidate the window with
    /// background erase.
    virtual void RefreshView(bool scrollToCaret) = 0;

    /// The system beep (refused input).
    virtual void Beep() = 0;

    /// The modified notice: the model has just set its modified flag.
    /// The window sends "ICM_SETMODIFIED" to its parent.
    virtual void NotifyModified() = 0;

    /// True while a macro is recorded and this editor records into it
    /// (an editor in a dialog never does).
    virtual bool IsRecording() const = 0;

    /// A changed selection, as "CMD_SETEDITSELECTION" (start = anchor,
    /// end = caret). Called only while IsRecording() is true.
    virtual void RecordSelection(TextPos anchor, TextPos caret) = 0;

    /// A command step by name ("CMD_EDITDELETE", "CMD_EDITBACKSPACE",
    /// "CMD_EDITRETURN"). Called only while IsRecording() is true.
    virtual void RecordCommand(const char* commandName) = 0;

    /// Inserted text (line breaks "\r\n" included) starting at start.
    /// Called only while IsRecording() is true.
    virtual void RecordText(std::u16string_view text, TextPos start) = 0;

    /// One typed character; caretAfter is the caret after it.
    /// Called only while IsRecording() is true.
    virtual void RecordChar(char16_t character, TextPos caretAfter) = 0;
};

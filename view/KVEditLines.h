// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/KVEditorLines.h"
#include "editor/TKVEdit.h"
#include "typeset/FormatStrObj.h"

/// The lines of a formula editor as the function collection reads them.
class KVEditLines : public KVEditorLines {
public:
    explicit KVEditLines(TKVEdit& editor)
        : m_Editor(editor)
    {
    }

    int LineCount() override { return m_Editor.Model().LineCount(); }
    RVPStr LineText(int line) override
    {
        FormatStrObj text;
        m_Editor.GetLineText(line, text);
        return text;
    }
    bool IsLineChanged(int line) override { return m_Editor.Lines().IsChanged(line + 1); }
    int LineStart(int line) override { return m_Editor.LineStart(line); }
    int LineOfPosition(int position) override { return m_Editor.LineOfPosition(position); }
    void GetSelection(int& from, int& to) override { m_Editor.GetSelection(from, to); }
    int CaretLine() override { return m_Editor.Model().Selection().Caret().Line - 1; }
    bool IsDocumentEditor() override { return m_Editor.GetMode() == kDocumentMode; }

    /// The editor mode of a document's main editor.
    static constexpr int kDocumentMode = 4;

private:
    TKVEdit& m_Editor;
};

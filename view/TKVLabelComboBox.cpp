// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVLabelComboBox.h"

#include "base/FunctionArrObj.h"
#include "document/KVLabelCollector.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditSearch.h"
#include "view/TKVView.h"

#include <iterator>

// Refills the combo box with the labels of the current editor each time it gets the focus. The
// static EditorLabels does the collecting and also serves the label entry dialog, which asks for
// the names without brackets.
wxBEGIN_EVENT_TABLE(TKVLabelComboBox, wxComboBox)
    EVT_SET_FOCUS(TKVLabelComboBox::OnSetFocus)
wxEND_EVENT_TABLE()

TKVLabelComboBox::TKVLabelComboBox(wxWindow* parent, wxWindowID id, TKVView& view)
    : wxComboBox(parent, id, wxString(), wxDefaultPosition, wxDefaultSize, 0, nullptr, 0, wxDefaultValidator,
                 "comboBox")
    , m_View(view)
{
}

RVPStrSet TKVLabelComboBox::EditorLabels(TKVView& view, bool withBrackets)
{
    RVPStrSet labels;
    TKVEdit* editor = view.GetLastFocusedEditor();
    if (!editor)
        editor = view.GetMainEditor();
    // Without an editor the set is empty, which leaves the box with no entries.
    if (!editor)
        return labels;
    FunctionArrObj lines;
    view.CollectFunctions(lines, true, editor);
    // The list's first entry is passed over, as it stands for no line; std::next needs that entry
    // to exist.
    for (auto it = std::next(lines.begin()); it != lines.end(); ++it) {
        // Both sides of an equation add to one set, so a label used several times is listed once.
        CollectLabels(it->Label(), labels, withBrackets);
        CollectLabels(it->m_expression, labels, withBrackets);
    }
    return labels;
}

void TKVLabelComboBox::OnSetFocus(wxFocusEvent& event)
{
    const wxString text = GetValue();
    Clear();
    for (const RVPStr& label : EditorLabels(m_View, true))
        Append(ToWxString(label));
    // Clear also emptied the text field, so the saved text is put back; ChangeValue does this
    // without sending a text event.
    ChangeValue(text);
    event.Skip();
}

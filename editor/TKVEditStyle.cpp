// SPDX-License-Identifier: GPL-3.0-or-later
// TKVEdit: character styles of comment lines and the font commands.
#include "editor/TKVEdit.h"

#include "app/services/KVMacroSink.h"
#include "app/services/KVMessages.h"
#include "base/KVXmlNode.h"
#include "editor/EditorMacroStep.h"
#include "typeset/StyleCodes.h"

#include <wx/app.h>
#include <wx/intl.h>

#include <algorithm>
#include <string>

// Applies character styles and font sizes to the selected text and repaints as little as the
// result permits. The bold, italic and underline commands, the height dialog and the height step
// of a macro all end in ApplyStyleToSelection, which lets the model change the text, restores the
// caret and then chooses the refresh. The dialog command also records the chosen size in the
// macro.
void TKVEdit::ApplyStyleToSelection(char16_t styleChar, int size)
{
    SelectionRecord& sel = m_model.Selection();
    sel.Normalise();
    const int fromLine = m_model.ClampPosition(sel.From).Line;
    const BruchType& before = m_model.ReadLine(fromLine);
    // Kept as plain numbers before the model changes the line, so the old levels remain for the
    // comparison afterwards.
    const int above = before.LevelsAbove.GetAt(1);
    const int below = before.LevelsBelow.GetAt(1);
    int first = 0;
    int last = 0;
    m_model.ApplyStyleToSelection(styleChar, size, first, last);
    const BruchType& after = m_model.ReadLine(fromLine);
    const bool sameHeight = after.LevelsAbove.GetAt(1) == above && after.LevelsBelow.GetAt(1) == below;
    PlaceCaretFromText();
    // One changed line can be repainted alone only while its levels stay the same; if it grows, a
    // full update follows even for first = last = 3.
    if (first == last && sameHeight)
        RefreshCaretLine();
    else
        UpdateScrollbarsAndRefresh(true);
}

void TKVEdit::OnFontBold(wxCommandEvent&)
{
    ApplyStyleToSelection(u'1', 0);
}

void TKVEdit::OnFontItalic(wxCommandEvent&)
{
    ApplyStyleToSelection(u'2', 0);
}

void TKVEdit::OnFontUnderline(wxCommandEvent&)
{
    ApplyStyleToSelection(u'4', 0);
}

void TKVEdit::OnFontHeightDialog(wxCommandEvent&)
{
    static const char* const sizes[] = {"8",  "9",  "10", "11", "12", "14", "16", "18",
                                        "20", "22", "24", "26", "28", "36", "42", "71"};
    wxArrayString choices;
    for (const char* s : sizes)
        choices.Add(s);
    const int current = choices.Index(wxString::Format("%d", GetMetrics().pointSize));
    // A current size that is not in the list, such as 13, preselects the first entry, 8.
    const int chosen = KVMessages::Get().Choose(_("Font height for selected text :"), "Kalvora", choices,
                                                current == wxNOT_FOUND ? 0 : current, wxTheApp->GetTopWindow());
    if (chosen < 0 || chosen >= static_cast<int>(choices.size()))
        return;
    long points = 0;
    choices[static_cast<size_t>(chosen)].ToLong(&points);
    ApplyStyleToSelection(StyleCodes::kSizeBit, static_cast<int>(points));
    // The dialog is not played back: the macro gets the size itself.
    KVMacroSink& sink = KVMacroSink::Get();
    // The style is already applied here; only the recording is left out.
    if (m_mode == 1 || !sink.IsRecording())
        return;
    // The command comes first, so that CurrentStep can supply the step that takes the size.
    sink.RecordCommand("CMD_FONTHEIGHT", GetId());
    if (KVXmlNode* step = sink.CurrentStep()) {
        const std::string digits = std::to_string(points);
        step->AddProperty(u"points", std::u16string(digits.begin(), digits.end()).c_str());
    }
}

void TKVEdit::OnFontHeightStep(wxCommandEvent& event)
{
    int points = 0;
    const EditorMacroStep::Result result =
        EditorMacroStep::ReadFontHeight(static_cast<const KVXmlNode*>(event.GetClientData()), points);
    if (result == EditorMacroStep::Result::Invalid)
        RefuseMacroStep();
    if (result == EditorMacroStep::Result::Apply)
        ApplyStyleToSelection(StyleCodes::kSizeBit, points);
}

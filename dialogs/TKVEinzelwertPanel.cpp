// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/TKVEinzelwertPanel.h"

#include "app/services/AppSettings.h"
#include "app/services/KVHelpController.h"
#include "dialogs/KVPanelHost.h"
#include "dialogs/ValueHistory.h"
#include "editor/TKVEdit.h"
#include "editor/TKVEditDlg.h"
#include "eval/FpuGuard.h"
#include "eval/ParserBaseObj.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/intl.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

#include <cmath>

// Evaluates one formula at a value of x: either the text typed in the box or the function at the
// editor's caret. Calculate() collects the editor's functions through the host, adds a typed
// formula as a temporary last entry, evaluates and formats the result. The finished line stays in
// m_ResultLine until OnInsert() puts it into the editor. ShowAllText() uses the same function list
// and evaluator to tabulate the labelled functions. Create() must succeed before the other methods
// are used, since they rely on its controls.
wxIMPLEMENT_ABSTRACT_CLASS(TKVEinzelwertPanel, wxPanel);

namespace {

constexpr int kHelpTopic = 3011;
constexpr int kShowAllId = 3020;

struct Key {
    const char* name;
    const char16_t* text; // what the key inserts; null for "CE"
};

// The keypad keys in reading order. The texts live here rather than in the buttons'
// labels, which the resource loader reads with its own escapes.
const Key kKeys[] = {
    {"ID_7", u"7"},        {"ID_8", u"8"},        {"ID_9", u"9"},         {"ID_DIFF", u"/"},     {"ID_BRUCH", u" \\ "},
    {"ID_GROESSER", u">"}, {"ID_KLEINER", u"<"},  {"ID_4", u"4"},         {"ID_5", u"5"},        {"ID_6", u"6"},
    {"ID_MAL", u"*"},      {"ID_KOMMENT", u"\""}, {"ID_LABELANF", u"["},  {"ID_LABELEND", u"]"}, {"ID_1", u"1"},
    {"ID_2", u"2"},        {"ID_3", u"3"},        {"ID_MINUS", u"-"},     {"ID_PARALLEL", u"|"}, {"ID_KLAUF", u"("},
    {"ID_KLZU", u")"},     {"ID_0", u"0"},        {"ID_SEPARATOR", u"."}, {"ID_E", u"E"},        {"ID_PLUS", u"+"},
    {"ID_GLEICH", u"="},   {"ID_POT", u"^"},      {"ID_PI", u"PI"},       {"ID_LN", u"LN"},      {"ID_SIN", u"SIN"},
    {"ID_COS", u"COS"},    {"ID_TAN", u"TAN"},    {"ID_J", u"J"},         {"ID_X", u"X"},        {"ID_CE", nullptr},
};

// The real-only option is read when the evaluator is made, so changing it later does not alter an
// evaluator that exists.
std::unique_ptr<ParserObj> MakeEvaluator(const NumListFormat& format)
{
    if (AppSettings::Get().m_options & kOptRealOnly)
        return std::make_unique<ParserBaseObj<double>>(format);
    return std::make_unique<ParserBaseObj<Cpx>>(format);
}

// NaN counts as zero, so FormatResult() shows no second part for it.
bool CountsAsZero(double value)
{
    return value == 0.0 || std::isnan(value);
}

} // namespace

// The host pointer in data must not be null, as it is dereferenced here.
TKVEinzelwertPanel::TKVEinzelwertPanel(const EinzelwertData& data)
    : m_TargetEditor(data.m_TargetEditor)
    , m_Host(*data.m_Host)
    , m_Format(data.m_Format)
    , m_Evaluator(MakeEvaluator(data.m_Format))
{
    m_Evaluator->SetFunctionList(&m_Functions);
}

TKVEinzelwertPanel::~TKVEinzelwertPanel() = default;

bool TKVEinzelwertPanel::Create(wxWindow* parent)
{
    if (!wxXmlResource::Get()->LoadPanel(this, parent, "pnlEinzelwert"))
        return false;
    m_TextBox = XRCCTRL(*this, "ID_DIESEFUNKTXT", wxComboBox);
    // Later code uses these controls without a null test, so a resource lacking one is refused
    // here.
    if (!m_TextBox || !FindWindow(XRCID("ID_AKFUNK")) || !FindWindow(XRCID("ID_X1")) || !FindWindow(XRCID("ID_CONV")))
        return false;
    Bind(wxEVT_IDLE, &TKVEinzelwertPanel::OnIdle, this);
    Bind(wxEVT_MENU, &TKVEinzelwertPanel::OnValueRequest, this, XRCID("ICM_WERTBERECHNEN"));
    // All keys share one handler, which finds the key again by its id; a new key needs an entry in
    // kKeys and a button of that name.
    for (const Key& key : kKeys)
        Bind(wxEVT_BUTTON, &TKVEinzelwertPanel::OnKey, this, XRCID(key.name));
    Bind(wxEVT_BUTTON, &TKVEinzelwertPanel::OnCalculate, this, wxID_YES);
    Bind(wxEVT_BUTTON, &TKVEinzelwertPanel::OnInsert, this, wxID_NO);
    Bind(wxEVT_BUTTON, &TKVEinzelwertPanel::OnShowAll, this, wxID_RETRY);
    Bind(wxEVT_BUTTON, &TKVEinzelwertPanel::OnClose, this, wxID_CANCEL);
    Bind(wxEVT_BUTTON, &TKVEinzelwertPanel::OnHelp, this, wxID_HELP);
    Bind(wxEVT_CHOICE, &TKVEinzelwertPanel::OnCalculate, this, XRCID("ID_CONV"));
    Bind(wxEVT_TEXT, &TKVEinzelwertPanel::OnTextChanged, this, XRCID("ID_DIESEFUNKTXT"));
    Bind(wxEVT_TEXT_ENTER, &TKVEinzelwertPanel::OnCalculate, this, XRCID("ID_DIESEFUNKTXT"));
    if (GetSizer())
        GetSizer()->SetSizeHints(this);
    // Runs last because it needs the loaded controls and m_TextBox.
    InitControls();
    return true;
}

void TKVEinzelwertPanel::InitControls()
{
    SelectMode(true);
    const int mode = AppSettings::Get().m_numberFormat != 0 ? kNumEngineering15 : kNumFifteen;
    RVPStr zero;
    m_Evaluator->FormatNumber(zero, 0.0, mode, 0);
    // ChangeValue sends no text event, unlike SetValue.
    XRCCTRL(*this, "ID_X1", wxTextCtrl)->ChangeValue(ToWxString(zero));
    // There is no result to insert until a calculation succeeds.
    FindWindow(wxID_NO)->Disable();
    m_TextBox->Clear();
    for (const RVPStr& text : ValueHistory::Load(m_Host.ValueHistory(), *m_Evaluator))
        m_TextBox->Append(ToWxString(text));
    // Keeps the result texts at the size the layout gave them when their labels change.
    for (const char* name : {"ID_ERGEBNIS", "ID_ERGEBNIS1"})
        if (wxWindow* text = FindWindow(XRCID(name)))
            text->SetWindowStyle(text->GetWindowStyle() | wxST_NO_AUTORESIZE);
    m_TextBox->SetFocus();
}

// True while the typed formula is chosen rather than the editor's current function; false also
// when the button is missing.
bool TKVEinzelwertPanel::IsNamedFunctionMode() const
{
    const auto* typed = XRCCTRL(*this, "ID_DIESEFUNK", wxRadioButton);
    return typed && typed->GetValue();
}

void TKVEinzelwertPanel::SelectMode(bool typedFunction)
{
    XRCCTRL(*this, "ID_AKFUNK", wxRadioButton)->SetValue(!typedFunction);
    XRCCTRL(*this, "ID_DIESEFUNK", wxRadioButton)->SetValue(typedFunction);
}

// Remembers the caret while the box has the focus, because a click on a keypad button takes the
// focus away before OnKey() runs.
void TKVEinzelwertPanel::OnIdle(wxIdleEvent& event)
{
    event.Skip();
    const wxWindow* focus = FindFocus();
    // The focus may be on the box's inner text field, a child window, so the parent is compared
    // too.
    if (focus && (focus == m_TextBox || focus->GetParent() == m_TextBox))
        m_CaretMemory = static_cast<int>(m_TextBox->GetInsertionPoint());
}

void TKVEinzelwertPanel::OnTextChanged(wxCommandEvent&)
{
    SelectMode(true);
}

void TKVEinzelwertPanel::OnKey(wxCommandEvent& event)
{
    SelectMode(true);
    m_TextBox->SetFocus();
    const char16_t* text = nullptr;
    for (const Key& key : kKeys)
        if (event.GetId() == XRCID(key.name))
            text = key.text;
    if (!text) { // "CE"
        m_TextBox->SetValue(wxString());
        m_CaretMemory = 0;
        return;
    }
    const wxString old = m_TextBox->GetValue();
    // The remembered caret may lie beyond the end if the text has become shorter since the last
    // idle event.
    m_CaretMemory = std::clamp(m_CaretMemory, 0, static_cast<int>(old.length()));
    const wxString label = ToWxString(text);
    // With "2*+1", the caret at 2 and the key PI, the text becomes "2*PI+1" and the caret moves to
    // 4, behind the insertion.
    m_TextBox->SetValue(old.Left(m_CaretMemory) + label + old.Mid(m_CaretMemory));
    m_CaretMemory += static_cast<int>(label.length());
    m_TextBox->SetInsertionPoint(m_CaretMemory);
}

// Appends at the end, wherever the caret is, and selects [from, to) of the added text.
void TKVEinzelwertPanel::InsertText(const RVPStr& text, int from, int to)
{
    const wxString old = m_TextBox->GetValue();
    const wxString added = ToWxString(text);
    // A text that would reach the limit is refused whole rather than cut, leaving box and caret as
    // they were.
    if (old.length() + added.length() >= kMaxBoxText)
        return;
    m_TextBox->SetValue(old + added);
    m_TextBox->SetFocus();
    const long start = static_cast<long>(old.length());
    // from and to count from the start of the added text: behind 4 old characters, 1 to 3 selects
    // 5 to 7.
    m_TextBox->SetSelection(start + from, start + to);
    m_CaretMemory = static_cast<int>(start + from);
}

// Evaluates the field with a real-valued evaluator of its own, so m_Evaluator and its function
// list stay untouched, even when the panel calculates with complex numbers.
double TKVEinzelwertPanel::ReadX() const
{
    ParserBaseObj<double> reader(m_Format);
    const RVPStr text = FromWxString(XRCCTRL(*this, "ID_X1", wxTextCtrl)->GetValue());
    return reader.EvaluateText(text.Buffer() ? text.Buffer() : u"", 0.0); // 0 when it fails
}

wxString TKVEinzelwertPanel::Number(double value, bool fullPrecision) const
{
    const long display = AppSettings::Get().m_numberFormat;
    // With fullPrecision the display setting is itself the mode; otherwise it just picks between
    // the two 15 modes.
    const int mode = fullPrecision ? static_cast<int>(display) : (display != 0 ? kNumEngineering15 : kNumFifteen);
    RVPStr text;
    m_Evaluator->FormatNumber(text, value, mode, 0);
    return ToWxString(text);
}

// Gives the two numbers to show: real and imaginary part, or magnitude (plain or in dB) and angle
// in degrees. For 3+4j these are 5 and about 53.13, or about 13.98 dB with the same angle. Any
// other selection, including -1 for none, leaves the value unconverted.
std::pair<double, double> TKVEinzelwertPanel::ConvertResult(const Cpx& z, int conversion)
{
    if (conversion != kAbsolute && conversion != kAbsoluteDb)
        return {z.m_re, z.m_im};
    const FpuGuardState guard = InstallFpuGuard();
    const double magnitude = std::hypot(z.m_re, z.m_im);
    const double a = conversion == kAbsolute ? magnitude : 20.0 * std::log10(magnitude);
    const double b = std::atan2(z.m_im, z.m_re) * 180.0 / M_PI;
    RestoreFpuGuard(guard);
    // The logarithm of a zero magnitude is minus infinity, so a zero result in dB comes out as 0
    // and 0.
    if (!std::isfinite(a) || !std::isfinite(b))
        return {0.0, 0.0}; // 0 dB of nothing, an infinite part
    return {a, b};
}

// Builds the two display texts and the line for the editor from the same numbers. With numbers
// written plainly, 3+4j at x = 2 for "[f]" gives "Real: 3", "Imag: 4" and the line [f](x = 2) =
// 3+4*j.
TKVEinzelwertPanel::ResultTexts TKVEinzelwertPanel::FormatResult(const Cpx& z, double x, bool fullPrecision,
                                                                 const RVPStr& name, const RVPStr& expression,
                                                                 int conversion) const
{
    const auto [a, b] = ConvertResult(z, conversion);
    // Tested after the conversion: -2 as an absolute value is 2 at 180 degrees, so it has a second
    // part though its imaginary part is 0.
    const bool hasSecond = !CountsAsZero(b);
    const bool converted = conversion == kAbsolute || conversion == kAbsoluteDb;
    const wxString convertedName = conversion == kAbsolute ? _("Absolute") : _("Absolute, dB");
    ResultTexts texts;
    if (hasSecond)
        texts.m_First = converted ? convertedName + ": " : _("Real: ");
    wxString line = ToWxString(name.Length() > 0 ? name : expression);
    line += "(x = " + Number(x, fullPrecision) + ") = ";
    // The quotes make the word a comment within the formula line; the angle's name below is quoted
    // for the same reason.
    if (converted)
        line += "\"" + convertedName + ":\"";
    const wxString first = Number(a, fullPrecision);
    line += first;
    texts.m_First += first;
    if (hasSecond) {
        const wxString second = Number(b, fullPrecision);
        texts.m_Second = (converted ? _("Angle") + ": " : _("Imag: ")) + second;
        // A positive imaginary part needs a "+" written before it; a negative one brings its own
        // minus sign.
        if (converted)
            line += ",\"" + _("Angle") + ":\"" + second;
        else
            line += (b > 0 ? "+" : "") + second + "*j";
    }
    texts.m_Line = FromWxString(line);
    return texts;
}

void TKVEinzelwertPanel::SetResultTexts(const wxString& first, const wxString& second)
{
    XRCCTRL(*this, "ID_ERGEBNIS", wxStaticText)->SetLabel(first);
    XRCCTRL(*this, "ID_ERGEBNIS1", wxStaticText)->SetLabel(second);
}

// Runs one calculation from the box, x and the conversion choice, and leaves result texts,
// m_ResultLine and the insert button in step. With reportErrors false a failure just clears the
// result.
void TKVEinzelwertPanel::Calculate(bool reportErrors)
{
    const wxString text = m_TextBox->GetValue();
    // The history belongs to the document: stored at every calculation.
    std::vector<RVPStr> list;
    for (unsigned i = 0; i < m_TextBox->GetCount(); ++i)
        list.push_back(FromWxString(m_TextBox->GetString(i)));
    m_Host.SetValueHistory(ValueHistory::Store(m_Host.ValueHistory(), list, FromWxString(text), *m_Evaluator));
    m_Host.MarkModified();
    // Compared without regard to case: with "SIN(x)" in the list, "sin(x)" is not added again.
    bool listed = false;
    for (unsigned i = 0; i < m_TextBox->GetCount(); ++i)
        listed |= m_TextBox->GetString(i).IsSameAs(text, false);
    if (!text.empty() && !listed)
        m_TextBox->Append(text);

    // Read before evaluation, as it decides which entry is evaluated, where an error is shown and
    // whether the temporary entry is removed at the end.
    const bool typed = !XRCCTRL(*this, "ID_AKFUNK", wxRadioButton)->GetValue();
    const int conversion = XRCCTRL(*this, "ID_CONV", wxChoice)->GetSelection();
    TKVEdit* target = m_TargetEditor.get();
    if (!target)
        target = m_Host.TargetEditor();
    if (target) {
        // Leaves the cursor on the entry of the caret line, which is the function evaluated when
        // no formula is typed.
        m_Host.CollectFunctions(m_Functions, *target);
    } else {
        m_Functions.Clear();
        m_Functions.Add(); // the placeholder
    }
    // The typed formula goes behind the editor's functions, so their indexes stay the same.
    if (typed) {
        m_Functions.Add();
        m_Functions.Current().m_expression = FromWxString(text);
    }
    const double x = ReadX();

    // Freshly collected texts: bound anew, so no rewritten text of an
    // earlier binding is read.
    const int current = m_Functions.Index();
    m_Evaluator->SetFunctionList(&m_Functions);
    // Evaluation starts from the current entry, so the cursor is put back in case binding the list
    // moved it.
    m_Functions.Goto(current);
    m_Evaluator->ResetHistory();
    ParserObj::FehlerRec error;
    Cpx result;
    m_Evaluator->Evaluate(&result, x, Cpx(), &error, 0.0, true, nullptr);

    // Emptied before the outcome is known, so that after an error OnInsert() finds nothing to
    // insert.
    m_ResultLine.Clear();
    auto* currentButton = XRCCTRL(*this, "ID_AKFUNK", wxRadioButton);
    currentButton->SetLabel(_("Current &function"));
    if (error.m_code != 0) {
        // The typed formula is the last entry: behind entries 0 to 3 it has index 4 and Count() is
        // 5. It is no line of the editor, so the report must not offer to put the caret there; the
        // box gets the caret instead.
        const bool inTypedText = typed && error.m_function == m_Functions.Count() - 1;
        if (reportErrors) {
            m_Host.ReportParserError(error, !inTypedText, target);
            if (inTypedText) {
                m_TextBox->SetFocus();
                m_TextBox->SetSelection(error.m_position, error.m_position);
                m_CaretMemory = error.m_position;
            }
        }
        SetResultTexts(wxString(), wxString());
        FindWindow(wxID_NO)->Disable();
    } else {
        const CpxObj& entry = m_Functions.Current();
        RVPStr name = entry.Label();
        name.Append(entry.ParamText().Buffer() ? entry.ParamText().Buffer() : u"");
        ResultTexts texts = FormatResult(result, x, false, name, entry.m_expression, conversion);
        m_ResultLine = texts.m_Line;
        // OnInsert() looks at this first character to decide where the line goes.
        m_ResultLine.Insert(0, u"\""); // a comment
        SetResultTexts(texts.m_First, result.m_im != 0.0 ? texts.m_Second : wxString());
        if (entry.Label().Length() == 0)
            m_ResultLine.Append(u"\r\n");
        if (typed) {
            m_TextBox->SetFocus();
            m_TextBox->SetInsertionPoint(m_CaretMemory);
        } else if (entry.Label().Length() > 0) {
            // A label may carry its brackets already: both "f" and "[f]" are shown as " [f]".
            const wxString label = ToWxString(entry.Label());
            currentButton->SetLabel(_("Current &function") +
                                    (label.StartsWith("[") ? " " + label : " [" + label + "]"));
            currentButton->SetSize(currentButton->GetBestSize());
        }
        FindWindow(wxID_NO)->Enable();
    }
    // Takes the temporary entry out again, after success and error alike. It must come after the
    // last use of entry, which refers into the list.
    if (typed) {
        m_Functions.Goto(m_Functions.Count() - 1);
        m_Functions.DeleteCurrent(); // the cursor goes to the first entry
    }
}

void TKVEinzelwertPanel::OnCalculate(wxCommandEvent&)
{
    Calculate(true);
}

// Serves the command that asks for the value of the editor's function: it switches away from the
// typed formula and keeps errors silent.
void TKVEinzelwertPanel::OnValueRequest(wxCommandEvent&)
{
    SelectMode(false);
    Calculate(false);
}

void TKVEinzelwertPanel::OnInsert(wxCommandEvent&)
{
    TKVEdit* target = m_TargetEditor.get();
    // Without a target editor of its own the panel inserts nothing; the host's editor is not used
    // instead, as it is for calculating.
    if (!target || m_ResultLine.Length() == 0)
        return;
    if (m_ResultLine.View()[0] == u'"') {
        // At the end of the line that holds the selection's start.
        int from = 0, to = 0;
        target->GetSelection(from, to);
        // The line end is the next line's start less the two characters of "\r\n": if that line
        // starts at 12, the caret goes to 10. The last line ends with the text.
        const int line = target->LineOfPosition(from);
        const int end =
            line + 1 < target->Model().LineCount() ? target->LineStart(line + 1) - 2 : target->GetTextLength();
        target->SetSelection(end, end, false);
    }
    target->InsertText(m_ResultLine, true, true, true);
}

// Returns one line for each labelled function without parameters, evaluated at x; empty when there
// is no editor.
RVPStr TKVEinzelwertPanel::ShowAllText()
{
    const double x = ReadX();
    TKVEdit* target = m_TargetEditor.get();
    if (!target)
        target = m_Host.TargetEditor();
    RVPStr text;
    if (!target)
        return text;
    m_Host.CollectFunctions(m_Functions, *target);
    m_Evaluator->SetFunctionList(&m_Functions);
    const int conversion = XRCCTRL(*this, "ID_CONV", wxChoice)->GetSelection();
    // Starts at 1 because entry 0 is the placeholder.
    for (int i = 1; i < m_Functions.Count(); ++i) {
        m_Functions.Goto(i);
        const CpxObj& entry = m_Functions.Current();
        // Functions with parameters cannot be evaluated from x alone; entries without a label, or
        // whose label begins with a blank or control character, are left out too.
        if (entry.ParamText().Length() != 0 || entry.Label().Length() == 0 || entry.Label().View()[0] <= u' ')
            continue;
        ParserObj::FehlerRec error;
        // Reset for each entry, so that no evaluation starts with the history of the one before.
        m_Evaluator->ResetHistory();
        Cpx result;
        m_Evaluator->Evaluate(&result, x, Cpx(), &error, 0.0, true, nullptr);
        // A failing function still gets a line, with 0 and an error comment, and the table goes on
        // with the next one.
        if (error.m_code != 0) {
            text.Append(entry.Label().Buffer());
            text.Append(FromWxString(" = 0 \"" + _("Error") + " !").Buffer());
        } else {
            text.Append(FormatResult(result, x, true, entry.Label(), entry.m_expression, conversion).m_Line.Buffer());
        }
        text.Append(u"\r\n");
    }
    m_Functions.First();
    return text;
}

// Shows the table in an editor dialog. The dialog is on the heap and released with Destroy(), also
// when its resource cannot be loaded.
void TKVEinzelwertPanel::OnShowAll(wxCommandEvent&)
{
    const RVPStr text = ShowAllText();
    auto* dialog = new TKVEditDlg;
    if (!dialog->Create(wxTheApp->GetTopWindow(), kShowAllId, _("Condensation table for functions"))) {
        dialog->Destroy();
        return;
    }
    if (TKVEdit* editor = dialog->GetEditor()) {
        editor->InsertText(text, false, false, false);
        editor->SetSelection(0, 0, true);
        // Filling in the table is not an edit of the user's: it cannot be undone and does not mark
        // the text as modified.
        editor->ClearUndo();
        editor->SetModified(false);
    }
    dialog->ShowModal();
    dialog->Destroy();
}

void TKVEinzelwertPanel::OnClose(wxCommandEvent&)
{
    // Ends the panel itself, so no member may be used after this call.
    Destroy();
}

void TKVEinzelwertPanel::OnHelp(wxCommandEvent&)
{
    KVHelpController::Get().DisplayTopic(kHelpTopic);
}

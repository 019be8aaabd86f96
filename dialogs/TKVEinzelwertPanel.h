// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/FunctionArrObj.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "eval/ParserObj.h"

#include <wx/panel.h>
#include <wx/weakref.h>

#include <memory>
#include <utility>

class KVPanelHost;
class TKVEdit;
class wxComboBox;
class wxCommandEvent;
class wxIdleEvent;

/// EinzelwertData ("Einzelwert": single value). What the view hands the
/// single-value panel when it makes it.
struct EinzelwertData {
    KVPanelHost* m_Host = nullptr;
    /// The editor whose lines are calculated (the main editor).
    TKVEdit* m_TargetEditor = nullptr;
    /// The application's number format at this moment.
    NumListFormat m_Format;
};

/// TKVEinzelwertPanel: the side panel "Calculate value". It evaluates one
/// function at one x value and shows the result as text: in the
/// current-function mode the function on the caret line of its target
/// editor, in the typed-function mode a formula typed into its combo box
/// (with a keypad). The result can be shown as real and imaginary part, as
/// absolute value and angle, or in decibels and angle, and "Insert" writes
/// it into the editor as a comment. The evaluator is the panel's own, real
/// or complex as the options choose, bound to the panel's own copy of the
/// editor's lines, so the document's list and texts stay untouched.
class TKVEinzelwertPanel : public wxPanel {
public:
    /// Conversions of ID_CONV.
    enum Conversion { kNormal = 0, kAbsolute = 1, kAbsoluteDb = 2 };
    /// The longest text the function panel may make the box hold, minus one.
    static constexpr size_t kMaxBoxText = 255;

    explicit TKVEinzelwertPanel(const EinzelwertData& data);
    ~TKVEinzelwertPanel() override;

    /// Loads the panel "pnlEinzelwert" (hidden) into this object with parent
    /// and sets the controls' first state.
    bool Create(wxWindow* parent);
    void InitControls();

    /// True while the typed-function mode is selected.
    bool IsNamedFunctionMode() const;
    /// Appends text to the box's text (not at its caret) and selects
    /// [from, to) of it; ignored when the box would hold kMaxBoxText
    /// characters or more.
    void InsertText(const RVPStr& text, int from, int to);
    /// Evaluates and shows the result; with reportErrors a failure is told
    /// to the user (and the box's caret put on it when it lies in the typed
    /// formula), else it only clears the results.
    void Calculate(bool reportErrors);

    /// The request's editor: the view hands its hover requests over with the
    /// editor that asked.
    void SetTargetEditor(TKVEdit* editor) { m_TargetEditor = editor; }
    TKVEdit* GetTargetEditor() const { return m_TargetEditor.get(); }
    /// The comment "Insert" writes; empty until a calculation succeeds.
    const RVPStr& GetResultLine() const { return m_ResultLine; }

    /// (real, imaginary) of z, or (|z|, angle in degrees), or (20 log10 |z|,
    /// angle in degrees); (0, 0) when the conversion faults.
    static std::pair<double, double> ConvertResult(const Cpx& z, int conversion);

    /// "Show all": one line per labelled function without parameters of the
    /// target editor, its value at x (or its error), as conversion shows it.
    RVPStr ShowAllText();

    /// The two result texts and the result line of z at x, named name (or
    /// expression when name is empty), as conversion shows it.
    struct ResultTexts {
        wxString m_First;
        wxString m_Second;
        RVPStr m_Line;
    };
    ResultTexts FormatResult(const Cpx& z, double x, bool fullPrecision, const RVPStr& name, const RVPStr& expression,
                             int conversion) const;

private:
    void OnIdle(wxIdleEvent& event);
    void OnValueRequest(wxCommandEvent& event);
    void OnKey(wxCommandEvent& event);
    void OnCalculate(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnShowAll(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnTextChanged(wxCommandEvent& event);

    void SelectMode(bool typedFunction);
    /// The x value: ID_X1 evaluated as a formula at x = 0; 0 when it fails.
    double ReadX() const;
    wxString Number(double value, bool fullPrecision) const;
    void SetResultTexts(const wxString& first, const wxString& second);

    FunctionArrObj m_Functions;
    wxWeakRef<TKVEdit> m_TargetEditor;
    KVPanelHost& m_Host;
    NumListFormat m_Format;
    wxComboBox* m_TextBox = nullptr;
    RVPStr m_ResultLine;
    std::unique_ptr<ParserObj> m_Evaluator;
    int m_CaretMemory = 0;

    wxDECLARE_ABSTRACT_CLASS(TKVEinzelwertPanel);
};

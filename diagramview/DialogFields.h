// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"

#include <wx/string.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

/// The controls of a dialog loaded from the resources, found by their
/// resource names. A missing control reads as empty or unchecked and takes
/// no value, so a resource without it fails visibly in the dialog's tests
/// rather than crashing the program.
class DialogFields {
public:
    explicit DialogFields(wxWindow* dialog)
        : m_Dialog(dialog)
    {
    }

    template <class T>
    T* Find(const char* name) const
    {
        return wxDynamicCast(m_Dialog->FindWindow(wxXmlResource::GetXRCID(name)), T);
    }

    /// Check boxes and radio buttons.
    bool Checked(const char* name) const;
    void SetChecked(const char* name, bool checked) const;
    /// Text fields (without a text-changed event) and static texts.
    wxString Text(const char* name) const;
    void SetText(const char* name, const wxString& text) const;
    /// Choices.
    int Selection(const char* name) const;
    void FillChoice(const char* name, const wxArrayString& entries, int selection) const;
    /// Spin controls.
    int Value(const char* name) const;
    void SetValue(const char* name, int value) const;
    void Enable(const char* name, bool enable) const;
    bool IsEnabled(const char* name) const;
    /// Gives the keyboard focus to a control.
    void Focus(const char* name) const;

private:
    wxWindow* m_Dialog;
};

/// Numbers of the diagram dialogs, over the application's current
/// separators: shown as the diagram window shows them (its number format
/// setting, digit count 0), read back by the number scanner or, where a
/// formula is allowed, by a temporary real evaluator.
class DialogNumbers {
public:
    DialogNumbers();

    wxString Format(double value) const;
    /// The number the text begins with; 0 for no number or an overflow.
    double Read(const wxString& text) const;
    /// The value of a formula such as 2*pi; 0 when it does not evaluate.
    double Evaluate(const wxString& text) const;
    /// A stored formula text (separators "," and ".") in the user's
    /// separators, and back.
    wxString ToDisplay(const char16_t* stored) const;
    RVPStr ToStored(const wxString& shown) const;

private:
    ZahlFormatObj m_Format;
    int m_Mode;
};

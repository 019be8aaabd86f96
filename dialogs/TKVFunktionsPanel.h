// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/panel.h>

class KVPanelHost;
class wxCommandEvent;
class wxListBox;
class wxStaticText;
class wxTextCtrl;

/// TKVFunktionsPanel ("Funktionen": functions). The side panel "Function
/// selection": the functions, constants, variables and operators of the
/// expression language and the labels of the edited lines, by category,
/// with a description; "Insert" puts the chosen call with numbered argument
/// placeholders into the formula being edited and selects the placeholders,
/// so that they can be overtyped at once.
class TKVFunktionsPanel : public wxPanel {
public:
    /// The category that lists the labels of the edited lines.
    static constexpr int kLabelCategory = 2;
    static constexpr int kCategoryCount = 10;

    /// options: the application's option word at this moment (bit 0: names
    /// in lower case; a later change reaches only a new panel).
    TKVFunktionsPanel(long options, KVPanelHost& host);

    /// Loads the panel "pnlFunktionen" (hidden) into this object with parent
    /// and fills the categories.
    bool Create(wxWindow* parent);

    /// The ten categories, and the list of "All".
    void FillCategories();
    /// The names of category (0 "All": everything), then for "All" and
    /// "Labels" the labels of the edited lines, sorted, each once.
    void FillFunctions(int category);

    /// The category name and description shown for index.
    static wxString CategoryName(int index);
    static wxString CategoryDescription(int index);

private:
    void OnCategorySelected(wxCommandEvent& event);
    void OnFunctionSelected(wxCommandEvent& event);
    void OnInsert(wxCommandEvent& event);
    void OnClose(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnSelectionChanged(wxCommandEvent& event);

    void SetDescription(const wxString& text);
    void UpdateInsertButton();
    bool LowerCase() const { return (m_Options & 1) != 0; }

    long m_Options;
    KVPanelHost& m_Host;
    wxListBox* m_Categories = nullptr;
    wxListBox* m_Functions = nullptr;
    wxTextCtrl* m_Selection = nullptr;
    wxStaticText* m_Description = nullptr;

    wxDECLARE_ABSTRACT_CLASS(TKVFunktionsPanel);
};

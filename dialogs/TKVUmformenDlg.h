// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

class wxComboBox;
struct UmformenData;

/// TKVUmformenDlg ("umformen": transform): the dialog "Solve functions" that
/// asks for the solve settings: the label to solve for, the labels to keep
/// and keep together (combo boxes with the document's histories), extra
/// definitions, where the results go and the solver options. It offers the
/// document's named solve templates: choosing one loads it, "_Delete"
/// removes it from the document at once. It edits the caller's record;
/// template 0 is what it shows first.
class TKVUmformenDlg : public TKVHilfeDlg {
public:
    static constexpr int kDialogId = 3000;

    explicit TKVUmformenDlg(UmformenData& record);

    /// Loads "dlgUmformen", fills the boxes from the histories and the
    /// template names, and loads template 0. False when the resource cannot
    /// be loaded.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// Copies template index into the record and the controls.
    void LoadTemplate(int index);
    int LoadedTemplate() const { return m_loaded; }

    /// The controls into the record, the label boxes into their histories;
    /// ends with wxID_OK.
    void OnOK() override;
    /// The label boxes into their histories; ends with wxID_CANCEL. The
    /// record keeps the template last loaded.
    void OnCancel() override;

private:
    void OnTemplateSelected(wxCommandEvent& event);
    void OnDeleteTemplate(wxCommandEvent& event);
    void StoreHistories();
    template <typename T>
    T* Control(const char* name) const;

    UmformenData& m_record;
    wxComboBox* m_resultBox = nullptr;
    wxComboBox* m_keepBox = nullptr;
    wxComboBox* m_keepTogetherBox = nullptr;
    wxComboBox* m_templateBox = nullptr;
    int m_loaded = 0;

    wxDECLARE_EVENT_TABLE();
};

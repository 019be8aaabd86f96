// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

struct NaeherungDataType;
class wxCommandEvent;
class wxListBox;

/// TKVNaeherungDlg ("Näherung": approximation). The modal dialog
/// "Approximation function" ("dlgNaeherung"): edits the document's
/// approximation record directly. "In_sert" writes every control into the
/// record and ends the run with wxID_OK (5100); Cancel ends it with
/// wxID_CANCEL (5101) and leaves the record as it was, except for the
/// "From current _graph" flag, which follows its check box at once.
class TKVNaeherungDlg : public TKVHilfeDlg {
public:
    /// Keeps the record (not owned; it outlives the dialog).
    explicit TKVNaeherungDlg(NaeherungDataType& record);
    ~TKVNaeherungDlg() override;

    /// Loads "dlgNaeherung" under parent with the id (its help topic) and
    /// title and fills it from the record. False when the resource is missing.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// The third X value, X2 + (X2 - X1), shown in its disabled field.
    void UpdateX3();
    /// Stores the check box in the record and enables the point list and
    /// its buttons without it, the number of points with it.
    void UpdateSourceState();

    void OnOK() override;
    void OnCancel() override;

protected:
    /// The refusal of an add or delete that has nothing to do.
    virtual void Beep();

private:
    template <class T>
    T* Control(const char* name) const;
    /// The type of the selected radio button (0, 2, 3, 4, 5).
    int SelectedType() const;
    void SetPointRange(int type);

    void OnTypeChanged(wxCommandEvent& event);
    void OnPointSelected(wxCommandEvent& event);
    void OnAddPoint(wxCommandEvent& event);
    void OnDeletePoint(wxCommandEvent& event);
    void OnDeleteAllPoints(wxCommandEvent& event);
    void OnX1X2Changed(wxCommandEvent& event);
    void OnSourceChanged(wxCommandEvent& event);

    NaeherungDataType& m_Record;
    wxListBox* m_PointList = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

struct GraphladenData;
struct GraphspeichernData;

/// TKVGraphladenDlg ("Graph laden": load a graph): the file name and the
/// import settings of a graph text file. OK writes the record; a confirmed
/// Browse writes the file name at once.
class TKVGraphladenDlg : public TKVHilfeDlg {
public:
    explicit TKVGraphladenDlg(GraphladenData* data);

    /// Loads "dlgGraphladen" under parent with the id (its help topic) and
    /// title and fills the controls.
    bool Create(wxWindow* parent, int id, const wxString& title);
    /// The X column is enabled while "X values" is checked.
    void UpdateEnabling();
    void OnOK() override;

private:
    void OnBrowse(wxCommandEvent& event);

    GraphladenData* m_Data;
};

/// TKVGraphspeichernDlg ("Graph speichern": save a graph): the file name and
/// the export flags. OK writes the record; a confirmed Browse writes the
/// file name at once.
class TKVGraphspeichernDlg : public TKVHilfeDlg {
public:
    explicit TKVGraphspeichernDlg(GraphspeichernData* data);

    /// Loads "dlgGraphspeichern" under parent with the id (its help topic)
    /// and title and fills the controls.
    bool Create(wxWindow* parent, int id, const wxString& title);
    void OnOK() override;

private:
    void OnBrowse(wxCommandEvent& event);

    GraphspeichernData* m_Data;
};

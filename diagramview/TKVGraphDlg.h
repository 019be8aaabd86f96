// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

struct GraphData;

/// TKVGraphDlg: the dialog "Graph properties" on a GraphData record. Every
/// end of its modal run stores the controls into the record, Cancel
/// included (the caller then applies nothing); the colour and legend font
/// choosers write at once. Ends with wxID_OK, wxID_YES ("All": for every
/// graph), wxID_NO ("Values...") or wxID_CANCEL.
class TKVGraphDlg : public TKVHilfeDlg {
public:
    explicit TKVGraphDlg(GraphData* data);

    /// Loads "dlgGraph" under parent with the id (its help topic) and title
    /// and fills the controls. False when the resource cannot be loaded.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// Stores the controls into the record, then ends the modal run.
    void EndModal(int code) override;
    /// The splines box is enabled while "Interpolate points" is checked.
    void UpdateEnabling();

    /// The source line as it fits into width pixels measured by measure:
    /// whole, or "..." and as much of its tail as fits (at least 3 characters
    /// stay).
    template <class Measure>
    static wxString FitSourceLine(const wxString& text, int width, Measure measure)
    {
        if (measure(text) <= width)
            return text;
        wxString fitted = "..." + text;
        while (measure(fitted) > width && fitted.length() > 3)
            fitted.erase(3, 1);
        return fitted;
    }

private:
    void OnColour(wxCommandEvent& event);
    void OnLegendFont(wxCommandEvent& event);

    GraphData* m_Data;
};

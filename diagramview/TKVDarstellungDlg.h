// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/TKVHilfeDlg.h"

struct DarstellungsData;

/// TKVDarstellungDlg ("Darstellung": display): the dialog "Diagram
/// properties" on a DarstellungsData record: ranges, labels and flags of the
/// X axis and of the five Y axes, conversion, title, fonts, colour, number
/// resolution, calculation range and points, post-processing and the helper
/// variable. Ranges, limits and steps are read as formulas. It checks
/// nothing: the command checks and brings it back.
class TKVDarstellungDlg : public TKVHilfeDlg {
public:
    explicit TKVDarstellungDlg(DarstellungsData* data);

    /// Loads "dlgDarstellung" under parent with the id (its help topic) and
    /// title and fills the controls, showing the record's first page and
    /// first Y axis.
    bool Create(wxWindow* parent, int id, const wxString& title);

    /// Shows the Y axis chosen in "ID_AXISNUMBER"; with store the axis shown
    /// so far is stored into the record first.
    void ShowYAxis(bool store);
    /// Stores the Y axis fields into axis k of the record, which becomes its
    /// current Y axis.
    void StoreYAxis(int k);
    void UpdateEnabling();
    void OnOK() override;

    /// The entry of "ID_CONVERSION" showing conversion (3 shows as 2), and
    /// the conversion an entry stands for.
    static int ConversionEntry(int conversion);
    static int ConversionOf(int entry);
    /// The stored point count for the typed value: 2000001 above 2000000,
    /// 1 below 2, else the value truncated.
    static uint32_t PointCount(double typed);

private:
    DarstellungsData* m_Data;
    int m_ShownAxis = 0;
};

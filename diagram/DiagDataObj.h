// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVDataIOObj.h"
#include "base/NumListFormat.h"
#include "diagram/DiagDataBaseObj.h"
#include "diagram/GraphManagerObj.h"

/// DiagDataObj: everything stored of one diagram window: calculation and
/// display settings, labels, and its graphs. The document keeps one per
/// diagram, the diagram window one of its own, undo steps snapshots.
class DiagDataObj : public KVDataIOObj, public DiagDataBaseObj {
public:
    /// Default settings (SetDefaults), helper variable off, empty term,
    /// labels and graphs; the graph list has the default number format.
    DiagDataObj();
    /// The same, the graph list taking the separators and mode of format.
    explicit DiagDataObj(const NumListFormat& format);
    /// Deep copy of every field, the base words and the reserved word
    /// included.
    DiagDataObj(const DiagDataObj& other) = default;
    DiagDataObj& operator=(const DiagDataObj& other) = default;
    virtual ~DiagDataObj() = default;

    /// The default window, fonts, plots and axes (all four cursors end at
    /// 4). The helper variable, the term, labels and graphs are kept.
    void SetDefaults();
    /// Copies the settings of source; the window rectangle and the labels
    /// and graphs only with their flags. Never AkGraph, the base words or
    /// the reserved word. Graphs go over by GraphManagerObj::CopyGraphs.
    void CopySettings(DiagDataObj& source, bool withWindowRect, bool withLabelsAndGraphs);
    /// Both cursors of each plot to 0; a plot whose X or Y axis 0 is not a
    /// valid range gets its default axes.
    void CheckAxes();
    /// Brings settings from outside (a document, a pasted image) into the
    /// ranges the program works with: cursors and graph axis indices 0-4,
    /// conversion 0-8 (plot 1 never off), plot indices 0 and 1, digits
    /// 1-10, points 2-2000000 (200 otherwise), helper mode 0-5, list
    /// position inside the list. An axis that is not a valid range, among
    /// the shown axes 1-4 and, with mainAxes, axes 0, gets the default range
    /// by itself, keeping its name and options; the other axes stay. A
    /// document's main axes are left to the window's CheckAxes. Returns
    /// whether anything had to change.
    bool RepairSettings(bool mainAxes = true);

    GraphManagerObj m_Graphs;
};

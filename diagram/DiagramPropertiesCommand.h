// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagram/DarstellungsData.h"
#include "diagram/DiagDataObj.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

/// A refused value of the diagram properties: the message text and its
/// caption, both untranslated. A number belongs in the placeholder "%i" of
/// the caption (the Y axis) or of the text (the point limit) when not -1.
struct PropertiesMessage {
    std::string m_Caption;
    int m_CaptionNumber = -1;
    std::string m_Text;
    int m_TextNumber = -1;

    bool operator==(const PropertiesMessage&) const = default;
};

/// The diagram properties command apart from its windows: fills the dialog's
/// record from one plot of a diagram, checks what the dialog gives back
/// (putting limits in order and repairing what can be repaired in the record
/// itself), brings the dialog back while a check fails, and writes a
/// confirmed record into the diagram.
class DiagramPropertiesCommand {
public:
    /// The record for plot selected (0 or 1) of diagram, opening on
    /// firstPage at Y axis firstYAxis. A plot that is off shows conversion 0.
    DiagramPropertiesCommand(const DiagDataObj& diagram, int selected, int firstPage, int firstYAxis);

    DarstellungsData& Record() { return m_Record; }
    /// The diagram's settings as they were (the reference of the macro step).
    const DiagDataBaseObj& Reference() const { return m_Reference; }
    bool AutoX() const { return m_AutoX; }
    bool AutoY() const { return m_AutoY; }

    /// After one run of the dialog (confirmed: OK): on OK puts every axis's
    /// limits in order and switches the automatic X or Y ranges off for good
    /// once the first X axis or any Y axis differs from its first state.
    /// Then runs every check on the record, confirmed or not, and returns
    /// the messages of those that failed, in order; empty when all passed.
    std::vector<PropertiesMessage> Check(bool confirmed);

    /// The dialog run on the record: true on OK, false on Cancel, nothing
    /// when the dialog could not be shown (which ends the command).
    using RunDialog = std::function<std::optional<bool>(DarstellungsData&)>;
    using ShowMessage = std::function<void(const PropertiesMessage&)>;
    /// Runs the dialog until a pass of the checks succeeds, showing every
    /// failed check's message after each run. True when that last run was
    /// confirmed: the record is then due to be applied. False after Cancel
    /// on values that pass, or when the dialog could not be shown.
    bool Run(const RunDialog& dialog, const ShowMessage& show);

    /// Writes the confirmed record into plot selected of diagram: the
    /// automatic-range bits switched off, the calculation settings, fonts,
    /// colour, axes (cursors 0), conversion, flags, title, digits, equal
    /// scaling and post-processing. The plot keeps its index.
    void Apply(DiagDataObj& diagram, int selected) const;

private:
    DarstellungsData m_Record;
    DiagDataBaseObj m_Reference;
    AchsenRec m_FirstX[PlotRec::kAxes];
    AchsenRec m_FirstY[PlotRec::kAxes];
    bool m_AutoX;
    bool m_AutoY;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "document/AuflVorlageObj.h"

#include <string_view>

struct KVComboData;
struct UmformenData;
class ZahlFormatObj;

/// KVSolveTemplates: the rules by which the solve command keeps its settings
/// in the document: template 0 holds the last solve's settings, templates 1
/// and on are stored under their names. The texts of stored templates are in
/// the stored number form; the dialog shows them in the display form.
namespace KVSolveTemplates {

/// Copies template into the record's texts, definitions (with their list
/// cursor), Mode, Range, Append and name; the selection mode stays.
void CopyToRecord(const AuflVorlageStruct& source, UmformenData& record);
/// The reverse: the record's settings become the template's.
void CopyFromRecord(const UmformenData& record, AuflVorlageStruct& target);

/// Converts every text of every template (solve-for, keep, keep-together,
/// each definition) to the display form (toDisplay) or back to the stored
/// form. The list cursor stays on its template.
void Convert(AuflVorlageObj& templates, const ZahlFormatObj& format, bool toDisplay);

/// Stores template 0 under its name: a named template (1 to n) of exactly
/// that name is overwritten, else a non-empty name appends a new one.
/// Returns the index written, 0 when nothing was stored.
int StoreUnderName(AuflVorlageObj& templates);

/// Whether two template lists hold the same settings.
bool SameTemplates(const AuflVorlageObj& a, const AuflVorlageObj& b);
/// Whether two histories hold the same entries.
bool SameHistory(const KVComboData& a, const KVComboData& b);

/// The solver option flags of a request: extract constants from Mode, single
/// step and shorting from the Append bits as they are, show rules (8) from
/// the Append bit 16.
int SolverFlags(int16_t mode, int16_t append);

/// The heading written above the results: a blank, the name, a blank and,
/// with definitions, "(" + the definitions in display form separated by
/// listSeparator + ")", then "\r\n".
RVPStr CommentLine(const AuflVorlageStruct& settings, const ZahlFormatObj& display, std::u16string_view listSeparator);

} // namespace KVSolveTemplates

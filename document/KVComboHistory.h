// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <vector>

struct KVComboData;
class ZahlFormatObj;

/// KVComboHistory: how a combo box's entries are kept in a document history
/// (KVComboData: at most nine texts, the oldest first, in the stored number
/// form) and shown again. format is the application's number format, in
/// which the box shows its texts.
namespace KVComboHistory {

/// Stores the box's list (entries) and its current text: the first nine
/// entries become the history in their order; a text that is in no entry and
/// not empty is added as the newest, dropping the oldest at full capacity.
/// The box's list itself is left to the caller.
void Store(const std::vector<RVPStr>& entries, const RVPStr& text, KVComboData& history, const ZahlFormatObj& format);

/// The history's texts in display form, in order, each once ignoring case.
std::vector<RVPStr> Load(const KVComboData& history, const ZahlFormatObj& format);

} // namespace KVComboHistory

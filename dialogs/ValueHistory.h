// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"

#include <vector>

/// The history of the single-value panel's formula box as the document keeps
/// it: at most kMaxTexts texts in the order of the box's list, the oldest
/// first and the newest last, with the stored separators ("." and ","), so
/// that a document reads the same under other user separators.
namespace ValueHistory {

inline constexpr size_t kMaxTexts = 9;

/// The history after text was calculated with the box listing list (both in
/// display form, format's separators): the first nine list entries take the
/// first places; a text the list does not hold yet comes after them, and
/// when the list has nine entries or more it is put last, dropping the
/// oldest. An empty text adds nothing. Entries of history beyond the list
/// stay.
std::vector<RVPStr> Store(std::vector<RVPStr> history, const std::vector<RVPStr>& list, const RVPStr& text,
                          const ZahlFormatObj& format);

/// The texts the box lists from history, in display form: each once,
/// compared ignoring case (the first of two that differ only in case).
std::vector<RVPStr> Load(const std::vector<RVPStr>& history, const ZahlFormatObj& format);

} // namespace ValueHistory

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlFormatObj.h"

class wxComboBox;
struct KVComboData;

/// The application's number format: the user's separators when
/// "/Formats/Winseparators" is on, else the built-in one.
ZahlFormatObj ApplicationNumberFormat();

/// Keeps box's list and text in history (KVComboHistory::Store); the box's
/// list stays as it is.
void StoreComboHistory(wxComboBox& box, KVComboData& history);
/// Fills box's list from history (KVComboHistory::Load).
void LoadComboHistory(wxComboBox& box, const KVComboData& history);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The number format the histories are kept in.
#include "app/services/ApplicationNumberFormat.h"

class wxComboBox;
struct KVComboData;

/// Keeps box's list and text in history (KVComboHistory::Store); the box's
/// list stays as it is.
void StoreComboHistory(wxComboBox& box, KVComboData& history);
/// Fills box's list from history (KVComboHistory::Load).
void LoadComboHistory(wxComboBox& box, const KVComboData& history);

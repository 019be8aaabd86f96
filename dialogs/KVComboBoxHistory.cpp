// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/KVComboBoxHistory.h"

#include "app/services/ApplicationNumberFormat.h"
#include "document/KVComboHistory.h"

#include <wx/combobox.h>

// Copies a combo box's strings to and from the document's history, leaving order and selection of
// entries to KVComboHistory and using the application's number format both ways.
void StoreComboHistory(wxComboBox& box, KVComboData& history)
{
    std::vector<RVPStr> entries;
    for (unsigned i = 0; i < box.GetCount(); ++i)
        entries.push_back(FromWxString(box.GetString(i)));
    KVComboHistory::Store(entries, FromWxString(box.GetValue()), history, ApplicationNumberFormat());
}

void LoadComboHistory(wxComboBox& box, const KVComboData& history)
{
    // Without this a second load would list the entries twice.
    box.Clear();
    for (const RVPStr& text : KVComboHistory::Load(history, ApplicationNumberFormat()))
        box.Append(ToWxString(text));
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/KVComboBoxHistory.h"

#include "app/services/AppSettings.h"
#include "document/KVComboHistory.h"
#include "platform/UserLocale.h"

#include <wx/combobox.h>

ZahlFormatObj ApplicationNumberFormat()
{
    if (AppSettings::Get().m_winSeparators == 0)
        return ZahlFormatObj(DefaultNumListFormat);
    const UserSeparators separators = UserLocale::ReadSeparators();
    const RVPStr list = FromWxString(separators.m_List);
    const RVPStr decimal = FromWxString(separators.m_Decimal);
    return ZahlFormatObj(NumListFormat(list.IsEmpty() ? u"," : list.Buffer(),
                                       decimal.IsEmpty() ? u"." : decimal.Buffer(),
                                       static_cast<int16_t>(separators.m_LeadingZero)));
}

void StoreComboHistory(wxComboBox& box, KVComboData& history)
{
    std::vector<RVPStr> entries;
    for (unsigned i = 0; i < box.GetCount(); ++i)
        entries.push_back(FromWxString(box.GetString(i)));
    KVComboHistory::Store(entries, FromWxString(box.GetValue()), history, ApplicationNumberFormat());
}

void LoadComboHistory(wxComboBox& box, const KVComboData& history)
{
    box.Clear();
    for (const RVPStr& text : KVComboHistory::Load(history, ApplicationNumberFormat()))
        box.Append(ToWxString(text));
}

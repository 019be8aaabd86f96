// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/ApplicationNumberFormat.h"

#include "app/services/AppSettings.h"
#include "platform/UserLocale.h"

// Reads the setting on each call and wraps either the built-in list format or one built afresh
// from the locale's separators.
ZahlFormatObj ApplicationNumberFormat()
{
    return ZahlFormatObj(AppSettings::Get().m_winSeparators == 0 ? DefaultNumListFormat : UserNumberFormat());
}

NumListFormat UserNumberFormat()
{
    const UserSeparators separators = UserLocale::ReadSeparators();
    const RVPStr list = FromWxString(separators.m_List);
    const RVPStr decimal = FromWxString(separators.m_Decimal);
    // Each separator falls back on its own: an empty list separator becomes "," even when the
    // decimal one is set.
    return NumListFormat(list.IsEmpty() ? u"," : list.Buffer(), decimal.IsEmpty() ? u"." : decimal.Buffer(),
                         static_cast<int16_t>(separators.m_LeadingZero));
}

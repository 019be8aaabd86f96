// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/KVEditorNumberFormat.h"

#include "app/services/AppSettings.h"
#include "document/KVDaten.h"

// The choice is made afresh on each call, and a null document is never dereferenced.
NumListFormat EditorNumberFormat(const KVDaten* data)
{
    return AppSettings::Get().m_winSeparators && data ? data->GetNumberFormat() : DefaultNumListFormat;
}

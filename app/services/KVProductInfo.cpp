// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVProductInfo.h"

#include "app/services/KVUrlLauncher.h"

#include <wx/intl.h>

namespace KVProductInfo {

// Builds the translated feedback subject and the mail address that carries it; only the prefix is
// translated, the version follows unchanged.
wxString FeedbackSubject()
{
    return _("User feedback Kalvora ") + kVersion;
}

wxString FeedbackUrl(const wxString& subject)
{
    // Encoding keeps an "&" in the subject from starting another header field of the mail address.
    return wxString("mailto:") + kFeedbackAddress + "?subject=" + KVPercentEncode(subject);
}

} // namespace KVProductInfo

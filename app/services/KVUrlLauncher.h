// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

#include <vector>

/// Starts the desktop's handler for an address (web page, mailto:). Every
/// address the program opens goes through here, so that window tests see the
/// exact command without anything being launched. Until something is
/// installed, the program is started directly from an argument vector (no
/// shell) and not waited for. GUI thread only.
class KVUrlLauncher {
public:
    virtual ~KVUrlLauncher() = default;

    /// Starts argv[0] with the remaining entries as its arguments. True when
    /// the program could be started.
    virtual bool Launch(const std::vector<wxString>& argv) = 0;

    /// The installed launcher, or the one that starts programs.
    static KVUrlLauncher& Get();
    /// Makes launcher the one Get() returns (not owned); null restores the
    /// one that starts programs.
    static void Install(KVUrlLauncher* launcher);
};

/// Opens url with the desktop's default handler: {"xdg-open", url} through
/// KVUrlLauncher::Get(). True when the handler could be started.
bool KVOpenUrl(const wxString& url);

/// The UTF-8 bytes of text with every byte outside A-Z, a-z, 0-9 and "-._~"
/// written as %XX (upper-case hex), fit for any part of a URL.
wxString KVPercentEncode(const wxString& text);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/KVUrlLauncher.h"

#include <vector>

/// Installed while it lives: records the argument vector of every program the
/// program would start for an address, starts none, and reports the start as
/// succeeded unless told otherwise.
class RecordingLauncher : public KVUrlLauncher {
public:
    explicit RecordingLauncher(bool succeeds = true)
        : m_Succeeds(succeeds)
    {
        Install(this);
    }
    ~RecordingLauncher() override { Install(nullptr); }

    bool Launch(const std::vector<wxString>& argv) override
    {
        m_Launched.push_back(argv);
        return m_Succeeds;
    }

    std::vector<std::vector<wxString>> m_Launched;

private:
    bool m_Succeeds;
};

// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded resources, loaded once per test process.
#pragma once

#include "resources/EmbeddedResources.h"

#include <wx/xrc/xmlres.h>

inline void LoadResourcesOnce()
{
    static bool loaded = false;
    if (!loaded) {
        wxXmlResource::Get()->InitAllHandlers();
        InitEmbeddedResources();
        loaded = true;
    }
}

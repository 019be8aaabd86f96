// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/dataobj.h>

/// The program's private clipboard formats, by their exact names. Register
/// makes them at start-up, in this order: diagram, graph, text; each
/// accessor registers its own format on first use too, so code that runs
/// without the application (tests) finds it.
namespace KVClipboardFormats {

void Register();
/// "Kalvora Diagramm 1.2".
const wxDataFormat& Diagram();
/// "Kalvora Graph 1.1".
const wxDataFormat& Graph();
/// "Kalvora Text Data 1.0": an editor's text with its style codes.
const wxDataFormat& TextData();

} // namespace KVClipboardFormats

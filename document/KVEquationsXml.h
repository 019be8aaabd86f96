// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlOut.h"

class KVXmlNode;
struct EquationsObj;

/// Writes the children of an "Equations" element: rectangle, font, options,
/// scroll and selection, the line count (informative) and the text.
void WriteEquationsXml(const EquationsObj& equations, KVXmlOut parent);

/// Fills equations from the children of an "Equations" element. The loader
/// clamps sizes and selection afterwards (KVDaten::ClampLoadedValues).
void ReadEquationsXml(EquationsObj& equations, const KVXmlNode& element);

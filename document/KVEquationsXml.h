// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class KVXmlNode;
struct EquationsObj;

/// Writes the children of an "Equations" element: rectangle, font, options,
/// scroll and selection, the line count (informative) and the text.
void WriteEquationsXml(const EquationsObj& equations, KVXmlNode* parent);

/// Fills equations from the children of an "Equations" element. Values that
/// the window uses as sizes or positions are clamped: window sizes to 0 and
/// up, the selection to the text, the font size to 1 and up.
void ReadEquationsXml(EquationsObj& equations, const KVXmlNode& element);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class KVXmlNode;

/// Reads the attributes of a diagram window's macro steps. A macro file may
/// come from anywhere, so an index is taken only when it names something
/// that exists; anything else makes the step invalid (the player then stops
/// with "Error reading macro!").
namespace GraphMacroStep {

/// The integer attribute name of step, which must be present, a decimal
/// number and within lowest..highest.
bool ReadIndex(const KVXmlNode* step, const char* name, int lowest, int highest, int& value);

/// An optional switch such as "allgraphs": missing is false; a value that
/// is not a number makes it invalid (false result).
bool ReadSwitch(const KVXmlNode* step, const char* name, bool& on);

} // namespace GraphMacroStep

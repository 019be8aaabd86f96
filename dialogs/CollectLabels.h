// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

#include <string_view>

/// Adds the labels ("[name]") of a formula text to labels, each with its
/// brackets or as the bare name. Text between double quotes is a comment and
/// holds no labels; inside a label every character up to the first ']'
/// belongs to the name (quotes and '[' too). An unclosed '[' and an empty
/// "[]" add nothing.
void CollectLabels(std::u16string_view text, RVPStrSet& labels, bool withBrackets);

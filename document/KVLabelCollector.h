// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/RVPStr.h"

/// Adds the labels of a formula text to labels: each "[name]" outside a
/// comment in double quotes, with its brackets or as the bare name. A '['
/// without a closing ']' and the empty "[]" add nothing.
void CollectLabels(const RVPStr& text, RVPStrSet& labels, bool withBrackets);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"

class KVDaten;

/// The number format the editors and panels of a document read and show:
/// the document's own while the separators setting ("/Formats/Winseparators")
/// is on, else (and without a document) the default one.
NumListFormat EditorNumberFormat(const KVDaten* data);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ZahlFormatObj.h"

/// The application's number format: the separators of the user's locale when
/// "/Formats/Winseparators" is on, else the built-in "," and "." (mode 2). New
/// documents, their editors, the editor dialogs and the combo-box histories
/// take it when they are made.
ZahlFormatObj ApplicationNumberFormat();

/// The number format of the user's locale: its list and decimal separators
/// and leading-zero mode.
NumListFormat UserNumberFormat();

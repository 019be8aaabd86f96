// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// KVDataIOObj: the common base of the records a document stores (the
/// document data, the diagram, picture and equations-window records). It has
/// no operations; it only names the family.
struct KVDataIOObj { };

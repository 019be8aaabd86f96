// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram keys of the older text format.
#include "document/KVLegacySections.h"

void KVLegacySections::SelectDiagram(int) { }

void KVLegacySections::ReadDiagramKey(const LegacyKeyLine&, bool, int) { }

void KVLegacySections::ApplyPendingPostProcTerm(const RVPStr&) { }

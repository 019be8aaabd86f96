// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/KVDiagramXml.h"

/// KVGraphTextImporter: reads a linked graph's values from its graph text
/// file (the files the diagram's graph export writes, or foreign column
/// text: X in the first column, then real and imaginary parts). The graph
/// keeps its settings and its file name as the document stored it, so the
/// next save writes the same link.
class KVGraphTextImporter : public KVGraphFileImporter {
public:
    /// False, graph unchanged, when path is no regular file or holds fewer
    /// than two readable points.
    bool Import(const std::string& path, GraphDataObj& graph) override;

    /// The importer the document readers use when no other is installed.
    static KVGraphTextImporter& Default();
};

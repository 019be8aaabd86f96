// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVGraphTextImporter.h"

#include "diagram/GraphManagerObj.h"

#include <wx/string.h>

bool KVGraphTextImporter::Import(const std::string& path, GraphDataObj& graph)
{
    // The graph is the template of a one-graph list: the values read go
    // into it, its settings stay.
    GraphManagerObj list;
    list.AddGraph(graph, true);
    const wxString file = wxString::FromUTF8(path);
    if (file.empty() && !path.empty())
        return false;
    if (!list.ImportText(&file, nullptr, false, false, true, false, true, false, nullptr, true, 1, true, true))
        return false;
    // The import names the resolved path and sets its own link bits; the
    // document keeps the file name and options it stored.
    const RVPStr storedFile(graph.FileName());
    const uint16_t storedOptions = graph.m_Options;
    graph = list.Graphs().Current();
    graph.SetFileName(storedFile.Buffer());
    graph.m_Options = storedOptions;
    return true;
}

KVGraphTextImporter& KVGraphTextImporter::Default()
{
    static KVGraphTextImporter importer;
    return importer;
}

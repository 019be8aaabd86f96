// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlOut.h"

#include <string>

class DiagDataObj;
class DiagDataBaseObj;
class GraphDataObj;
class GraphManagerObj;
class KVElementBudget;
class KVOwedYZeros;
class KVXmlFlatNode;
class KVXmlNode;
class LabelArrObj;

// The "Diagram" element of a document and the macro steps of a diagram
// window. The writers that take a reference write only the values that
// differ from it (none: everything), so a macro step holds just what a
// command changed; the readers apply what an element holds over the record
// and leave every other value as it is.
//
// Doubles in settings keep six significant digits; graph values are stored
// exactly, as base64 of their little-endian IEEE 754 bytes.

/// Settings and legend (against reference), then all graphs and labels.
void WriteDiagramXml(DiagDataObj& diagram, KVXmlOut parent, const DiagDataObj* reference);
/// The diagram's own values, "Plot0", "Plot1" and "Hi" (those three always).
/// Leaves each plot's X cursor at 0 and Y cursor at 4.
void WriteDiagramSettingsXml(DiagDataBaseObj& settings, KVXmlOut parent, const DiagDataBaseObj* reference);
void WriteLegendSettingsXml(const DiagDataBaseObj& settings, KVXmlOut parent, const DiagDataBaseObj* reference);
/// "Label" n elements; a reference of another length counts as none.
void WriteLabelsXml(LabelArrObj& labels, KVXmlOut parent, LabelArrObj* reference);
/// "Graph" n for every graph of the list.
void WriteGraphListXml(GraphManagerObj& graphs, KVXmlOut parent);
/// The children of a "Graph" element; a linked graph writes its file name
/// instead of its values.
void WriteGraphXml(const GraphDataObj& graph, KVXmlOut parent, const GraphDataObj* reference);

/// Fills diagram from a "Diagram" element. The entries that the numbers of
/// graphs and labels append are paid from budget when one is given. Linked graphs are reloaded from their files,
/// looked for from documentFolder. owed: see ReadGraphXml.
void ReadDiagramXml(DiagDataObj& diagram, const KVXmlNode& element, KVElementBudget* budget = nullptr,
                    const std::string& documentFolder = ".", KVOwedYZeros* owed = nullptr);
void ReadLegendSettingsXml(DiagDataBaseObj& settings, const KVXmlNode& element);
/// Reads one child of a "Diagram" element from a flat tree as
/// ReadDiagramXml reads it as the element's only child (its settings, then
/// its legend's); not for graphs and labels, which it leaves out.
void ReadDiagramChildXml(DiagDataObj& diagram, const KVXmlFlatNode& child);
/// Fills graph from a "Graph" element. Values decoded from base64 (or the
/// older hexadecimal form) set the point count, at most 2,000,000; "Points"
/// then sets the count it names (GraphDataObj::SetCount), the points beyond
/// the values present being zeros, paid from budget when one is given. With
/// owed (a streamed read's section, which holds one value element), the Y
/// values that X values add are owed there, not zero-filled (KVOwedYZeros).
void ReadGraphXml(GraphDataObj& graph, const KVXmlNode& element, KVElementBudget* budget = nullptr,
                  KVOwedYZeros* owed = nullptr);

/// Text of a linked graph whose file cannot be read (translated).
const char* MissingGraphFileName();
/// Reads the values of a graph whose FileName is set from that file, looked
/// for from documentFolder, through the installed importer. When it cannot,
/// the graph gets two zero points and the missing-file name, and keeps its
/// link so a save writes it again; false then.
bool ReloadLinkedGraph(GraphDataObj& graph, const std::string& documentFolder);

/// KVGraphFileImporter: reloads a linked graph from its text file into the
/// graph, keeping the graph's settings and its link. Get() gives the
/// installed importer, or KVGraphTextImporter (graph text files) while none
/// is installed; Install(nullptr) returns to that.
class KVGraphFileImporter {
public:
    virtual ~KVGraphFileImporter() = default;
    virtual bool Import(const std::string& path, GraphDataObj& graph) = 0;

    static void Install(KVGraphFileImporter* importer);
    static KVGraphFileImporter* Get();
};

// SPDX-License-Identifier: GPL-3.0-or-later
// TKVGraphControl: playing back the window's own macro steps. A macro file
// may come from anywhere: settings are checked as loaded or pasted settings
// are, and a step naming a graph, label or diagram that does not exist
// stops the playback.
#include "diagramview/TKVGraphControl.h"

#include "app/services/KVMessages.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "diagram/GraphMacroStep.h"
#include "diagram/LabelGeometry.h"
#include "document/KVDiagramXml.h"

#include <wx/xrc/xmlres.h>

#include <string>

namespace {

const KVXmlNode* StepOf(const wxCommandEvent& event)
{
    return static_cast<const KVXmlNode*>(event.GetClientData());
}

} // namespace

void TKVGraphControl::RefuseMacroStep()
{
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    if (recorder && recorder->IsPlaying())
        recorder->StopMacro();
    KVMessageBox(_("Error reading macro!"), "Kalvora", wxOK | wxICON_ERROR, this);
}

void TKVGraphControl::OnReplaySettings(wxCommandEvent& event)
{
    const KVXmlNode* step = StepOf(event);
    if (!step) {
        RefuseMacroStep();
        return;
    }
    PushUndo(DiagUndoItem::kSettings);
    // The current label is kept by its place in the list: the step may
    // bring the labels anew.
    LabelArrObj& labels = m_DiagData.m_Labels;
    int current = -1;
    int index = 0;
    for (const LabelObj& label : labels) {
        if (&label == m_CurrentLabel)
            current = index;
        ++index;
    }
    // Read into a copy and take over its settings only: graphs in the step
    // are not a settings change.
    DiagDataObj read = m_DiagData;
    ReadDiagramXml(read, *step);
    read.RepairSettings();
    TKVGraphControlData::CopySettingsPart(read, m_DiagData);
    SyncPostProcessing();
    m_CurrentLabel = nullptr;
    if (current >= 0 && current < labels.Count()) {
        labels.Goto(current);
        m_CurrentLabel = &labels.Current();
    }
    Redraw();
    if (event.GetId() == XRCID("CMD_ADDLABEL") && labels.Count() > 0) {
        DiagramPainter& geometry = InputGeometry();
        labels.Goto(labels.Count() - 1);
        LabelObj& label = labels.Current();
        LabelGeometry::KeepInside(label, geometry.Diagram((label.m_Flags & LabelObj::kSecondPlot) ? 1 : 0));
    }
    Recalculate();
}

namespace {

// name, or name (2), name (3) ... : the first one no graph of graphs bears.
void MakeNameUnique(GraphDataObj& graph, const GraphManagerObj& graphs, int except)
{
    auto taken = [&](const std::u16string& name) {
        const int number = graphs.FindGraphIndex(name.c_str()); // from 1, 0 for none
        return number > 0 && number - 1 != except;
    };
    std::u16string base = graph.Name();
    if (base.empty())
        base = u"Graph";
    std::u16string name = base;
    for (int n = 2; taken(name); ++n) {
        const std::string digits = std::to_string(n);
        name = base + u" (" + std::u16string(digits.begin(), digits.end()) + u")";
    }
    graph.SetName(name.c_str());
}

} // namespace

void TKVGraphControl::OnReplayGraph(wxCommandEvent& event)
{
    const KVXmlNode* step = StepOf(event);
    const bool add = event.GetId() == XRCID("CMD_ADDGRAPH");
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    bool all = false;
    if (!step || !GraphMacroStep::ReadSwitch(step, "allgraphs", all) || (!add && !graphs.HasGraphs())) {
        RefuseMacroStep();
        return;
    }
    PushUndo(DiagUndoItem::kDiagram);
    GraphDataObj graph;
    graphs.GetCurrentGraph(graph);
    ReadGraphXml(graph, *step);
    // The same rule as for a typed name: no two graphs of a diagram share one.
    MakeNameUnique(graph, graphs, add ? -1 : graphs.Graphs().Index());
    if (add) {
        graphs.AddGraph(graph, false);
        m_DiagData.m_AkGraph = graphs.Graphs().Index() + 1; // the added graph is the current one
    } else
        graphs.StoreGraph(graph, all, true);
    ReadLegendSettingsXml(m_DiagData, *step);
    m_DiagData.RepairSettings();
    Redraw();
    Recalculate();
}

void TKVGraphControl::OnReplaySelectGraph(wxCommandEvent& event)
{
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    int n = 0;
    if (!GraphMacroStep::ReadIndex(StepOf(event), "index", 1, graphs.GraphCount(), n)) {
        RefuseMacroStep();
        return;
    }
    SelectGraphNumber(n, false);
    m_DiagData.m_AkGraph = graphs.Graphs().Index() + 1;
}

void TKVGraphControl::OnReplaySelectLabel(wxCommandEvent& event)
{
    int n = 0;
    if (!GraphMacroStep::ReadIndex(StepOf(event), "index", 0, m_DiagData.m_Labels.Count(), n)) {
        RefuseMacroStep();
        return;
    }
    MakeLabelCurrent(n);
}

void TKVGraphControl::OnReplaySelectDiagram(wxCommandEvent& event)
{
    int n = 0;
    if (!GraphMacroStep::ReadIndex(StepOf(event), "index", 0, m_DiagData.HasSecondPlot() ? 1 : 0, n)) {
        RefuseMacroStep();
        return;
    }
    SelectDiagramAt(wxPoint(0, 0), true, n);
}

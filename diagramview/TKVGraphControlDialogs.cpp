// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window's dialogs: graph properties and values, labels, the
// diagram properties, the Fourier counter and the graph files. Every dialog
// works on a copy; only a confirmed result is taken into the diagram, after
// the undo step of the state before, so Cancel leaves the diagram, its undo
// chain and the document's modified state as they were.
#include "app/services/AppSettings.h"
#include "app/services/GraphladenData.h"
#include "app/services/GraphspeichernData.h"
#include "app/services/KVMessages.h"
#include "base/KVXmlNode.h"
#include "diagram/AxisRanges.h"
#include "diagram/DiagramEdits.h"
#include "diagram/DiagramPropertiesCommand.h"
#include "diagramview/GraphControlMessages.h"
#include "diagramview/GraphData.h"
#include "diagramview/TKVDarstellungDlg.h"
#include "diagramview/TKVFourierDlg.h"
#include "diagramview/TKVGraphControl.h"
#include "diagramview/TKVGraphDlg.h"
#include "diagramview/TKVGraphFileDlgs.h"
#include "diagramview/TKVLabelDlg.h"
#include "diagramview/TKVWerteDlg.h"
#include "diagramview/WxDiagramSurface.h"
#include "document/KVDiagramXml.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <optional>

using namespace graphcontrol;

namespace {

// Dialog ids, which are also their help topics.
constexpr int kPropertiesDialog = 3003;
constexpr int kGraphDialog = 3004;
constexpr int kFourierDialog = 3005;
constexpr int kLoadDialog = 3008;
constexpr int kSaveDialog = 3009;
constexpr int kValuesDialog = 3015;
constexpr int kLabelDialog = 3017;

} // namespace

// These ids are also sent from code: a double click and OnSecondDiagram build menu events with
// them, so the dialogs open the same way as from a menu.
void TKVGraphControl::BindDialogCommands()
{
    struct Entry {
        const char* name;
        void (TKVGraphControl::*handler)(wxCommandEvent&);
    };
    static const Entry entries[] = {
        {"ICM_GRAPHOPTIONS", &TKVGraphControl::OnGraphOptions},
        {"ICM_GRAPHVALUETABLE", &TKVGraphControl::OnGraphValueTable},
        {"ICM_GRAPHFROMVALUES", &TKVGraphControl::OnGraphFromValues},
        {"ICM_LABELOPTIONS", &TKVGraphControl::OnLabelOptions},
        {"ICM_ADDLABEL", &TKVGraphControl::OnAddLabel},
        {"ICM_DIAGRAMOPTIONS", &TKVGraphControl::OnDiagramOptions},
        {"ICM_FOURDIALOG", &TKVGraphControl::OnFourierDialog},
        {"ICM_LOADGRAPH", &TKVGraphControl::OnLoadGraph},
        {"ICM_SAVEGRAPH", &TKVGraphControl::OnSaveGraph},
    };
    for (const Entry& entry : entries)
        Bind(wxEVT_MENU, entry.handler, this, wxXmlResource::GetXRCID(entry.name));
}

// Label sizes depend on the fonts, so they need a device context even though nothing is painted.
// Call this after changing a label and before using its size, for example ahead of
// KeepLabelInside.
void TKVGraphControl::MeasureLabels()
{
    wxClientDC dc(this);
    ScaleMetrics(dc, 0, 0, false);
    WxDiagramSurface surface(dc);
    PaintLabels(surface, false);
}

// ---- Graph properties and values ------------------------------------------------

void TKVGraphControl::OnGraphOptions(wxCommandEvent&)
{
    EditGraph(false, false);
}

void TKVGraphControl::OnGraphValueTable(wxCommandEvent&)
{
    EditGraph(false, true);
}

void TKVGraphControl::OnGraphFromValues(wxCommandEvent&)
{
    EditGraph(true, false);
}

// Serves three commands: the properties of a graph (false, false), its value table at once (false,
// true), and a new graph from typed values (true, false). Settings gather in a record and values
// in a copy of the list, and both enter the diagram after the last check has passed.
void TKVGraphControl::EditGraph(bool newGraph, bool valuesOnly)
{
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    if (!graphs.HasGraphs() && !newGraph)
        return;
    // CurrentGraph is read after this call in each place of the method, so the fetch belongs in
    // front of it.
    graphs.FetchCurrentGraph();
    const GraphDataObj& current = graphs.CurrentGraph();

    GraphData record;
    record.m_FontLegend = m_DiagData.m_FontLegend;
    record.m_LegendFrame = m_DiagData.m_LegendFrame;
    if (!newGraph) {
        record.m_Symbol = static_cast<uint16_t>(current.m_Symbol);
        record.m_Options = current.m_Options;
        record.m_Style = static_cast<uint16_t>(current.m_Style);
        record.m_Colour = current.m_Color;
        record.m_Name = current.Name();
        record.m_XAxis0 = current.m_XAxisIndex0;
        record.m_XAxis1 = current.m_XAxisIndex1;
        record.m_YAxis0 = current.m_YAxisIndex0;
        record.m_YAxis1 = current.m_YAxisIndex1;
        // A graph with a file name shows that name; another one shows its number of points, in
        // English "Number points:120" for 120 points.
        const wxString source = current.FileName()[0]
            ? wxGetTranslation("In File :") + ToWxString(current.FileName())
            : wxGetTranslation("Number points") + wxString::Format(":%u", current.Points());
        record.m_Source = FromWxString(source);
    } else {
        const AppSettings& settings = AppSettings::Get();
        record.m_Symbol = static_cast<uint16_t>(settings.m_graphSymb);
        // The stored default options are extended by both diagram bits, so a new graph starts out
        // assigned to both diagrams whatever was saved.
        record.m_Options =
            static_cast<uint16_t>(settings.m_graphOpt | GraphDataObj::kOptDiagram1 | GraphDataObj::kOptDiagram2);
        record.m_Style = static_cast<uint16_t>(settings.m_graphDarst);
    }

    // wxID_NO leads to the value table. Starting with it lets valuesOnly skip the properties
    // dialog and go straight there.
    int result = wxID_NO; // "Values..."
    if (!valuesOnly) {
        TKVGraphDlg dialog(&record);
        if (!dialog.Create(TopWindow(), kGraphDialog, newGraph ? _("New graph from values") : _("Graph properties")))
            return;
        // A new graph has no points yet, so the two confirming buttons are disabled, which leaves
        // the way through the values or Cancel.
        if (newGraph)
            for (int id : {wxID_OK, wxID_YES})
                if (wxWindow* button = dialog.FindWindow(id))
                    button->Disable();
        result = dialog.ShowModal();
    }
    // Events are processed while a modal dialog is open, so the current graph is fetched again
    // before it is examined.
    graphs.FetchCurrentGraph();
    // The properties of a linked graph may be edited, its points may not: they come from the
    // external file. A new graph is exempt, as current then describes a different graph.
    if (result == wxID_NO && !newGraph && current.IsLinked()) {
        Warn(_("Data points of graph in external text file cannot be modified here !"));
        return;
    }
    // This catches Cancel for a new graph too, so leaving its dialog without values ends with this
    // message.
    if (newGraph && result != wxID_NO) {
        Warn(_("No or not enough values for graph !"));
        return;
    }
    // What remains for an existing graph is OK, Yes (apply to all graphs) or the values; Cancel
    // and closing the dialog end here without a change.
    if (result != wxID_OK && result != wxID_YES && result != wxID_NO)
        return;

    // The values are read into a copy of the list: a cancelled dialog or a
    // text that gives no graph leaves the diagram as it was.
    GraphManagerObj edited = graphs;
    bool valuesRead = false;
    if (result == wxID_NO) {
        RVPStr text;
        // An existing graph starts with its points as text, while a new one starts with an empty
        // table.
        if (!newGraph) {
            wxBusyCursor busy;
            edited.ExportText(nullptr, &text, false, false, false, AppSettings::Get().m_numberFormat == 0);
        }
        wxString title = _("Modify data points");
        if (record.m_Name.Length() != 0)
            title += " - " + ToWxString(record.m_Name);
        TKVWerteDlg values(&text);
        if (!values.Create(TopWindow(), kValuesDialog, title))
            return;
        if (values.ShowModal() != wxID_OK) {
            if (newGraph)
                Warn(_("No or not enough values for graph !"));
            return;
        }
        bool read = false;
        {
            wxBusyCursor busy;
            // Kept in a variable because ImportText reads through the pointer to it. The fourth
            // argument of that call is newGraph, which LoadGraphFile sets to true for graphs to be
            // added and TakeValueTable to false for an edited one.
            const std::u16string table = DiagramEdits::WithCrLf(text.View());
            read = edited.ImportText(nullptr, table.c_str(), true, newGraph, false, false, true, false, nullptr, true,
                                     1, true, true);
        }
        if (!read) {
            Warn(_("Invalid entry !"));
            return;
        }
        edited.FetchCurrentGraph();
        valuesRead = true;
    }

    // A separate copy of the current graph, taken from the edited list so that it already has the
    // new points. The settings are written into it below and StoreGraph puts it back.
    GraphDataObj graph;
    edited.GetCurrentGraph(graph);
    // The name is checked when it is new or has changed, and only the result 5100 lets the edit go
    // on. The check works on a copy that is taken over afterwards, so a name adjusted by it is the
    // one stored. A refusal still comes before the undo step.
    if (!valuesOnly && (newGraph || record.m_Name.View() != std::u16string_view(graph.Name()))) {
        RVPStr name = record.m_Name;
        if (CheckFunctionName(name, nullptr, false) != 5100)
            return;
        record.m_Name = name;
    }

    // Keeps only the base part of the diagram data, which holds the legend settings, as it was
    // before the font and frame below are overwritten.
    const DiagDataBaseObj legendBefore = m_DiagData;
    // The reference of the macro step: the graph as it stood (its values
    // emptied when new ones were typed, so that every value is written).
    GraphDataObj reference;
    graphs.GetCurrentGraph(reference);
    if (valuesRead)
        reference.SetCount(0);

    // The last early return lies above this line. From here on the edit is carried through, so a
    // cancelled or refused edit leaves no undo step.
    PushUndo(DiagUndoItem::kDiagram);
    m_DiagData.m_FontLegend = record.m_FontLegend;
    m_DiagData.m_LegendFrame = record.m_LegendFrame;
    graph.m_Symbol = static_cast<int16_t>(record.m_Symbol);
    graph.m_Style = static_cast<int16_t>(record.m_Style);
    graph.m_Options = record.m_Options;
    graph.m_XAxisIndex0 = record.m_XAxis0;
    graph.m_XAxisIndex1 = record.m_XAxis1;
    graph.m_YAxisIndex0 = record.m_YAxis0;
    graph.m_YAxisIndex1 = record.m_YAxis1;
    // A colour of 0 in the record stands for no choice, and the graph keeps the one it already
    // has.
    if (record.m_Colour != 0)
        graph.m_Color = record.m_Colour;
    // The value table does not offer the name, so valuesOnly leaves it alone. An empty record name
    // may have no buffer, and an empty string is passed in its place.
    if (!valuesOnly)
        graph.SetName(record.m_Name.Buffer() ? record.m_Name.Buffer() : u"");
    // The list is replaced first, so that StoreGraph writes the settings into the list that has
    // the new values. In the other order this assignment would overwrite them.
    graphs = edited;
    graphs.StoreGraph(graph, result == wxID_YES, true);
    graphs.FetchCurrentGraph();
    // The new graph is the current one, also for the next repaint, which
    // selects the graph by this number.
    if (newGraph)
        m_DiagData.m_AkGraph = graphs.Graphs().Index() + 1;
    // "allgraphs" repeats the choice passed to StoreGraph, so that playback can apply the settings
    // to the same graphs. Graph and legend are written against the states saved above.
    if (KVXmlNode* step = RecordStep(newGraph ? "CMD_ADDGRAPH" : "CMD_MODIFYGRAPH")) {
        step->AddProperty(u"allgraphs", result == wxID_YES ? u"1" : u"0");
        WriteGraphXml(graph, step, &reference);
        WriteLegendSettingsXml(m_DiagData, step, &legendBefore);
    }
    Recalculate();
    NotifyModified();
}

// ---- Labels ------------------------------------------------------------------------

bool TKVGraphControl::LabelOptions(LabelObj& label, LabelArrObj* reference)
{
    // The snapshot is taken before the dialog opens. It serves as the undo state and also supplies
    // the label list that a changed label is recorded against.
    const TKVGraphControlData before = *this;
    LabelObj edited = label;
    {
        TKVLabelDlg dialog(&edited);
        if (!dialog.Create(TopWindow(), kLabelDialog, _("Label options")) || dialog.ShowModal() != wxID_OK)
            return false;
    }
    // The snapshot is pushed directly, since the undo step must show the state from before the
    // dialog.
    m_Undo.Push(DiagUndoItem::kSettings, before, AppSettings::Get().m_undoCount);
    label = edited;
    // A changed text or option can change the size of the label, so it is measured again before it
    // is recorded and redrawn.
    MeasureLabels();
    LabelArrObj modified = before.m_DiagData.m_Labels;
    // With a reference list the step counts as adding a label. Without one it is a modification,
    // written against the labels in the snapshot.
    if (KVXmlNode* step = RecordStep(reference ? "CMD_ADDLABEL" : "CMD_MODIFYLABEL"))
        WriteLabelsXml(m_DiagData.m_Labels, step, reference ? reference : &modified);
    NotifyModified();
    Redraw();
    return true;
}

// Relies on a current label having been set, as a double click or the label's context menu does
// before this command is sent. With none, nothing opens.
void TKVGraphControl::OnLabelOptions(wxCommandEvent&)
{
    if (m_CurrentLabel)
        LabelOptions(*m_CurrentLabel, nullptr);
}

void TKVGraphControl::OnAddLabel(wxCommandEvent&)
{
    // The new label is anchored at the selected diagram's position
    // crosshair on the current graph, else at (0, 0).
    LabelObj label;
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    // The crosshair position is a point index. It is checked against the number of points, since
    // the current graph may be shorter than the index or empty, and the label then keeps its
    // default anchor.
    const unsigned index = Diagram(m_SelectedDiagram).MarkerIndex();
    if (graphs.HasGraphs()) {
        graphs.FetchCurrentGraph();
        const GraphDataObj& graph = graphs.CurrentGraph();
        if (index < graph.Points()) {
            double x = graph.XData()[index];
            label.m_XPos = x;
            // The Y value goes through the conversion of the selected plot instead of being taken
            // raw from the data.
            label.m_YPos = ConvertYValue(m_DiagData.Plot(m_SelectedDiagram), graph.YData()[index], x);
        }
    }
    // kSecondPlot ties the label to a diagram for good: TrackLabelMove later picks the diagram by
    // this flag and not by the selection.
    label.m_Flags = LabelObj::kArrow | LabelObj::kFrame | LabelObj::kShowText | LabelObj::kShowX | LabelObj::kShowY |
        (m_SelectedDiagram == 1 ? LabelObj::kSecondPlot : 0u);

    // The step is recorded against the list with a default label appended;
    // the label joins the list only when the dialog is confirmed.
    LabelArrObj reference = m_DiagData.m_Labels;
    reference.Add();
    LabelObj edited = label;
    {
        TKVLabelDlg dialog(&edited);
        if (!dialog.Create(TopWindow(), kLabelDialog, _("Label options")) || dialog.ShowModal() != wxID_OK)
            return;
    }
    PushUndo(DiagUndoItem::kSettings);
    LabelArrObj& labels = m_DiagData.m_Labels;
    // Add makes the new entry the current one, so Current() refers to it, and the edited label is
    // copied over its defaults.
    labels.Add();
    LabelObj& added = labels.Current();
    added = edited;
    // The size must be known before KeepLabelInside can judge whether the label fits. The step is
    // recorded after both, so it holds the final position.
    MeasureLabels();
    KeepLabelInside(added);
    if (KVXmlNode* step = RecordStep("CMD_ADDLABEL"))
        WriteLabelsXml(labels, step, &reference);
    NotifyModified();
    Redraw();
}

// ---- Diagram properties ---------------------------------------------------------------

void TKVGraphControl::OnDiagramOptions(wxCommandEvent& event)
{
    // The event's integer carries the page to open and its extra long the Y axis;
    // OnInputDoubleClick fills both from the point that was hit.
    DiagramProperties(event.GetInt(), static_cast<int>(event.GetExtraLong()));
}

// An axis outside 0 to 4 is replaced by 0: 3 stays 3, while -1 or 5 becomes 0. The caller may
// therefore pass on a hit test that found no axis.
void TKVGraphControl::DiagramProperties(int firstPage, int firstYAxis)
{
    const int selected = m_SelectedDiagram;
    DiagramPropertiesCommand command(m_DiagData, selected, firstPage,
                                     firstYAxis < 0 || firstYAxis > 4 ? 0 : firstYAxis);
    wxString title = _("Diagram properties");
    if (m_DiagData.HasSecondPlot())
        title += selected == 1 ? " #2" : " #1";
    // The command drives the dialog through two callbacks, one that shows it and one that reports
    // messages. An empty optional means that the dialog could not be created, which is kept apart
    // from false for Cancel.
    const bool confirmed = command.Run(
        [&title](DarstellungsData& record) -> std::optional<bool> {
            TKVDarstellungDlg dialog(&record);
            if (!dialog.Create(TopWindow(), kPropertiesDialog, title))
                return std::nullopt;
            return dialog.ShowModal() == wxID_OK;
        },
        [](const PropertiesMessage& message) {
            // The text is translated before the number is filled in, because the catalogue knows
            // it with its placeholder. A negative number means that there is nothing to fill in.
            wxString caption = wxGetTranslation(message.m_Caption);
            if (message.m_CaptionNumber >= 0)
                caption = wxString::Format(caption, message.m_CaptionNumber);
            wxString text = wxGetTranslation(message.m_Text);
            if (message.m_TextNumber >= 0)
                text = wxString::Format(text, message.m_TextNumber);
            KVMessageBox(text, caption, wxOK | wxICON_EXCLAMATION, TopWindow());
        });
    if (!confirmed)
        return;
    // The command has worked on its own record so far. The undo step is pushed between the
    // confirmation and Apply, the first change to the diagram.
    PushUndo(DiagUndoItem::kSettingsAndFunctions);
    command.Apply(m_DiagData, selected);
    SyncPostProcessing();
    if (KVXmlNode* step = RecordStep("CMD_MODIFYDIAGRAM")) {
        // The command supplies the settings that the macro step is written against, so no copy of
        // the diagram is made here.
        DiagDataBaseObj reference = command.Reference();
        WriteDiagramSettingsXml(m_DiagData, step, &reference);
    }
    Recalculate();
    NotifyModified();
    NotifyDiagramModified();
}

// ---- Fourier counter ----------------------------------------------------------------

void TKVGraphControl::OnFourierDialog(wxCommandEvent&)
{
    FourierOptions();
}

// The dialog edits a copy of the counter settings. Values that ApplyFourierSettings refuses are
// dropped with a warning, and the dialog is not opened again.
void TKVGraphControl::FourierOptions()
{
    FourierData data;
    data.m_Hi = m_DiagData.m_Hi;
    {
        TKVFourierDlg dialog(&data);
        if (!dialog.Create(TopWindow(), kFourierDialog, _("Fourier options")) || dialog.ShowModal() != wxID_OK)
            return;
    }
    // Applying records the macro step with the settings that changed.
    ApplyFourierSettings(data.m_Hi, data.m_Result);
}

// ---- Graph files ------------------------------------------------------------------------

void TKVGraphControl::OnLoadGraph(wxCommandEvent&)
{
    // The dialog starts with the remembered format settings, but the file text is cleared, so an
    // earlier file is not loaded again by accident.
    GraphladenData settings = AppSettings::Get().m_graphladen;
    settings.m_fileText.clear();
    bool ok = false;
    {
        TKVGraphladenDlg dialog(&settings);
        ok = dialog.Create(TopWindow(), kLoadDialog, _("Load graph")) && dialog.ShowModal() == wxID_OK;
    }
    // Called after Cancel too, with ok false; LoadGraphFile then imports nothing and gives no
    // message.
    LoadGraphFile(settings, ok);
}

void TKVGraphControl::OnSaveGraph(wxCommandEvent&)
{
    if (!m_DiagData.m_Graphs.HasGraphs())
        return;
    GraphspeichernData settings;
    // Only the flags are carried over from the last save. SaveGraphFile writes the confirmed ones
    // back.
    settings.m_flags = AppSettings::Get().m_graphspeichern.m_flags;
    bool ok = false;
    {
        TKVGraphspeichernDlg dialog(&settings);
        ok = dialog.Create(TopWindow(), kSaveDialog, _("Save graph")) && dialog.ShowModal() == wxID_OK;
    }
    if (ok)
        SaveGraphFile(settings);
}

// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window's commands on labels, graphs, ranges, the Fourier
// counter, graph files and the second diagram.
#include "app/services/AppSettings.h"
#include "app/services/KVMessages.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "diagram/DiagramEdits.h"
#include "diagram/GraphMouse.h"
#include "diagram/LabelPainter.h"
#include "diagramview/GraphControlMessages.h"
#include "diagramview/KVGraphDropTarget.h"
#include "diagramview/TKVGraphControl.h"
#include "document/KVDiagramXml.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/menu.h>
#include <wx/utils.h>
#include <wx/xrc/xmlres.h>

#include <memory>
#include <string>
#include <utility>

using namespace graphcontrol;

// The tables tie command names to handlers, and GetXRCID turns a name into the numeric id that a
// menu loaded from the resources carries under the same name. A command added here therefore needs
// its exact resource name; the dialog commands have a table of their own in BindDialogCommands.
void TKVGraphControl::BindCommands()
{
    struct Entry {
        const char* name;
        void (TKVGraphControl::*handler)(wxCommandEvent&);
    };
    static const Entry entries[] = {
        {"CMD_DELLABEL", &TKVGraphControl::OnDeleteLabel},
        {"CMD_DELALLLABELS", &TKVGraphControl::OnDeleteAllLabels},
        {"CMD_SHOWLABELS", &TKVGraphControl::OnShowLabels},
        {"CMD_MARK", &TKVGraphControl::OnMark},
        {"ICM_SELECTLABEL", &TKVGraphControl::OnChooseLabel},
        {"CMD_DELETEGRAPH", &TKVGraphControl::OnDeleteGraph},
        {"CMD_GRAPHCOPY", &TKVGraphControl::OnCopyGraph},
        {"CMD_INCREASE", &TKVGraphControl::OnIncrease},
        {"CMD_DECREASE", &TKVGraphControl::OnDecrease},
        {"CMD_LEGENDONTOP", &TKVGraphControl::OnLegendOnTop},
        {"CMD_SECONDDIAGRAM", &TKVGraphControl::OnSecondDiagram},
        {"ICM_DELDIAG", &TKVGraphControl::OnDeleteDiagram},
    };
    for (const Entry& entry : entries)
        Bind(wxEVT_MENU, entry.handler, this, wxXmlResource::GetXRCID(entry.name));
    const std::pair<const char*, int> markerMoves[] = {
        {"CMD_LEFT", KVDiagObj::kFirstPoint}, {"CMD_RIGHT", KVDiagObj::kLastPoint},   {"CMD_MIN", KVDiagObj::kMinimum},
        {"CMD_MAX", KVDiagObj::kMaximum},     {"CMD_PEAK", KVDiagObj::kNextExtremum},
    };
    // The init-capture copies the code into the lambda. The array is local and gone once this
    // method returns, so a reference to it would dangle, and C++17 does not let a lambda capture a
    // structured binding by its plain name.
    for (const auto& [name, code] : markerMoves)
        Bind(
            wxEVT_MENU, [this, code = code](wxCommandEvent&) { MoveMarkerCommand(code); },
            wxXmlResource::GetXRCID(name));
    Bind(wxEVT_MENU, &TKVGraphControl::OnCopy, this, wxID_COPY);
    Bind(wxEVT_MENU, &TKVGraphControl::OnPaste, this, wxID_PASTE);
    Bind(wxEVT_UPDATE_UI, &TKVGraphControl::OnUpdatePaste, this, wxID_PASTE);
    SetDropTarget(new KVGraphDropTarget(this)); // the window owns it
}

// Builds a painter from the present diagrams, selection and number format. It is made anew for
// each use, so measuring, drawing, hit testing and moving labels agree on the same state. A number
// format of 0 gives mode 3, any other value mode 1.
LabelPainter TKVGraphControl::MakeLabelPainter()
{
    const SkalObj* diagrams[2] = {&Diagram(0), &Diagram(1)};
    const int mode = AppSettings::Get().m_numberFormat == 0 ? 3 : 1;
    return LabelPainter(diagrams, m_SelectedDiagram, m_Evaluator, mode);
}

// With draw false this measures the labels and paints nothing, which is how MeasureLabels uses it
// after a label was edited.
void TKVGraphControl::PaintLabels(DiagramSurface& surface, bool draw)
{
    const LabelPainter painter = MakeLabelPainter();
    if (!draw) {
        painter.MeasureAll(surface, m_DiagData.m_Labels);
        return;
    }
    // The label being moved with the mouse stands out on grey.
    const LabelObj* moving = m_DragMode == GraphMouseMode::kMoveLabel ? m_CurrentLabel : nullptr;
    painter.DrawAll(surface, m_DiagData.m_Labels, m_DiagData.HasSecondPlot(), moving, m_DiagData.m_Colour);
}

// A result above 0 is a one-based label number, which OnInputRightUp hands on to SelectLabel
// unchanged.
int TKVGraphControl::HitTestLabel(int x, int y)
{
    return MakeLabelPainter().HitTest(m_DiagData.m_Labels, m_DiagData.HasSecondPlot(), x, y);
}

// The label is changed in place. The return value tells whether it had to move, and OnShowLabels
// needs it to decide on redrawing.
bool TKVGraphControl::KeepLabelInside(LabelObj& label)
{
    return MakeLabelPainter().KeepInside(label);
}

void TKVGraphControl::OnShowLabels(wxCommandEvent&)
{
    PushUndo(DiagUndoItem::kSettings);
    bool moved = false;
    // The call stands to the left of the "or" on purpose: the other way round, the first moved
    // label would short-circuit the expression and the labels after it would not be brought
    // inside.
    for (LabelObj& label : m_DiagData.m_Labels)
        moved = KeepLabelInside(label) || moved;
    if (moved) {
        NotifyModified();
        Redraw();
    }
}

// The metrics are brought up to date before the marker moves. The readout follows even when
// MoveMarker reports no change, while the repaint is left out then.
void TKVGraphControl::MoveMarkerCommand(int code)
{
    {
        // The inner block ends the life of the client DC before the window is asked to repaint.
        wxClientDC dc(this);
        ScaleMetrics(dc, 0, 0, false);
    }
    if (Diagram(m_SelectedDiagram).MoveMarker(code, 0))
        Refresh(false);
    ShowMarkerReadout();
}

// The check state of the menu item is the wanted state, not a toggle, so playing the command twice
// with the same state gives the same result.
void TKVGraphControl::OnMark(wxCommandEvent& event)
{
    {
        wxClientDC dc(this);
        ScaleMetrics(dc, 0, 0, false);
    }
    Diagram(m_SelectedDiagram).SetHelperMarker(event.IsChecked());
    Refresh(false);
    ShowMarkerReadout();
}

// Takes a one-based number. With three labels, 3 goes to list position 2; 4 leaves the list where
// it stands and takes its current label, if there is one. Zero and negative numbers are refused at
// once.
bool TKVGraphControl::SelectLabel(int n)
{
    if (n <= 0)
        return false;
    LabelArrObj& labels = m_DiagData.m_Labels;
    if (n - 1 < labels.Count())
        labels.Goto(n - 1);
    if (!labels.HasCurrent())
        return false;
    LabelObj* label = &labels.Current();
    // The comparison must come before m_CurrentLabel is overwritten: a step is recorded only when
    // another label is chosen, so choosing the same one again adds nothing to the macro.
    if (label != m_CurrentLabel)
        RecordIndexStep("CMD_SELECTLABEL", n);
    m_CurrentLabel = label;
    return true;
}

// m_CurrentLabel points into the label list, so the label is found by its address and not by its
// contents; two labels with equal texts are still told apart.
void TKVGraphControl::OnDeleteLabel(wxCommandEvent&)
{
    if (!m_CurrentLabel)
        return;
    PushUndo(DiagUndoItem::kSettings);
    LabelArrObj& labels = m_DiagData.m_Labels;
    int index = 0;
    for (const LabelObj& label : labels) {
        if (&label == m_CurrentLabel)
            break;
        ++index;
    }
    // If the address was not found, index has run up to Count() and nothing is deleted.
    if (index < labels.Count()) {
        labels.Goto(index);
        labels.DeleteCurrent();
    }
    // The pointer referred to an element of the list that was just edited, so it must not outlive
    // the deletion.
    m_CurrentLabel = nullptr;
    NotifyModified();
    Redraw();
}

// The labels are removed for the selected diagram. The current label is dropped whichever diagram
// it belongs to, because pointers into an edited list cannot be relied on.
void TKVGraphControl::OnDeleteAllLabels(wxCommandEvent&)
{
    PushUndo(DiagUndoItem::kSettings);
    DiagramEdits::DeleteLabelsOf(m_DiagData.m_Labels, m_SelectedDiagram);
    m_CurrentLabel = nullptr;
    NotifyModified();
    Redraw();
}

// Offers the label texts in list order, so the chosen position is also the position in the label
// list. Choosing the second entry gives 1, SelectLabel receives 2 and goes back to list position
// 1. A negative answer means that nothing was chosen.
void TKVGraphControl::OnChooseLabel(wxCommandEvent&)
{
    wxArrayString texts;
    for (const LabelObj& label : m_DiagData.m_Labels)
        texts.Add(ToWxString(label.m_Label));
    const int chosen = KVMessages::Get().Choose(wxGetTranslation("Chose label:"), kCaption, texts, 0, TopWindow());
    if (chosen < 0 || !SelectLabel(chosen + 1))
        return;
    // LoadMenu returns null when the resource is lacking. The menu stays owned here, since showing
    // a popup does not take it over, and it is freed when the method ends.
    std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("menuLabel"));
    if (menu)
        ShowContextMenu(*menu, ScreenToClient(wxGetMousePosition()));
}

// DeleteGraphs is given no undo step of its own here, so it has to be pushed first; the Delete key
// in OnInputKeyDown does the same.
void TKVGraphControl::OnDeleteGraph(wxCommandEvent&)
{
    PushUndo(DiagUndoItem::kDiagram);
    DeleteGraphs(false);
}

// Shared by OnIncrease and OnDecrease, which differ in the factor alone. The undo step is taken
// before the ranges change, and Recalculate then brings the diagram into line with them.
void TKVGraphControl::ScaleRanges(double factor)
{
    PushUndo(DiagUndoItem::kSettings);
    DiagramEdits::ScaleRanges(m_DiagData, m_SelectedDiagram, factor);
    Recalculate();
    NotifyModified();
}

void TKVGraphControl::OnIncrease(wxCommandEvent&)
{
    ScaleRanges(DiagramEdits::kIncreaseFactor);
}

void TKVGraphControl::OnDecrease(wxCommandEvent&)
{
    ScaleRanges(DiagramEdits::kDecreaseFactor);
}

// Switching the legend to the top recalculates the diagram, while switching it off is followed by
// a redraw only. In both directions the legend's stored position goes back to 0, so an earlier
// move with the mouse is given up.
void TKVGraphControl::OnLegendOnTop(wxCommandEvent& event)
{
    PushUndo(DiagUndoItem::kSettings);
    if (event.IsChecked()) {
        m_DiagData.m_AutoMode |= DiagDataBaseObj::kLegendOnTop;
        Recalculate();
    } else {
        m_DiagData.m_AutoMode &= ~DiagDataBaseObj::kLegendOnTop;
    }
    m_DiagData.m_LegX = 0;
    m_DiagData.m_LegY = 0;
    Redraw();
    NotifyModified();
}

// Applies the settings twice: to a trial copy for the check, then to the diagram itself. The
// result is false only when the values were refused.
bool TKVGraphControl::ApplyFourierSettings(const HiRec& hi, uint32_t result)
{
    // Checked on a copy first, so refused values leave no undo step and no
    // modified document behind.
    DiagDataObj trial = m_DiagData;
    if (DiagramEdits::ApplyFourier(trial, m_SelectedDiagram, hi, result) == DiagramEdits::FourierOutcome::kInvalid) {
        Warn(_("Invalid values entered, operation cancelled."));
        return false;
    }
    PushUndo(DiagUndoItem::kSettingsAndFunctions);
    // The copy is taken between the undo step and the change, because the macro step is written
    // against the settings as they stood before.
    const DiagDataObj reference = m_DiagData;
    const DiagramEdits::FourierOutcome outcome = DiagramEdits::ApplyFourier(m_DiagData, m_SelectedDiagram, hi, result);
    // Post-processing and curves are renewed for kScaled alone. Another accepted outcome still
    // records the step and marks the document as modified.
    if (outcome == DiagramEdits::FourierOutcome::kScaled) {
        SyncPostProcessing();
        Recalculate();
    }
    if (KVXmlNode* step = RecordStep("CMD_MODIFYFOURIERSETTINGS"))
        WriteDiagramSettingsXml(m_DiagData, step, &reference);
    NotifyModified();
    return true;
}

// Called with ok false as well, when the dialog was cancelled. Nothing is imported then, but the
// diagram is still recalculated at the end.
void TKVGraphControl::LoadGraphFile(const GraphladenData& settings, bool ok)
{
    bool added = false;
    if (ok && !settings.m_fileText.empty()) {
        wxBusyCursor busy;
        // Read into a copy, so a file that gives nothing leaves the diagram,
        // its undo chain and the document as they were.
        GraphManagerObj graphs = m_DiagData.m_Graphs;
        // The separators are set in a local copy of the list's format, so the choice made for this
        // file is passed to the import without being written to the list's own format here.
        NumListFormat format = graphs.m_Format;
        format.m_DecimalSeparator = FromWxString(settings.m_decSeparator);
        format.m_ListSeparator = FromWxString(settings.m_listSeparator);
        added = graphs.ImportText(&settings.m_fileText, nullptr, (settings.m_mode & 1) != 0, true,
                                  (settings.m_mode & 2) != 0, true, settings.m_imaginaryDataIncluded,
                                  settings.m_headerIncluded, &format, settings.m_xValuesIncluded,
                                  settings.m_xValuesColumn, settings.m_tabSeparator, settings.m_spaceSeparator);
        if (added) {
            // The undo step has to hold the old graphs, so it is pushed after the import succeeded
            // but before the list is replaced.
            PushUndo(DiagUndoItem::kDiagram);
            m_DiagData.m_Graphs = graphs;
            // The last graph read is the current one, also for the next
            // repaint, which selects the graph by this number.
            m_DiagData.m_AkGraph = m_DiagData.m_Graphs.Graphs().Index() + 1;
        }
    }
    // The first two conditions are repeated because added is also false after Cancel or with no
    // file chosen, where an error about reading would be wrong.
    if (ok && !settings.m_fileText.empty() && !added)
        Warn(wxString::Format(wxGetTranslation("Error reading file %s"), settings.m_fileText));
    Recalculate();
    if (added)
        NotifyModified();
}

// Returns false without a message when there is no graph or no file name; a failed export warns.
// The flags are stored in the settings before writing, so the next save dialog starts with them
// even if the export fails.
bool TKVGraphControl::SaveGraphFile(const GraphspeichernData& settings)
{
    if (!m_DiagData.m_Graphs.HasGraphs() || settings.m_fileName.empty())
        return false;
    AppSettings::Get().m_graphspeichern.m_flags = settings.m_flags;
    const RVPStr chosen = FromWxString(settings.m_fileName);
    // The export and the warning both use the name as GraphFileName returns it, which need not be
    // the text that was typed.
    const wxString path = ToWxString(DiagramEdits::GraphFileName(std::u16string(chosen.View())).c_str());
    const long flags = settings.m_flags;
    bool written = false;
    {
        wxBusyCursor busy;
        // The flag bits are not in argument order: 2, 4 and 8 fill the three middle switches and 1
        // the last one. Flags of 5, for example, give false, true, false and then true.
        written = m_DiagData.m_Graphs.ExportText(&path, nullptr, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0,
                                                 (flags & 1) != 0);
    }
    if (!written)
        Warn(wxString::Format(wxGetTranslation("Error during graph %s save !"), path));
    return written;
}

// Counterpart of TakeValueTable: it writes the current graph's points as text for editing. Text
// and title are filled only when the result is true. A linked graph is refused, since its points
// belong to an external file.
bool TKVGraphControl::ValueTableText(RVPStr& text, wxString& title)
{
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    if (!graphs.HasGraphs())
        return false;
    graphs.FetchCurrentGraph();
    const GraphDataObj& graph = graphs.CurrentGraph();
    if (graph.IsLinked()) {
        Warn(_("Data points of graph in external text file cannot be modified here !"));
        return false;
    }
    {
        wxBusyCursor busy;
        text = u"";
        graphs.ExportText(nullptr, &text, false, false, false, AppSettings::Get().m_numberFormat == 0);
    }
    title = wxGetTranslation("Modify data points");
    if (graph.Name()[0])
        title += " - " + ToWxString(graph.Name());
    return true;
}

// Takes back a table such as ValueTableText delivers. False means that there is no graph or that
// the text could not be read, and the second case also warns.
bool TKVGraphControl::TakeValueTable(const RVPStr& text)
{
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    if (!graphs.HasGraphs())
        return false;
    // Read into a copy: a text that gives no graph changes nothing.
    GraphManagerObj edited = graphs;
    bool read = false;
    {
        wxBusyCursor busy;
        // The converted text needs a variable of its own, because ImportText receives a bare
        // pointer into it that must stay valid during the call.
        const std::u16string values = DiagramEdits::WithCrLf(text.View());
        read = edited.ImportText(nullptr, values.c_str(), true, false, false, false, true, false, nullptr, true, 1,
                                 true, true);
    }
    if (!read) {
        Warn(_("Invalid entry !"));
        return false;
    }
    PushUndo(DiagUndoItem::kDiagram);
    graphs = edited;
    graphs.FetchCurrentGraph();
    Recalculate();
    NotifyModified();
    return true;
}

// Diagram 1 (index 0) is selected while the second one still exists, so the selection does not
// name a diagram that has been switched off.
void TKVGraphControl::SwitchSecondDiagramOff()
{
    PushUndo(DiagUndoItem::kSettings);
    SelectDiagram(0, true);
    DiagramEdits::SwitchSecondDiagramOff(m_DiagData);
    Recalculate();
    NotifyModified();
}

void TKVGraphControl::OnSecondDiagram(wxCommandEvent& event)
{
    if (!event.IsChecked()) {
        SwitchSecondDiagramOff();
        return;
    }
    // The properties work on diagram 2, which goes on only when they are
    // confirmed; a macro being played brings its settings in a step of its
    // own. The selection is recorded afterwards, once diagram 2 exists, so
    // that playing it back finds the diagram it names.
    const int before = m_SelectedDiagram;
    SelectDiagram(1, false);
    MyMacroRecorder* recorder = MyMacroRecorder::Get();
    if (!recorder || !recorder->IsPlaying()) {
        // ProcessEvent runs the handler before it returns, so the dialog has been closed by the
        // time the code below looks for a second plot. The two zeros ask for the first page and
        // the first Y axis, as OnDiagramOptions reads them.
        wxCommandEvent properties(wxEVT_MENU, wxXmlResource::GetXRCID("ICM_DIAGRAMOPTIONS"));
        properties.SetEventObject(this);
        properties.SetInt(0);
        properties.SetExtraLong(0);
        GetEventHandler()->ProcessEvent(properties);
    }
    // If the dialog was cancelled there is still no second plot, and the selection falls back to
    // index 0 instead of staying on 1.
    const int selected = m_DiagData.HasSecondPlot() ? 1 : 0;
    // Assigned directly, so that the recorded selection below starts from the diagram that was
    // selected before this command and not from the temporary choice of index 1.
    m_SelectedDiagram = static_cast<uint8_t>(before);
    SelectDiagram(selected, true);
    Refresh(false);
}

// Asks the parent to remove this window. While a context menu is open the wish is only noted in
// m_DeleteRequested, and OnInputRightUp calls this method again after the menu has closed.
void TKVGraphControl::OnDeleteDiagram(wxCommandEvent&)
{
    if (m_PopupMenu) {
        m_DeleteRequested = true;
        return;
    }
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    // The event must be on the heap because wxQueueEvent takes ownership. The parent handles it
    // later from the event loop, so this window is not destroyed inside its own handler.
    auto* request = new wxCommandEvent(wxEVT_MENU, wxXmlResource::GetXRCID("ICM_DELWINDOW"));
    request->SetEventObject(this);
    wxQueueEvent(parent->GetEventHandler(), request);
}

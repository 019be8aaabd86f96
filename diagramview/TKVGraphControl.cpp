// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVGraphControl.h"

#include "app/services/AppSettings.h"
#include "app/services/KVMacroSink.h"
#include "app/services/KVMessages.h"
#include "app/services/MenuFactory.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"
#include "diagram/AxisRanges.h"
#include "diagramview/GraphControlMessages.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/intl.h>
#include <wx/settings.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <exception>
#include <utility>

using namespace graphcontrol;

namespace {

// The window's recordable commands, in the order the recorder lists them.
const int s_commandsRegistered = [] {
    SelectCommandList("TKVGraphControl");
    const char* const names[] = {
        "CMD_SELECTDIAGRAM", "CMD_ADDGRAPH",
        "CMD_MODIFYGRAPH",   "CMD_SELECTGRAPH",
        "CMD_MODIFYDIAGRAM", "CMD_MODIFYFOURIERSETTINGS",
        "CMD_MODIFYLEGEND",  "CMD_ADDLABEL",
        "CMD_MODIFYLABEL",   "CMD_SELECTLABEL",
        "CMD_SECONDDIAGRAM", "CMD_POSTPROC",
        "CMD_AUTOX",         "CMD_AUTOY",
        "CMD_DELLABEL",      "CMD_DELALLLABELS",
        "CMD_SHOWLABELS",    "CMD_MOVELABEL",
        "CMD_MARK",          "CMD_PEAK",
        "CMD_MIN",           "CMD_MAX",
        "CMD_LEFT",          "CMD_RIGHT",
        "CMD_LEGENDONTOP",   "CMD_DELETEALLGRAPHS",
        "CMD_DELETEGRAPH",   "CMD_GRAPHCOPY",
    };
    // Registration follows the array order, so moving a name changes the recorder's list.
    for (const char* name : names)
        RegisterCommandName(name, 0);
    // The value itself is not used for anything; initialising the constant is what runs the
    // registration, along with the program's other static objects.
    return 0;
}();

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TKVGraphControl, TKVTabControl);

// The menu entries act on a command, while the update entries set the check mark or enable the
// item whenever the toolkit asks for its state.
wxBEGIN_EVENT_TABLE(TKVGraphControl, TKVTabControl)
    EVT_PAINT(TKVGraphControl::OnPaint)
    EVT_SIZE(TKVGraphControl::OnSize)
    EVT_SET_FOCUS(TKVGraphControl::OnSetFocus)
    EVT_KILL_FOCUS(TKVGraphControl::OnKillFocus)
    EVT_MOUSE_CAPTURE_LOST(TKVGraphControl::OnCaptureLost)
    EVT_MENU(XRCID("CMD_POSTPROC"), TKVGraphControl::OnPostProc)
    EVT_UPDATE_UI(XRCID("CMD_POSTPROC"), TKVGraphControl::OnUpdatePostProc)
    EVT_MENU(XRCID("CMD_AUTOX"), TKVGraphControl::OnAutoX)
    EVT_UPDATE_UI(XRCID("CMD_AUTOX"), TKVGraphControl::OnUpdateAutoX)
    EVT_MENU(XRCID("CMD_AUTOY"), TKVGraphControl::OnAutoY)
    EVT_UPDATE_UI(XRCID("CMD_AUTOY"), TKVGraphControl::OnUpdateAutoY)
    EVT_MENU(XRCID("CMD_DELETEALLGRAPHS"), TKVGraphControl::OnDeleteAllGraphs)
    EVT_UPDATE_UI(XRCID("CMD_DELETEALLGRAPHS"), TKVGraphControl::OnUpdateFocusedWithGraphs)
    EVT_MENU(wxID_REDO, TKVGraphControl::OnRedo)
    EVT_UPDATE_UI(wxID_REDO, TKVGraphControl::OnUpdateRedo)
    EVT_MENU(wxID_UNDO, TKVGraphControl::OnUndo)
    EVT_UPDATE_UI(wxID_UNDO, TKVGraphControl::OnUpdateUndo)
wxEND_EVENT_TABLE()

TKVGraphControl::TKVGraphControl()
    : m_Painter(&m_Evaluator)
{
}

TKVGraphControl::~TKVGraphControl() = default;

// Second step of the construction, after the default constructor that the dynamic class needs.
// wxWANTS_CHARS makes keys such as Tab and the arrows reach this window instead of moving the
// focus. The evaluator gets its number format before SetupGraphControl hands it to the graphs.
bool TKVGraphControl::Create(wxWindow* parent, wxWindowID id, const DiagDataObj& stored, const NumListFormat& format,
                             const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    if (!TKVTabControl::Create(parent, id, pos, size, style | wxWANTS_CHARS, name))
        return false;
    m_Evaluator.m_Format = format;
    for (int d = 0; d < 2; ++d)
        Diagram(d).SetReadoutFormat(static_cast<int>(AppSettings::Get().m_numberFormat));
    BindInputHandlers();
    SetupGraphControl(stored);
    BindCommands();
    BindDialogCommands();
    return true;
}

// Takes a copy of the stored diagram and puts all view state back to its start, so edits do not
// reach the caller's object. The undo steps are dropped because they belong to the diagram being
// replaced.
void TKVGraphControl::SetupGraphControl(const DiagDataObj& stored)
{
    m_DiagData = stored;
    m_Undo.Clear();
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    ClearBackground();
    SyncPostProcessing();
    // The evaluator needs its function list before the graphs are initialised with it below.
    m_Evaluator.SetFunctionList(&m_FunctionList);
    m_Selected = false;
    m_SelectedDiagram = 0;
    // A label pointer from before could refer to data that the assignment above has replaced.
    m_CurrentLabel = nullptr;
    m_DiagData.CheckAxes();
    m_DiagData.m_Graphs.Init(m_DiagData.m_PostProc, m_Evaluator);
    m_MouseDown = 0;
    m_LayoutValid = false;
    m_PopupMenu = false;
    m_DeleteRequested = false;
    m_Active = false;
    m_DragMode = GripHandleBody;
    m_CrossCursor = wxCursor(wxCURSOR_CROSS);
    m_HandCursor = wxCursor(wxCURSOR_HAND);
    m_PictureValid = false;
    m_CalcFailed = false;
    m_CalcErrorShown = false;
    m_ScaleFitDone = false;
    // No paint event is under way here, so a client DC serves for measuring. The metrics come
    // first, as the layout follows from them.
    wxClientDC dc(this);
    ScaleMetrics(dc, 0, 0, false);
    LayoutPass(dc, false, false);
}

// The cast keeps the division from being done in integers, which would cut off the fraction.
double TKVGraphControl::GetAspectRatio()
{
    return m_DiagData.HasSecondPlot() ? static_cast<double>(kPageWidth) / kPageHeightTwo : 1.414;
}

// Gives the client area for the screen and a size in page units otherwise. The page height depends
// only on the number of plots; the width is either fixed or follows the window's proportions.
wxSize TKVGraphControl::GetDrawingSize(bool page, bool fixedPageWidth) const
{
    const wxSize client = GetClientSize();
    if (!page)
        return client;
    const int height = m_DiagData.HasSecondPlot() ? kPageHeightTwo : kPageHeightOne;
    // A window without height has no proportions to follow and would mean a division by zero, so
    // it gets the fixed width.
    if (fixedPageWidth || client.y <= 0)
        return {kPageWidth, height};
    // A window twice as wide as it is high gives a page twice as wide as its height. Multiplying
    // as double before dividing keeps the fraction until the final cast.
    return {static_cast<int>(static_cast<double>(client.x) * height / client.y), height};
}

// The pen and brush of the DC are saved and put back, so the caller can go on drawing with its
// own. Without fill the brush is transparent and the picture underneath stays visible.
void TKVGraphControl::DrawFrame(wxDC& dc, bool fill, bool printing)
{
    const wxSize size = GetDrawingSize(printing, false);
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(wxPen(m_Active ? *wxRED : *wxBLACK, printing ? m_PixelWidth : 1));
    if (fill)
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    else
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(brush);
    dc.SetPen(pen);
}

void TKVGraphControl::SetActive(bool active)
{
    // Without a change there is nothing to repaint, so repeated calls cost nothing.
    if (m_Active == active)
        return;
    m_Active = active;
    // The frame colour is drawn over the cached picture by the next paint.
    Refresh(false);
}

// Returns null when the diagram has no graphs, so callers have to test the result.
const char16_t* TKVGraphControl::GetCurrentGraphName() const
{
    if (!m_DiagData.m_Graphs.HasGraphs())
        return nullptr;
    return m_DiagData.m_Graphs.CurrentGraph().Name();
}

GraphDataObj* TKVGraphControl::FindGraph(const char16_t* name)
{
    return m_DiagData.m_Graphs.FindGraph(name);
}

bool TKVGraphControl::SelectGraphRecorded(int n)
{
    const bool result = Diagram(m_SelectedDiagram).SelectGraph(n, m_DiagData.m_FontLegend.m_colour);
    // No step is recorded for -1 or for the graph that m_AkGraph already names, which keeps
    // selections without effect out of the macro.
    if (n != -1 && n != m_DiagData.m_AkGraph)
        RecordIndexStep("CMD_SELECTGRAPH", n);
    Refresh(false);
    return result;
}

// Returns the step just recorded so that the caller can add properties to it, or null when no
// recording runs. Callers must test for null, as RecordIndexStep does.
KVXmlNode* TKVGraphControl::RecordStep(const char* command)
{
    KVMacroSink& recorder = KVMacroSink::Get();
    if (!recorder.IsRecording())
        return nullptr;
    recorder.RecordCommand(command, GetId());
    return MyMacroRecorder::CurrentCommand();
}

void TKVGraphControl::RecordIndexStep(const char* command, int index)
{
    if (KVXmlNode* step = RecordStep(command)) {
        RVPStr text;
        text.AppendInt(index);
        step->AddProperty(u"index", text.Buffer());
    }
}

// Returns 5100 once the name is neither empty nor taken by a graph, else 5101. Unless quiet, it
// asks again until the name fits or the user cancels; name is changed in place with each text
// entered.
int TKVGraphControl::CheckFunctionName(RVPStr& name, wxWindow* parent, bool quiet)
{
    for (;;) {
        if (name.Length() != 0 && !FindGraph(name.Buffer()))
            return 5100;
        if (quiet)
            return 5101;
        wxString text = ToWxString(name);
        if (!KVMessages::Get().EnterText(_("Function name already used !"), kCaption, text,
                                         parent ? parent : TopWindow()))
            return 5101;
        name = FromWxString(text);
    }
}

// Every index other than 1 selects diagram 0. The step is recorded before the member changes,
// because the comparison needs the old selection.
void TKVGraphControl::SelectDiagram(int index, bool record)
{
    if (index != m_SelectedDiagram && record)
        RecordIndexStep("CMD_SELECTDIAGRAM", index == 1 ? 1 : 0);
    m_SelectedDiagram = static_cast<uint8_t>(index == 1 ? 1 : 0);
}

// Returns the number of the diagram found, counted from 1, so that 0 can mean none. With wanted
// not negative that index decides and the point is not tested; without select the currently
// selected diagram matches too.
int TKVGraphControl::SelectDiagramAt(const wxPoint& point, bool select, int wanted)
{
    int found = -1;
    for (int d = 0; d < (m_DiagData.HasSecondPlot() ? 2 : 1) && found < 0; ++d) {
        // The rectangle is ordered left, right, top, bottom, and its edges count as inside.
        const int(&r)[4] = Diagram(d).OuterRect();
        const bool inside = r[0] <= point.x && point.x <= r[1] && r[2] <= point.y && point.y <= r[3];
        if ((!select && d == m_SelectedDiagram) || (wanted >= 0 ? wanted == d : inside))
            found = d;
    }
    if (found < 0)
        return 0;
    if (select) {
        // Has to be worked out before SelectDiagram overwrites the old selection.
        const bool changed = found != m_SelectedDiagram;
        SelectDiagram(found, true);
        if (changed)
            ShowMarkerReadout();
        Refresh(false); // the selection frame moves
    } else if (m_DiagData.m_Graphs.HasGraphs() &&
               !IsZoomInToolChecked(wxDynamicCast(wxWindow::FindWindowByName("diagToolBar"), wxToolBar))) {
        // Without select the call moves the marker of the selected diagram to the pixel column,
        // unless the zoom tool is on. A repaint is needed only if the marker moved, but the
        // readout is refreshed either way.
        if (Diagram(m_SelectedDiagram).MoveMarker(KVDiagObj::kAtPixel, point.x))
            Refresh(false);
        ShowMarkerReadout();
    }
    return found + 1;
}

// Must be called before the change it guards, as the command handlers below do, since it saves the
// state as it is now. The limit is read at each push, so a changed setting counts from the next
// one.
void TKVGraphControl::PushUndo(uint32_t kind)
{
    m_Undo.Push(kind, *this, AppSettings::Get().m_undoCount);
}

// Does nothing if there is no step in that direction. Otherwise the label pointer is cleared, as
// the step may have replaced the labels, and diagram 0 is selected because the restored state may
// lack a second plot.
void TKVGraphControl::StepUndo(bool redo)
{
    if (!m_Undo.Step(redo, *this))
        return;
    m_CurrentLabel = nullptr;
    SelectDiagram(0, true);
    ClearReadoutsWithoutGraphs();
    Recalculate();
}

void TKVGraphControl::ClearReadoutsWithoutGraphs()
{
    if (m_DiagData.m_Graphs.HasGraphs())
        return;
    // No point left to mark: the crosshairs and their readouts go, here, on
    // paper and in the status bar.
    for (int d = 0; d < 2; ++d) {
        Diagram(d).PositionMarker().Erase();
        Diagram(d).DifferenceMarker().Erase();
        Diagram(d).UpdateMarkerText(true);
    }
    ShowMarkerReadout();
}

// Fetches the functions, fits the automatic ranges of each plot in use and redraws. The result is
// false if any fit failed, but the user is told only when there are graphs to fit.
bool TKVGraphControl::Recalculate()
{
    RequestFunctions();
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    // The range computation works on the same graph manager and may move its current graph, so the
    // position is noted here and restored afterwards. 0 stands for no graphs.
    const int current = graphs.HasGraphs() ? graphs.Graphs().Index() + 1 : 0;
    bool ok = ComputeAutoRanges(m_DiagData.m_Plot0, m_DiagData.m_AutoMode, m_Evaluator, graphs);
    // The call stands left of the && so that the second plot is fitted even when the first one
    // failed.
    if (m_DiagData.HasSecondPlot())
        ok = ComputeAutoRanges(m_DiagData.m_Plot1, m_DiagData.m_AutoMode, m_Evaluator, graphs) && ok;
    if (current > 0)
        graphs.SelectGraph(current);
    if (!ok && graphs.HasGraphs())
        KVMessageBox(_("Automatic adjustment of value range failed !"), kCaption, wxOK | wxICON_WARNING, TopWindow());
    Redraw();
    return ok;
}

void TKVGraphControl::DeleteGraphs(bool all)
{
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    if (!graphs.HasGraphs())
        return;
    const AppSettings& settings = AppSettings::Get();
    int answer = wxYES;
    // The question appears only when undo is switched off, since the deletion is final then. In
    // all other cases the preset wxYES goes straight through.
    if ((settings.m_options & kOptConfirmDelete) && settings.m_undoCount == 0) {
        const wxString question = all ? _("Delete all graphs in diagram ? \n\nThis command cannot be undone !")
                                      : _("Delete current graph ? \n\nThis command cannot be undone !");
        answer = KVMessageBox(question, kCaption, wxYES_NO | wxICON_QUESTION, TopWindow());
    }
    if (answer == wxYES) {
        if (all)
            graphs.ClearGraphs();
        else
            Diagram(m_SelectedDiagram).DeleteCurrentGraph();
        graphs.SelectFirstGraph();
        ClearReadoutsWithoutGraphs();
    }
    // With an automatic range the limits depend on the graphs that remain, so they are fitted
    // again; Recalculate does its own redraw.
    if (m_DiagData.m_AutoMode != 0)
        Recalculate();
    else
        Redraw();
    m_DiagData.m_AkGraph = 0;
    NotifyModified();
}

// Tells the parent about an event by sending it a menu command under the XRC name. ProcessEvent
// calls the handler directly, so the parent is done when this returns; the event object tells it
// which window sent the notice. Without a parent nothing happens.
void TKVGraphControl::SendNotice(const char* name)
{
    wxWindow* parent = GetParent();
    if (!parent)
        return;
    wxCommandEvent notice(wxEVT_MENU, wxXmlResource::GetXRCID(name));
    notice.SetEventObject(this);
    parent->GetEventHandler()->ProcessEvent(notice);
}

void TKVGraphControl::NotifyActiveDiagram()
{
    SendNotice("ICM_SETAKDIAG");
}

void TKVGraphControl::NotifyDiagramModified()
{
    SendNotice("ICM_SETDIAGMODIFIED");
}

void TKVGraphControl::NotifyModified()
{
    SendNotice("ICM_SETMODIFIED");
}

// Since the notice is handled before the call returns, Recalculate can use the functions right
// afterwards.
void TKVGraphControl::RequestFunctions()
{
    SendNotice("ICM_GETFUNKTIONS");
}

// Only this very window counts; focus in a child window gives false.
bool TKVGraphControl::HasFocusHere() const
{
    return wxWindow::FindFocus() == this;
}

void TKVGraphControl::OnSetFocus(wxFocusEvent& event)
{
    // The notice goes out whenever the focus arrives at a window that is not
    // the active diagram, whatever order the toolkit sends the focus events
    // of the two windows in, and whether or not the decorations are shown.
    if (!m_Selected || !m_Active) {
        if (!m_Selected)
            Raise();
        ReselectActiveGraph(m_DiagData.m_AkGraph);
        KVDiagObj& diagram = Diagram(m_SelectedDiagram);
        if (diagram.PositionMarker().IsVisible() || diagram.DifferenceMarker().IsVisible())
            ShowMarkerReadout();
        NotifyActiveDiagram();
        m_Selected = true;
        Refresh(false);
    }
    // Skipping passes the event on, as the toolkit needs focus events for its own handling.
    event.Skip();
}

void TKVGraphControl::OnKillFocus(wxFocusEvent& event)
{
    // m_Selected guards against doing this twice. Clearing it also makes the next OnSetFocus run
    // in full, whatever m_Active says.
    if (m_Selected) {
        m_Selected = false;
        KVDiagObj& diagram = Diagram(m_SelectedDiagram);
        diagram.UpdateMarkerText(false);
        ShowMarkerReadout();
        Diagram(0).PositionMarker().Erase();
        Diagram(1).PositionMarker().Erase();
        Refresh(false);
    }
    event.Skip();
}

// The toolkit demands a handler for this from windows that capture the mouse. No button release
// will follow, so the drag is ended here and the picture drawn afresh.
void TKVGraphControl::OnCaptureLost(wxMouseCaptureLostEvent&)
{
    m_MouseDown = 0;
    m_DragMode = GripHandleBody;
    Redraw();
}

void TKVGraphControl::OnUndo(wxCommandEvent&)
{
    StepUndo(false);
}

void TKVGraphControl::OnRedo(wxCommandEvent&)
{
    StepUndo(true);
}

// Tied to the focus, so that with several diagram windows only the one in use offers its undo
// steps.
void TKVGraphControl::OnUpdateUndo(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusHere() && m_Undo.CanUndo());
}

void TKVGraphControl::OnUpdateRedo(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusHere() && m_Undo.CanRedo());
}

void TKVGraphControl::OnPostProc(wxCommandEvent& event)
{
    PushUndo(DiagUndoItem::kSettings);
    m_DiagData.m_PostProc = event.IsChecked() ? 1 : 0;
    // The graph manager keeps its own copy of the setting; it must match before Recalculate
    // evaluates the graphs.
    m_DiagData.m_Graphs.m_PostProc = m_DiagData.m_PostProc;
    Recalculate();
    NotifyModified();
}

void TKVGraphControl::OnUpdatePostProc(wxUpdateUIEvent& event)
{
    event.Check(m_DiagData.m_PostProc == 1);
}

// Switching a bit on fits the ranges at once. Switching it off leaves the last ranges in place, so
// nothing has to be computed or redrawn. The bit for the other axis is kept.
void TKVGraphControl::ToggleAutoBit(uint32_t bit, bool checked)
{
    PushUndo(DiagUndoItem::kSettings);
    if (checked) {
        m_DiagData.m_AutoMode |= bit;
        Recalculate();
    } else {
        m_DiagData.m_AutoMode &= ~bit;
    }
    NotifyModified();
}

void TKVGraphControl::OnAutoX(wxCommandEvent& event)
{
    ToggleAutoBit(DiagDataBaseObj::kAutoX, event.IsChecked());
}

void TKVGraphControl::OnUpdateAutoX(wxUpdateUIEvent& event)
{
    event.Check((m_DiagData.m_AutoMode & DiagDataBaseObj::kAutoX) != 0);
}

void TKVGraphControl::OnAutoY(wxCommandEvent& event)
{
    ToggleAutoBit(DiagDataBaseObj::kAutoY, event.IsChecked());
}

void TKVGraphControl::OnUpdateAutoY(wxUpdateUIEvent& event)
{
    event.Check((m_DiagData.m_AutoMode & DiagDataBaseObj::kAutoY) != 0);
}

// The state is saved before the graphs go, which is why DeleteGraphs need not ask while undo is
// on. DeleteGraphs also sends the modified notice.
void TKVGraphControl::OnDeleteAllGraphs(wxCommandEvent&)
{
    PushUndo(DiagUndoItem::kDiagram);
    DeleteGraphs(true);
}

void TKVGraphControl::OnUpdateFocusedWithGraphs(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusHere() && m_DiagData.m_Graphs.HasGraphs());
}

// SPDX-License-Identifier: GPL-3.0-or-later
// TKVGraphControl: the mouse gestures (zoom rectangle, legend and label
// moves, crosshair tracking, graph selection in the legend), the double
// click, the cursor by position, the coordinate readout and the keys.
#include "diagramview/TKVGraphControl.h"

#include "app/services/AppSettings.h"
#include "app/services/KVMessages.h"
#include "app/services/MenuFactory.h"
#include "base/KVXmlNode.h"
#include "diagram/LabelGeometry.h"
#include "diagramview/GraphControlMessages.h"
#include "diagramview/WxDiagramSurface.h"
#include "document/KVDiagramXml.h"
#include "embed/GripGeometry.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dnd.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

namespace Mode = GraphMouseMode;

// Binding and OnUpdateRule both translate command names through this function, so an update event
// finds the rule it was bound for. The two stock names return wx's own ids, the others are looked
// up as resource names.
int IdOf(const char* command)
{
    const std::string_view name(command);
    if (name == "wxID_COPY")
        return wxID_COPY;
    if (name == "wxID_CUT")
        return wxID_CUT;
    return wxXmlResource::GetXRCID(command);
}

// Searches the window tree depth first. A toolbar that has the tool answers with its state,
// pressed or not. False can thus also mean that the tool was not found in this branch, and the
// caller goes on with the next child.
bool FindZoomTool(const wxWindow* window, int id)
{
    if (const auto* bar = wxDynamicCast(window, wxToolBar))
        if (bar->FindById(id))
            return bar->GetToolState(id);
    for (const wxWindow* child : window->GetChildren())
        if (FindZoomTool(child, id))
            return true;
    return false;
}

// The diagram toolbar's "CMD_ZOOMIN" tool, wherever the main frame keeps it.
bool ZoomToolPressed()
{
    // Without an application object or a top window, the zoom tool counts as not pressed.
    const wxWindow* top = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
    return top && FindZoomTool(top, XRCID("CMD_ZOOMIN"));
}

// Accepts the corners in any order and includes both end pixels, hence the added 1. From (10, 40)
// to (4, 50) the result starts at (4, 40) and is 7 wide and 11 high.
wxRect Band(const wxPoint& a, const wxPoint& b)
{
    return wxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(a.x - b.x) + 1, std::abs(a.y - b.y) + 1);
}

} // namespace

// Mouse and key handlers of the base are reached from the handlers bound here, which call
// GripControl for the gestures they do not treat themselves.
void TKVGraphControl::BindInputHandlers()
{
    Bind(wxEVT_LEFT_DOWN, &TKVGraphControl::OnInputLeftDown, this);
    Bind(wxEVT_MOTION, &TKVGraphControl::OnInputMotion, this);
    Bind(wxEVT_LEFT_UP, &TKVGraphControl::OnInputLeftUp, this);
    Bind(wxEVT_LEFT_DCLICK, &TKVGraphControl::OnInputDoubleClick, this);
    Bind(wxEVT_SET_CURSOR, &TKVGraphControl::OnInputSetCursor, this);
    Bind(wxEVT_KEY_DOWN, &TKVGraphControl::OnInputKeyDown, this);
    Bind(wxEVT_MOUSE_CAPTURE_LOST, &TKVGraphControl::OnInputCaptureLost, this);
    Bind(wxEVT_RIGHT_UP, &TKVGraphControl::OnInputRightUp, this);
    Bind(wxEVT_MENU, &TKVGraphControl::OnMoveLegend, this, XRCID("ICM_MOVELEGEND"));
    Bind(wxEVT_MENU, &TKVGraphControl::OnMoveLabel, this, XRCID("CMD_MOVELABEL"));
    // These commands carry the names under which the editing methods record macro steps. Playback
    // sends them as menu events, so a renamed step has to be renamed in both places.
    for (const char* name :
         {"CMD_MODIFYDIAGRAM", "CMD_MODIFYFOURIERSETTINGS", "CMD_MODIFYLEGEND", "CMD_ADDLABEL", "CMD_MODIFYLABEL"})
        Bind(wxEVT_MENU, &TKVGraphControl::OnReplaySettings, this, XRCID(name));
    Bind(wxEVT_MENU, &TKVGraphControl::OnReplayGraph, this, XRCID("CMD_ADDGRAPH"));
    Bind(wxEVT_MENU, &TKVGraphControl::OnReplayGraph, this, XRCID("CMD_MODIFYGRAPH"));
    Bind(wxEVT_MENU, &TKVGraphControl::OnReplaySelectGraph, this, XRCID("CMD_SELECTGRAPH"));
    Bind(wxEVT_MENU, &TKVGraphControl::OnReplaySelectLabel, this, XRCID("CMD_SELECTLABEL"));
    Bind(wxEVT_MENU, &TKVGraphControl::OnReplaySelectDiagram, this, XRCID("CMD_SELECTDIAGRAM"));
    // Each command with a rule gets the same update handler, which finds the rule again by the
    // event's id.
    for (const GraphControlRuleEntry& entry : GraphControlRules())
        Bind(wxEVT_UPDATE_UI, &TKVGraphControl::OnUpdateRule, this, IdOf(entry.Command));
}

// ---- Geometry ------------------------------------------------------------------------

DiagramPainter& TKVGraphControl::InputGeometry()
{
    // The mouse is tested against what the window paints: the painter's
    // layout, brought up to date when settings or size changed.
    if (!m_LayoutValid) {
        // Measuring needs a device context, but nothing is drawn: this runs the layout pass alone,
        // outside a paint event.
        wxClientDC measure(this);
        ScaleMetrics(measure, 0, 0, false);
        LayoutPass(measure, false, false);
    }
    return m_Painter;
}

// Goes through InputGeometry, so a marker move or a zoom does not work on an outdated layout. It
// returns the painter's own diagram object and no copy.
KVDiagObj& TKVGraphControl::SelectedDiagramObj()
{
    return InputGeometry().Diagram(m_SelectedDiagram);
}

// Tests the parts independently of one another, so several fields may be set for one point. Which
// part wins is decided by the caller through the order of its checks.
GraphHit TKVGraphControl::HitAt(const wxPoint& p)
{
    DiagramPainter& geometry = InputGeometry();
    const bool second = m_DiagData.HasSecondPlot();
    GraphHit hit;
    // The resize handles count only while the window is selected; otherwise the point is reported
    // as the body.
    hit.Handle = m_Selected ? HitTestHandle(p.x, p.y) : GripHandleBody;
    // A positive value is the one-based legend entry, and -2 is what OnInputLeftDown takes for a
    // grab of the legend itself. A legend without entries is not tested and gives -1.
    hit.Legend = geometry.Legend().Entries().empty() ? -1 : geometry.Legend().HitTest(p.x, p.y);
    // OnInputLeftDown and OnInputDoubleClick afterwards use the label list's Index() for the label
    // that was hit. They depend on this test leaving the list positioned there, so do not move the
    // list in between.
    hit.OnLabel =
        LabelGeometry::HitTest(m_DiagData.m_Labels, geometry.Diagram(0), geometry.Diagram(1), second, p.x, p.y) > 0;
    // The second diagram takes part only when it has a plot. The results are combined, so a hit in
    // either diagram is enough.
    for (int i = 0; i < (second ? 2 : 1); ++i) {
        KVDiagObj& diagram = geometry.Diagram(i);
        hit.InTitle = hit.InTitle || GraphMouse::InTitleBox(diagram, p.x, p.y);
        hit.InPlotArea = hit.InPlotArea || diagram.Contains(p.x, p.y);
    }
    return hit;
}

// Collects what the menu and toolbar rules depend on. It is built anew for each update event that
// matches a rule, so nothing has to be invalidated when the diagram changes.
GraphControlState TKVGraphControl::RuleState() const
{
    GraphControlState s;
    s.Focused = HasFocusHere();
    s.HasGraphs = m_DiagData.m_Graphs.HasGraphs();
    s.LabelCount = m_DiagData.m_Labels.Count();
    s.SecondDiagram = m_DiagData.HasSecondPlot();
    s.PostProc = m_DiagData.m_PostProc;
    s.AutoMode = m_DiagData.m_AutoMode;
    s.HelperMode = m_DiagData.m_Hi.m_Mode;
    s.MouseMode = m_DragMode;
    // Whether the difference crosshair has a line, not whether crosshairs are
    // drawn at all (on while the window shows them, whatever they hold).
    s.DifferenceShown = const_cast<TKVGraphControl*>(this)->Diagram(m_SelectedDiagram).DifferenceMarker().IsShown();
    return s;
}

// The first rule whose id matches decides. An event without a rule is skipped, so other handlers
// may still answer it.
void TKVGraphControl::OnUpdateRule(wxUpdateUIEvent& event)
{
    for (const GraphControlRuleEntry& entry : GraphControlRules()) {
        if (IdOf(entry.Command) != event.GetId())
            continue;
        const GraphControlItemState item = EvaluateGraphControlRule(entry.Rule, RuleState());
        event.Enable(item.Enabled);
        // Plain commands get no check state; it is set only for items that the rule marks as
        // checkable.
        if (item.Checkable)
            event.Check(item.Checked);
        return;
    }
    event.Skip();
}

// ---- Selections ----------------------------------------------------------------------

bool TKVGraphControl::MakeLabelCurrent(int n)
{
    LabelArrObj& labels = m_DiagData.m_Labels;
    // Cleared first, so a number outside 1 to Count() leaves no label current. SelectLabel differs
    // here: it may keep the list's current label, and it records a step.
    m_CurrentLabel = nullptr;
    if (n >= 1 && n <= labels.Count()) {
        labels.Goto(n - 1);
        m_CurrentLabel = &labels.Current();
    }
    Refresh(false);
    return m_CurrentLabel != nullptr;
}

// The step is recorded when the number differs from m_AkGraph, which this method leaves as it is.
// Callers update m_AkGraph afterwards; doing it before would suppress the step.
void TKVGraphControl::SelectGraphNumber(int n, bool record)
{
    SelectedDiagramObj().SelectGraph(n, m_DiagData.m_FontLegend.m_colour);
    if (record && n != -1 && n != m_DiagData.m_AkGraph)
        RecordIndexStep("CMD_SELECTGRAPH", n);
    Refresh(false);
}

void TKVGraphControl::SelectGraphAtLegend(const wxPoint& p)
{
    const int n = InputGeometry().Legend().HitTest(p.x, p.y);
    if (n <= 0)
        return;
    SelectGraphNumber(n, true);
    // The list counts from 0 and m_AkGraph from 1, so list position 2 is stored as 3.
    m_DiagData.m_AkGraph = m_DiagData.m_Graphs.Graphs().Index() + 1;
    ShowMarkerReadout();
}

// ---- Gestures ------------------------------------------------------------------------

void TKVGraphControl::SetRubberBand(const wxRect& band)
{
    // Motion events are frequent, and an unchanged band would otherwise cause a repaint each time.
    // An empty rectangle removes the band.
    if (band == m_RubberBand)
        return;
    m_RubberBand = band;
    Refresh(false);
}

// Draws the band over the finished picture. The transparent brush keeps the diagram visible inside
// it, and the caller's pen and brush are put back.
void TKVGraphControl::DrawInputDecorations(wxDC& dc)
{
    if (m_RubberBand.IsEmpty())
        return;
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(wxPen(*wxBLACK, 1, wxPENSTYLE_DOT));
    dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(m_RubberBand);
    dc.SetBrush(brush);
    dc.SetPen(pen);
}

// wx does not allow releasing a capture that the window does not hold, hence the test. m_DragMode
// stays as it is, so the caller must reset it when the gesture is over.
void TKVGraphControl::EndCapture()
{
    if (HasCapture())
        ReleaseMouse();
    m_MouseDown = 0;
}

void TKVGraphControl::OnInputLeftDown(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    // A move started from the menu runs without a held button, so a press can arrive in the middle
    // of a gesture. It completes that gesture first and then begins its own.
    if (m_MouseDown)
        FinishGesture(p);
    // Selecting the window, resizing and moving it are the base's gestures.
    if (!m_Selected || HitTestHandle(p.x, p.y) != GripHandleBody) {
        GripControl::OnLeftDown(event);
        return;
    }
    m_DownPoint = m_LastPoint = p;
    const GraphHit hit = HitAt(p);
    // The checks below go from the most specific target to the least: a legend entry, the legend,
    // a label, then the plot area. A legend lying over the plot is therefore grabbed before the
    // crosshair.
    int mode = Mode::kBody;
    if (hit.Legend > 0) {
        mode = Mode::kDragGraph;
        SelectGraphAtLegend(p);
    } else if (hit.Legend == -2) {
        mode = Mode::kMoveLegend;
    } else if (hit.OnLabel && MakeLabelCurrent(m_DiagData.m_Labels.Index() + 1)) {
        mode = Mode::kMoveLabel;
    } else if (SelectDiagramAt(p, true) > 0 && SelectedDiagramObj().Contains(p.x, p.y)) {
        // The same call that OnInputMotion makes while tracking, so the press point is already
        // treated as the first tracked point.
        SelectDiagramAt(p, false);
        mode = ZoomToolPressed() ? Mode::kZoom : Mode::kTrackMarker;
    }
    // None of the diagram's own parts was hit, so the press goes to the base like one on an
    // unselected window.
    if (mode == Mode::kBody) {
        GripControl::OnLeftDown(event);
        return;
    }
    m_DragMode = mode;
    if (!HasCapture())
        CaptureMouse();
    m_MouseDown = 1;
    m_Moved = false;
}

void TKVGraphControl::OnInputMotion(wxMouseEvent& event)
{
    const wxPoint p = event.GetPosition();
    // A motion event can arrive without a change of position. Dropping it keeps the band and the
    // readout from being renewed for nothing.
    if (p == m_LastPoint)
        return;
    if (m_MouseDown) {
        switch (m_DragMode) {
        case Mode::kMoveLabel:
            TrackLabelMove(p, false, true);
            break;
        case Mode::kDragGraph:
            if (GripGeometry::DragStarted(m_DownPoint.x, m_DownPoint.y, p.x, p.y)) {
                // The mode stays until the next press; the last position is
                // the press point still.
                DragGraphOut();
                return;
            }
            break;
        case Mode::kZoom:
            // m_Moved is set once the pointer has gone far enough and then stays set. The band
            // goes on following even when the pointer comes back close to the press point.
            if (!m_Moved && GripGeometry::DragStarted(m_DownPoint.x, m_DownPoint.y, p.x, p.y))
                m_Moved = true;
            if (m_Moved)
                SetRubberBand(Band(m_DownPoint, p));
            break;
        case Mode::kTrackMarker:
            SelectDiagramAt(p, false);
            break;
        case Mode::kMoveLegend:
            TrackLegendMove(p, false, true);
            break;
        default:
            GripControl::OnMouseMove(event);
            break;
        }
    }
    m_LastPoint = p;
    if (HasFocusHere())
        ShowCoordinates(p);
}

// The first diagram that contains the point supplies the readout, so index 0 wins where both
// overlap.
void TKVGraphControl::ShowCoordinates(const wxPoint& p)
{
    DiagramPainter& geometry = InputGeometry();
    for (int i = 0; i < (m_DiagData.HasSecondPlot() ? 2 : 1); ++i) {
        KVDiagObj& diagram = geometry.Diagram(i);
        if (!diagram.Contains(p.x, p.y))
            continue;
        PlotRec* plot = diagram.Plot();
        plot->m_XCursor = 0;
        plot->m_YCursor = 0;
        const int mode = static_cast<int>(AppSettings::Get().m_numberFormat);
        graphcontrol::SetStatusField(
            1,
            ToWxString(GraphMouse::CoordinateReadout(diagram.PixelToX(p.x), diagram.PixelToY(p.y), m_Evaluator, mode)));
        return;
    }
    // Outside the plot areas the field is emptied, since the last coordinates would otherwise
    // remain standing.
    graphcontrol::SetStatusField(1, wxString());
}

void TKVGraphControl::OnInputLeftUp(wxMouseEvent& event)
{
    FinishGesture(event.GetPosition());
}

void TKVGraphControl::FinishGesture(const wxPoint& p)
{
    const int mode = m_DragMode;
    if (m_MouseDown) {
        // The comparison relies on the order of the mode numbers: those up to kTrackMarker end in
        // the base, those above it here. A new mode has to be numbered accordingly.
        if (mode <= Mode::kTrackMarker) {
            // Resize, move, or the end of crosshair tracking (never moved).
            const bool moved = m_Moved && mode != Mode::kTrackMarker;
            // This method also runs from a new press and knows only a point, so it builds the
            // release event that the base expects. Whether something moved was read beforehand,
            // independent of what OnLeftUp does with m_Moved.
            wxMouseEvent up(wxEVT_LEFT_UP);
            up.SetPosition(p);
            GripControl::OnLeftUp(up);
            if (moved)
                NotifyModified();
        } else {
            // The mouse is released before the result is applied, because ZoomTo may raise a
            // warning that needs it. Without m_Moved a plain click changes nothing.
            EndCapture();
            if (m_Moved && mode == Mode::kZoom)
                ZoomTo(p);
            else if (m_Moved && mode == Mode::kMoveLegend)
                TrackLegendMove(p, true, true);
            else if (m_Moved && mode == Mode::kMoveLabel)
                TrackLabelMove(p, true, true);
        }
    }
    m_DragMode = Mode::kBody;
    SetRubberBand(wxRect());
}

void TKVGraphControl::ZoomTo(const wxPoint& release)
{
    PushUndo(DiagUndoItem::kSettings);
    // Taken before the ranges change, because the macro step at the end is written against it.
    const DiagDataObj reference = m_DiagData;
    SetRubberBand(wxRect());
    bool faulted = false;
    const bool zoomed =
        GraphMouse::ZoomToRectangle(SelectedDiagramObj(), m_DownPoint.x, m_DownPoint.y, release.x, release.y, &faulted);
    // The fault flag only adds the message; whether the method goes on depends on zoomed alone.
    if (faulted)
        graphcontrol::Warn(_("Value range invalid !"));
    if (!zoomed)
        return;
    // Automatic scaling is switched off for both axes, so that Recalculate keeps the ranges just
    // drawn with the mouse.
    m_DiagData.m_AutoMode &= ~(DiagDataBaseObj::kAutoX | DiagDataBaseObj::kAutoY);
    Recalculate();
    NotifyModified();
    NotifyDiagramModified();
    if (KVXmlNode* step = RecordStep("CMD_MODIFYDIAGRAM"))
        WriteDiagramSettingsXml(m_DiagData, step, &reference);
}

// The step a change is recorded in, or null while no macro is recorded.
void TKVGraphControl::FollowWithBand(const wxRect& box, const wxPoint& p)
{
    if (!m_Moved && GripGeometry::DragStarted(m_DownPoint.x, m_DownPoint.y, p.x, p.y))
        m_Moved = true;
    // The box keeps its size and shifts by the way from the press point. A box at (100, 20),
    // pressed at (110, 25) with the pointer now at (130, 30), is shown at (120, 25).
    if (m_Moved)
        SetRubberBand(wxRect(box.GetPosition() + (p - m_DownPoint), box.GetSize()));
}

// Common part of the legend and label moves. While the move runs it shifts the band and returns
// false. At the end it sets the distance, removes the band and returns apply, so the caller
// changes its object only on a confirmed finish.
bool TKVGraphControl::TrackBoxMove(const wxRect& box, const wxPoint& p, bool finish, bool apply, wxPoint& moved)
{
    if (!finish) {
        FollowWithBand(box, p);
        return false;
    }
    // The distance comes from the last tracked position and not from p, so steps made with the
    // arrow keys count too. From (50, 50) to (62, 45) it is (12, -5).
    moved = m_LastPoint - m_DownPoint;
    SetRubberBand(wxRect());
    return apply;
}

void TKVGraphControl::TrackLegendMove(const wxPoint& p, bool finish, bool apply)
{
    if (finish)
        PushUndo(DiagUndoItem::kSettings);
    const FunkMenueObj& legend = InputGeometry().Legend();
    // The legend's edges are inclusive: a left edge of 10 and a right edge of 59 make a width of
    // 50.
    const wxRect box(legend.m_left, legend.m_top, legend.m_right - legend.m_left + 1,
                     legend.m_bottom - legend.m_top + 1);
    wxPoint d;
    if (!TrackBoxMove(box, p, finish, apply, d))
        return;
    const DiagDataObj reference = m_DiagData;
    const wxSize client = GetClientSize();
    GraphMouse::MoveLegend(m_DiagData, d.x, d.y, client.x, client.y);
    if (KVXmlNode* step = RecordStep("CMD_MODIFYLEGEND"))
        WriteLegendSettingsXml(m_DiagData, step, &reference);
    Redraw();
    NotifyModified();
}

// Serves the mouse, the arrow keys and the finishing keys. It needs m_CurrentLabel, which is set
// when the label is pressed or chosen, and does nothing without it.
void TKVGraphControl::TrackLabelMove(const wxPoint& p, bool finish, bool apply)
{
    if (!m_CurrentLabel)
        return;
    if (finish)
        PushUndo(DiagUndoItem::kSettings);
    LabelObj& label = *m_CurrentLabel;
    // The label's own flag picks the diagram, because a label can be moved while the other diagram
    // is selected.
    KVDiagObj& diagram = InputGeometry().Diagram((label.m_Flags & LabelObj::kSecondPlot) ? 1 : 0);
    const DiagramPoint corner = LabelGeometry::Position(label, diagram, true);
    const wxRect box(corner.x, corner.y, label.m_LabelWidth + 1, label.m_LabelHeight + 1);
    wxPoint d;
    if (!TrackBoxMove(box, p, finish, apply, d))
        return;
    // The list is copied before MoveLabel writes to the label, which is an element of that same
    // list.
    LabelArrObj reference = m_DiagData.m_Labels;
    GraphMouse::MoveLabel(label, d.x, d.y, diagram.m_right - diagram.m_left, diagram.m_bottom - diagram.m_top);
    if (KVXmlNode* step = RecordStep("CMD_MODIFYLABEL"))
        WriteLabelsXml(m_DiagData.m_Labels, step, &reference);
    Redraw();
    NotifyModified();
}

// Starts a move from a menu command, without a held button. Capturing the mouse keeps the motion
// events coming until a click, Enter or Escape ends the move. If a gesture is already running, the
// command ends that one without applying it and starts none.
void TKVGraphControl::StartMove(int mode)
{
    const wxPoint p = ScreenToClient(wxGetMousePosition());
    m_DownPoint = m_LastPoint = p;
    m_Moved = false;
    if (!m_MouseDown) {
        m_DragMode = mode;
        if (!HasCapture())
            CaptureMouse();
        m_MouseDown = 1;
    } else {
        EndCapture();
        m_DragMode = Mode::kBody;
    }
    SetRubberBand(wxRect());
    Redraw();
}

void TKVGraphControl::OnMoveLegend(wxCommandEvent&)
{
    StartMove(Mode::kMoveLegend);
}

void TKVGraphControl::OnMoveLabel(wxCommandEvent&)
{
    StartMove(Mode::kMoveLabel);
}

void TKVGraphControl::OnInputCaptureLost(wxMouseCaptureLostEvent& event)
{
    // Whatever ran ends here, without applying a half-done move or zoom.
    SetRubberBand(wxRect());
    GripControl::OnCaptureLost(event);
    Redraw();
}

// ---- Double click and cursor ---------------------------------------------------------

void TKVGraphControl::OnInputDoubleClick(wxMouseEvent& event)
{
    // A gesture begun by the presses of the double click is dropped here and not applied.
    if (m_MouseDown)
        EndCapture();
    m_DragMode = Mode::kBody;
    SetRubberBand(wxRect());
    const wxPoint p = event.GetPosition();
    const GraphHit hit = HitAt(p);
    wxCommandEvent command(wxEVT_MENU);
    command.SetEventObject(this);
    // Legend entry and label are checked in the same order as for a single press, so a double
    // click acts on the part that the press selected.
    if (hit.Legend > 0) {
        command.SetId(XRCID("ICM_GRAPHOPTIONS"));
    } else if (hit.OnLabel && MakeLabelCurrent(m_DiagData.m_Labels.Index() + 1)) {
        command.SetId(XRCID("ICM_LABELOPTIONS"));
    } else {
        DiagramPainter& geometry = InputGeometry();
        for (int i = 0; i < (m_DiagData.HasSecondPlot() ? 2 : 1); ++i) {
            KVDiagObj& diagram = geometry.Diagram(i);
            // The four values are left, right, top and bottom, as the comparison below uses them,
            // and the edges belong to the rectangle.
            const int(&r)[4] = diagram.OuterRect();
            if (r[0] <= p.x && p.x <= r[1] && r[2] <= p.y && p.y <= r[3]) {
                // The properties dialog opens on "Styles" (1) over the title,
                // else on "Axis ranges" (0), at the Y axis under the point.
                command.SetId(XRCID("ICM_DIAGRAMOPTIONS"));
                command.SetInt(GraphMouse::InTitleBox(diagram, p.x, p.y) ? 1 : 0);
                command.SetExtraLong(diagram.HitTestYAxis(p.x, p.y));
                break;
            }
        }
    }
    if (command.GetId() != wxID_ANY)
        GetEventHandler()->ProcessEvent(command);
}

void TKVGraphControl::OnInputSetCursor(wxSetCursorEvent& event)
{
    const GraphHit hit = HitAt(wxPoint(event.GetX(), event.GetY()));
    const GraphCursor choice = GraphMouse::CursorFor(hit, m_Selected, m_PopupMenu, m_DragMode, ZoomToolPressed());
    // The window's own cursors (hand, crosshair) and the arrow are taken as
    // they are; stock cursors are made only when the choice changes.
    static constexpr wxStockCursor kStock[] = {wxCURSOR_SIZING, wxCURSOR_NONE,      wxCURSOR_SIZENS,
                                               wxCURSOR_SIZEWE, wxCURSOR_SIZENWSE,  wxCURSOR_SIZENESW,
                                               wxCURSOR_NONE,   wxCURSOR_MAGNIFIER, wxCURSOR_NONE};
    // The table is indexed by the number of the GraphCursor value, so both must keep the same
    // order. wxCURSOR_NONE marks the choices that are not stock cursors.
    const wxStockCursor id = kStock[static_cast<int>(choice)];
    if (id == wxCURSOR_NONE) {
        m_Cursor = choice == GraphCursor::Hand ? m_HandCursor
            : choice == GraphCursor::Cross     ? m_CrossCursor
                                               : *wxSTANDARD_CURSOR;
        // This value matches no stock cursor id, so the next stock choice builds its cursor again
        // even if it was in use before the hand or the crosshair.
        m_CursorId = -2;
    } else if (id != m_CursorId) {
        m_CursorId = id;
        m_Cursor = wxCursor(id);
    }
    event.SetCursor(m_Cursor);
}

// ---- Keys ----------------------------------------------------------------------------

void TKVGraphControl::OnInputKeyDown(wxKeyEvent& event)
{
    // Combinations with Alt are passed on untouched, so menu shortcuts keep working.
    if (event.AltDown()) {
        event.Skip();
        return;
    }
    const int key = event.GetKeyCode();
    const bool moving = m_DragMode == Mode::kMoveLegend || (m_DragMode == Mode::kMoveLabel && m_CurrentLabel);
    switch (key) {
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_ESCAPE: {
        // Enter and Escape both finish a running move and differ only in this flag: the track
        // methods drop the distance when it is false.
        const bool apply = key != WXK_ESCAPE;
        if (m_DragMode == Mode::kMoveLegend)
            TrackLegendMove(m_LastPoint, true, apply);
        else if (m_DragMode == Mode::kMoveLabel)
            TrackLabelMove(m_LastPoint, true, apply);
        else {
            // Outside a move these keys mean nothing here, and skipping them lets other handlers
            // see them.
            event.Skip();
            return;
        }
        EndCapture();
        m_DragMode = Mode::kBody;
        Redraw();
        return;
    }
    case WXK_DELETE:
    case WXK_NUMPAD_DELETE:
        // Delete removes the graph as long as there is one. With Ctrl held, or in a diagram
        // without graphs, it removes the whole window.
        if (!event.ControlDown() && m_DiagData.m_Graphs.HasGraphs()) {
            PushUndo(DiagUndoItem::kDiagram);
            DeleteGraphs(false);
            // The key does not arrive as a menu command, so this path records its step itself,
            // which OnDeleteGraph does not do.
            RecordStep("CMD_DELETEGRAPH");
        } else {
            // Removes this window; the request is queued, so the window goes
            // after this handler.
            wxCommandEvent remove(wxEVT_MENU, XRCID("ICM_DELDIAG"));
            remove.SetEventObject(this);
            OnDeleteDiagram(remove);
        }
        return;
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_UP:
    case WXK_DOWN: {
        // With Ctrl held the arrows belong to the base control.
        if (event.ControlDown()) {
            GripControl::OnKeyDown(event);
            return;
        }
        const bool horizontal = key == WXK_LEFT || key == WXK_RIGHT;
        const int step = (key == WXK_LEFT || key == WXK_UP) ? -5 : 5;
        // Each press shifts the last position by 5 pixels: from (200, 100) the left arrow gives
        // (195, 100). During a move the band follows this point as if the mouse had gone there.
        const wxPoint p = m_LastPoint + (horizontal ? wxPoint(step, 0) : wxPoint(0, step));
        if (m_DragMode == Mode::kMoveLegend)
            TrackLegendMove(p, false, true);
        else if (moving)
            TrackLabelMove(p, false, true);
        else if (horizontal)
            SelectedDiagramObj().MoveMarker(key == WXK_LEFT ? KVDiagObj::kPreviousPoint : KVDiagObj::kNextPoint, 0);
        else if (event.ShiftDown())
            SelectDiagramAt(wxPoint(0, 0), true, key == WXK_DOWN && m_DiagData.HasSecondPlot() ? 1 : 0);
        else {
            // The position counts from 0 and graph numbers from 1. At position 2, which is graph
            // 3, Up therefore asks for graph 2 and Down for graph 4.
            const int position = m_DiagData.m_Graphs.Graphs().Index();
            SelectGraphNumber(key == WXK_UP ? position : position + 2, true);
            // Read back from the list instead of using the number asked for, so it names the graph
            // that is really current.
            m_DiagData.m_AkGraph = m_DiagData.m_Graphs.Graphs().Index() + 1;
        }
        // Storing the point lets repeated presses add up, and TrackBoxMove computes the final
        // distance from it.
        m_LastPoint = p;
        break;
    }
    case WXK_NUMPAD4:
        SelectedDiagramObj().MoveMarker(KVDiagObj::kTenBack, 0);
        break;
    case WXK_NUMPAD6:
        SelectedDiagramObj().MoveMarker(KVDiagObj::kTenOn, 0);
        break;
    default:
        event.Skip();
        return;
    }
    // Reached by the keys that break out of the switch, the arrows and the two number pad keys.
    // The other cases have returned before.
    ShowMarkerReadout();
    Refresh(false);
}

// ---- Graph drag and context menus ----------------------------------------------------

void TKVGraphControl::DragGraphOut()
{
    // The drag runs a mouse loop of its own, so the capture must be given up first. This also
    // resets m_MouseDown, since the release may not reach this window.
    EndCapture();
    if (!m_DiagData.m_Graphs.HasGraphs())
        return;
    // The drop's result is not used: a dragged graph is always copied, the
    // window keeps it.
    std::unique_ptr<wxCustomDataObject> data(MakeGraphDataObject());
    // A runner that has been set takes the place of the system drag and receives the same data.
    if (m_DragRunner) {
        m_DragRunner(*data, *this);
        return;
    }
    // The drop source only refers to the data object. The pointer above stays its owner and has to
    // outlive the drag.
    wxDropSource source(*data, this);
    source.DoDragDrop(wxDrag_AllowMove);
}

// PopupMenu returns only after the menu has closed, so m_PopupMenu is true for as long as it is
// open. OnDeleteDiagram checks this flag to postpone the removal of the window.
void TKVGraphControl::ShowContextMenu(wxMenu& menu, const wxPoint& at)
{
    m_PopupMenu = true;
    if (m_MenuRunner)
        m_MenuRunner(menu, at, *this);
    else
        PopupMenu(&menu, at);
    m_PopupMenu = false;
}

// Takes the graph commands out of the diagram menu, so they are defined in one resource. The
// caller owns the returned menu; null means that the commands were not found and a message was
// shown.
wxMenu* TKVGraphControl::MakeGraphMenu()
{
    std::unique_ptr<wxMenu> diagram(LoadDiagramMenu(false));
    wxMenu* holder = nullptr;
    // FindItem also searches submenus and reports in holder the menu that contains the command.
    // Its position in the diagram menu may change as long as the command stays beside the other
    // graph commands.
    if (!diagram || !diagram->FindItem(XRCID("CMD_DELETEGRAPH"), &holder) || !holder) {
        KVMessageBox(_("Graph Menu not found !"), _("Message"), wxOK | wxCENTRE,
                     wxTheApp ? wxTheApp->GetTopWindow() : nullptr);
        return nullptr;
    }
    // The entries are copied because holder belongs to the loaded diagram menu, which is destroyed
    // at the end of this method. The ids stay the same, so the bound handlers apply to the copies.
    auto* menu = new wxMenu;
    for (const wxMenuItem* item : holder->GetMenuItems()) {
        if (item->IsSeparator())
            menu->AppendSeparator();
        else
            menu->Append(item->GetId(), item->GetItemLabel(), item->GetHelp(), item->GetKind());
    }
    return menu;
}

void TKVGraphControl::OnInputRightUp(wxMouseEvent& event)
{
    if (m_MouseDown) {
        // A gesture of the left button ends here, unapplied.
        EndCapture();
        m_DragMode = Mode::kBody;
        SetRubberBand(wxRect());
    }
    const wxPoint p = event.GetPosition();
    const GraphHit hit = HitAt(p);
    if (hit.Legend > 0) {
        // The graph under the pointer becomes current first, because the commands of its menu act
        // on the current graph.
        SelectGraphAtLegend(p);
        std::unique_ptr<wxMenu> menu(MakeGraphMenu());
        if (menu)
            ShowContextMenu(*menu, p);
    } else if (const int label = HitTestLabel(p.x, p.y); label > 0 && SelectLabel(label) && HasFocusHere()) {
        Refresh(false);
        std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu("menuLabel"));
        if (menu)
            ShowContextMenu(*menu, p);
    } else if (HasFocusHere()) {
        // The point selects the diagram before the menu opens, so its commands concern the diagram
        // that was clicked.
        SelectDiagramAt(p, true);
        // The diagram's own settings and the markers are not offered here.
        std::unique_ptr<wxMenu> menu(LoadDiagramMenu(true));
        if (menu) {
            // FindChildItem looks at the top level of the menu only. An entry that is not there is
            // passed over, and Destroy deletes the item together with its submenu.
            for (const char* name : {"CMD_DIAGPROPMENU", "CMD_MARKMENU"})
                if (wxMenuItem* item = menu->FindChildItem(XRCID(name)))
                    menu->Destroy(item);
            ShowContextMenu(*menu, p);
        }
    } else {
        event.Skip();
    }
    // A command of the menu asked to delete the window: now that the menu
    // has closed it may go.
    if (m_DeleteRequested) {
        // The flag is cleared before the second call. ShowContextMenu has reset m_PopupMenu by
        // now, so the request goes to the parent this time.
        m_DeleteRequested = false;
        wxCommandEvent remove(wxEVT_MENU, XRCID("ICM_DELDIAG"));
        remove.SetEventObject(this);
        OnDeleteDiagram(remove);
    }
}

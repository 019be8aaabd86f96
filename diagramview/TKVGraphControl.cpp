// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVGraphControl.h"

#include "app/services/AppSettings.h"
#include "app/services/KVMacroSink.h"
#include "app/services/KVMessages.h"
#include "app/services/MyMacroRecorder.h"
#include "base/KVXmlNode.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

#include <exception>
#include <utility>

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
    for (const char* name : names)
        RegisterCommandName(name, 0);
    return 0;
}();

const wxString kCaption = "Kalvora";

wxWindow* TopWindow()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

wxIMPLEMENT_DYNAMIC_CLASS(TKVGraphControl, TKVTabControl);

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

TKVGraphControl::TKVGraphControl() = default;

TKVGraphControl::~TKVGraphControl() = default;

bool TKVGraphControl::Create(wxWindow* parent, wxWindowID id, const DiagDataObj& stored, const NumListFormat& format,
                             const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    if (!TKVTabControl::Create(parent, id, pos, size, style | wxWANTS_CHARS, name))
        return false;
    m_Evaluator.m_Format = format;
    BindInputHandlers();
    SetupGraphControl(stored);
    return true;
}

void TKVGraphControl::SetupGraphControl(const DiagDataObj& stored)
{
    m_DiagData = stored;
    m_Undo.Clear();
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    ClearBackground();
    SyncPostProcessing();
    m_Evaluator.SetFunctionList(&m_FunctionList);
    m_Selected = false;
    m_SelectedDiagram = 0;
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
    wxClientDC dc(this);
    LayoutPass(dc, false, false);
}

double TKVGraphControl::GetAspectRatio()
{
    return m_DiagData.HasSecondPlot() ? static_cast<double>(kPageWidth) / kPageHeightTwo : 1.414;
}

wxSize TKVGraphControl::GetDrawingSize(bool page, bool fixedPageWidth) const
{
    const wxSize client = GetClientSize();
    if (!page)
        return client;
    const int height = m_DiagData.HasSecondPlot() ? kPageHeightTwo : kPageHeightOne;
    if (fixedPageWidth || client.y <= 0)
        return {kPageWidth, height};
    return {static_cast<int>(static_cast<double>(client.x) * height / client.y), height};
}

void TKVGraphControl::DrawFrame(wxDC& dc, bool fill, bool printing)
{
    const wxSize size = GetDrawingSize(printing, false);
    const wxPen pen = dc.GetPen();
    const wxBrush brush = dc.GetBrush();
    dc.SetPen(m_Active ? *wxRED_PEN : *wxBLACK_PEN);
    if (fill)
        dc.SetBrush(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    else
        dc.SetBrush(*wxTRANSPARENT_BRUSH);
    dc.DrawRectangle(0, 0, size.x, size.y);
    dc.SetBrush(brush);
    dc.SetPen(pen);
}

void TKVGraphControl::LayoutPass(wxDC& dc, bool printing, bool fixedPageWidth)
{
    LayoutAndDraw(dc, true, printing, fixedPageWidth);
    m_LayoutValid = true;
}

void TKVGraphControl::LayoutAndDraw(wxDC& dc, bool layout, bool printing, bool fixedPageWidth)
{
    (void)dc;
    (void)layout;
    (void)printing;
    (void)fixedPageWidth;
}

void TKVGraphControl::Draw(wxDC& dc, bool printing, const wxSize& size)
{
    (void)size;
    if (!IsShown())
        return;
    const bool active = m_Active;
    if (printing)
        m_Active = false;
    DrawFrame(dc, true, printing);
    m_Active = active;
    if (!m_LayoutValid || printing)
        LayoutPass(dc, printing, false);
    LayoutAndDraw(dc, false, printing, false);
    if (printing) {
        wxClientDC screen(this);
        LayoutPass(screen, false, false);
    }
}

void TKVGraphControl::SetActive(bool active)
{
    if (m_Active == active)
        return;
    m_Active = active;
    wxClientDC dc(this);
    DrawFrame(dc, false, false);
}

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

void TKVGraphControl::SelectDiagram(int index, bool record)
{
    if (index != m_SelectedDiagram && record) {
        KVMacroSink& recorder = KVMacroSink::Get();
        if (recorder.IsRecording()) {
            recorder.RecordCommand("CMD_SELECTDIAGRAM", GetId());
            if (KVXmlNode* step = MyMacroRecorder::CurrentCommand())
                step->AddProperty(u"index", index == 1 ? u"1" : u"0");
        }
    }
    m_SelectedDiagram = static_cast<uint8_t>(index == 1 ? 1 : 0);
}

void TKVGraphControl::PushUndo(uint32_t kind)
{
    m_Undo.Push(kind, *this, AppSettings::Get().m_undoCount);
}

void TKVGraphControl::StepUndo(bool redo)
{
    if (!m_Undo.Step(redo, *this))
        return;
    m_CurrentLabel = nullptr;
    SelectDiagram(0, true);
    Recalculate();
}

bool TKVGraphControl::Recalculate()
{
    RequestFunctions();
    Redraw();
    return true;
}

void TKVGraphControl::DeleteGraphs(bool all)
{
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    if (!graphs.HasGraphs())
        return;
    const AppSettings& settings = AppSettings::Get();
    int answer = wxYES;
    if ((settings.m_options & kOptConfirmDelete) && settings.m_undoCount == 0) {
        const wxString question = all ? "Delete all graphs in diagram ? \n\nThis command cannot be undone !"
                                      : "Delete current graph ? \n\nThis command cannot be undone !";
        answer = KVMessageBox(question, kCaption, wxYES_NO | wxICON_QUESTION, TopWindow());
    }
    if (answer == wxYES) {
        if (all)
            graphs.ClearGraphs();
        else
            graphs.DeleteCurrentGraph();
        graphs.SelectFirstGraph();
    }
    if (m_DiagData.m_AutoMode != 0)
        Recalculate();
    else
        Redraw();
    m_DiagData.m_AkGraph = 0;
    NotifyModified();
}

void TKVGraphControl::Redraw()
{
    m_LayoutValid = false;
    Refresh(true);
}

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

void TKVGraphControl::RequestFunctions()
{
    SendNotice("ICM_GETFUNKTIONS");
}

bool TKVGraphControl::HasFocusHere() const
{
    return wxWindow::FindFocus() == this;
}

void TKVGraphControl::OnPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    Draw(dc, false, GetClientSize());
    DrawInputDecorations(dc);
    if (m_Selected)
        DrawHandles(dc);
}

void TKVGraphControl::OnSize(wxSizeEvent& event)
{
    m_LayoutValid = false;
    Refresh(true);
    event.Skip();
}

void TKVGraphControl::OnSetFocus(wxFocusEvent& event)
{
    // The notice goes out whenever the focus arrives and the decorations are
    // not shown yet, whatever order the toolkit sends focus events in.
    if (!m_Selected) {
        Raise();
        NotifyActiveDiagram();
        m_Selected = true;
        Refresh(false);
    }
    event.Skip();
}

void TKVGraphControl::OnKillFocus(wxFocusEvent& event)
{
    if (m_Selected) {
        m_Selected = false;
        Refresh(false);
    }
    event.Skip();
}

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
    m_DiagData.m_Graphs.m_PostProc = m_DiagData.m_PostProc;
    Recalculate();
    NotifyModified();
}

void TKVGraphControl::OnUpdatePostProc(wxUpdateUIEvent& event)
{
    event.Check(m_DiagData.m_PostProc == 1);
}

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

void TKVGraphControl::OnDeleteAllGraphs(wxCommandEvent&)
{
    PushUndo(DiagUndoItem::kDiagram);
    DeleteGraphs(true);
}

void TKVGraphControl::OnUpdateFocusedWithGraphs(wxUpdateUIEvent& event)
{
    event.Enable(HasFocusHere() && m_DiagData.m_Graphs.HasGraphs());
}

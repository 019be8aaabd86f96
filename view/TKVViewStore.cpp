// SPDX-License-Identifier: GPL-3.0-or-later
// TKVView: building the document's windows from its data after an open, and
// storing them back before a save; the functions that create the embedded
// windows; the page layout of the editors.
#include "view/TKVView.h"

#include "app/services/AppSettings.h"
#include "diagramview/TKVGraphControl.h"
#include "document/TKVDocument.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEditSearch.h"
#include "editor/TKVEquationsControl.h"
#include "embed/TKVBitmapControl.h"
#include "embed/TKVMetafileControl.h"
#include "platform/KVMetafileDataObject.h"
#include "view/KVEditorNumberFormat.h"
#include "view/KVViewFrame.h"
#include "view/KVViewUnits.h"

#include <wx/clipbrd.h>
#include <wx/dcclient.h>
#include <wx/paper.h>
#include <wx/settings.h>
#include <wx/xrc/xmlres.h>

namespace {

// Side panels as the document lists them: code, panel name, command.
struct PanelKind {
    // Each code is a single bit, with 0x01 kept free for the shown state that is stored beside it:
    // a visible panel of code 0x04 is stored as 0x05, a hidden one as 0x04. A new kind needs a bit
    // of its own, since building tests with & and takes the first match.
    int code;
    const char* panel;
    // Building reopens a panel through this command, while storing finds it by the window id of
    // the panel name, so both names of a row must belong to the same panel.
    const char* command;
};
constexpr PanelKind kPanels[] = {
    {0x10, "pnlEinzelwert", "ICM_SINGLEVALUE"},
    {0x04, "pnlFunktionen", "ICM_SELECTFUNCTION"},
    {0x02, "pnlInteractiveSolver", "ICM_INTERACTIVESOLVER"},
    {0x08, "pnlSubmodules", "ICM_SUBMODULES"},
};

// Editor display flags and the document's bits for them.
struct FlagBit {
    int display;
    uint32_t stored;
};
// Only storing loops over this table. Building sets the same four flags one by one, because
// kHideEmbedded has to wait until the end, so a new row also needs a line there.
constexpr FlagBit kEditorFlags[] = {
    {TKVEdit::kShowAllBrackets, KVDaten::kBrackets},
    {TKVEdit::kFractionView, KVDaten::kFractionDisplay},
    {TKVEdit::kHideEmbedded, KVDaten::kHideDiags},
    {TKVEdit::kMarkLabels, KVDaten::kMarkLabels},
};

// Changes only the bit of the given flag; the other bits pass through as they were.
uint32_t StoreFlag(uint32_t bits, int displayFlags, const FlagBit& flag)
{
    return (displayFlags & flag.display) ? bits | flag.stored : bits & ~flag.stored;
}

wxSize ScreenResolution(wxWindow* window)
{
    wxClientDC dc(window);
    const wxSize ppi = dc.GetPPI();
    // Each axis falls back to 96 on its own if the screen reports no resolution, so the unit
    // conversions never get a zero. At 96 pixels per inch one stored unit is one pixel.
    return wxSize(ppi.x > 0 ? ppi.x : 96, ppi.y > 0 ? ppi.y : 96);
}

// Label and comment styles come from the application settings, not from the document, so the main
// editor and the editors of equations windows both take them here.
void TakeStyleSettings(TKVEdit& editor)
{
    const AppSettings& settings = AppSettings::Get();
    editor.SetLabelStyle(settings.m_labelFontStyle);
    editor.SetCommentStyle(settings.m_commentFontStyle);
    editor.SetLabelColour(static_cast<uint32_t>(settings.m_labelFontColour));
    editor.SetCommentColour(static_cast<uint32_t>(settings.m_commentFontColour));
}

// A stored rectangle (1/96 inch) in pixels, its y shifted by dy.
wxRect StoredRect(int64_t x, int64_t y, int64_t width, int64_t height, int64_t dy, const wxSize& dpi)
{
    // The shift is in stored units like y and is added before the conversion, so the sum is
    // rounded once. Width and height are not shifted.
    return wxRect(KVViewUnits::PositionToPixels(x, dpi.x), KVViewUnits::PositionToPixels(y + dy, dpi.y),
                  KVViewUnits::SizeToPixels(width, dpi.x), KVViewUnits::SizeToPixels(height, dpi.y));
}

// Serves picture, diagram and equations records, which share these four field names. The rectangle
// is relative to the visible part of the editor; the scroll position is saved apart and added
// again on building.
template <class Record>
void StoreRect(Record& record, const wxRect& rect, const wxSize& dpi)
{
    record.m_WinXPos = KVViewUnits::PixelsToStored(rect.x, dpi.x);
    record.m_WinYPos = KVViewUnits::PixelsToStored(rect.y, dpi.y);
    record.m_WinWidth = KVViewUnits::PixelsToStored(rect.width, dpi.x);
    record.m_WinHeight = KVViewUnits::PixelsToStored(rect.height, dpi.y);
}

// wxFULL_REPAINT_ON_RESIZE makes a size change redraw the whole window and not just the newly
// exposed strip.
constexpr long kEmbeddedStyle = wxCLIP_SIBLINGS | wxFULL_REPAINT_ON_RESIZE;

void PreparePicture(wxWindow* picture)
{
    // Setting the colour alone does not repaint the window, hence the ClearBackground after it.
    picture->SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    picture->ClearBackground();
}

} // namespace

// ---- Building ------------------------------------------------------------------------

bool TKVView::BuildViewFromDocument(bool addDefaultDiagram)
{
    m_DefaultDiagramRequest = addDefaultDiagram ? 1 : 0;
    TKVEditSearch* editor = GetMainEditor();
    if (!editor || !m_Data)
        return true;
    KVDaten& data = *m_Data;
    // Reading the file replaced the document's function list.
    if (TKVDocument* doc = GetKVDocument())
        doc->GetEvaluator().SetFunctionList(data.m_FunctionList.get());
    // The editor takes no input while it is being filled; it is enabled again once text, embedded
    // windows and scroll position are in place.
    editor->Disable();
    TakeStyleSettings(*editor);
    editor->Clear();
    SetPageLayout(editor, true, nullptr);
    editor->SetDisplayFlag((data.m_EditorFlags & KVDaten::kFractionDisplay) != 0, TKVEdit::kFractionView, true);
    editor->SetDisplayFlag((data.m_EditorFlags & KVDaten::kBrackets) != 0, TKVEdit::kShowAllBrackets, true);
    m_Font = data.m_EditorFont;
    ApplyFontRecord(editor, m_Font);
    // The limited value is written back, so the document and the editor agree on the zoom. It is a
    // percentage: 150 becomes the factor 1.5.
    data.m_Zoom = KVViewUnits::ClampZoom(data.m_Zoom);
    editor->SetZoom(static_cast<float>(data.m_Zoom) * 0.01f);
    editor->SetDisplayFlag((data.m_EditorFlags & KVDaten::kMarkLabels) != 0, TKVEdit::kMarkLabels, true);
    // The text has to be in place before selection and scroll position are restored, since both
    // are limited by its length or line count.
    FillEditorFromFunctions();

    // A new document (start 1, end 0) puts the caret on its current line.
    const int length = editor->GetTextLength();
    if (data.m_SelStart > data.m_SelEnd) {
        const int line = std::max(0, data.m_FunctionList->Index() - 1);
        const int start = editor->LineStart(line);
        editor->SetSelection(start, start, false);
    } else {
        // The minimum is taken unsigned, before the cast, so a huge stored value cannot turn
        // negative. A stored 500 in a text of 120 characters gives 120.
        editor->SetSelection(static_cast<int>(std::min<uint32_t>(data.m_SelStart, length)),
                             static_cast<int>(std::min<uint32_t>(data.m_SelEnd, length)), false);
    }
    if (editor->GetScrollX() != 0 || (data.m_ScrollPosY != 0 && editor->GetFirstVisibleLine() != 1))
        editor->ScrollBy(-editor->GetScrollX(), -(editor->GetFirstVisibleLine() - 1));
    const wxSize dpi = ScreenResolution(editor);
    const int scrollLine = static_cast<int>(std::min<uint32_t>(data.m_ScrollLine, editor->Model().LineCount()));
    const auto restoreScroll = [&] {
        editor->ScrollBy(KVViewUnits::PositionToPixels(data.m_ScrollPosX, dpi.x),
                         scrollLine - (editor->GetFirstVisibleLine() - 1));
    };
    // With no stored vertical offset the text is scrolled first, and the windows are put where
    // their records say. Otherwise they are placed in the unscrolled text with the offset added,
    // and the scroll at the end brings them back: y 40 with offset 300 is created at 340.
    if (data.m_ScrollPosY == 0)
        restoreScroll();

    // Takes the first record, makes its window and deletes the record until the list is empty.
    // From then on the diagram data is kept in the windows, where StoreViewInDocument picks it up.
    while (data.m_DiagramList->Count() > 0) {
        data.m_DiagramList->First();
        CreateDiagramWindow(*data.m_DiagramList, true);
        data.m_DiagramList->DeleteCurrent();
    }
    // Has to follow the loop above: NewDiagram adds a record to the same list and makes the window
    // itself, so the loop would make a second window from that record.
    if (addDefaultDiagram)
        NewDiagram();

    for (PictureObj& picture : *data.m_PictureList) {
        if (!picture.HasData())
            continue;
        const wxRect r = StoredRect(picture.m_WinXPos, picture.m_WinYPos, picture.m_WinWidth, picture.m_WinHeight,
                                    data.m_ScrollPosY, dpi);
        GripControl* control = nullptr;
        // The type decides how the bytes are read; whatever is neither XPM nor Dib goes to the
        // metafile control. An XPM that cannot be decoded shows a placeholder, so the picture
        // keeps its place and size.
        if (picture.m_Type.View() == u"XPM") {
            auto* bitmap = new TKVBitmapControl;
            const wxImage image = GripPictureControl::ImageFromXpm(picture.m_Data);
            bitmap->Create(editor, 0, image.IsOk() ? wxBitmap(image) : GripPictureControl::PlaceholderBitmap(),
                           r.GetPosition(), r.GetSize(), kEmbeddedStyle, "panel");
            control = bitmap;
        } else if (picture.m_Type.View() == u"Dib") {
            auto* bitmap = new TKVBitmapControl;
            bitmap->CreateFromDib(editor, 0, picture.m_Data.data(), picture.m_Data.size(), r.GetPosition(), r.GetSize(),
                                  kEmbeddedStyle, "panel");
            control = bitmap;
        } else {
            auto* metafile = new TKVMetafileControl;
            metafile->CreateFromData(editor, 0, picture.m_Data.data(), picture.m_Data.size(), r.GetPosition(),
                                     r.GetSize(), kEmbeddedStyle, "panel");
            control = metafile;
        }
        // The window holds the picture now; the record stays until the next
        // save empties the list.
        picture.m_Data.clear();
        // Clearing a vector keeps its memory, so this asks for it to be given back; otherwise
        // large pictures would be held twice.
        picture.m_Data.shrink_to_fit();
        PreparePicture(control);
        AdoptEditorZoom(control);
    }

    for (const EquationsObj& record : *data.m_EquationsList) {
        const wxRect r = StoredRect(record.m_WinXPos, record.m_WinYPos, record.m_WinWidth, record.m_WinHeight,
                                    data.m_ScrollPosY, dpi);
        // This only makes the values fit an int. The limit to the real text length follows in
        // CreateEquationsWindow, once the text is in the window.
        const std::pair<int, int> selection(static_cast<int>(std::min<uint32_t>(record.m_SelStart, INT32_MAX)),
                                            static_cast<int>(std::min<uint32_t>(record.m_SelEnd, INT32_MAX)));
        const std::pair<int, int> scroll(KVViewUnits::PositionToPixels(record.m_ScrollPosX, dpi.x),
                                         static_cast<int>(std::min<uint32_t>(record.m_ScrollPosY, INT32_MAX)));
        CreateEquationsWindow(r.GetPosition(), r.GetSize(), &record.m_Text, &record.m_Font, &record.m_Options,
                              &selection, &scroll);
    }
    RenumberChildren();
    if (data.m_ScrollPosY != 0)
        restoreScroll(); // the embedded windows move with the text

    // Unlike the other display flags, this one is set after the embedded windows have been
    // created.
    editor->SetDisplayFlag((data.m_EditorFlags & KVDaten::kHideDiags) != 0, TKVEdit::kHideEmbedded, true);
    editor->ClearChangedFlags();
    editor->Enable();
    // Must come after Enable, as a disabled window cannot take the focus.
    editor->SetFocus();

    bool functionPanelOpened = false;
    for (int code : data.m_OpenPanels) {
        for (const PanelKind& kind : kPanels) {
            if (!(code & kind.code))
                continue;
            // Also set for a panel that was stored hidden, so the option below does not run the
            // command once more and change the restored state.
            functionPanelOpened |= kind.code == 0x04;
            RunPanelCommand(kind.command);
            // The command toggles: the first run opens the panel, the second hides it. Code 0x05
            // runs it once, code 0x04 twice.
            if (!(code & 0x01))
                RunPanelCommand(kind.command); // it was hidden
            break;
        }
    }
    if ((AppSettings::Get().m_options & kOptOpenFunctionPanel) && !functionPanelOpened)
        QueueEvent(new wxCommandEvent(wxEVT_MENU, XRCID("ICM_SELECTFUNCTION")));
    // A panel takes the keyboard focus as it opens; the document starts with
    // the caret in its text, where typing begins.
    CallAfter([this] {
        // The editor is looked up again because this runs later from the event queue. Queued
        // events are handled in order: the function panel opens first, then the focus returns to
        // the text, then the modified state is cleared.
        if (TKVEditSearch* main = GetMainEditor())
            main->SetFocus();
    });
    // After the notices the build caused: the document starts unmodified.
    QueueEvent(new wxCommandEvent(wxEVT_MENU, XRCID("ICM_CLEARMODIFIED")));
    if (KVViewFrame* frame = GetChildFrame())
        frame->LayoutChildWindows();
    return true;
}

bool TKVView::RunPanelCommand(const char* command)
{
    wxCommandEvent event(wxEVT_MENU, wxXmlResource::GetXRCID(command));
    event.SetEventObject(this);
    // The document gets the event first, then this view, and it goes no further. It is handled
    // before the call returns, which lets the building code run a toggle twice in a row.
    return wxView::TryBefore(event) || TryHereOnly(event);
}

void TKVView::FillEditorFromFunctions()
{
    TKVEditSearch* editor = GetMainEditor();
    FunctionArrObj* functions = GetFunctionList();
    if (!editor || !functions)
        return;
    FunctionArrObj& list = *functions;
    // The current entry is remembered and restored below, since BuildViewFromDocument reads it
    // right afterwards to place the caret.
    const int remembered = list.Index();
    RVPStr text;
    int index = 0;
    for (const CpxObj& entry : list) {
        if (index++ == 0)
            continue; // the placeholder
        text.Append(entry.Label().Buffer());
        text.Append(entry.ParamText().Buffer());
        // The equals sign needs both sides: label f, parameter text (x) and expression x+1 give
        // "f(x) = x+1", while an entry without a label gives just its expression.
        if (entry.m_expression.Length() > 0 && entry.Label().Length() > 0)
            text.Append(u" = ");
        text.Append(entry.m_expression.Buffer());
        text.Append(u"\r\n");
    }
    editor->InsertText(text, false, false, false);
    if (remembered == 0)
        list.First();
    else if (remembered < static_cast<int>(list.Count()))
        list.Goto(remembered);
}

void TKVView::AdoptEditorZoom(GripControl* control) const
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor || !control)
        return;
    // Works back from the size at the current zoom to the size at zoom 1, from which later zoom
    // changes can scale: an x of 300 at zoom 1.5 becomes 200. Call it once, after Create; a second
    // call would divide the values again.
    const float zoom = editor->GetPositionZoom();
    GripZoomState& state = control->GetZoomState();
    state.zoom = zoom;
    if (zoom > 0.0f) {
        state.unscaledX = static_cast<int>(static_cast<float>(state.unscaledX) / zoom);
        state.unscaledY = static_cast<int>(static_cast<float>(state.unscaledY) / zoom);
        state.unscaledWidth = static_cast<int>(static_cast<float>(state.unscaledWidth) / zoom);
        state.unscaledHeight = static_cast<int>(static_cast<float>(state.unscaledHeight) / zoom);
    }
}

TKVGraphControl* TKVView::CreateDiagramWindow(DiagDataArrObj& list, bool addScrollOffset)
{
    TKVEditSearch* editor = GetMainEditor();
    TKVDocument* doc = GetKVDocument();
    // Works on the current record of the list, so the caller has to select it first. Without an
    // editor, a document or a current record no window is made.
    if (!editor || !doc || !list.HasCurrent())
        return nullptr;
    DiagDataObj* record = &list.Current();
    const wxSize dpi = ScreenResolution(editor);
    const wxRect r = StoredRect(record->m_WinXPos, record->m_WinYPos, record->m_WinWidth, record->m_WinHeight,
                                addScrollOffset && m_Data ? m_Data->m_ScrollPosY : 0, dpi);
    // The editor is the parent and destroys the window along with itself; the returned pointer
    // does not own it.
    auto* diagram = new TKVGraphControl;
    m_ActiveDiagram = diagram;
    diagram->Create(editor, 0, *record, doc->GetNumberFormat(), r.GetPosition(), r.GetSize(), kEmbeddedStyle, "panel");
    AdoptEditorZoom(diagram);
    SetActiveDiagram(diagram);
    RenumberChildren();
    return diagram;
}

void TKVView::NewDiagram()
{
    if (!m_Data)
        return;
    DiagDataArrObj& list = *m_Data->m_DiagramList;
    list.Add();
    DiagDataObj& record = list.Current();
    const AppSettings& settings = AppSettings::Get();
    // The settings and the plot mode use different bits for the same choices, so they are
    // translated one by one: settings 0x0E become mode 0x32.
    int32_t mode = 0;
    if (settings.m_diagFlags & 0x02)
        mode |= 0x02; // frame
    if (settings.m_diagFlags & 0x04)
        mode |= 0x20; // scale end values
    if (settings.m_diagFlags & 0x08)
        mode |= 0x10; // X values vertical
    record.m_Plot0.m_Mode = mode;
    record.m_Plot1.m_Mode = mode;
    record.m_Colour = static_cast<uint32_t>(settings.m_diagColour);
    // No scroll offset is added: the position of a new diagram counts from the visible part of the
    // editor.
    CreateDiagramWindow(list, false);
    MarkModified();
}

TKVEquationsControl* TKVView::CreateEquationsWindow(const wxPoint& pos, const wxSize& size, const RVPStr* text,
                                                    const FontRec* font, const uint32_t* options,
                                                    const std::pair<int, int>* selection,
                                                    const std::pair<int, int>* scroll)
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor || !m_Data)
        return nullptr;
    auto* window = new TKVEquationsControl;
    // wxWANTS_CHARS lets keys such as Tab and Enter reach the window instead of being used for
    // navigation.
    window->Create(editor, 0, pos, size, wxCLIP_SIBLINGS | wxCLIP_CHILDREN | wxWANTS_CHARS,
                   ZahlFormatObj(EditorNumberFormat(m_Data)), (AppSettings::Get().m_editFlags & 1) != 0);
    AdoptEditorZoom(window);
    TKVChildEdit* inner = window->GetEditor();
    if (inner) {
        // The inner editor follows the zoom of the document; an equations record has no zoom of
        // its own here.
        inner->SetZoom(static_cast<float>(KVViewUnits::ClampZoom(m_Data->m_Zoom)) * 0.01f);
        if (font)
            ApplyFontRecord(inner, *font);
        TakeStyleSettings(*inner);
        if (options) {
            // These bit values must match those that StoreViewInDocument writes into the options.
            // kHideEmbedded is not among them: it is simply switched on whenever options are
            // given.
            inner->SetDisplayFlag((*options & 0x02) != 0, TKVEdit::kFractionView, true);
            inner->SetDisplayFlag((*options & 0x04) != 0, TKVEdit::kShowAllBrackets, true);
            inner->SetDisplayFlag((*options & 0x10) != 0, TKVEdit::kMarkLabels, true);
            inner->SetDisplayFlag(true, TKVEdit::kHideEmbedded, true);
        }
        if (text)
            inner->InsertText(*text, false, false, false);
        if (selection) {
            // Read after the text has been inserted, so that a stored selection of 80 to 95 in a
            // text of 60 characters ends up as an empty one at 60.
            const int length = inner->GetTextLength();
            inner->SetSelection(std::min(selection->first, length), std::min(selection->second, length), false);
        }
        if (scroll)
            inner->ScrollBy(scroll->first - inner->GetScrollX(),
                            std::min(scroll->second, inner->Model().LineCount()) - (inner->GetFirstVisibleLine() - 1));
        SetPageLayout(inner, true, nullptr);
        // Comes after the text has gone in, so that filling the window neither counts as a change
        // nor can be undone back to an empty editor.
        inner->SetModified(false);
        inner->ClearUndo();
    }
    RenumberChildren();
    return window;
}

bool TKVView::InsertClipboardPicture()
{
    TKVEditSearch* editor = GetMainEditor();
    if (!editor)
        return false;
    // The clipboard is open.
    GripControl* control = nullptr;
    KVMetafileDataObject metafileData;
    std::shared_ptr<const KVEnhMetaFile> metafile;
    // A metafile is preferred to a bitmap. If the format is offered but no metafile comes out of
    // it, the bitmap is still tried.
    if (wxTheClipboard->IsSupported(KVMetafileDataObject::Format()) && wxTheClipboard->GetData(metafileData))
        metafile = metafileData.GetMetafile();
    if (metafile) {
        auto* window = new TKVMetafileControl;
        window->Create(editor, 0, metafile, wxPoint(10, 10), wxDefaultSize, kEmbeddedStyle, "panel");
        control = window;
    } else if (wxTheClipboard->IsSupported(wxDF_BITMAP)) {
        wxBitmapDataObject data;
        if (wxTheClipboard->GetData(data) && data.GetBitmap().IsOk()) {
            const wxBitmap bitmap = data.GetBitmap();
            auto* window = new TKVBitmapControl;
            window->Create(editor, 0, bitmap, wxPoint(10, 10), bitmap.GetSize(), kEmbeddedStyle, "panel");
            control = window;
        }
    }
    if (control) {
        PreparePicture(control);
        AdoptEditorZoom(control);
    }
    RenumberChildren();
    return control != nullptr;
}

// ---- Page layout -------------------------------------------------------------------

void TKVView::SetPageLayout(TKVEdit* editor, bool fromDocument, wxDC* dc)
{
    if (!editor)
        return;
    wxPrintData& print = *m_PrintData;
    // On opening, the document sets the orientation of the print data. In the other direction, the
    // main editor's orientation is written to the document further down.
    if (fromDocument && m_Data)
        print.SetOrientation(m_Data->m_PageLandscape ? wxLANDSCAPE : wxPORTRAIT);
    const bool landscape = print.GetOrientation() == wxLANDSCAPE;
    TKVEdit::PageSetup setup;
    if (dc && dc->IsOk()) {
        const wxSize pixels = dc->GetSize();
        const wxSize ppi = dc->GetPPI();
        if (ppi.x > 0 && ppi.y > 0) {
            // Pixels to millimetres, with the fraction cut off: 4960 pixels at 600 per inch are
            // 209.97 and give 209. A context that reports no resolution leaves the paper size of
            // the setup as it is.
            setup.paperWidth = static_cast<int>(pixels.x * 25.4 / ppi.x);
            setup.paperHeight = static_cast<int>(pixels.y * 25.4 / ppi.y);
        }
    } else {
        // The paper of the print data, in place of asking a printer for a
        // context: the same size without a print system at hand.
        wxSize tenths(2100, 2970); // A4
        if (const wxPrintPaperType* paper =
                wxThePrintPaperDatabase ? wxThePrintPaperDatabase->FindPaperType(print.GetPaperId()) : nullptr)
            tenths = paper->GetSize();
        // Paper sizes come in tenths of a millimetre: 2100 by 2970 gives 210 by 297. An unknown
        // paper id keeps A4.
        setup.paperWidth = tenths.x / 10;
        setup.paperHeight = tenths.y / 10;
        // The paper database lists upright sheets, so landscape swaps the sides here. The size of
        // a device context is used as it comes.
        if (landscape)
            std::swap(setup.paperWidth, setup.paperHeight);
    }
    const bool isMain = editor == GetMainEditor();
    if (!fromDocument && isMain && m_Data)
        m_Data->m_PageLandscape = landscape ? 1 : 0;
    if (fromDocument) {
        m_PageSetupData->SetMarginTopLeft(wxPoint(15, 15));
        m_PageSetupData->SetMarginBottomRight(wxPoint(15, 15));
    }
    if (isMain) {
        setup.topLeftMargin = m_PageSetupData->GetMarginTopLeft();
        setup.bottomRightMargin = m_PageSetupData->GetMarginBottomRight();
        setup.landscape = landscape;
    } else {
        setup.topLeftMargin = wxPoint(15, 15);
        setup.bottomRightMargin = wxPoint(15, 15);
        setup.landscape = true;
    }
    setup.colourPrint = print.GetColour();
    editor->SetPageSetup(setup);
}

// ---- Storing -------------------------------------------------------------------------

void TKVView::StoreViewInDocument(KVDaten& data, DiagDataPtArrObj& diagrams)
{
    TKVEditSearch* editor = GetMainEditor();
    // The picture, equations and diagram lists are only appended to below, so they must be empty
    // on entry or their records would double.
    if (!editor)
        return;
    const wxSize dpi = ScreenResolution(editor);
    CollectAllFunctions();
    data.m_ScrollLine = static_cast<uint32_t>(std::max(0, editor->GetFirstVisibleLine() - 1));
    int from = 0, to = 0;
    editor->GetSelection(from, to);
    data.m_SelStart = static_cast<uint32_t>(std::max(0, from));
    data.m_SelEnd = static_cast<uint32_t>(std::max(0, to));
    data.m_ScrollPosX = static_cast<uint32_t>(std::max(0, KVViewUnits::PixelsToStored(editor->GetScrollX(), dpi.x)));
    // Building adds this offset to the y of every stored embedded window, and a value of 0 makes
    // it scroll before it creates them.
    data.m_ScrollPosY = static_cast<uint32_t>(
        std::max(0, KVViewUnits::PixelsToStored(editor->LineTop(editor->GetFirstVisibleLine()), dpi.y)));
    for (const FlagBit& flag : kEditorFlags)
        data.m_EditorFlags = StoreFlag(data.m_EditorFlags, editor->GetDisplayFlags(), flag);
    // The modified flags and undo chains stay until the file is written:
    // a save that fails leaves the document as modified as it was.

    const bool metafileAsXpm = (AppSettings::Get().m_options & kOptMetafileAsXpm) != 0;
    for (wxWindow* child : editor->GetChildren()) {
        if (auto* picture = wxDynamicCast(child, GripPictureControl)) {
            data.m_PictureList->Add();
            PictureObj& record = data.m_PictureList->Current();
            auto* metafile = wxDynamicCast(child, GripMetafileControl);
            if (metafile && !metafileAsXpm) {
                record.m_Type = FromWxString(metafile->GetPictureType());
                record.m_Data.resize(metafile->GetDataSize());
                // The buffer is first made as large as the reported size, then cut to the number
                // of bytes actually delivered.
                record.m_Data.resize(metafile->GetData(record.m_Data.data(), record.m_Data.size()));
            } else {
                auto* bitmap = wxDynamicCast(child, GripBitmapControl);
                // A bitmap control hands over its own bitmap, independent of its size on screen; a
                // metafile to be saved as XPM has to be drawn into one first.
                const wxImage image =
                    bitmap ? bitmap->GetBitmap().ConvertToImage() : picture->RenderToBitmap().ConvertToImage();
                record.m_Type = u"XPM";
                record.m_Data = GripPictureControl::ImageToXpm(image);
            }
            StoreRect(record, child->GetRect(), dpi);
        } else if (auto* diagram = wxDynamicCast(child, TKVGraphControl)) {
            DiagDataObj& own = diagram->m_DiagData;
            StoreRect(own, child->GetRect(), dpi);
            diagrams.Add();
            // Stores a pointer into the live window, not a copy, so the diagram windows must stay
            // until the list has been written.
            diagrams.Current() = &own;
        } else if (auto* equations = wxDynamicCast(child, TKVEquationsControl)) {
            data.m_EquationsList->Add();
            EquationsObj& record = data.m_EquationsList->Current();
            TKVChildEdit* inner = equations->GetEditor();
            equations->GetText(record.m_Text);
            StoreRect(record, child->GetRect(), dpi);
            if (inner) {
                const int flags = inner->GetDisplayFlags();
                // Starts from the options the record already has, so that bits other than the
                // three handled here are kept.
                uint32_t options = record.m_Options;
                options = (flags & TKVEdit::kMarkLabels) ? options | 0x10 : options & ~0x10u;
                options = (flags & TKVEdit::kFractionView) ? options | 0x02 : options & ~0x02u;
                options = (flags & TKVEdit::kShowAllBrackets) ? options | 0x04 : options & ~0x04u;
                record.m_Options = options;
                ReadFontRecord(inner, record.m_Font);
                int selFrom = 0, selTo = 0;
                inner->GetSelection(selFrom, selTo);
                record.m_SelStart = static_cast<uint32_t>(std::max(0, selFrom));
                record.m_SelEnd = static_cast<uint32_t>(std::max(0, selTo));
                // The horizontal position is a distance in stored units, the vertical one a line
                // number counted from 0; CreateEquationsWindow expects them that way.
                record.m_ScrollPosX =
                    static_cast<uint32_t>(std::max(0, KVViewUnits::PixelsToStored(inner->GetScrollX(), dpi.x)));
                record.m_ScrollPosY = static_cast<uint32_t>(std::max(0, inner->GetFirstVisibleLine() - 1));
            }
        }
    }
    // Only the size is read back from the editor; the rest of the font record stays as it was.
    m_Font.m_size = editor->GetFont().GetPointSize();
    data.m_EditorFont = m_Font;
    data.m_PageLandscape = editor->GetPageSetup().landscape ? 1 : 0;

    data.m_OpenPanels.Clear();
    if (wxWindow* parent = GetPanelParent())
        for (wxWindow* child : parent->GetChildren())
            for (const PanelKind& kind : kPanels)
                if (child->GetId() == wxXmlResource::GetXRCID(kind.panel)) {
                    data.m_OpenPanels.Add();
                    // A panel that does not exist gets no entry, while a hidden one does: code
                    // 0x02 is stored as 0x03 when shown and as 0x02 when hidden.
                    data.m_OpenPanels.Current() = kind.code | (child->IsShown() ? 0x01 : 0);
                }
}

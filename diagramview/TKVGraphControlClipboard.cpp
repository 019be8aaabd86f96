// SPDX-License-Identifier: GPL-3.0-or-later
// The diagram window's clipboard: copying graphs and settings, pasting them
// back, and adding graph blocks from the clipboard or a drop.
#include "app/services/KVMessages.h"
#include "diagram/DiagramEdits.h"
#include "diagram/DiagramImage.h"
#include "diagram/GraphBlockReader.h"
#include "diagramview/GraphControlMessages.h"
#include "diagramview/TKVGraphControl.h"
#include "platform/KVClipboardFormats.h"
#include "platform/KVClipboardWatch.h"
#include "platform/KVMetafileDataObject.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/intl.h>
#include <wx/utils.h>

#include <algorithm>
#include <memory>
#include <vector>

using namespace graphcontrol;

namespace {

// Puts graphs, diagram settings and pictures on the clipboard and takes them back into the window.
// Copying fills one composite data object with the chosen content in several formats and hands it
// over while the clipboard is held open. Pasting fetches raw bytes or text, has them read into
// temporary objects or the graph list, and then recalculates and reports the change. The paste
// command is enabled through a cached test in the clipboard watch, which a finished copy touches.
constexpr int kResultOk = 5100;
/// The smallest window a pasted image may ask for.
constexpr int kMinWindowSize = 20;

void InvalidEntry()
{
    KVMessageBox(_("Invalid entry !"), kCaption, wxOK | wxICON_EXCLAMATION, TopWindow());
}

/// Graph text for other programs: line ends as Linux programs expect them.
wxString PlainText(const RVPStr& text)
{
    wxString plain = ToWxString(text);
    plain.Replace("\r\n", "\n");
    return plain;
}

/// The custom data of format on the open clipboard, or empty.
std::vector<uint8_t> FetchCustom(const wxDataFormat& format)
{
    // An unsupported format and a failed read both give an empty vector, so callers need only one
    // test. The caller must already hold the clipboard open.
    if (!wxTheClipboard->IsSupported(format))
        return {};
    wxCustomDataObject data(format);
    if (!wxTheClipboard->GetData(data))
        return {};
    const auto* bytes = static_cast<const uint8_t*>(data.GetData());
    // The bytes are copied out because the data object that holds them ends with this function.
    return std::vector<uint8_t>(bytes, bytes + data.GetSize());
}

} // namespace

void TKVGraphControl::CopyCurrentGraph(wxDataObjectComposite& composite)
{
    RVPStr text;
    {
        wxBusyCursor busy;
        m_DiagData.m_Graphs.ExportText(nullptr, &text, false, true, false, false);
    }
    // Neither Add asks for preference, so the text, added first, stays the preferred format. The
    // composite takes ownership of both objects.
    composite.Add(new wxTextDataObject(PlainText(text)));
    composite.Add(MakeGraphDataObject());
}

// The caller takes over the returned object. SetData copies the bytes, so the local block may go
// when the function ends.
wxCustomDataObject* TKVGraphControl::MakeGraphDataObject()
{
    auto* object = new wxCustomDataObject(KVClipboardFormats::Graph());
    GraphDataObj graph;
    m_DiagData.m_Graphs.GetCurrentGraph(graph);
    std::vector<uint8_t> block;
    graph.Flatten(block);
    object->SetData(block.size(), block.data());
    return object;
}

void TKVGraphControl::AddDiagramFormat(wxDataObjectComposite& composite)
{
    DiagDataObj settings(m_Evaluator.m_Format);
    settings.CopySettings(m_DiagData, true, false);
    const wxPoint position = GetPosition();
    // The live window position goes into the scratch copy only; the window's own stored settings
    // stay as they are.
    settings.m_WinXPos = position.x;
    settings.m_WinYPos = position.y;
    const std::vector<uint8_t> image = DiagramImage::Write(settings);
    auto* object = new wxCustomDataObject(KVClipboardFormats::Diagram());
    object->SetData(image.size(), image.data());
    composite.Add(object);
}

// Blocks are added one by one, and those added before a stop stay. With three blocks and the
// second one's name taken in quiet mode, the first graph remains, the third is not read and the
// result is false. Data without any block also gives false.
bool TKVGraphControl::InsertGraphs(const void* data, size_t size, bool quiet)
{
    GraphBlockReader reader(static_cast<const uint8_t*>(data), size);
    bool accepted = false;
    bool added = false;
    for (;;) {
        GraphDataObj graph;
        const GraphBlockReader::Result result = reader.Next(graph);
        if (result == GraphBlockReader::Result::kEnd)
            break;
        if (result == GraphBlockReader::Result::kInvalid) {
            if (!quiet)
                InvalidEntry();
            accepted = false;
            break;
        }
        RVPStr name(graph.Name());
        accepted = CheckFunctionName(name, nullptr, quiet) == kResultOk;
        if (!accepted)
            break;
        // CheckFunctionName may have replaced the name with one the user typed, so it is written
        // back before the graph is added.
        graph.SetName(name.Buffer());
        m_DiagData.m_Graphs.AddGraph(graph, true);
        added = true;
    }
    // One recalculation serves all added blocks, and it also runs when a later block stopped the
    // loop.
    if (added) {
        Recalculate();
        NotifyModified();
    }
    return accepted;
}

bool TKVGraphControl::TakeDiagramImage(const void* data, size_t size)
{
    DiagDataObj image(m_Evaluator.m_Format);
    // Reading goes into a local object, so data of the wrong size or content leaves the diagram
    // untouched.
    if (size != DiagramImage::kSize || !DiagramImage::Read(static_cast<const uint8_t*>(data), size, image))
        return false;
    m_DiagData.CopySettings(image, false, false);
    m_DiagData.CheckAxes();
    SyncPostProcessing();
    int x = image.m_WinXPos + 20;
    int y = image.m_WinYPos + 20;
    int width = std::max(kMinWindowSize, image.m_WinWidth);
    int height = std::max(kMinWindowSize, image.m_WinHeight);
    if (wxWindow* parent = GetParent()) {
        const wxSize room = parent->GetClientSize();
        // The size is limited first because the range for the position depends on it. In an 800 ×
        // 600 parent, an image at (700, 500) sized 300 × 200 is shifted to (720, 520) and then
        // clamped to (500, 400).
        width = std::min(width, std::max(kMinWindowSize, room.x));
        height = std::min(height, std::max(kMinWindowSize, room.y));
        // The inner maximum keeps the upper bound from going below 0, which std::clamp does not
        // allow. A parent 10 pixels wide gives width 20 and a bound of 0 instead of -10.
        x = std::clamp(x, 0, std::max(0, room.x - width));
        y = std::clamp(y, 0, std::max(0, room.y - height));
    }
    m_DiagData.m_WinXPos = x;
    m_DiagData.m_WinYPos = y;
    m_DiagData.m_WinWidth = width;
    m_DiagData.m_WinHeight = height;
    SetSize(x, y, width, height);
    return true;
}

void TKVGraphControl::AddDiagramPicture(wxDataObjectComposite& composite)
{
    Picture picture = MakePicture();
    if (picture.m_Metafile)
        composite.Add(new KVMetafileDataObject(picture.m_Metafile), true);
    if (picture.m_Bitmap.IsOk())
        composite.Add(new wxBitmapDataObject(picture.m_Bitmap));
}

void TKVGraphControl::OnCopyGraph(wxCommandEvent&)
{
    wxClipboardLocker lock;
    // Both tests come before Clear, so the previous clipboard content survives when there is
    // nothing to copy.
    if (!lock || !m_DiagData.m_Graphs.HasGraphs())
        return;
    wxTheClipboard->Clear();
    auto* composite = new wxDataObjectComposite;
    CopyCurrentGraph(*composite);
    wxTheClipboard->SetData(composite); // the clipboard owns it
    KVClipboardWatch::Get().Touch();
}

void TKVGraphControl::CopyChoice()
{
    // The order must match the list of choices below, since the chosen index is compared with
    // these values. Without graphs no question is asked and the blank diagram is copied.
    enum Choice { kBlank, kCurrent, kAll, kWithGraphs };
    int choice = kBlank;
    GraphManagerObj& graphs = m_DiagData.m_Graphs;
    if (graphs.HasGraphs()) {
        wxArrayString choices;
        for (const char* item : {wxTRANSLATE("Blank diagram"), wxTRANSLATE("Current graph"), wxTRANSLATE("All graphs"),
                                 wxTRANSLATE("Diagram with graphs")})
            choices.Add(wxGetTranslation(item));
        choice = KVMessages::Get().Choose(_("Chose item to copy:"), kCaption, choices, 0, TopWindow());
        if (choice < 0)
            return;
    }
    // This case leaves before the locker below is made, because OnCopyGraph opens the clipboard
    // itself.
    if (choice == kCurrent) {
        wxCommandEvent unused;
        OnCopyGraph(unused);
        return;
    }
    wxClipboardLocker lock;
    if (!lock)
        return;
    wxTheClipboard->Clear();
    auto* composite = new wxDataObjectComposite;
    if (choice == kWithGraphs)
        AddDiagramPicture(*composite);
    if (choice == kBlank || choice == kWithGraphs)
        AddDiagramFormat(*composite);
    if (choice == kAll || choice == kWithGraphs) {
        std::vector<uint8_t> blocks;
        graphs.FlattenAllGraphs(m_Evaluator, blocks);
        auto* object = new wxCustomDataObject(KVClipboardFormats::Graph());
        object->SetData(blocks.size(), blocks.data());
        composite->Add(object);
    }
    wxTheClipboard->SetData(composite); // the clipboard owns it
    KVClipboardWatch::Get().Touch();
}

void TKVGraphControl::PasteIntoDiagram()
{
    wxClipboardLocker lock;
    if (!lock)
        return;
    // The state is saved before anything is replaced, so one undo step covers pasted settings and
    // graphs together.
    PushUndo(DiagUndoItem::kDiagram);
    bool changed = false;
    const std::vector<uint8_t> image = FetchCustom(KVClipboardFormats::Diagram());
    if (!image.empty())
        changed = TakeDiagramImage(image.data(), image.size());
    // Graph blocks win over text, because a copied graph is offered in both forms and only one of
    // them may be inserted.
    if (wxTheClipboard->IsSupported(KVClipboardFormats::Graph())) {
        const std::vector<uint8_t> blocks = FetchCustom(KVClipboardFormats::Graph());
        InsertGraphs(blocks.data(), blocks.size(), false);
        // Set whatever InsertGraphs returns, since a false result can still follow blocks that
        // were added.
        changed = true;
    } else if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT)) {
        wxTextDataObject text;
        if (wxTheClipboard->GetData(text)) {
            bool read = false;
            {
                wxBusyCursor busy;
                const RVPStr pasted = FromWxString(text.GetText());
                // Clipboard text may have bare line feeds, as PlainText produces, so the line ends
                // are turned back before the import.
                const std::u16string values = DiagramEdits::WithCrLf(pasted.View());
                read = m_DiagData.m_Graphs.ImportText(nullptr, values.c_str(), true, true, false, true, true, false,
                                                      nullptr, true, 1, true, true);
            }
            if (read)
                changed = true;
            else
                InvalidEntry();
        }
    }
    if (changed) {
        Recalculate();
        NotifyModified();
    }
}

bool TKVGraphControl::CanPaste() const
{
    // Update events ask this again and again, so the answer is cached. The test opens the
    // clipboard itself and counts a clipboard that cannot be opened as nothing to paste.
    return KVClipboardWatch::Get().Cached(1, [] {
        wxClipboardLocker lock;
        if (!lock)
            return false;
        return (wxTheClipboard->IsSupported(KVClipboardFormats::Diagram()) ||
                wxTheClipboard->IsSupported(KVClipboardFormats::Graph()) ||
                wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT));
    });
}

void TKVGraphControl::OnCopy(wxCommandEvent&)
{
    CopyChoice();
}

void TKVGraphControl::OnPaste(wxCommandEvent&)
{
    PasteIntoDiagram();
}

void TKVGraphControl::OnUpdatePaste(wxUpdateUIEvent& event)
{
    event.Enable(CanPaste());
}

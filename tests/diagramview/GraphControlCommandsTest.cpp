// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/GraphladenData.h"
#include "app/services/GraphspeichernData.h"
#include "diagram/DiagramImage.h"
#include "diagram/LittleEndian.h"
#include "diagramview/TKVGraphControl.h"
#include "platform/KVClipboardFormats.h"
#include "platform/KVClipboardWatch.h"
#include "platform/KVMetafileDataObject.h"
#include "tests/diagramview/GraphControlHost.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/frame.h>
#include <wx/statusbr.h>
#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A graph whose Y values all have the imaginary part 0.5.
GraphDataObj Graph(const char16_t* name, std::initializer_list<std::pair<double, double>> points)
{
    // The fixed third argument gives each point the same imaginary part, so tests can tell whether
    // complex values survive a copy: the point (2, 3) has to come back as Cpx(3, 0.5).
    return diagviewtest::Graph(name, points, 0.5);
}

// Drives a TKVGraphControl the way the program's menus do: Window() puts a control on the host,
// Command() sends it a menu event, and the test then reads m_DiagData, the undo chain, the
// recorded messages and m_Modified. Everything runs synchronously, so results can be checked on
// the next line.
class GraphCommands : public GraphControlHost {
protected:
    void SetUp() override
    {
        // Registered before any window exists, because the test bodies ask for the Diagram() and
        // Graph() formats.
        KVClipboardFormats::Register();
        ShowHost(wxSize(800, 600), wxSize(760, 560), {});
        // Counts the notices that travel up from the control to its host. Tests set m_Modified
        // back to 0 just before the step they measure, so that notices from the preparation don't
        // count.
        m_Host->Bind(
            wxEVT_MENU, [this](wxCommandEvent&) { ++m_Modified; }, wxXmlResource::GetXRCID("ICM_SETMODIFIED"));
    }

    // The host is the parent and deletes the window with itself, so a test calls Destroy() only to
    // be rid of it earlier. Callers pass temporaries as stored, so the control must work on its
    // own data and not on a reference to them.
    TKVGraphControl* Window(const DiagDataObj& stored, wxPoint at = wxPoint(10, 10))
    {
        auto* window = new TKVGraphControl;
        window->Create(m_Host, wxID_ANY, stored, DefaultNumListFormat, at, wxSize(283, 200));
        return window;
    }
    // One graph "f" with the points (0, 1), (1, 2) and (2, 3). Tests rely on the name, on the
    // three points and on there being no labels.
    static DiagDataObj WithGraph()
    {
        DiagDataObj stored;
        stored.m_Graphs.AddGraph(Graph(u"f", {{0, 1}, {1, 2}, {2, 3}}), false);
        return stored;
    }
    // ProcessEvent() runs the handler before it returns, unlike a queued event. The event's
    // integer carries the check mark, as it does for a checkable menu item.
    static void Command(TKVGraphControl* window, int id, bool checked = false)
    {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetInt(checked ? 1 : 0);
        window->GetEventHandler()->ProcessEvent(event);
    }
    // For commands known by their resource name; the standard ones such as wxID_PASTE go straight
    // to the overload above.
    static void Command(TKVGraphControl* window, const char* name, bool checked = false)
    {
        Command(window, wxXmlResource::GetXRCID(name), checked);
    }
    // The clipboard takes ownership of the text object, so it is not deleted here. Touch() comes
    // after SetData(), so that the watch is told once the new contents are in place.
    static void PutText(const wxString& text)
    {
        wxClipboardLocker lock;
        wxTheClipboard->SetData(new wxTextDataObject(text));
        KVClipboardWatch::Get().Touch();
    }

    int m_Modified = 0;
};

} // namespace

TEST_F(GraphCommands, CopiedGraphPastesIntoAnotherWindowAndAsksForANameInItsOwn)
{
    TKVGraphControl* a = Window(WithGraph());
    TKVGraphControl* b = Window(DiagDataObj(), wxPoint(320, 10));
    Command(a, "CMD_GRAPHCOPY");
    {
        // The locker keeps the clipboard open until the block ends; it has to be closed again
        // before the paste commands below use it.
        wxClipboardLocker lock;
        wxTextDataObject text;
        ASSERT_TRUE(wxTheClipboard->GetData(text));
        const wxString plain = text.GetText();
        EXPECT_TRUE(plain.StartsWith("X-Werte")) << plain;
        EXPECT_TRUE(plain.Contains("Y-Imag")) << plain;
        // Three columns need two tabs in each of the four lines, which makes 8.
        EXPECT_EQ(plain.Freq('\t'), 2 * 4) << plain; // tab-separated, head line and three points
        EXPECT_FALSE(plain.Contains("\r")) << plain;
    }
    EXPECT_TRUE(b->CanPaste());

    // Collects the questions and messages from here on. With no answer queued, a text question
    // counts as cancelled.
    RecordingMessages messages;
    Command(b, wxID_PASTE);
    GraphDataObj* pasted = b->FindGraph(u"f");
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->Points(), 3u);
    // The imaginary part has to make the trip too, not only the real value.
    EXPECT_EQ(pasted->YData()[2], Cpx(3, 0.5));
    EXPECT_TRUE(messages.m_TextEntries.empty());
    EXPECT_EQ(b->GetUndoChain().Position(), 1);

    // In its own window the name is taken: the user is asked, Cancel adds nothing.
    Command(a, wxID_PASTE);
    ASSERT_EQ(messages.m_TextEntries.size(), 1u);
    EXPECT_EQ(messages.m_TextEntries[0].m_Message, "Function name already used !");
    EXPECT_EQ(messages.m_TextEntries[0].m_Default, "f");
    EXPECT_EQ(a->m_DiagData.m_Graphs.GraphCount(), 1);
    // A taken answer is asked again; a free one is added.
    messages.m_TextAnswers = {wxString("f"), wxString("g")};
    Command(a, wxID_PASTE);
    // One question is left from the cancelled paste. Now "f" is refused and leads to a second
    // question, which "g" settles: 1 + 2 = 3.
    EXPECT_EQ(messages.m_TextEntries.size(), 3u);
    ASSERT_NE(a->FindGraph(u"g"), nullptr);
    EXPECT_EQ(a->FindGraph(u"g")->XData()[1], 1.0);
}

TEST_F(GraphCommands, ADropOnTheSourceWindowIsRefusedSilently)
{
    TKVGraphControl* a = Window(WithGraph());
    RecordingMessages messages;
    // The caller owns the returned object, hence the delete below once its bytes have been
    // offered.
    wxCustomDataObject* dragged = a->MakeGraphDataObject();
    m_Modified = 0;
    // The last argument marks the data as dropped. The same graph pasted into its own window asks
    // for a new name; dropped there it must be turned away without a question, a message or a
    // notice.
    EXPECT_FALSE(a->InsertGraphs(dragged->GetData(), dragged->GetSize(), true));
    delete dragged;
    EXPECT_EQ(a->m_DiagData.m_Graphs.GraphCount(), 1);
    EXPECT_TRUE(messages.m_TextEntries.empty());
    EXPECT_TRUE(messages.m_Shown.empty());
    EXPECT_EQ(m_Modified, 0);
}

TEST_F(GraphCommands, MalformedBlocksStopTheInsertionWithInvalidEntry)
{
    // Two flattened graphs lie back to back in one buffer, and second is the offset where "q"
    // starts. The cases cut the buffer short or overwrite a count inside the second block.
    std::vector<uint8_t> good;
    Graph(u"p", {{0, 1}, {1, 1}}).Flatten(good);
    const size_t second = good.size();
    Graph(u"q", {{0, 1}, {1, 1}, {2, 1}}).Flatten(good);
    struct Case {
        const char* what;
        size_t size; // bytes offered
        // Cutting at second - 1 takes just the last byte of the first block, so not even "p" is
        // complete.
        size_t countOffset; // a count written there, 0 for none
        uint32_t count;
        // Graphs read before the bad block stay in the diagram. With "p" intact and "q" broken the
        // result is therefore 1, not 0.
        int added; // graphs added before the stop
    };
    // The true count of "q" is 3. Writing 4 makes its points run past the end of the buffer, while
    // 2000001 has to fail on the limit as well.
    const Case cases[] = {
        {"first record cut short", 1127, 0, 0, 0},
        {"first block's points cut short", second - 1, 0, 0, 0},
        {"second count beyond the data", good.size(), second + 4, 4, 1},
        {"second count above the limit", good.size(), second + 4, 2000001, 1},
    };
    for (const Case& c : cases) {
        TKVGraphControl* window = Window(DiagDataObj());
        // Each case patches its own copy, so a changed count can't leak into the next one.
        std::vector<uint8_t> data(good.begin(), good.begin() + static_cast<long>(c.size));
        if (c.countOffset)
            LittleEndian::Put32(data.data() + c.countOffset, c.count);
        // New for each case, so exactly one message has to come from this insertion alone.
        RecordingMessages messages;
        EXPECT_FALSE(window->InsertGraphs(data.data(), data.size(), false)) << c.what;
        EXPECT_EQ(window->m_DiagData.m_Graphs.GraphCount(), c.added) << c.what;
        ASSERT_EQ(messages.m_Shown.size(), 1u) << c.what;
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Invalid entry !");
        window->Destroy();
    }
}

TEST_F(GraphCommands, BlankDiagramCopyCarriesTheSettingsAndMovesThePastedWindow)
{
    DiagDataObj stored = WithGraph();
    stored.m_Plot0.m_Title = u"Response";
    stored.m_PostProcTerm = u"Y*2";
    stored.m_Labels.Add();
    TKVGraphControl* a = Window(stored, wxPoint(30, 40));
    TKVGraphControl* b = Window(DiagDataObj(), wxPoint(400, 300));
    {
        RecordingMessages messages;
        // Answer 0 picks the first of the four offers, the blank diagram. Answer 3, used further
        // below, is the one that takes the graphs along.
        messages.m_ChoiceAnswers = {0};
        Command(a, wxID_COPY);
        ASSERT_EQ(messages.m_Choices.size(), 1u);
        EXPECT_EQ(messages.m_Choices[0].m_Choices.size(), 4u);
    }
    {
        wxClipboardLocker lock;
        wxCustomDataObject image(KVClipboardFormats::Diagram());
        ASSERT_TRUE(wxTheClipboard->GetData(image));
        // The settings image has one fixed size, and the reader refuses a block that is a byte
        // longer or shorter.
        EXPECT_EQ(image.GetSize(), 8464u);
    }
    Command(b, wxID_PASTE);
    EXPECT_EQ(std::u16string(b->m_DiagData.m_Plot0.m_Title.Text()), u"Response");
    EXPECT_EQ(std::u16string(b->m_FunctionList.Current().m_expression.View()), u"Y*2");
    // The source has a label and a graph, yet neither arrives: the blank copy holds the title, the
    // post-processing term and the window's place and size.
    EXPECT_EQ(b->m_DiagData.m_Labels.Count(), 0);
    EXPECT_FALSE(b->m_DiagData.m_Graphs.HasGraphs());
    // The pasted window lands 20 pixels right of and below the source's place: (30, 40) becomes
    // (50, 60), whatever place the target had before.
    EXPECT_EQ(b->GetPosition(), wxPoint(50, 60));
    EXPECT_EQ(b->GetSize(), wxSize(stored.m_WinWidth, stored.m_WinHeight));
    // Settings taken by a paste go back in a single undo step.
    b->StepUndo(false);
    EXPECT_EQ(std::u16string(b->m_DiagData.m_Plot0.m_Title.Text()), u"");
}

TEST_F(GraphCommands, APastedImageOfTheWrongSizeOrOutsideTheParentIsHandledSafely)
{
    TKVGraphControl* a = Window(WithGraph());
    // Fetches the image without going through the clipboard. The composite keeps ownership of the
    // object it returns, so the bytes are copied into a vector that can be altered.
    wxDataObjectComposite composite;
    a->AddDiagramFormat(composite);
    wxCustomDataObject* image = static_cast<wxCustomDataObject*>(composite.GetObject(KVClipboardFormats::Diagram()));
    ASSERT_NE(image, nullptr);
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(image->GetData()),
                               static_cast<const uint8_t*>(image->GetData()) + image->GetSize());
    TKVGraphControl* b = Window(DiagDataObj());
    // One byte too many and one too few are both refused; the size has to match exactly.
    std::vector<uint8_t> longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(b->TakeDiagramImage(longer.data(), longer.size()));
    EXPECT_FALSE(b->TakeDiagramImage(bytes.data(), bytes.size() - 1));
    // Far outside the parent and 1 pixel small: placed inside, at least 20 pixels.
    LittleEndian::Put32(bytes.data() + 7248, 100000);
    // Put32 takes an unsigned value, so -5000 is stored as its two's complement, 4294962296 or
    // FFFFEC78 in hexadecimal. The reader has to take it as signed again.
    LittleEndian::Put32(bytes.data() + 7252, static_cast<uint32_t>(-5000));
    LittleEndian::Put32(bytes.data() + 7256, 1);
    LittleEndian::Put32(bytes.data() + 7260, 1);
    ASSERT_TRUE(b->TakeDiagramImage(bytes.data(), bytes.size()));
    // The 1 x 1 size is raised to 20 x 20 first of all, and the whole rectangle, not just its
    // corner, has to lie in the host's client area.
    const wxRect placed = b->GetRect();
    EXPECT_EQ(placed.GetSize(), wxSize(20, 20));
    EXPECT_TRUE(wxRect(m_Host->GetClientSize()).Contains(placed)) << placed.x << "," << placed.y;
}

TEST_F(GraphCommands, TextPasteImportsAValueTableAndRefusesOtherText)
{
    TKVGraphControl* window = Window(DiagDataObj());
    RecordingMessages messages;
    // Asks for the state of the paste command as a menu would. GetSetEnabled() is true only if a
    // handler called Enable(), so an event nobody answered counts as disabled.
    auto pasteEnabled = [window] {
        wxUpdateUIEvent event(wxID_PASTE);
        window->GetEventHandler()->ProcessEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    };
    {
        // The clipboard outlives a single test, so contents left by an earlier one have to go
        // before the disabled state can be checked.
        wxClipboardLocker lock;
        wxTheClipboard->Clear();
        KVClipboardWatch::Get().Touch();
    }
    EXPECT_FALSE(pasteEnabled());
    // Mixes all three line endings, CR LF, LF and a lone CR. Each must end a line once: a CR LF
    // counted twice or a missed CR would spoil the three points.
    PutText("1\t2\r\n2\t4\n3\t9\r");
    EXPECT_TRUE(pasteEnabled());
    Command(window, wxID_PASTE);
    ASSERT_EQ(window->m_DiagData.m_Graphs.GraphCount(), 1);
    const GraphDataObj& graph = window->m_DiagData.m_Graphs.Graphs().Current();
    ASSERT_EQ(graph.Points(), 3u);
    EXPECT_EQ(graph.YData()[2].m_re, 9.0);
    EXPECT_TRUE(messages.m_Shown.empty());

    PutText("no numbers here");
    Command(window, wxID_PASTE);
    // The count stays at 1, so refused text neither adds an empty graph nor touches the one
    // imported before.
    EXPECT_EQ(window->m_DiagData.m_Graphs.GraphCount(), 1);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Invalid entry !");
}

TEST_F(GraphCommands, IncreaseAndDecreaseStepTheRangesInOneUndoStep)
{
    DiagDataObj stored = WithGraph();
    // Automatic Y only: the recalculation after an undo fits automatic
    // ranges to the graph, and X is to come back as it was.
    stored.m_AutoMode = DiagDataBaseObj::kAutoY;
    stored.m_Plot0.m_XAxes[0].m_Min = 0;
    stored.m_Plot0.m_XAxes[0].m_Max = 7;
    TKVGraphControl* window = Window(stored);
    // Both limits move inward by the same step, here 1: the range 0..7 becomes 1..6.
    Command(window, "CMD_INCREASE");
    const AchsenRec& x = window->m_DiagData.m_Plot0.m_XAxes[0];
    EXPECT_NEAR(x.m_Min, 1, 1e-12);
    EXPECT_NEAR(x.m_Max, 6, 1e-12);
    // Stepping by hand ends the automatic mode, otherwise the next recalculation would fit the
    // range to the graph again. The mode belongs to the same undo step as the limits.
    EXPECT_EQ(window->m_DiagData.m_AutoMode, 0u);
    EXPECT_EQ(window->GetUndoChain().Position(), 1);
    window->StepUndo(false);
    EXPECT_EQ(window->m_DiagData.m_Plot0.m_XAxes[0].m_Max, 7);
    EXPECT_EQ(window->m_DiagData.m_AutoMode, stored.m_AutoMode);
    window->m_DiagData.m_Plot0.m_XAxes[0].m_Max = 10;
    Command(window, "CMD_DECREASE");
    // Here the step is 2 and goes outward: 0..10 becomes -2..12.
    EXPECT_NEAR(window->m_DiagData.m_Plot0.m_XAxes[0].m_Min, -2, 1e-12);
    EXPECT_NEAR(window->m_DiagData.m_Plot0.m_XAxes[0].m_Max, 12, 1e-12);
}

TEST_F(GraphCommands, LabelsAreDeletedByIdentityAndPerDiagram)
{
    DiagDataObj stored;
    // The bit 0x08 puts a label into the second diagram, so the middle one belongs there. m_XPos
    // is set from the count and numbers the labels 1, 2, 3, which later shows which ones are left.
    for (uint32_t flags : {0x10u, 0x18u, 0x10u}) {
        stored.m_Labels.Add();
        stored.m_Labels.Current().m_Flags = flags;
        stored.m_Labels.Current().m_XPos = stored.m_Labels.Count();
    }
    TKVGraphControl* window = Window(stored);
    // Labels are numbered from 1, and 0 selects none.
    EXPECT_FALSE(window->SelectLabel(0));
    EXPECT_EQ(window->GetCurrentLabel(), nullptr);
    ASSERT_TRUE(window->SelectLabel(3));
    window->m_DiagData.m_Labels.First(); // the list's cursor moves on; the current label stays
    Command(window, "CMD_DELLABEL");
    std::vector<double> left;
    for (const LabelObj& label : window->m_DiagData.m_Labels)
        left.push_back(label.m_XPos);
    // Label 3 is gone although the list's cursor stood on label 1, so the command follows the
    // selected label and not the cursor.
    EXPECT_EQ(left, (std::vector<double>{1, 2}));
    EXPECT_EQ(window->GetCurrentLabel(), nullptr);

    // Diagrams are numbered from 0, so this is the second one. Deleting all labels there takes
    // label 2 and leaves label 1 of the first diagram.
    window->SelectDiagram(1, false);
    Command(window, "CMD_DELALLLABELS");
    ASSERT_EQ(window->m_DiagData.m_Labels.Count(), 1);
    EXPECT_EQ(window->m_DiagData.m_Labels.begin()->m_XPos, 1);
    // The single deletion and the deletion of the rest are separate steps, so it takes two undos
    // to get back to three labels.
    window->StepUndo(false);
    window->StepUndo(false);
    EXPECT_EQ(window->m_DiagData.m_Labels.Count(), 3);
}

TEST_F(GraphCommands, GraphFilesAreSavedWithTheirExtensionAndUnreadableOnesChangeNothing)
{
    TempDir dir;
    TKVGraphControl* window = Window(WithGraph());
    GraphspeichernData save;
    save.m_flags = 2; // with header lines
    // Given without an extension on purpose; saving has to append .grd.
    save.m_fileName = dir.File("curve");
    ASSERT_TRUE(window->SaveGraphFile(save));
    EXPECT_TRUE(wxFileName::FileExists(dir.File("curve.grd")));

    RecordingMessages messages;
    GraphladenData load;
    load.m_fileText = dir.File("missing.grd");
    load.m_decSeparator = ".";
    load.m_listSeparator = ",";
    m_Modified = 0;
    // A file that can't be read has to be reported by name before anything is changed: no notice
    // and no undo step may follow.
    window->LoadGraphFile(load, true);
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_TRUE(messages.m_Shown[0].m_Text.Contains("missing.grd"));
    EXPECT_EQ(m_Modified, 0);
    EXPECT_EQ(window->GetUndoChain().Position(), 0);

    // The file just written now loads as a second graph beside "f", with one notice and one undo
    // step.
    load.m_fileText = dir.File("curve.grd");
    window->LoadGraphFile(load, true);
    EXPECT_EQ(window->m_DiagData.m_Graphs.GraphCount(), 2);
    EXPECT_EQ(m_Modified, 1);
    window->StepUndo(false);
    EXPECT_EQ(window->m_DiagData.m_Graphs.GraphCount(), 1);

    // The folder does not exist, so opening the file fails. The message about the missing file is
    // still in the list, hence back() for the newest one.
    save.m_fileName = dir.Path() + "/no/such/folder/curve";
    EXPECT_FALSE(window->SaveGraphFile(save));
    EXPECT_TRUE(messages.m_Shown.back().m_Text.StartsWith("Error during graph "));
}

TEST_F(GraphCommands, RefusedFourierValuesLeaveNoTrace)
{
    TKVGraphControl* window = Window(WithGraph());
    RecordingMessages messages;
    HiRec hi;
    // Too small a start value to be accepted. The check has to come before the first change, since
    // neither an undo step nor a notice may remain.
    hi.m_Start = 1e-18;
    m_Modified = 0;
    EXPECT_FALSE(window->ApplyFourierSettings(hi, 0xF0));
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Invalid values entered, operation cancelled.");
    EXPECT_EQ(window->GetUndoChain().Position(), 0);
    EXPECT_EQ(m_Modified, 0);

    hi.m_Start = 50;
    ASSERT_TRUE(window->ApplyFourierSettings(hi, 0xF0));
    EXPECT_EQ(std::u16string(window->m_FunctionList.Current().m_expression.View()), u"4\\pi*y");
    EXPECT_EQ(window->GetUndoChain().Position(), 1);
    // The term shows in two places, the diagram's data and the function list, and the undo has to
    // clear both.
    window->StepUndo(false);
    EXPECT_EQ(window->m_DiagData.m_PostProc, 0);
    EXPECT_EQ(std::u16string(window->m_FunctionList.Current().m_expression.View()), u"");
}

TEST_F(GraphCommands, SecondDiagramSwitch)
{
    TKVGraphControl* window = Window(WithGraph());
    // Switching it on opens the properties of diagram 2 on their first page;
    // cancelled, diagram 2 stays off and diagram 1 is selected again.
    std::vector<int> askedFor;
    // Plays the user's part in the properties dialog: false cancels, true switches the second
    // diagram on.
    bool confirm = false;
    // Bound to the window itself and without Skip(), so the request ends here and the host never
    // has to open a dialog.
    window->Bind(
        wxEVT_MENU,
        [&](wxCommandEvent& e) {
            // Packs the request into one number: the selected diagram times 100, the event's
            // integer times 10, and the extra value. 100 therefore means the second diagram with
            // both others 0, and it shows that the selection changes before the dialog is asked
            // for.
            askedFor.push_back(window->GetSelectedDiagram() * 100 + e.GetInt() * 10 + e.GetExtraLong());
            if (confirm)
                window->m_DiagData.m_Plot1.m_Conversion = PlotRec::kRealPart;
        },
        wxXmlResource::GetXRCID("ICM_DIAGRAMOPTIONS"));
    Command(window, "CMD_SECONDDIAGRAM", true);
    EXPECT_EQ(askedFor, std::vector<int>{100});
    EXPECT_FALSE(window->m_DiagData.HasSecondPlot());
    EXPECT_EQ(window->GetSelectedDiagram(), 0);
    confirm = true;
    Command(window, "CMD_SECONDDIAGRAM", true);
    EXPECT_TRUE(window->m_DiagData.HasSecondPlot());
    EXPECT_EQ(window->GetSelectedDiagram(), 1);
    // Set directly rather than by command, to return to the starting state before the part about
    // switching off.
    window->m_DiagData.m_Plot1.m_Conversion = PlotRec::kPlotOff;
    window->SelectDiagram(0, false);

    window->m_DiagData.m_Plot1.m_Conversion = PlotRec::kPhase;
    window->SelectDiagram(1, false);
    // Switching off asks nothing. It has to move the selection back to the first diagram, as the
    // second no longer exists.
    Command(window, "CMD_SECONDDIAGRAM", false);
    EXPECT_FALSE(window->m_DiagData.HasSecondPlot());
    EXPECT_EQ(window->GetSelectedDiagram(), 0);
    window->StepUndo(false);
    EXPECT_TRUE(window->m_DiagData.HasSecondPlot());
}

TEST_F(GraphCommands, ValueTableEditsTheCurrentGraphOnlyWhenTheTextReads)
{
    TKVGraphControl* window = Window(WithGraph());
    RVPStr text;
    wxString title;
    ASSERT_TRUE(window->ValueTableText(text, title));
    EXPECT_EQ(title, "Modify data points - f");
    EXPECT_NE(std::u16string(text.View()).find(u"X-Werte"), std::u16string::npos);

    RecordingMessages messages;
    m_Modified = 0;
    // The text must be read completely before the graph is touched, so a failure leaves all three
    // points and the undo chain as they were.
    EXPECT_FALSE(window->TakeValueTable(RVPStr(u"nothing to read")));
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Invalid entry !");
    EXPECT_EQ(window->FindGraph(u"f")->Points(), 3u);
    EXPECT_EQ(window->GetUndoChain().Position(), 0);
    EXPECT_EQ(m_Modified, 0);

    // Two lines replace the three points of the current graph; no second graph is added. Blanks
    // separate the columns here, where the clipboard test uses tabs.
    ASSERT_TRUE(window->TakeValueTable(RVPStr(u"0 5\n1 6\n")));
    const GraphDataObj* graph = window->FindGraph(u"f");
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->Points(), 2u);
    EXPECT_EQ(graph->YData()[1].m_re, 6.0);
    EXPECT_EQ(window->m_DiagData.m_Graphs.GraphCount(), 1);
    EXPECT_EQ(m_Modified, 1);
    window->StepUndo(false);
    EXPECT_EQ(window->FindGraph(u"f")->Points(), 3u);

    // The points of a linked graph come from its external file, so no table is handed out for
    // editing.
    window->m_DiagData.m_Graphs.Graphs().Current().m_Options |= GraphDataObj::kOptLinked;
    EXPECT_FALSE(window->ValueTableText(text, title));
    EXPECT_EQ(messages.m_Shown.back().m_Text, "Data points of graph in external text file cannot be modified here !");
}

TEST_F(GraphCommands, DiagramWithGraphsCarriesPictureSettingsAndEveryGraph)
{
    DiagDataObj stored = WithGraph();
    stored.m_Graphs.AddGraph(Graph(u"h", {{0, 4}, {5, 6}}), false);
    stored.m_Plot0.m_Title = u"Both";
    TKVGraphControl* a = Window(stored);
    {
        RecordingMessages messages;
        // The last of the four choices, which takes the graphs along with the settings and the
        // pictures.
        messages.m_ChoiceAnswers = {3};
        Command(a, wxID_COPY);
    }
    {
        wxClipboardLocker lock;
        // Pictures for other programs lie on the clipboard beside the program's own format, which
        // the paste below reads.
        EXPECT_TRUE(wxTheClipboard->IsSupported(KVMetafileDataObject::Format()));
        EXPECT_TRUE(wxTheClipboard->IsSupported(wxDF_BITMAP));
    }
    TKVGraphControl* b = Window(DiagDataObj(), wxPoint(320, 10));
    Command(b, wxID_PASTE);
    EXPECT_EQ(std::u16string(b->m_DiagData.m_Plot0.m_Title.Text()), u"Both");
    ASSERT_EQ(b->m_DiagData.m_Graphs.GraphCount(), 2);
    ASSERT_NE(b->FindGraph(u"h"), nullptr);
    EXPECT_EQ(b->FindGraph(u"h")->XData()[1], 5.0);

    // Without graphs there is nothing to choose: the blank diagram is copied.
    TKVGraphControl* empty = Window(DiagDataObj(), wxPoint(10, 300));
    RecordingMessages messages;
    Command(empty, wxID_COPY);
    EXPECT_TRUE(messages.m_Choices.empty());
    // Opened only after the copy command, which needs the clipboard itself.
    wxClipboardLocker lock;
    EXPECT_TRUE(wxTheClipboard->IsSupported(KVClipboardFormats::Diagram()));
    EXPECT_FALSE(wxTheClipboard->IsSupported(KVClipboardFormats::Graph()));
}

namespace {

// Lays the window out and paints it, as a paint event would.
wxImage Painted(TKVGraphControl* window)
{
    // Has the size of the client area, so pixel positions computed from the window's diagram apply
    // to the image unchanged.
    wxBitmap bitmap(window->GetClientSize(), 24);
    {
        // The inner block ends the device context before the conversion, because a bitmap must not
        // be read while it is still selected into one.
        wxMemoryDC dc(bitmap);
        window->PaintTo(dc);
    }
    return bitmap.ConvertToImage();
}

} // namespace

TEST_F(GraphCommands, MarkerCommandsMoveTheCrosshairAndTheReadout)
{
    // The readout is expected in the last of the three fields, which has index 2. The frame
    // becomes the top window for this test and is taken back at the end.
    wxStatusBar* bar = m_Frame->CreateStatusBar(3);
    wxTheApp->SetTopWindow(m_Frame);
    DiagDataObj stored;
    // The values 2, 5, -1, 4, 3 have their maximum at index 1 and their minimum at index 2, both
    // away from the ends, so each command leads to a point of its own.
    stored.m_Graphs.AddGraph(Graph(u"f", {{0, 2}, {1, 5}, {2, -1}, {3, 4}, {4, 3}}), false);
    TKVGraphControl* window = Window(stored);
    // The first painting lays the diagram out; the marker commands come after it.
    Painted(window);
    KVDiagObj& diagram = window->Diagram(0);
    // The order matters, since each step starts where the one before ended. Right and left go to
    // the last and first point, 4 and 0. From 0 the first peak is the maximum at 1, and the next
    // is the minimum at 2, so peaks in both directions count.
    const std::pair<const char*, unsigned> steps[] = {
        {"CMD_MAX", 1}, {"CMD_RIGHT", 4}, {"CMD_MIN", 2}, {"CMD_LEFT", 0}, {"CMD_PEAK", 1}, {"CMD_PEAK", 2},
    };
    for (const auto& [command, index] : steps) {
        Command(window, command);
        EXPECT_EQ(diagram.MarkerIndex(), index) << command;
        EXPECT_FALSE(diagram.PositionReadout().View().empty()) << command;
        EXPECT_EQ(bar->GetStatusText(2), ToWxString(diagram.PositionReadout())) << command;
    }
    Command(window, "CMD_MARK", true);
    EXPECT_FALSE(diagram.DifferenceReadout().View().empty());
    Command(window, "CMD_MARK", false);
    EXPECT_TRUE(diagram.DifferenceReadout().View().empty());
    wxTheApp->SetTopWindow(nullptr);
}

TEST_F(GraphCommands, LabelsAreDrawnFramedAndShowLabelsBringsThemBack)
{
    DiagDataObj stored = WithGraph();
    // Fixed ranges of 0..10 on both axes keep the label at (5, 5) in the middle of the plot,
    // whatever the graph's values are.
    stored.m_AutoMode = 0;
    for (AchsenRec* axis : {&stored.m_Plot0.m_XAxes[0], &stored.m_Plot0.m_YAxes[0]}) {
        axis->m_Min = 0;
        axis->m_Max = 10;
    }
    stored.m_Labels.Add();
    LabelObj& label = stored.m_Labels.Current();
    label.m_Label = u"peak";
    label.m_Flags = LabelObj::kShowText | LabelObj::kFrame;
    label.m_XPos = 5;
    label.m_YPos = 5;
    stored.m_Labels.Add();
    // Copies the first label through the reference taken before the second Add(), which therefore
    // must leave existing entries where they are.
    stored.m_Labels.Current() = label;
    stored.m_Labels.Current().m_XOffs = 5000; // far right of the plot
    TKVGraphControl* window = Window(stored);
    const wxImage picture = Painted(window);
    KVDiagObj& diagram = window->Diagram(0);
    window->m_DiagData.m_Plot0.m_XCursor = window->m_DiagData.m_Plot0.m_YCursor = 0;
    const int x = diagram.XToPixel(5);
    const int y = diagram.YToPixel(5);
    // The frame's top-left corner is dark; inside, the background.
    EXPECT_EQ(window->HitTestLabel(x + 2, y + 2), 1);
    // The sum of the three channels leaves some room for a blended edge pixel; pure black would
    // give 0 and white 765.
    EXPECT_LT(picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y), 100);
    EXPECT_EQ(picture.GetRed(x + 1, y + 1), 255);

    m_Modified = 0;
    Command(window, "CMD_SHOWLABELS");
    EXPECT_EQ(m_Modified, 1);
    const LabelObj& moved = *std::next(window->m_DiagData.m_Labels.begin());
    EXPECT_LT(moved.m_XOffs, 5000);
    // Offsets are thousandths of the plot's width: in a plot 200 pixels wide an offset of 250
    // means 50 pixels. The label's right edge, anchor plus offset plus width, may not pass the
    // plot's right edge.
    EXPECT_LE(diagram.XToPixel(5) + moved.m_XOffs * (diagram.m_right - diagram.m_left) / 1000 + moved.m_LabelWidth,
              diagram.m_right);
    // Everything inside already: no notice, one more undo step.
    Command(window, "CMD_SHOWLABELS");
    EXPECT_EQ(m_Modified, 1);
    EXPECT_EQ(window->GetUndoChain().Position(), 2);
}

TEST_F(GraphCommands, EveryChangingCommandIsUndoneInOneStep)
{
    RecordingMessages messages;
    DiagDataObj stored = WithGraph();
    stored.m_Graphs.AddGraph(Graph(u"g", {{0, 4}, {1, 1}, {2, 0}}), false);
    // Automatic X starts switched on and automatic Y off, so that the two commands below, which
    // set the opposite, have something to change.
    stored.m_AutoMode = DiagDataBaseObj::kAutoX;
    stored.m_LegX = -300;
    stored.m_Plot0.m_XAxes[0].m_Min = 0;
    stored.m_Plot0.m_XAxes[0].m_Max = 2;
    stored.m_Plot0.m_YAxes[0].m_Min = -1;
    stored.m_Plot0.m_YAxes[0].m_Max = 5;
    // One label for each diagram, so the command that deletes labels finds one whichever diagram
    // is selected.
    for (uint32_t flags : {0x10u, 0x18u}) {
        stored.m_Labels.Add();
        stored.m_Labels.Current().m_Flags = flags;
        stored.m_Labels.Current().m_XPos = 100; // far outside: "Show labels" moves it
        stored.m_Labels.Current().m_LabelWidth = 20;
        stored.m_Labels.Current().m_LabelHeight = 10;
    }
    // The settings image contains neither graphs nor labels, so their counts are kept beside it,
    // and the labels' offsets too, because "Show labels" changes nothing else.
    struct State {
        std::vector<uint8_t> settings;
        int graphs;
        int labels;
        std::vector<int> xOffsets;
    };
    auto state = [](TKVGraphControl* w) {
        State s{DiagramImage::Write(w->m_DiagData),
                w->m_DiagData.m_Graphs.GraphCount(),
                w->m_DiagData.m_Labels.Count(),
                {}};
        for (const LabelObj& label : w->m_DiagData.m_Labels)
            s.xOffsets.push_back(label.m_XOffs);
        return s;
    };
    // Each command runs in a new window with the same stored data. Both values of the legend
    // switch therefore have to change something against the same start.
    const struct {
        const char* command;
        bool checked;
    } commands[] = {
        {"CMD_AUTOX", false},        {"CMD_AUTOY", true},        {"CMD_LEGENDONTOP", true},
        {"CMD_LEGENDONTOP", false},  {"CMD_POSTPROC", true},     {"CMD_INCREASE", false},
        {"CMD_DECREASE", false},     {"CMD_DELETEGRAPH", false}, {"CMD_DELETEALLGRAPHS", false},
        {"CMD_DELALLLABELS", false}, {"CMD_SHOWLABELS", false},
    };
    for (const auto& [command, checked] : commands) {
        TKVGraphControl* window = Window(stored);
        const State before = state(window);
        Command(window, command, checked);
        const State after = state(window);
        // Without this check a command that did nothing would pass the undo comparison below.
        EXPECT_TRUE(after.settings != before.settings || after.graphs != before.graphs ||
                    after.labels != before.labels || after.xOffsets != before.xOffsets)
            << command << " changed nothing";
        // Exactly one step, however many values the command changed; otherwise the single undo
        // could not restore them all.
        EXPECT_EQ(window->GetUndoChain().Position(), 1) << command;
        window->StepUndo(false);
        const State undone = state(window);
        EXPECT_TRUE(undone.settings == before.settings) << command;
        EXPECT_EQ(undone.graphs, before.graphs) << command;
        EXPECT_EQ(undone.labels, before.labels) << command;
        EXPECT_EQ(undone.xOffsets, before.xOffsets) << command;
        window->Destroy();
    }
}

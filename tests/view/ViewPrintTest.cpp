// SPDX-License-Identifier: GPL-3.0-or-later
// Printing: the printout's pages rendered into memory bitmaps of A4 paper at
// the screen's resolution, and the view's print commands with print dialogs
// that answer at once (printing to PostScript files).
#include "tests/view/DocumentViewHost.h"

#include "diagramview/TKVGraphControl.h"
#include "editor/TKVChildEdit.h"
#include "editor/TKVEquationsControl.h"
#include "embed/GripBitmapControl.h"
#include "view/KVPrintDialogs.h"
#include "view/KVPrintOut.h"

#include "tests/support/EditorWindowSupport.h"
#include "tests/support/TempDir.h"

#include <wx/cmndata.h>
#include <wx/dcmemory.h>
#include <wx/generic/printps.h>
#include <wx/printdlg.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

using namespace viewtest;
using editortest::DarkBox;
using editortest::IsColour;

namespace {

/// A4 at 96 pixels per inch.
constexpr int kPaperW = 793;
constexpr int kPaperH = 1122;
/// The header's margin: a fortieth of the page width.
constexpr int kHeader = kPaperW / 40;

/// The pages of printout as a printer at the screen's resolution prints
/// them, each into a white bitmap, on paper of mm millimetres (A4 portrait
/// unless given); the order of the calls is the print framework's.
std::vector<wxImage> RenderPages(KVPrintOut& printout, wxSize mm = wxSize(210, 297))
{
    const wxSize paper(mm.x == 210 ? kPaperW : mm.x * 96 * 10 / 254, mm.y == 297 ? kPaperH : mm.y * 96 * 10 / 254);
    printout.SetPPIScreen(96, 96);
    printout.SetPPIPrinter(96, 96);
    printout.SetPageSizePixels(paper.x, paper.y);
    printout.SetPageSizeMM(mm.x, mm.y);
    printout.SetPaperRectPixels(wxRect(wxPoint(0, 0), paper));
    wxBitmap bitmap(paper, 24);
    wxMemoryDC dc(bitmap);
    printout.SetDC(&dc);
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    printout.OnBeginPrinting();
    std::vector<wxImage> pages;
    for (int page = minPage; page <= maxPage && printout.HasPage(page); ++page) {
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        EXPECT_TRUE(printout.OnPrintPage(page));
        dc.SelectObject(wxNullBitmap);
        pages.push_back(bitmap.ConvertToImage());
        dc.SelectObject(bitmap);
    }
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    return pages;
}

wxImage Red(int width, int height)
{
    wxImage image(width, height);
    image.SetRGB(wxRect(0, 0, width, height), 255, 0, 0);
    return image;
}

/// The bounding box of the red pixels.
wxRect RedBox(const wxImage& image)
{
    wxRect box;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (IsColour(image, x, y, *wxRED, 30))
                box = box.IsEmpty() ? wxRect(x, y, 1, 1) : box.Union(wxRect(x, y, 1, 1));
    return box;
}

/// Print dialogs that answer at once: page setup applies the given change,
/// printing runs the PostScript printer into a file of the test's folder
/// (or is cancelled), and each print records the orientation it was given.
class AnsweringDialogs : public KVPrintDialogs {
public:
    explicit AnsweringDialogs(const wxString& file)
        : m_File(file)
    {
        Install(this);
    }
    ~AnsweringDialogs() override { Install(nullptr); }

    bool PageSetup(wxPageSetupDialogData& data, wxWindow*) override
    {
        m_SetupOrientation = data.GetPrintData().GetOrientation();
        m_SetupMargin = data.GetMarginTopLeft();
        if (!m_Change)
            return false;
        m_Change(data);
        return true;
    }
    bool Print(wxPrintDialogData& data, wxPrintout& printout, wxWindow* parent) override
    {
        m_Orientations.push_back(data.GetPrintData().GetOrientation());
        m_Windows.push_back(static_cast<KVPrintOut&>(printout).GetWindow());
        if (m_Cancel)
            return false;
        if (m_Landscape)
            data.GetPrintData().SetOrientation(wxLANDSCAPE);
        data.GetPrintData().SetFilename(m_File);
        data.GetPrintData().SetPrintMode(wxPRINT_MODE_FILE);
        // What the print dialog's "all pages" hands on.
        data.SetAllPages(true);
        data.SetFromPage(1);
        data.SetToPage(9999);
        wxPostScriptPrinter printer(&data);
        const bool ok = printer.Print(parent, &printout, false);
        return ok;
    }

    wxString m_File;
    bool m_Cancel = false;
    /// The user turns the paper in the print dialog.
    bool m_Landscape = false;
    std::function<void(wxPageSetupDialogData&)> m_Change;
    std::vector<wxPrintOrientation> m_Orientations;
    std::vector<wxWindow*> m_Windows;
    wxPrintOrientation m_SetupOrientation = wxPORTRAIT;
    wxPoint m_SetupMargin;
};

std::string ReadFile(const wxString& path)
{
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ViewPrint : public DocumentViewHost {
protected:
    void SetUp() override
    {
        PlainSettings();
        DocumentViewHost::SetUp();
        m_View = NewDocument();
        ASSERT_NE(m_View, nullptr);
        m_Edit = m_View->GetMainEditor();
    }
    void Load(const char16_t* text)
    {
        m_Edit->SetSelection(0, m_Edit->GetTextLength(), false);
        m_Edit->InsertText(RVPStr(text), false, true, false);
    }
    /// A diagram of the document, made active and focused; with one plot
    /// when onePlot.
    TKVGraphControl* FocusedDiagram(bool onePlot)
    {
        m_View->NewDiagram();
        TKVGraphControl* diagram = m_View->GetActiveDiagram();
        if (diagram) {
            diagram->m_DiagData.m_Plot1.m_Conversion = onePlot ? PlotRec::kPlotOff : PlotRec::kRealPart;
            Focus(diagram);
        }
        return diagram;
    }

    /// The preview command's frame (null when none opened).
    wxPreviewFrame* OpenPreview()
    {
        Command(m_View, "wxID_PREVIEW");
        wxPreviewFrame* frame = nullptr;
        for (wxWindow* window : wxTopLevelWindows)
            if (auto* preview = wxDynamicCast(window, wxPreviewFrame))
                frame = preview;
        return frame;
    }

    TempDir m_Dir;
    TKVView* m_View = nullptr;
    TKVEditSearch* m_Edit = nullptr;
};

} // namespace

TEST(PrintHeader, DateIsDayMonthYearWithPoints)
{
    struct Case {
        int day;
        wxDateTime::Month month;
        int year;
        const char* text;
    };
    const Case cases[] = {
        {5, wxDateTime::Mar, 2026, "05.03.2026"},
        {31, wxDateTime::Dec, 1999, "31.12.1999"},
        {1, wxDateTime::Jan, 2000, "01.01.2000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KVPrintOut::HeaderDate(wxDateTime(c.day, c.month, c.year)), c.text);
}

TEST_F(ViewPrint, EveryPageCarriesTheHeaderInItsTopStrip)
{
    // No window: one page with the header only.
    KVPrintOut printout(nullptr, "A title");
    printout.SetHeaderDate(wxDateTime(3, wxDateTime::Feb, 2026));
    const std::vector<wxImage> pages = RenderPages(printout);
    ASSERT_EQ(pages.size(), 1u);
    const wxImage& page = pages[0];
    const wxRect all = DarkBox(page, wxRect(0, 0, kPaperW, kPaperH));
    ASSERT_FALSE(all.IsEmpty());
    EXPECT_GE(all.y, kHeader);
    EXPECT_LT(all.GetBottom(), kHeader + 30);
    // "Page 1" at the left margin, the title about the middle, the date
    // ending at the right margin.
    const wxRect left = DarkBox(page, wxRect(0, 0, kPaperW / 4, kHeader + 30));
    const wxRect middle = DarkBox(page, wxRect(kPaperW / 4, 0, kPaperW / 2, kHeader + 30));
    const wxRect right = DarkBox(page, wxRect(3 * kPaperW / 4, 0, kPaperW / 4, kHeader + 30));
    ASSERT_FALSE(left.IsEmpty());
    ASSERT_FALSE(middle.IsEmpty());
    ASSERT_FALSE(right.IsEmpty());
    EXPECT_LE(std::abs(left.x - kHeader), 3);
    EXPECT_LE(std::abs((middle.x + middle.GetRight()) / 2 - kPaperW / 2), 4);
    EXPECT_LE(std::abs(right.GetRight() - (kPaperW - kHeader)), 3);
}

TEST_F(ViewPrint, EachPageNumbersItselfUnderTheSameTitleAndDate)
{
    Load(u"a = 1\r\nb = 2\r\nc = 3");
    for (int line : {3, 2}) {
        m_Edit->Model().Selection().Assign(TextPos{0, line}, TextPos{0, line}, false);
        m_Edit->InsertPageBreak();
    }
    KVPrintOut printout(m_Edit, "doc");
    const std::vector<wxImage> pages = RenderPages(printout);
    ASSERT_EQ(pages.size(), 3u);
    auto strip = [](const wxImage& page, int x, int width) {
        return page.GetSubImage(wxRect(x, 0, width, kHeader + 30));
    };
    auto same = [](const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
            std::equal(a.GetData(), a.GetData() + a.GetWidth() * a.GetHeight() * 3, b.GetData());
    };
    // "Page 1", "Page 2", "Page 3" differ; title and date do not.
    for (int n : {1, 2}) {
        EXPECT_FALSE(same(strip(pages[0], 0, kPaperW / 4), strip(pages[n], 0, kPaperW / 4))) << n;
        EXPECT_TRUE(same(strip(pages[0], kPaperW / 4, 3 * kPaperW / 4), strip(pages[n], kPaperW / 4, 3 * kPaperW / 4)))
            << n;
    }
    EXPECT_FALSE(same(strip(pages[1], 0, kPaperW / 4), strip(pages[2], 0, kPaperW / 4)));
}

TEST_F(ViewPrint, EditorPagesWithoutTextOrWindowsAreSkipped)
{
    // A page break before the first line: its page holds nothing.
    Load(u"a = 1");
    m_Edit->Model().Selection().Assign(TextPos{0, 1}, TextPos{0, 1}, false);
    m_Edit->InsertPageBreak();
    KVPrintOut printout(m_Edit, "doc");
    const std::vector<wxImage> pages = RenderPages(printout);
    EXPECT_EQ(printout.GetPaginationPages(), 2);
    ASSERT_EQ(pages.size(), 1u);
    // The one printed page is the text's, numbered 1.
    const wxRect text = DarkBox(pages[0], wxRect(0, kHeader + 30, kPaperW, kPaperH - kHeader - 30));
    EXPECT_FALSE(text.IsEmpty());

    // A page that holds only an embedded window is printed.
    Load(u"a = 1\r\n\r\n\r\n\r\n\r\nb = 2");
    m_Edit->Model().Selection().Assign(TextPos{0, 3}, TextPos{0, 3}, false);
    m_Edit->InsertPageBreak();
    auto* picture = new GripBitmapControl;
    ASSERT_TRUE(
        picture->Create(m_Edit, 4001, wxBitmap(Red(40, 30)), wxPoint(TKVEdit::kTextLeft + 100, 0), wxSize(40, 30)));
    Yield();
    KVPrintOut withPicture(m_Edit, "doc");
    const std::vector<wxImage> all = RenderPages(withPicture);
    ASSERT_GE(all.size(), 2u);
    EXPECT_FALSE(RedBox(all[0]).IsEmpty());
    // The editor is back in its screen layout.
    EXPECT_FALSE(m_Edit->IsPrintLayout());
}

TEST_F(ViewPrint, PicturesFillEightyPercentOfThePageTheyFitIn)
{
    struct Case {
        wxSize picture;
        bool widthBound;
    };
    const Case cases[] = {{{400, 100}, true}, {{100, 400}, false}};
    for (const Case& c : cases) {
        auto* picture = new GripBitmapControl;
        ASSERT_TRUE(
            picture->Create(m_Edit, 4001, wxBitmap(Red(c.picture.x, c.picture.y)), wxPoint(10, 10), c.picture / 4));
        KVPrintOut printout(picture, "doc");
        const std::vector<wxImage> pages = RenderPages(printout);
        ASSERT_EQ(pages.size(), 1u);
        const wxRect red = RedBox(pages[0]);
        ASSERT_FALSE(red.IsEmpty());
        // From a tenth of the page; 80 % of the bounding side, the other
        // side in the picture's proportions.
        EXPECT_NEAR(red.x, kPaperW / 10, 2);
        EXPECT_NEAR(red.y, kPaperH / 10, 2);
        const double aspect = static_cast<double>(c.picture.x) / c.picture.y;
        if (c.widthBound) {
            EXPECT_NEAR(red.width, kPaperW * 0.8, 2);
            EXPECT_NEAR(red.height, kPaperW * 0.8 / aspect, 2);
        } else {
            EXPECT_NEAR(red.height, kPaperH * 0.8, 2);
            EXPECT_NEAR(red.width, kPaperH * 0.8 * aspect, 2);
        }
        picture->Destroy();
        Yield();
    }
}

TEST_F(ViewPrint, ADiagramPrintsItsPlotOnOnePage)
{
    TKVGraphControl* diagram = FocusedDiagram(true);
    ASSERT_NE(diagram, nullptr);
    KVPrintOut printout(diagram, "doc");
    const std::vector<wxImage> pages = RenderPages(printout);
    ASSERT_EQ(pages.size(), 1u);
    // The diagram's frame and axes below the header.
    const wxRect drawn = DarkBox(pages[0], wxRect(0, kHeader + 30, kPaperW, kPaperH - kHeader - 30));
    ASSERT_FALSE(drawn.IsEmpty());
    EXPECT_GT(drawn.width, kPaperW / 2);
}

TEST_F(ViewPrint, AOnePlotDiagramPrintsInLandscapeAndTheDocumentsOrientationReturns)
{
    const wxString file = m_Dir.File("out.ps");
    AnsweringDialogs dialogs(file);
    struct Case {
        bool onePlot;
        wxPrintOrientation during;
        const char* paper;
    };
    for (const Case& c :
         {Case{true, wxLANDSCAPE, "%%Orientation: Landscape"}, Case{false, wxPORTRAIT, "%%Orientation: Portrait"}}) {
        TKVGraphControl* diagram = FocusedDiagram(c.onePlot);
        ASSERT_NE(diagram, nullptr);
        if (wxWindow::FindFocus() != diagram)
            GTEST_SKIP() << "the display did not move the focus";
        Command(m_View, "wxID_PRINT");
        ASSERT_FALSE(dialogs.m_Orientations.empty());
        EXPECT_EQ(dialogs.m_Orientations.back(), c.during);
        EXPECT_EQ(dialogs.m_Windows.back(), diagram);
        EXPECT_EQ(m_View->GetPrintData().GetOrientation(), wxPORTRAIT);
        // The PostScript printer got one page in that orientation, with
        // the header.
        const std::string ps = ReadFile(file);
        EXPECT_NE(ps.find(c.paper), std::string::npos) << c.paper;
        EXPECT_NE(ps.find("%%Page: 1"), std::string::npos);
        EXPECT_EQ(ps.find("%%Page: 2"), std::string::npos);
        EXPECT_NE(ps.find("(Page 1)"), std::string::npos);
        EXPECT_NE(ps.find("(unnamed"), std::string::npos);
    }

    // A document kept in landscape gets landscape back.
    m_View->GetDocumentData()->m_PageLandscape = 1;
    FocusedDiagram(false);
    Command(m_View, "wxID_PRINT");
    EXPECT_EQ(dialogs.m_Orientations.back(), wxPORTRAIT);
    EXPECT_EQ(m_View->GetPrintData().GetOrientation(), wxLANDSCAPE);
}

TEST_F(ViewPrint, AnOrientationChosenInThePageSetupHoldsForDiagrams)
{
    AnsweringDialogs dialogs(m_Dir.File("out.ps"));
    // A diagram with a crosshair on a point of long values: readout lines
    // under the plot.
    TKVGraphControl* diagram = FocusedDiagram(true);
    ASSERT_NE(diagram, nullptr);
    if (wxWindow::FindFocus() != diagram)
        GTEST_SKIP() << "the display did not move the focus";
    GraphDataObj g;
    g.SetName(u"long");
    g.SetCount(20);
    for (int i = 0; i < 20; ++i) {
        g.XData()[i] = 0.5 + i * 0.41234567891;
        g.YData()[i] = Cpx(1 + i * 0.3987654321);
    }
    diagram->m_DiagData.m_Graphs.AddGraph(g, false);
    diagram->m_DiagData.m_Graphs.SelectFirstGraph();
    KVDiagObj& plot = diagram->Diagram(0);
    // The crosshairs, set again before each print: a printed page leaves
    // the window laid out for the screen, without them.
    const auto crosshairs = [&plot] {
        plot.PositionMarker().Show(true);
        plot.DifferenceMarker().Show(true);
        plot.MoveMarker(KVDiagObj::kLastPoint, 0);
        plot.SetHelperMarker(true);
        plot.MoveMarker(KVDiagObj::kFirstPoint, 0);
        return plot.DifferenceReadout().Length() != 0;
    };

    struct Case {
        const char* what;
        bool pageSetup;
        wxPrintOrientation chosen;
        bool tall; // the preview's page
    };
    const Case cases[] = {
        {"the diagram's own choice", false, wxPORTRAIT, false},
        {"portrait chosen", true, wxPORTRAIT, true},
        {"landscape chosen", true, wxLANDSCAPE, false},
        {"portrait again", true, wxPORTRAIT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.pageSetup) {
            dialogs.m_Change = [&c](wxPageSetupDialogData& data) { data.GetPrintData().SetOrientation(c.chosen); };
            Command(m_View, "wxID_PRINT_SETUP");
        }
        ASSERT_TRUE(Focus(diagram));
        wxPreviewFrame* frame = OpenPreview();
        ASSERT_NE(frame, nullptr);
        auto* printout = static_cast<KVPrintOut*>(frame->GetControlBar()->GetPrintPreview()->GetPrintout());
        ASSERT_EQ(printout->GetWindow(), diagram);
        int mmW = 0, mmH = 0, pixelsW = 0, pixelsH = 0;
        printout->GetPageSizeMM(&mmW, &mmH);
        printout->GetPageSizePixels(&pixelsW, &pixelsH);
        EXPECT_EQ(mmH > mmW, c.tall) << mmW << " x " << mmH << " mm";
        EXPECT_EQ(pixelsH > pixelsW, c.tall);
        // The page as the preview shows it: the plot, its readouts and the
        // header all inside the paper's width (the header keeps a fortieth
        // of it to the right).
        ASSERT_TRUE(crosshairs());
        const std::vector<wxImage> pages = RenderPages(*printout, wxSize(mmW, mmH));
        ASSERT_EQ(pages.size(), 1u);
        const wxImage& page = pages[0];
        EXPECT_EQ(page.GetHeight() > page.GetWidth(), c.tall);
        const wxRect ink = DarkBox(page, wxRect(0, 0, page.GetWidth(), page.GetHeight()));
        ASSERT_FALSE(ink.IsEmpty());
        const int right = page.GetWidth() - page.GetWidth() / 40;
        EXPECT_LE(ink.GetRight(), right);
        // The readout lines (and the crosshairs): what the page printed
        // again without them lacks.
        const wxImage bare = RenderPages(*printout, wxSize(mmW, mmH)).at(0);
        wxRect readouts;
        for (int y = 0; y < page.GetHeight(); ++y)
            for (int x = 0; x < page.GetWidth(); ++x)
                if (!IsColour(page, x, y, wxColour(bare.GetRed(x, y), bare.GetGreen(x, y), bare.GetBlue(x, y)), 30))
                    readouts = readouts.IsEmpty() ? wxRect(x, y, 1, 1) : readouts.Union(wxRect(x, y, 1, 1));
        ASSERT_FALSE(readouts.IsEmpty());
        EXPECT_GT(readouts.x, page.GetWidth() / 40);
        EXPECT_LE(readouts.GetRight(), right);
        EXPECT_GT(readouts.height, 10);
        frame->Close(true);
        Yield();
        // The document's orientation again after the preview.
        EXPECT_EQ(m_View->GetPrintData().GetOrientation(), c.pageSetup ? c.chosen : wxPORTRAIT);
    }
}

TEST_F(ViewPrint, TheFocusedWindowIsPrintedAnEquationsWindowByItsEditor)
{
    AnsweringDialogs dialogs(m_Dir.File("out.ps"));
    dialogs.m_Cancel = true;
    TKVEquationsControl* equations =
        m_View->CreateEquationsWindow(wxPoint(100, 100), wxSize(100, 100), nullptr, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(equations, nullptr);
    Yield();
    struct Case {
        wxWindow* focus;
        wxWindow* printed;
    };
    // A control of the frame outside the editor, as a side panel's.
    auto* panelControl = new wxTextCtrl(m_View->GetFrame(), wxID_ANY, "", wxPoint(0, 0), wxSize(80, 24));
    const Case cases[] = {
        {m_Edit, m_Edit},
        {equations->GetEditor(), equations->GetEditor()},
        {equations, equations->GetEditor()},
        {panelControl, m_Edit},
    };
    for (const Case& c : cases) {
        if (!Focus(c.focus))
            GTEST_SKIP() << "the display did not move the focus";
        Command(m_View, "wxID_PRINT");
        ASSERT_FALSE(dialogs.m_Windows.empty());
        EXPECT_EQ(dialogs.m_Windows.back(), c.printed);
    }
    // Cancelled: no file.
    EXPECT_FALSE(wxFileExists(m_Dir.File("out.ps")));
}

TEST_F(ViewPrint, PrintingAnEditorGivesItThePrintersPaper)
{
    const wxString file = m_Dir.File("letter.ps");
    AnsweringDialogs dialogs(file);
    m_View->GetPrintData().SetPaperId(wxPAPER_LETTER);
    Load(u"[f] = x^2");
    if (!Focus(m_Edit))
        GTEST_SKIP() << "the display did not move the focus";
    Command(m_View, "wxID_PRINT");
    // Letter paper: 8.5 x 11 inches.
    TKVEdit::PageSetup page = m_Edit->GetPageSetup();
    EXPECT_NEAR(page.paperWidth, 216, 1);
    EXPECT_NEAR(page.paperHeight, 279, 1);
    EXPECT_FALSE(page.landscape);
    const std::string ps = ReadFile(file);
    EXPECT_NE(ps.find("%%DocumentPaperSizes: Letter"), std::string::npos);
    EXPECT_NE(ps.find("%%Page: 1"), std::string::npos);
    EXPECT_EQ(ps.find("%%Page: 2"), std::string::npos);

    // Turned in the print dialog: the document keeps landscape pages.
    dialogs.m_Landscape = true;
    ASSERT_TRUE(Focus(m_Edit));
    Command(m_View, "wxID_PRINT");
    page = m_Edit->GetPageSetup();
    EXPECT_NEAR(page.paperWidth, 279, 1);
    EXPECT_NEAR(page.paperHeight, 216, 1);
    EXPECT_TRUE(page.landscape);
    EXPECT_EQ(m_View->GetDocumentData()->m_PageLandscape, 1u);
    EXPECT_EQ(m_View->GetPrintData().GetOrientation(), wxLANDSCAPE);
}

TEST_F(ViewPrint, PageSetupTakesTheDialogsMarginsAndOrientation)
{
    AnsweringDialogs dialogs(m_Dir.File("out.ps"));
    // Cancelled: the editor's page stays as it was.
    const TKVEdit::PageSetup before = m_Edit->GetPageSetup();
    Command(m_View, "wxID_PRINT_SETUP");
    EXPECT_EQ(dialogs.m_SetupMargin, before.topLeftMargin);
    EXPECT_TRUE(m_Edit->GetPageSetup() == before);

    dialogs.m_Change = [](wxPageSetupDialogData& data) {
        data.SetMarginTopLeft(wxPoint(20, 25));
        data.SetMarginBottomRight(wxPoint(10, 12));
        data.GetPrintData().SetOrientation(wxLANDSCAPE);
    };
    Command(m_View, "wxID_PRINT_SETUP");
    const TKVEdit::PageSetup after = m_Edit->GetPageSetup();
    EXPECT_EQ(after.topLeftMargin, wxPoint(20, 25));
    EXPECT_EQ(after.bottomRightMargin, wxPoint(10, 12));
    EXPECT_TRUE(after.landscape);
    EXPECT_GT(after.paperWidth, after.paperHeight);
    EXPECT_EQ(m_View->GetDocumentData()->m_PageLandscape, 1u);
    // The next page setup starts from the landscape page.
    dialogs.m_Change = nullptr;
    Command(m_View, "wxID_PRINT_SETUP");
    EXPECT_EQ(dialogs.m_SetupOrientation, wxLANDSCAPE);
    EXPECT_EQ(dialogs.m_SetupMargin, wxPoint(20, 25));
}

TEST_F(ViewPrint, PreviewShowsThePrintedPagesInItsFrame)
{
    Load(u"a = 1");
    m_Edit->Model().Selection().Assign(TextPos{0, 1}, TextPos{0, 1}, false);
    m_Edit->InsertPageBreak();
    m_Edit->SetFocus();
    Yield();
    wxPreviewFrame* frame = OpenPreview();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->GetTitle(), "Print preview");
    EXPECT_EQ(frame->GetName(), "frame");
    ASSERT_NE(frame->GetControlBar(), nullptr);
    wxPrintPreviewBase* preview = frame->GetControlBar()->GetPrintPreview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetMaxPage(), 1);
    EXPECT_EQ(m_View->GetPrintData().GetOrientation(), wxPORTRAIT);
    frame->Close(true);
    Yield();
    EXPECT_FALSE(m_Edit->IsPrintLayout());
}

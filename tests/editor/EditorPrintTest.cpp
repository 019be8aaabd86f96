// SPDX-License-Identifier: GPL-3.0-or-later
// Printed pages of the editor, drawn into memory bitmaps of the paper's size.
#include "tests/support/EditorWindowSupport.h"

#include "embed/GripBitmapControl.h"

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

using namespace editortest;

namespace {

/// A4 at 96 pixels per inch with 15 mm margins.
constexpr int kPaperW = 210 * 96 * 10 / 254;
// Millimetres to pixels in whole numbers: 254 tenths of a millimetre make an inch. Multiplying
// before dividing keeps the precision, and 297 mm give 285120 / 254 = 1122.
constexpr int kPaperH = 297 * 96 * 10 / 254;
// 14400 / 254 = 56 pixels, rounded down.
constexpr int kMargin = 15 * 96 * 10 / 254;

// Prints without a printer: CountPages opens the print layout and leaves it open, Page draws
// single pages from it, and the test closes it with EndPrintLayout. Any change of text, page setup
// or display flags therefore needs a new CountPages before the next Page.
class EditorPrint : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "print", wxDefaultPosition, wxSize(640, 400));
        m_edit = new TKVEdit(m_frame, 1000, wxPoint(0, 0), wxSize(600, 340), 0, "KV_Edit_Search", ZahlFormatObj(), 4);
        m_frame->Show();
        Yield();
        // Only the paper size is set; the margins keep their defaults, which the tests expect to
        // be 15 mm.
        TKVEdit::PageSetup a4;
        a4.paperWidth = 210;
        a4.paperHeight = 297;
        m_edit->SetPageSetup(a4);
    }
    void TearDown() override
    {
        m_frame->Destroy();
        Yield();
    }
    void Load(const std::u16string& text)
    {
        m_edit->Clear();
        m_edit->InsertText(RVPStr(text.c_str()), false, false, false);
    }
    /// The pages as the print-out counts them.
    int CountPages()
    {
        // The layout stays open after the function returns, because the pages drawn next depend on
        // it.
        const int unit = m_edit->BeginPrintLayout();
        int pages = 0;
        int position = 1;
        for (;;) {
            ++pages;
            // A result of 0 or less marks the last page. The limit ends the loop at page 51 should
            // that result never come, so that a mistake in paging fails a test instead of hanging
            // it.
            if (m_edit->Paginate(unit, position) <= 0 || pages > 50)
                break;
        }
        return pages;
    }
    wxImage Page(int number)
    {
        wxBitmap bitmap(kPaperW, kPaperH, 24);
        {
            // The inner block ends the drawing context before the bitmap is converted, since a
            // bitmap should not be read while it is still selected into one.
            wxMemoryDC dc(bitmap);
            dc.SetBackground(*wxWHITE_BRUSH);
            dc.Clear();
            // A failing ASSERT returns without a value, which a function returning an image cannot
            // do, so EXPECT is used here.
            EXPECT_TRUE(m_edit->PrintPage(dc, number)) << "page " << number;
        }
        return bitmap.ConvertToImage();
    }
    // Counts the pixels close to the colour, with a tolerance of 30, as smoothed edges seldom hit
    // a colour exactly.
    static int CountColour(const wxImage& image, const wxColour& colour)
    {
        int n = 0;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                n += IsColour(image, x, y, colour, 30) ? 1 : 0;
        return n;
    }

    wxFrame* m_frame = nullptr;
    TKVEdit* m_edit = nullptr;
};

TEST_F(EditorPrint, A4WithFifteenMillimetreMarginsHasItsPrintableSize)
{
    // The pixel numbers below hold only at 96 pixels per inch, so another resolution ends the test
    // here.
    ASSERT_EQ(m_edit->GetScreenResolution(), wxSize(96, 96));
    // Two margins of 15 mm leave 180 by 267 mm, which is 172800 / 254 = 680 and 256320 / 254 =
    // 1009 pixels.
    EXPECT_EQ(m_edit->GetPrintableSize(), wxSize(680, 1009));
    // Margins wider than the paper are kept inside it.
    TKVEdit::PageSetup narrow;
    narrow.paperWidth = 20;
    narrow.paperHeight = 297;
    m_edit->SetPageSetup(narrow);
    // Two margins of 15 mm need 30 mm, but the paper is 20 mm wide. They are cut until they add up
    // to 20, which leaves a printable width of 0 and not a negative one.
    EXPECT_EQ(m_edit->GetPageSetup().topLeftMargin.x + m_edit->GetPageSetup().bottomRightMargin.x, 20);
    EXPECT_EQ(m_edit->GetPrintableSize().x, 0);
}

TEST_F(EditorPrint, APageShowsItsTextInsideTheMarginsAndItsEmbeddedWindow)
{
    Load(u"[a] = 1\\2\r\nb = 3");
    wxImage red(40, 30);
    red.SetRGB(wxRect(0, 0, 40, 30), 255, 0, 0);
    auto* picture = new GripBitmapControl;
    // On screen the text begins at kTextLeft, on paper at the margin. Adding kTextLeft here puts
    // the picture 100 pixels right of the text's start in both.
    ASSERT_TRUE(picture->Create(m_edit, 4001, wxBitmap(red), wxPoint(TKVEdit::kTextLeft + 100, 60), wxSize(40, 30)));
    Yield();
    ASSERT_EQ(CountPages(), 1);
    const wxImage page = Page(1);
    m_edit->EndPrintLayout();

    const wxRect text = DarkBox(page, wxRect(0, 0, kPaperW, kPaperH));
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_GE(text.x, kMargin);
    EXPECT_GE(text.y, kMargin);
    EXPECT_LT(text.y, kMargin + 60);
    // The picture stands where it stands in the text, shifted by the margins.
    EXPECT_TRUE(IsColour(page, kMargin + 100 + 20, kMargin + 60 + 15, *wxRED));
    // Two pixels inside the corner must be red and three pixels left of the edge must not, which
    // pins down the picture's position.
    EXPECT_TRUE(IsColour(page, kMargin + 100 + 2, kMargin + 60 + 2, *wxRED));
    EXPECT_FALSE(IsColour(page, kMargin + 100 - 3, kMargin + 60 + 15, *wxRED));

    // Hidden embedded windows are not printed.
    m_edit->SetDisplayFlag(true, TKVEdit::kHideEmbedded, false);
    // The page count does not matter here; the call lays out the pages again with the embedded
    // windows hidden.
    CountPages();
    const wxImage hidden = Page(1);
    m_edit->EndPrintLayout();
    EXPECT_EQ(CountColour(hidden, *wxRED), 0);
}

TEST_F(EditorPrint, APageBreakStartsANewPageAndPrintsNothing)
{
    Load(u"a = 1");
    m_edit->Model().Selection().Assign(TextPos{0, 1}, TextPos{0, 1}, false);
    m_edit->InsertPageBreak(); // before line 1
    m_edit->Model().Selection().Assign(TextPos{5, 2}, TextPos{5, 2}, false);
    m_edit->InsertText(RVPStr(u"\r\nb = 2"), false, false, false);
    ASSERT_TRUE(m_edit->Model().IsPageBreakLine(1));
    ASSERT_EQ(CountPages(), 2);
    const wxImage first = Page(1);
    const wxImage second = Page(2);
    m_edit->EndPrintLayout();
    // Page 1 holds only the page-break line: nothing to see, no caption.
    EXPECT_TRUE(DarkBox(first, wxRect(0, 0, kPaperW, kPaperH)).IsEmpty());
    EXPECT_EQ(CountColour(first, wxTheColourDatabase->Find("LIGHT GREY")), 0);
    const wxRect text = DarkBox(second, wxRect(0, 0, kPaperW, kPaperH));
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_LT(text.y, kMargin + 60);
    // There are only two pages and the layout is already closed, so PrintPage must report false.
    EXPECT_FALSE(m_edit->PrintPage(*std::make_unique<wxMemoryDC>(), 3));
}

TEST_F(EditorPrint, WideLinesPrintInPageColumnsAtZoomOne)
{
    Load(u"x = " + std::u16string(250, u'1') + u"\r\ny = 2");
    // Printing has to ignore the screen's zoom. The half-line unit is noted at zoom 2 and must be
    // back once the layout is closed.
    m_edit->SetZoom(2.0f);
    const int screenUnit = m_edit->GetHalfLineUnit();
    const int pages = CountPages();
    EXPECT_GE(pages, 2);
    const wxImage first = Page(1);
    const wxImage second = Page(2);
    m_edit->EndPrintLayout();
    EXPECT_EQ(m_edit->GetHalfLineUnit(), screenUnit);

    // Column 0 starts with "x" at the left margin; column 1 continues the
    // digits across the whole printable width. Line height at zoom 1.
    const wxRect a = DarkBox(first, wxRect(0, 0, kPaperW, kPaperH));
    const wxRect b = DarkBox(second, wxRect(0, 0, kPaperW, kPaperH));
    ASSERT_FALSE(a.IsEmpty());
    ASSERT_FALSE(b.IsEmpty());
    EXPECT_LE(a.x, kMargin + 4);
    EXPECT_LE(b.x, kMargin + 12);
    // The digits have to reach within 12 pixels of the right margin without crossing it, so the
    // column is filled but nothing is cut off.
    EXPECT_GE(b.GetRight(), kPaperW - kMargin - 12);
    EXPECT_LE(b.GetRight(), kPaperW - kMargin);
    EXPECT_LT(a.height, 4 * m_edit->GetMetrics().charHeight);
}

TEST_F(EditorPrint, LabelsKeepTheirColourOnlyWithColourPrinting)
{
    Load(u"[long label name] = 1");
    // The colour is packed into one number with red in the lowest byte, then green, then blue.
    const wxColour label(m_edit->GetLabelColour() & 0xFF, (m_edit->GetLabelColour() >> 8) & 0xFF,
                         (m_edit->GetLabelColour() >> 16) & 0xFF);
    CountPages();
    const wxImage plain = Page(1);
    m_edit->EndPrintLayout();
    // A copy of the current setup is changed, so the paper size set in SetUp stays.
    TKVEdit::PageSetup setup = m_edit->GetPageSetup();
    setup.colourPrint = true;
    m_edit->SetPageSetup(setup);
    CountPages();
    const wxImage coloured = Page(1);
    m_edit->EndPrintLayout();
    EXPECT_EQ(CountColour(plain, label), 0);
    // How many pixels come near the colour depends on the font, so only a lower bound is checked.
    EXPECT_GT(CountColour(coloured, label), 20);
}

} // namespace

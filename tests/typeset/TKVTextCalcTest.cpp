// SPDX-License-Identifier: GPL-3.0-or-later
// The measuring window with real fonts (Liberation stands in for the stored
// Windows faces), under Xvfb.
#include "typeset/TKVTextCalc.h"
#include "base/ZahlFormatObj.h"
#include "typeset/BruchCalcObj.h"
#include "typeset/BruchType.h"

#include <gtest/gtest.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>

#include <algorithm>
#include <vector>
#include <wx/frame.h>

namespace {

class TextCalcTest : public testing::Test {
protected:
    // Fonts are made from the stored metrics, so these must be filled in before a test starts a
    // measuring pass. Arial at 12 points is the base for the sizes expected in the tests below.
    void SetUp() override
    {
        m_frame = new wxFrame(nullptr, wxID_ANY, "test"); // destroyed in TearDown
        m_calc = new TKVTextCalc(m_frame, wxID_ANY); // owned by the frame
        TKVTextCalc::GetFontMetrics(m_calc, m_calc->GetMetrics(), wxFont(wxFontInfo(12).FaceName("Arial")));
    }
    void TearDown() override { m_frame->Destroy(); }

    // Measures with a device context of its own, apart from the calculator's remembered extents,
    // so the expected widths come straight from the toolkit for the given font.
    int Width(const wxString& text, const wxFont* font)
    {
        wxClientDC dc(m_calc);
        dc.SetFont(*font);
        return dc.GetTextExtent(text).x;
    }

    wxFrame* m_frame = nullptr;
    TKVTextCalc* m_calc = nullptr;
};

} // namespace

TEST_F(TextCalcTest, StoredFaceAndMetrics)
{
    const TKVTextCalc::FontMetricStruct& m = m_calc->GetMetrics();
    EXPECT_EQ(m.faceName, "Arial");
    EXPECT_EQ(m.pointSize, 12);
    EXPECT_GT(m.charHeight, 10);
    EXPECT_GT(m.charWidth, 3);
    EXPECT_EQ(m.style, 90);
    EXPECT_EQ(m_calc->GetHalfLineUnit(), 5);
    EXPECT_EQ(m_calc->GetLabelStyle(), u'2');
    EXPECT_EQ(m_calc->GetLabelColour(), 0x00C00000u);
    EXPECT_EQ(m_calc->GetCommentColour(), 0x00007F00u);
}

TEST_F(TextCalcTest, NewStyleFontSizesAndAttributes)
{
    // Bit 0x40 of the style says that the size counts. With it, 20 points at zoom 0.5 give 10, and
    // at 0.01 the result of 0.2 is raised to 1 point. Without it the editor's 12 points are used,
    // so '1' with size 30 stays at 12. The digits '1', '2' and '4' stand for bold, italic and
    // underlined, and '7' combines all three, here doubled to 24 points by the zoom.
    struct {
        char16_t style;
        int size;
        float zoom;
        int points;
        bool bold, italic, underlined;
    } const cases[] = {
        {0x40, 0, 1.0f, 12, false, false, false}, // size 0: the editor's size
        {0x40, 20, 0.5f, 10, false, false, false},
        {0x40, 20, 0.01f, 1, false, false, false},
        {u'1', 30, 1.0f, 12, true, false, false}, // no size bit: size ignored
        {u'2', 0, 1.0f, 12, false, true, false},
        {u'4', 0, 1.0f, 12, false, false, true},
        {u'7', 0, 2.0f, 24, true, true, true},
        {0x41, 0, 1.0f, 12, false, false, false}, // bold bit without the 0x30 base
    };
    for (const auto& c : cases) {
        m_calc->SetFontZoom(c.zoom);
        const wxFont font = m_calc->NewStyleFont(c.style, c.size);
        EXPECT_EQ(font.GetPointSize(), c.points) << int(c.style);
        EXPECT_EQ(font.GetWeight() == wxFONTWEIGHT_BOLD, c.bold) << int(c.style);
        EXPECT_EQ(font.GetStyle() == wxFONTSTYLE_ITALIC, c.italic) << int(c.style);
        EXPECT_EQ(font.GetUnderlined(), c.underlined) << int(c.style);
        EXPECT_EQ(font.GetFaceName(), "Arial");
    }
}

TEST_F(TextCalcTest, FontsAreMadeAgainOnlyWhenWhatTheyAreMadeFromChanges)
{
    // No font exists until the first measuring pass begins.
    EXPECT_EQ(m_calc->GetMainFont(), nullptr);
    m_calc->BeginCalc();
    ASSERT_NE(m_calc->GetMainFont(), nullptr);
    const wxFont* first = m_calc->GetMainFont();
    const int points = first->GetPointSize();
    m_calc->SetFonts(u'0', 0, false);
    EXPECT_EQ(m_calc->GetMainFont(), first); // same style, same size: reused
    EXPECT_GT(m_calc->GetBracketExtent().y, 0);
    m_calc->EndCalc();
    EXPECT_FALSE(m_calc->IsCalculating());
    // The next measuring pass keeps them; an explicit size or a zoom makes
    // them anew.
    m_calc->BeginCalc();
    EXPECT_EQ(m_calc->GetMainFont(), first);
    // The size bit is set here, so the 14 points take effect within the running pass.
    m_calc->SetFonts(u'0' | 0x40, 14, false);
    EXPECT_EQ(m_calc->GetMainFont()->GetPointSize(), 14);
    m_calc->EndCalc();
    m_calc->SetFontZoom(2.0f);
    m_calc->BeginCalc();
    // The explicit 14 points do not carry over: the new pass starts from the editor's size again,
    // so the zoom of 2 gives twice the first size and not 28.
    EXPECT_EQ(m_calc->GetMainFont()->GetPointSize(), 2 * points);
    m_calc->EndCalc();
}

TEST_F(TextCalcTest, FontSizeLadder)
{
    std::vector<int> sizes;
    for (int i = 0; i < 8; ++i) {
        m_calc->FontSizeStep(true);
        // A step changes the window's font, and the metrics have to be read again from it because
        // the next step starts from the stored point size. Going up from 12, the sizes grow by 3
        // as far as 24, then by 4, and stay at 36.
        TKVTextCalc::GetFontMetrics(m_calc, m_calc->GetMetrics(), m_calc->GetFont());
        sizes.push_back(m_calc->GetMetrics().pointSize);
    }
    EXPECT_EQ(sizes, (std::vector<int>{15, 18, 21, 24, 28, 32, 36, 36}));
    // Setting the stored size alone is enough to restart the ladder at 12, although the window's
    // font is still at 36 points. Going down, the steps get smaller and end at 6.
    m_calc->GetMetrics().pointSize = 12;
    sizes.clear();
    for (int i = 0; i < 4; ++i) {
        m_calc->FontSizeStep(false);
        TKVTextCalc::GetFontMetrics(m_calc, m_calc->GetMetrics(), m_calc->GetFont());
        sizes.push_back(m_calc->GetMetrics().pointSize);
    }
    EXPECT_EQ(sizes, (std::vector<int>{9, 7, 6, 6}));
}

TEST_F(TextCalcTest, MeasuresMarkedRunsInTheirFonts)
{
    m_calc->BeginCalc();
    // Without marking, the brackets are measured as they stand in the main font. With marking,
    // they become blanks and the whole run takes the label font, so the two widths are checked
    // against different strings.
    const int plain = m_calc->MeasureMarkedRun(u"[a]", 3, false).width;
    const int marked = m_calc->MeasureMarkedRun(u"[a]", 3, true).width;
    EXPECT_EQ(plain, Width("[a]", m_calc->GetMainFont()));
    EXPECT_EQ(marked, Width(" a ", m_calc->GetLabelFont()));
    EXPECT_EQ(m_calc->MeasureMarkedRun(u"\"ab", 3, true).width, Width(" ab", m_calc->GetCommentFont()));
    m_calc->EndCalc();
}

// Extents are remembered per font: a change of font or size is never
// answered with the width of another font.
TEST_F(TextCalcTest, RememberedExtentsFollowTheFont)
{
    // A bold label style makes the same text wider in the label font than in the main font, so an
    // extent remembered for the wrong font would show up as a wrong width.
    m_calc->SetLabelStyle(u'1');
    m_calc->BeginCalc();
    const int regular = m_calc->MeasureRun(u"mmmm", 4).width;
    EXPECT_EQ(regular, Width("mmmm", m_calc->GetMainFont()));
    m_calc->SelectFont(TextMeasurer::Font::Label);
    const int bold = m_calc->MeasureRun(u"mmmm", 4).width;
    EXPECT_EQ(bold, Width("mmmm", m_calc->GetLabelFont()));
    EXPECT_GT(bold, regular);
    m_calc->SelectFont(TextMeasurer::Font::Main);
    // Going back to the main font must give the first width again, not the bold one measured in
    // between.
    EXPECT_EQ(m_calc->MeasureRun(u"mmmm", 4).width, regular);
    m_calc->SetFonts(0x40, 24, false); // explicit size 24
    EXPECT_GT(m_calc->MeasureRun(u"mmmm", 4).width, regular);
    m_calc->EndCalc();
    // The zoom is changed between two passes, and the next one must measure with the enlarged font
    // instead of returning the width remembered at zoom 1.
    m_calc->SetFontZoom(2.0f);
    m_calc->BeginCalc();
    EXPECT_GT(m_calc->MeasureRun(u"mmmm", 4).width, regular);
    m_calc->EndCalc();
}

TEST_F(TextCalcTest, ForeignContextSumsSingleWidths)
{
    m_calc->BeginCalc();
    wxBitmap bitmap(50, 50);
    wxMemoryDC printDC(bitmap);
    // The print context is set before the fonts are chosen, since both it and the window's own
    // context have to carry the selected font.
    m_calc->SetPrintDC(&printDC);
    m_calc->SetFonts(u'0', 0, true);
    const wxFont* font = m_calc->GetMainFont();
    // With a foreign context the run's width is the sum of its characters measured one by one.
    // "AVA" is a telling text for this, because kerning can make the whole string narrower than
    // its three letters together.
    EXPECT_EQ(m_calc->MeasureRun(u"AVA", 3).width, Width("A", font) + Width("V", font) + Width("A", font));
    EXPECT_EQ(m_calc->MeasureRun(u"AVA", 0).height, 0);
    // Marked pieces switch the fonts of both contexts and switch back.
    m_calc->MeasureMarkedRun(u"[a]", 3, true);
    EXPECT_EQ(printDC.GetFont(), *font);
    // The context is a local of this test, so it is detached before it goes out of scope.
    m_calc->SetPrintDC(nullptr);
    m_calc->EndCalc();
}

TEST_F(TextCalcTest, TypesetsWithRealMetrics)
{
    m_calc->BeginCalc();
    BruchType line;
    line.SourceText.Assign(u"(x+1)\\(2*x)^2");
    line.HasError = false;
    const ZahlFormatObj format;
    BruchCalcObj typesetter(&line, &format, m_calc, false, true);
    bool termFlag = false, fractionFlag = false;
    // Marker number 1 is passed as the first one, and the level checks at the end read the extent
    // of the whole line at that same index.
    const int width = typesetter.TypesetExpression(line.SourceText.Buffer(), 0, termFlag, fractionFlag, 1, true);
    ASSERT_FALSE(line.HasError);
    // The fraction is as wide as its wider part, measured with its brackets
    // (they are blanked, not removed); "^2" follows inline.
    const wxFont* font = m_calc->GetMainFont();
    const int numerator = Width("(x+1)", font);
    // The typeset text shows the multiplication sign "*" as a middle dot, so the expected width
    // has to be measured with the dot, given here as its two UTF-8 bytes.
    const int denominator = Width(wxString::FromUTF8("(2\xC2\xB7x)"), font);
    EXPECT_EQ(width, std::max(numerator, denominator) + Width("^2", font));
    // The numerator and the denominator each reach one half-line unit beyond the base row, one
    // above it and one below.
    EXPECT_EQ(line.LevelsAbove.GetAt(1), 1);
    EXPECT_EQ(line.LevelsBelow.GetAt(1), 1);
    m_calc->EndCalc();
}

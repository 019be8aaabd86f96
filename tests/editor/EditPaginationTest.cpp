// SPDX-License-Identifier: GPL-3.0-or-later
// Page starts of small texts: page breaks, page columns, virtual lines.
#include "editor/EditPagination.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

/// A text of lines with heights (half-line units), widths and page breaks.
struct Text {
    std::vector<int> units;
    std::vector<int> widths;
    std::vector<bool> breaks;

    explicit Text(int lines, int units0 = 2, int width = 50)
        : units(lines, units0)
        , widths(lines, width)
        , breaks(lines, false)
    {
    }
    EditPagination::LineSource Source() const
    {
        return {[this](int i) { return units.at(i - 1); }, [this](int i) { return widths.at(i - 1); },
                [this](int i) { return static_cast<bool>(breaks.at(i - 1)); }};
    }
};

struct PageRow {
    int column;
    int first;
    int last;
    bool hasText;
};

/// Every page as the print-out counts them: from position 1 until 0.
std::vector<PageRow> Pages(const Text& text, EditPagination::Geometry g)
{
    std::vector<PageRow> rows;
    EditPagination pagination;
    EditPagination::Page page;
    for (int p = 1; pagination.PageNumber(g, text.Source(), p, page); ++p) {
        rows.push_back({page.column, page.first, page.Last(g.scrollLines), page.hasText});
        if (p > 100)
            break;
    }
    return rows;
}

EditPagination::Geometry Geometry(int lines, int scrollLines, int scrollWidth, int pageWidth, int pageHeight)
{
    return {lines, scrollLines, scrollWidth, pageWidth, pageHeight, 10};
}

void ExpectPages(const std::vector<PageRow>& got, const std::vector<PageRow>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].column, expected[i].column) << "page " << i + 1;
        EXPECT_EQ(got[i].first, expected[i].first) << "page " << i + 1;
        EXPECT_EQ(got[i].last, expected[i].last) << "page " << i + 1;
        EXPECT_EQ(got[i].hasText, expected[i].hasText) << "page " << i + 1;
    }
}

// Lines of 20 pixels on pages of 100: five lines a page.
TEST(EditPagination, FullPagesEndBeforeTheLineThatDoesNotFit)
{
    ExpectPages(Pages(Text(12), Geometry(12, 12, 50, 100, 100)),
                {{0, 1, 5, true}, {0, 6, 10, true}, {0, 11, 12, true}});
}

TEST(EditPagination, APageBreakLineEndsItsPage)
{
    Text text(8);
    text.widths[1] = 0;
    text.breaks[1] = true; // line 2
    text.widths[4] = 0;
    text.breaks[4] = true; // line 5, the last line that fits on page 2
    ExpectPages(Pages(text, Geometry(8, 8, 50, 100, 100)), {{0, 1, 2, true}, {0, 3, 5, true}, {0, 6, 8, true}});
}

TEST(EditPagination, APageBreakAsTheLastLineEndsTheColumn)
{
    Text text(3);
    text.breaks[2] = true;
    ExpectPages(Pages(text, Geometry(3, 3, 50, 100, 100)), {{0, 1, 3, true}});
}

TEST(EditPagination, VirtualLinesBelowTheTextFillPagesOfTheirOwn)
{
    // Three lines, and an embedded window that reaches down to line 8.
    ExpectPages(Pages(Text(3), Geometry(3, 8, 50, 100, 100)), {{0, 1, 5, true}, {0, 6, 8, false}});
}

TEST(EditPagination, WideLinesGoOnInFurtherPageColumns)
{
    Text text(7);
    text.widths[0] = 150;
    text.widths[6] = 250;
    // W / PW = 2: columns 0, 1 and 2, each paginated from line 1.
    ExpectPages(
        Pages(text, Geometry(7, 7, 260, 100, 100)),
        {{0, 1, 5, true}, {0, 6, 7, true}, {1, 1, 5, true}, {1, 6, 7, true}, {2, 1, 5, false}, {2, 6, 7, true}});
}

TEST(EditPagination, NoPrintableRoomGivesOneColumnAndOnePage)
{
    // Margins as wide as the paper: one column, no division by zero.
    ExpectPages(Pages(Text(7), Geometry(7, 7, 260, 0, 100)), {{0, 1, 5, true}, {0, 6, 7, true}});
    ExpectPages(Pages(Text(7), Geometry(7, 7, 260, -20, 100)), {{0, 1, 5, true}, {0, 6, 7, true}});
    // No page height: the first page is the last and holds everything.
    ExpectPages(Pages(Text(7), Geometry(7, 7, 50, 100, 0)), {{0, 1, 7, false}});
}

TEST(EditPagination, ALineTallerThanThePageEndsThePagination)
{
    Text text(6);
    text.units[2] = 30; // line 3: 300 pixels
    ExpectPages(Pages(text, Geometry(6, 6, 50, 100, 100)), {{0, 1, 2, true}, {0, 3, 6, false}});

    // A page of column 2 that starts with such a line keeps its column.
    Text tall(4);
    tall.units[0] = 30;
    EditPagination pagination;
    const EditPagination::Geometry g = Geometry(4, 4, 300, 100, 100);
    const EditPagination::Page page = pagination.PageFrom(g, tall.Source(), 1 + 2 * 4);
    EXPECT_EQ(page.column, 2);
    EXPECT_EQ(page.first, 1);
    EXPECT_EQ(page.next, 0);
}

TEST(EditPagination, RememberedPagesFollowTheGeometry)
{
    Text text(12);
    EditPagination pagination;
    EditPagination::Page page;
    ASSERT_TRUE(pagination.PageNumber(Geometry(12, 12, 50, 100, 100), text.Source(), 3, page));
    EXPECT_EQ(page.first, 11);
    // Taller pages: the remembered ones are not used.
    ASSERT_TRUE(pagination.PageNumber(Geometry(12, 12, 50, 100, 200), text.Source(), 2, page));
    EXPECT_EQ(page.first, 11);
    EXPECT_FALSE(pagination.PageNumber(Geometry(12, 12, 50, 100, 200), text.Source(), 3, page));
    EditPagination::Page ending;
    ASSERT_TRUE(pagination.PageEndingAt(11, 1, ending));
    EXPECT_EQ(ending.next, 11);
}

TEST(EditPagination, PrintableLengthsAndMarginsInsideThePaper)
{
    // A4 with 15 mm margins at 96 pixels per inch.
    EXPECT_EQ(EditPagination::PrintableLength(210, 15, 15, 96), 680);
    EXPECT_EQ(EditPagination::PrintableLength(297, 15, 15, 96), 1009);
    EXPECT_EQ(EditPagination::PrintableLength(210, 20, 20, 96), 642);
    EXPECT_EQ(EditPagination::PrintableLength(30, 15, 15, 96), 0);

    const struct {
        int paper, a, b, a2, b2;
    } margins[] = {
        {210, 15, 15, 15, 15}, {30, 20, 20, 20, 10}, {30, 40, 5, 30, 0}, {100, -5, 10, 0, 10}, {0, 15, 15, 15, 15},
    };
    for (const auto& m : margins) {
        int a = m.a, b = m.b;
        EditPagination::ClampMargins(m.paper, a, b);
        EXPECT_EQ(a, m.a2) << m.paper << " " << m.a << " " << m.b;
        EXPECT_EQ(b, m.b2) << m.paper << " " << m.a << " " << m.b;
    }
}

} // namespace

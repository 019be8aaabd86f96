// SPDX-License-Identifier: GPL-3.0-or-later
#include "helppages/FunctionReference.h"

#include "base/RVPStr.h"
#include "base/ZahlFormatObj.h"
#include "eval/FunctionTable.h"

#include <wx/string.h>
#include <wx/translation.h>

#include <array>
#include <cstdio>
#include <initializer_list>

namespace {

/// An example of one row: its lines in stored form ("." and ","), the x
/// it is evaluated at (or the run from x to runTo in steps), the helper
/// value, and a note where the table's own text leaves the reader
/// guessing.
struct RowExample {
    // An unused slot stays null and is skipped by ExampleOf. Where there are two lines, as in the
    // VAL row, the value shown is that of the last.
    std::array<const char16_t*, 2> lines;
    double x = 0.0;
    double runTo = 0.0;
    double runStep = 0.0;
    double helper = 0.0;
    const char16_t* note = nullptr;
};

// wxTRANSLATE only marks the text for the catalogue; the translation happens in Page, through
// Text. The rows sharing this note are those with a runStep.
const char16_t* const kRunNote =
    wxTRANSLATE(u"Depends on the points before: it counts over the x values of a graph or value table.");

// Indexed by table row; row 0 is unused.
const RowExample kExamples[kFunctionTableRows] = {
    {},
    /*  1 X */ {{u"X^2"}, 3},
    /*  2 F */ {{u"2*F"}, 5},
    /*  3 T */ {{u"T+1"}, 2},
    /*  4 W */ {{u"W"}, 1},
    /*  5 J */ {{u"J*J"}},
    /*  6 Y */ {{u"DIFF(1, Y)"}, 0, 1, 0.1, 0, kRunNote},
    /*  7 E */ {{u"E"}},
    /*  8 S */ {{u"S(0, 2*X)"}, 0, 2, 1, 0, kRunNote},
    /*  9 D */ {{u"D(X^2)"}, 1, 3, 1, 0, kRunNote},
    /* 10 PI */ {{u"PI"}},
    /* 11 HI */
    {{u"HI*10"}, 0, 0, 0, 0.5, wxTRANSLATE(u"The values of HI are set in the diagram's calculation options.")},
    /* 12 IM */ {{u"IM(3+4*J)"}},
    /* 13 RE */ {{u"RE(3+4*J)"}},
    /* 14 DB */ {{u"DB(0.1)"}},
    /* 15 LN */ {{u"LN(E^2)"}},
    /* 16 XC */ {{u"XC(0.001)"}, 1000},
    /* 17 XL */ {{u"XL(0.001)"}, 1000},
    /* 18 IF */ {{u"IF(X<3, 1, 2)"}, 5, 0, 0, 0, wxTRANSLATE(u"Arg1 is valid when it is greater than 0.")},
    /* 19 CPX */ {{u"CPX(1, 2)"}},
    /* 20 CDV */ {{u"CDV(1, 1)"}},
    /* 21 CPA */ {{u"CPA(6, 3, 6)"}},
    /* 22 MAX */ {{u"MAX(1, 2)"}},
    /* 23 MIN */ {{u"MIN(1, 2)"}},
    /* 24 LOG */ {{u"LOG(1000)"}},
    /* 25 SIN */ {{u"SIN(PI/2)"}},
    /* 26 COS */ {{u"COS(PI)"}},
    /* 27 TAN */ {{u"TAN(PI/4)"}},
    /* 28 EXP */ {{u"EXP(1)"}},
    /* 29 SQT */ {{u"SQT(2)"}},
    /* 30 SQR */ {{u"SQR(3)"}},
    /* 31 ABS */ {{u"ABS(-2.5)"}},
    /* 32 FAC */ {{u"FAC(5)"}},
    /* 33 SGN */ {{u"SGN(-0.5)"}},
    /* 34 ODD */ {{u"ODD(3)"}, 0, 0, 0, 0, wxTRANSLATE(u"For an integer: 1 when it is even, -1 when it is odd.")},
    /* 35 INT */
    {{u"INT(-2.5)"},
     0,
     0,
     0,
     0,
     wxTRANSLATE(u"The integer part: toward zero; a negative integer gives the next one up (INT(-2) = -1).")},
    /* 36 CXC */ {{u"CXC(0.001)"}, 1000},
    /* 37 CXL */ {{u"CXL(0.001)"}, 1000},
    /* 38 VAL */
    {{u"[a] = 7", u"[b] = VAL(0)*2"},
     0,
     0,
     0,
     0,
     wxTRANSLATE(u"The lines are counted from 0: VAL(0) is the value of the first line.")},
    /* 39 CEX */ {{u"CEX(1)"}},
    /* 40 CAB */ {{u"CAB(3+4*J)"}},
    /* 41 CTI */ {{u"CTI(CPX(1, -1))"}, 1},
    /* 42 CAN */ {{u"CAN(1+J)"}},
    /* 43 RAD */ {{u"RAD(180)"}},
    /* 44 DEG */ {{u"DEG(PI)"}},
    /* 45 XCF */ {{u"XCF(0.001, 1000)"}},
    /* 46 XLF */ {{u"XLF(0.001, 1000)"}},
    /* 47 ANG */ {{u"ANG(J)"}},
    /* 48 AVG */ {{u"AVG(0, X)"}, 0, 2, 1, 0, kRunNote},
    /* 49 ARG */ {{u"ARG(J)"}},
    /* 50 ASIN */ {{u"ASIN(1)"}},
    /* 51 ACOS */ {{u"ACOS(0)"}},
    /* 52 ATAN */ {{u"ATAN(1)"}},
    /* 53 SINH */ {{u"SINH(1)"}},
    /* 54 COSH */ {{u"COSH(0)"}},
    /* 55 TANH */ {{u"TANH(1)"}},
    /* 56 SQRT */ {{u"SQRT(16)"}},
    /* 57 DIFF */ {{u"DIFF(1, Y)"}, 0, 1, 0.1, 0, kRunNote},
    /* 58 ARSINH */ {{u"ARSINH(1)"}},
    /* 59 ARCOSH */ {{u"ARCOSH(2)"}},
    /* 60 ARTANH */ {{u"ARTANH(0.5)"}},
    /* 61 POLDEG */ {{u"POLDEG(1+J)"}},
    /* 62 POLRAD */ {{u"POLRAD(J)"}},
    /* 63 KRTDEG */ {{u"KRTDEG(CPX(2, 60))"}},
    /* 64 KRTRAD */ {{u"KRTRAD(CPX(2, 0))"}},
    /* 65 + */ {{u"2+3"}},
    /* 66 - */ {{u"7-2"}},
    /* 67 * */ {{u"2*3"}},
    /* 68 / */ {{u"7/2"}},
    /* 69 \ */ {{u"7\\2"}},
    /* 70 | */ {{u"6|3"}},
    /* 71 ^ */ {{u"2^10"}},
    /* 72 ( */ {{u"(2+3)*4"}},
    /* 73 ) */ {{u"(2+3)*4"}},
    /* 74 = */ {{u"(2 = 2)"}},
    /* 75 <> */ {{u"(2 <> 2)"}},
    /* 76 <= */ {{u"(3 <= 3)"}},
    /* 77 >= */ {{u"(3 >= 4)"}},
    /* 78 < */ {{u"(1 < 2)"}},
    /* 79 > */ {{u"(1 > 2)"}},
};

std::string Utf8(std::u16string_view text)
{
    return ToWxString(std::u16string(text).c_str()).utf8_string();
}

/// An x value or step as the user would type it: plain digits, the
/// format's decimal separator.
std::string Number(double value, const NumListFormat& format)
{
    char text[32];
    // %g drops trailing zeros and keeps six significant digits, so 0.1 gives 0.1 and 1000 gives
    // 1000; from 1000000 on it would turn to the exponent form.
    std::snprintf(text, sizeof text, "%g", value);
    std::string out;
    for (const char* c = text; *c; ++c)
        out += *c == '.' ? Utf8(format.m_DecimalSeparator.View()) : std::string(1, *c);
    return out;
}

/// A name as an attribute value of the help index.
std::string Attribute(const std::string& text)
{
    // Only the quote is replaced. The names arrive already escaped by HtmlText, so replacing &
    // here too would escape them twice.
    std::string out;
    for (char c : text)
        out += c == '"' ? std::string("&quot;") : std::string(1, c);
    return out;
}

/// text with each "%s" replaced by the next of values.
std::string Filled(std::string text, std::initializer_list<std::string> values)
{
    // Values go in by position, so a translation must keep the placeholders in the same order.
    // Values 0, 1 and 0.1 turn "over x from %s to %s in steps of %s" into "over x from 0 to 1 in
    // steps of 0.1".
    size_t at = 0;
    for (const std::string& value : values) {
        at = text.find("%s", at);
        // Surplus values are ignored; a placeholder without a value stays in the text.
        if (at == std::string::npos)
            break;
        text.replace(at, 2, value);
        // Searching on behind the inserted value keeps a %s inside it from being taken for a
        // placeholder.
        at += value.size();
    }
    return text;
}

std::string IndexEntry(const std::string& name, const std::string& local)
{
    return "<li><object type=\"text/sitemap\">\n<param name=\"Name\" value=\"" + Attribute(name) +
        "\">\n<param name=\"Local\" value=\"" + local + "\">\n</object>\n";
}

} // namespace

std::string HtmlText(std::u16string_view text)
{
    std::string out;
    // Working byte by byte is enough: in UTF-8 the bytes of a character beyond ASCII are all 0x80
    // or above and cannot match the three tested here. Quotes pass unchanged, which is why
    // attribute values go through Attribute as well.
    for (char c : Utf8(text)) {
        if (c == '&')
            out += "&amp;";
        else if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else
            out += c;
    }
    return out;
}

// The format is copied into the object; anything translate refers to must live as long as the
// object does.
FunctionReference::FunctionReference(Translate translate, const NumListFormat& format)
    : m_Translate(std::move(translate))
    , m_Format(format)
{
}

// Rows outside the table, and the unused row 0, give an example without lines instead of reading
// past kExamples.
HelpExample FunctionReference::ExampleOf(int row)
{
    HelpExample example;
    if (row <= 0 || row >= kFunctionTableRows)
        return example;
    const RowExample& source = kExamples[row];
    for (const char16_t* line : source.lines)
        if (line)
            example.m_Lines.emplace_back(line);
    example.m_X = source.x;
    example.m_RunTo = source.runTo;
    example.m_RunStep = source.runStep;
    example.m_Helper = source.helper;
    return example;
}

// The anchor depends on the row number alone, so an operator such as <= gets a plain name too, but
// moving a row changes the links to it. The longest result, "row-2147483648" with its closing
// zero, takes 15 of the 16 bytes.
std::string FunctionReference::Anchor(int row)
{
    char name[16];
    std::snprintf(name, sizeof name, "row%d", row);
    return name;
}

// Converts each line from the stored form to the page's format. ValueText has to be given the same
// format, since it parses these converted lines.
HelpExample FunctionReference::DisplayExample(int row) const
{
    HelpExample example = ExampleOf(row);
    const ZahlFormatObj numbers(m_Format);
    for (std::u16string& line : example.m_Lines) {
        RVPStr text(line.c_str());
        numbers.InternalToDisplay(text);
        line = std::u16string(text.View());
    }
    return example;
}

std::string FunctionReference::Text(const char16_t* english) const
{
    // Translating comes first: the catalogue is asked for the raw English text, and special
    // characters in the translation are escaped afterwards.
    return HtmlText(m_Translate(english));
}

// Builds the heading of a row in one of four forms: a function with two arguments as NAME(Arg1,
// Arg2) with the format's list separator, a name without arguments bare, an operator as Arg1 +
// Arg2, and a parenthesis bare.
std::string FunctionReference::Arguments(int row) const
{
    const std::string name = HtmlText(FunctionTable[row].name);
    if (row >= kFirstOperatorRow) {
        // Rows 72 and 73 are the two parentheses; the numbers must follow when the table's rows
        // move.
        if (row == 72 || row == 73)
            return name;
        return "Arg1 " + name + " Arg2";
    }
    const int count = FunctionArgCount(row);
    if (count == 0)
        return name;
    std::string text = name + "(";
    for (int i = 1; i <= count; ++i) {
        if (i > 1)
            text += HtmlText(m_Format.m_ListSeparator.View()) + " ";
        text += "Arg" + std::to_string(i);
    }
    return text + ")";
}

// Joins the title, the lists of links, one entry per row and the closing links into one string.
// Links and entries both take their names from Anchor, so each link finds its entry. The examples
// are evaluated anew on each call.
std::string FunctionReference::Page() const
{
    std::string page = "<!DOCTYPE html>\n<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                       "charset=utf-8\"><title>" +
        Text(wxTRANSLATE(u"Function reference")) + "</title></head>\n<body>\n<h2>" + Text(u"Function reference") +
        "</h2>\n<p>" +
        Text(wxTRANSLATE(u"Every function, constant, variable and operator of the input language. "
                         "Names may be typed in small or capital letters. Each example was "
                         "calculated by Kalvora when this page was made; values are written as "
                         "the value window writes them: m = 0.001, K = 1000, M = 1000000.")) +
        "</p>\n";
    // The two ranges meet at kFirstOperatorRow and together cover row 1 to the last, the same rows
    // the loop further down writes entries for.
    const struct {
        const char16_t* title;
        int from;
        int to;
    } parts[] = {
        {wxTRANSLATE(u"Functions, constants and variables"), 1, kFirstOperatorRow - 1},
        {wxTRANSLATE(u"Operators"), kFirstOperatorRow, kFunctionTableRows - 1},
    };
    for (const auto& part : parts) {
        page += "<h3>" + Text(part.title) + "</h3>\n<p>";
        for (int row = part.from; row <= part.to; ++row)
            page += "<a href=\"#" + Anchor(row) + "\">" + HtmlText(FunctionTable[row].name) + "</a> ";
        page += "</p>\n";
    }
    for (int row = 1; row < kFunctionTableRows; ++row) {
        const HelpExample example = DisplayExample(row);
        page +=
            "<h4><a name=\"" + Anchor(row) + "\"></a>" + Arguments(row) + "</h4>\n<p>" + Text(FunctionTable[row].help);
        if (kExamples[row].note)
            page += " " + Text(kExamples[row].note);
        page += "</p>\n<p>" + Text(wxTRANSLATE(u"Example:")) + " <code>";
        for (size_t i = 0; i < example.m_Lines.size(); ++i)
            page += (i > 0 ? "<br>" : "") + HtmlText(example.m_Lines[i]);
        page += "</code>";
        // A positive step marks a run, the same test Evaluate makes. An x or helper value of 0 is
        // not mentioned, so J*J shows neither.
        if (example.m_RunStep > 0.0)
            page += " " +
                Filled(Text(wxTRANSLATE(u"over x from %s to %s in steps of %s")),
                       {Number(example.m_X, m_Format), Number(example.m_RunTo, m_Format),
                        Number(example.m_RunStep, m_Format)});
        else if (example.m_X != 0.0)
            page += " " + Filled(Text(wxTRANSLATE(u"at x = %s")), {Number(example.m_X, m_Format)});
        if (example.m_Helper != 0.0)
            page += " " + Filled(Text(wxTRANSLATE(u"with HI = %s")), {Number(example.m_Helper, m_Format)});
        // The value is escaped before the bold tags are put round it, and filled in after Text,
        // which would escape the tags. A failing example prints its message here and the page goes
        // on.
        page += " " + Filled(Text(wxTRANSLATE(u"gives %s")), {"<b>" + HtmlText(example.ValueText(m_Format)) + "</b>"}) +
            "</p>\n";
    }
    page += "<p><a href=\"language.htm\">" + Text(wxTRANSLATE(u"The input language")) +
        "</a> | <a href=\"index.htm\">" + Text(wxTRANSLATE(u"Contents")) + "</a></p>\n</body></html>\n";
    return page;
}

std::string FunctionReference::IndexEntries() const
{
    // The title needs no wxTRANSLATE here, being marked in Page already. Row targets look like
    // functionref.htm#row25, the one for SIN.
    std::string entries = IndexEntry(Text(u"Function reference"), kPageName);
    for (int row = 1; row < kFunctionTableRows; ++row)
        entries += IndexEntry(HtmlText(FunctionTable[row].name), std::string(kPageName) + "#" + Anchor(row));
    return entries;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KVSpreadsheetExport.h"

#include "eval/FunctionTable.h"
#include "eval/TextScanners.h"

#include <algorithm>
#include <string_view>

namespace {

RVPStr& At(RVStrListObj& list, int index)
{
    // Moves the list's current entry as a side effect, so a loop that walks the same list with
    // Next() must not call this.
    list.Goto(index);
    return list.Current();
}

void AppendText(RVPStr& out, const char16_t* text)
{
    out.Append(text, RVPStr::StrLen(text));
}

void AppendRow(RVPStr& out, RVStrListObj& row)
{
    const int count = row.Count();
    for (int i = 0; i < count; ++i) {
        const RVPStr& cell = At(row, i);
        out.Append(cell.Buffer(), cell.Length());
        // A row without cells writes nothing, not even the line break, which keeps the result
        // empty when no line was exported.
        AppendText(out, i + 1 < count ? u"\t" : u"\r\n");
    }
}

} // namespace

KVSpreadsheetExport::KVSpreadsheetExport(const NumListFormat& format, RVStrListObj& lines)
    : ZahlFormatObj(format)
    , m_lines(lines)
{
}

std::u16string KVSpreadsheetExport::ColumnName(int column)
{
    std::u16string name;
    // Works on column + 1 and takes letters from the right. Column 27: n = 28 gives 'B' (27 % 26 =
    // 1), then n = 27 / 26 = 1 gives 'A', then n = 0 ends it with "AB".
    for (unsigned n = static_cast<unsigned>(std::max(0, column)) + 1; n > 0; n = (n - 1) / 26)
        name.insert(name.begin(), static_cast<char16_t>(u'A' + (n - 1) % 26));
    return name;
}

// ConvertToSpreadsheet collects the labels of all lines before it translates the first formula, so
// a reference also finds a label that stands further down.
void KVSpreadsheetExport::AppendReference(RVPStr& formula, const RVPStr& key)
{
    int column = -1;
    const int count = m_labels.Count();
    for (int i = 0; i < count; ++i)
        if (CompareNoCase(At(m_labels, i).Buffer(), key.Buffer()) == 0)
            column = i;
    if (column < 0) {
        // A label and a formula are added as a pair, or the two rows would differ in length.
        m_labels.Add();
        m_labels.Current() = key;
        m_formulas.Add();
        m_formulas.Current() = u"1";
        column = m_labels.Count() - 1;
    }
    const std::u16string name = ColumnName(column) + u"2";
    AppendText(formula, name.c_str());
}

// Each pass drops blanks and comments, then tries a function name, a bracketed label and a number,
// and otherwise copies one unit. With "[a]" and "[b]" in columns 0 and 1, "[a]\[b]" becomes
// "=A2/B2".
RVPStr KVSpreadsheetExport::Translate(const RVPStr& source)
{
    RVPStr out(u"=");
    const char16_t* text = source.Buffer() ? source.Buffer() : u"";
    const int length = static_cast<int>(source.Length());
    const char16_t decimal = DecimalSeparator()[0];
    int pos = 0;
    for (;;) {
        SkipBlanksAndComments(text, pos);
        if (pos >= length || text[pos] == 0)
            break;
        const int start = pos;
        const uint8_t row = LookupFunctionName(pos, text);
        if (row == kNoFunction) {
            if (text[pos] == u'[') {
                // The key keeps its brackets because the labels are stored with them. Without a
                // closing bracket it runs to the end of the text.
                int end = pos;
                while (text[end] != 0 && text[end] != u']')
                    ++end;
                if (text[end] == u']')
                    ++end;
                RVPStr key;
                key.Assign(text + pos, static_cast<uint32_t>(end - pos));
                pos = end;
                AppendReference(out, key);
                continue;
            }
            const char16_t c = text[pos];
            if ((c >= u'0' && c <= u'9') || (decimal != 0 && c == decimal)) {
                int error = 0;
                const double value = ScanNumber(text, pos, error);
                if (pos > start) {
                    RVPStr number;
                    FormatNumber(number, value, kNumEngineering, 0);
                    out.Append(number.Buffer(), number.Length());
                    continue;
                }
                // Nothing could be read (a lone separator): taken as it is.
                pos = start;
            }
            out.AppendChar(c == u'\\' ? u'/' : c);
            ++pos;
            continue;
        }
        const std::u16string_view spreadsheet = FunctionTable[row].spreadsheet;
        // The key is the bare name, while labels made from lines start with a bracket. So the
        // first use of a variable adds a column of its own, and later uses share it.
        if (spreadsheet == u"$") {
            AppendReference(out, RVPStr(FunctionTable[row].name));
        } else if (spreadsheet == u"ERROR") {
            out.AppendChar(u'?');
            AppendText(out, FunctionTable[row].name);
            out.AppendChar(u'?');
        } else {
            AppendText(out, FunctionTable[row].spreadsheet);
        }
    }
    return out;
}

int KVSpreadsheetExport::ConvertToSpreadsheet(RVPStr& out)
{
    out.Clear();
    m_labels.Clear();
    m_formulas.Clear();
    // Splitting: one label and one expression per exported line.
    m_lines.First();
    while (m_lines.HasCurrent() && m_lines.Count() > 0) {
        const RVPStr& line = m_lines.Current();
        const char16_t* text = line.Buffer();
        // The length is tested first, so text[0] is not read for an empty line, whose buffer may
        // be null.
        if (line.Length() == 0 || text[0] <= u' ') {
            const int index = m_lines.Index();
            m_lines.DeleteCurrent();
            if (index >= m_lines.Count())
                break;
            // After a deletion the following line has the same index, so going there again instead
            // of calling Next() keeps it from being skipped.
            m_lines.Goto(index);
            continue;
        }
        const int separator = FindTermSeparator(text);
        // For "a = 3" with the separator at 2, the blank before it is trimmed, giving "[a]" and
        // the expression "3". A line without a separator, such as "3+4", is both label "[3+4]" and
        // expression "3+4".
        int labelEnd = separator < 0 ? static_cast<int>(line.Length()) : separator;
        while (labelEnd > 0 && text[labelEnd - 1] == u' ')
            --labelEnd;
        RVPStr label;
        if (text[0] != u'[')
            label.AppendChar(u'[');
        label.Append(text, static_cast<uint32_t>(labelEnd));
        if (text[0] != u'[')
            label.AppendChar(u']');
        int expression = 0;
        if (separator >= 0) {
            expression = separator + 1;
            while (text[expression] == u' ')
                ++expression;
        }
        m_labels.Add();
        m_labels.Current() = label;
        m_formulas.Add();
        m_formulas.Current().Assign(text + expression);
        if (!m_lines.Next())
            break;
    }
    // Translating; references may append columns, whose formulas are then
    // translated in turn.
    for (int i = 0; i < m_formulas.Count(); ++i) {
        // A copy, since Translate may add entries to m_formulas and so move its current entry
        // while the source is still being read.
        const RVPStr source = At(m_formulas, i);
        RVPStr translated = Translate(source);
        // Looked up again by index, after Translate is done with the lists.
        At(m_formulas, i) = std::move(translated);
    }
    // The label row has to wait until here, as translating may have added labels.
    AppendRow(out, m_labels);
    AppendRow(out, m_formulas);
    return 0;
}

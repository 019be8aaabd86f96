// SPDX-License-Identifier: GPL-3.0-or-later
// GraphManagerObj::ImportText: graphs from column text.
#include "diagram/GraphManagerObj.h"

#include <wx/string.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <numeric>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

// Turns rows of column text, from a file or a wide string, into graphs, one for each value column.
// LineSource gives both inputs the same line-by-line form, and ImportText scans each line into an
// X vector and one Column per graph, all indexed by the same row number. A first-line header can
// set names and number format before the rows are read. After the last line the unreadable columns
// are dropped, the row order is settled, and the rest goes to m_Graphs, which is not written to
// before that point.
constexpr uint32_t kCapacityStep = 20000;

// One value column while it is read.
struct Column {
    std::vector<double> re;
    std::vector<double> im;
    // Set by a single unreadable value and not cleared again; the whole column is then left out of
    // the result.
    bool bad = false;
    RVPStr name;
    // Tells a column that had a head from one without, which keeps the name its graph starts with.
    bool named = false;
};

// The lines of a file (up to each line feed, a CR before it dropped) or of
// a wide text (cut at each CR LF). Lines longer than the bound come back
// marked too long.
class LineSource {
public:
    // A non-null file takes precedence over the text; the file stays owned by the caller and must
    // outlive the calls of Next.
    LineSource(std::FILE* file, const char16_t* text)
        : m_File(file)
        , m_Text(text ? text : u"")
    {
    }

    /// False at the end of the input or on a read error.
    bool Next(RVPStr& line, std::string& raw, bool& tooLong)
    {
        tooLong = false;
        line.Clear();
        raw.clear();
        if (m_File) {
            if (std::feof(m_File) || std::ferror(m_File))
                return false;
            int c;
            bool any = false;
            while ((c = std::fgetc(m_File)) != EOF) {
                any = true;
                if (c == '\n')
                    break;
                // The rest of an overlong line is still consumed, so the next call starts at a
                // real line start and raw stays within the bound.
                if (raw.size() < GraphManagerObj::kMaxImportLine)
                    raw.push_back(static_cast<char>(c));
                else
                    tooLong = true;
            }
            if (!any || std::ferror(m_File))
                return false;
            if (!raw.empty() && raw.back() == '\r')
                raw.pop_back();
            line = MultiByteToRVPStr(raw.c_str());
            return true;
        }
        if (m_Done)
            return false;
        const std::u16string_view rest = m_Text.substr(m_Pos);
        const size_t end = rest.find(u"\r\n");
        const std::u16string_view piece = rest.substr(0, end);
        if (piece.size() > GraphManagerObj::kMaxImportLine)
            tooLong = true;
        else
            line.Append(piece.data(), static_cast<uint32_t>(piece.size()));
        if (end == std::u16string_view::npos)
            m_Done = true;
        else
            m_Pos += end + 2;
        return true;
    }

private:
    std::FILE* m_File;
    std::u16string_view m_Text; // measured once: lines are cut from it
    size_t m_Pos = 0;
    bool m_Done = false;
};

std::string LocalPath(const wxString& path)
{
    const wxCharBuffer buffer = path.fn_str();
    // Building a std::string from a null pointer is undefined, so null data becomes an empty path,
    // which ImportText rejects as not being a regular file.
    return buffer.data() ? std::string(buffer.data()) : std::string();
}

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so fclose does not get a null file
    // here.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

// A given path wins over text. Returns true once at least one readable column with two or more
// rows has been stored. An unreadable X drops its row, whereas an unreadable value drops its
// column.
bool GraphManagerObj::ImportText(const wxString* path, const char16_t* text, bool sort, bool newGraphs, bool link,
                                 bool reset, bool imaginary, bool header, const NumListFormat* format, bool xColumn,
                                 int xColumnNumber, bool tab, bool blank)
{
    std::unique_ptr<std::FILE, FileCloser> file;
    std::string localPath;
    if (path) {
        localPath = LocalPath(*path);
        std::error_code error;
        // Only regular files: a device or pipe would never end.
        if (!std::filesystem::is_regular_file(localPath, error))
            return false;
        file.reset(std::fopen(localPath.c_str(), "rb"));
        if (!file)
            return false;
    } else if (!text) {
        return false;
    }
    // Without newGraphs the result is copied into the current graph, so there must be one.
    if (!newGraphs && !HasGraphs())
        return false;

    try {
        // Seeds the graph of column 0 only; the other columns start from a fresh GraphDataObj.
        // Without reset it takes over the current graph, name included.
        GraphDataObj first;
        if (HasGraphs() && !reset)
            first = m_Graphs.Current();
        else
            first = GraphDataObj();
        ZahlFormatObj reader(format ? *format : m_Format);
        const char16_t* listSeparator = nullptr;
        RVPStr separatorText;
        // listSeparator points into separatorText, so this must run again whenever the reader's
        // list separator changes. The lambdas below capture the pointer by reference and follow
        // the change.
        auto takeSeparator = [&] {
            separatorText = reader.m_Format.m_ListSeparator;
            listSeparator = separatorText.Buffer() ? separatorText.Buffer() : u"";
        };
        takeSeparator();

        std::vector<double> xs(kCapacityStep, 0.0);
        std::vector<Column> columns(1);
        columns[0].re.assign(kCapacityStep, 0.0);
        columns[0].im.assign(kCapacityStep, 0.0);
        // The common length of xs and of both vectors in each column. New columns are made with it
        // and growth resizes them together, so one row index fits them all.
        size_t capacity = kCapacityStep;
        auto addColumn = [&] {
            Column c;
            c.re.assign(capacity, 0.0);
            c.im.assign(capacity, 0.0);
            columns.push_back(std::move(c));
        };

        LineSource lines(file.get(), text);
        RVPStr line;
        std::string raw;
        bool tooLong = false;
        uint32_t i = 0;
        bool firstLine = true;
        bool haveLine = lines.Next(line, raw, tooLong);
        auto separators = [&](const char16_t* l, uint32_t& pos) { SkipSeparators(l, pos, listSeparator, tab, blank); };
        auto atSeparatorOrEnd = [&](const char16_t* l, uint32_t pos) {
            const char16_t c = l[pos];
            // An empty list separator has to be ruled out first: starts_with is true for an empty
            // text, and each position would then count as a separator.
            return c == 0 || (blank && c == u' ') || (tab && c == u'\t') ||
                (listSeparator[0] != 0 && std::u16string_view(l + pos).starts_with(listSeparator));
        };
        // A blank the scanner took in at the end of a number is a separator.
        auto giveBackBlank = [&](const char16_t* l, uint32_t& pos, uint32_t start) {
            if (pos > start && l[pos - 1] == u' ')
                --pos;
        };

        while (haveLine && i < kMaxImportPoints) {
            const char16_t* l = line.Buffer() ? line.Buffer() : u"";
            if (firstLine) {
                firstLine = false;
                // A file that carries the header this program writes is read
                // by that header, whatever the header switch says: its first
                // line holds no column heads.
                if (file && raw.compare(0, 7, "Kalvora") == 0) {
                    bool skipped = lines.Next(line, raw, tooLong) && lines.Next(line, raw, tooLong);
                    if (skipped && raw.compare(0, 12, "Trennzeichen") == 0) {
                        // List separator, decimal separator and mode byte
                        // follow the first blank; a shorter line changes nothing.
                        const size_t blankAt = raw.find(' ');
                        // For "Trennzeichen ;,1" the blank is at 12, so ';' is the list separator,
                        // ',' the decimal separator and the byte '1' the mode. The line needs at
                        // least 16 bytes, as index 15 is read.
                        if (blankAt != std::string::npos && blankAt + 3 < raw.size()) {
                            const char list[2] = {raw[blankAt + 1], 0};
                            const char decimal[2] = {raw[blankAt + 2], 0};
                            reader.m_Format.m_ListSeparator = MultiByteToRVPStr(list);
                            reader.m_Format.m_DecimalSeparator = MultiByteToRVPStr(decimal);
                            reader.m_Format.m_LeadingZeroMode = static_cast<unsigned char>(raw[blankAt + 3]);
                            takeSeparator();
                        }
                    }
                    if (skipped && lines.Next(line, raw, tooLong))
                        first.SetName(line.Buffer());
                    haveLine = lines.Next(line, raw, tooLong);
                    continue;
                }
                if (header && !tooLong) {
                    uint32_t pos = 0;
                    int n = 1;
                    int field = 0; // heads of value and imaginary columns
                    separators(l, pos);
                    while (l[pos] != 0) {
                        const uint32_t start = pos;
                        SkipToSeparator(l, pos, listSeparator, tab, blank);
                        if (!(xColumn && n == xColumnNumber)) {
                            // Heads stand over the columns as the rows read
                            // them: with imaginary parts every second head is
                            // that of the imaginary column of the graph
                            // before. A head without a column of values still
                            // makes its graph (of Y 0).
                            const int k = imaginary ? field / 2 : field;
                            if ((!imaginary || field % 2 == 0) && k < kMaxImportColumns) {
                                while (static_cast<int>(columns.size()) <= k)
                                    addColumn();
                                columns[k].name.Clear();
                                columns[k].name.Append(l + start, std::min<uint32_t>(pos - start, 255));
                                columns[k].named = true;
                            }
                            ++field;
                        }
                        if (pos == start)
                            ++pos; // a separator character that does not separate
                        separators(l, pos);
                        ++n;
                    }
                    haveLine = lines.Next(line, raw, tooLong);
                    continue;
                }
                // Without a header the file tells no name, so the one copied from the current
                // graph is dropped.
                if (newGraphs && file)
                    first.SetName(u"");
            }
            if (tooLong) {
                haveLine = lines.Next(line, raw, tooLong);
                continue;
            }

            // Grows by a block at a time: at i = 20000 the new capacity is 40001. The added places
            // are zero, as a row may have fewer values than there are columns.
            if (i >= capacity) {
                capacity = i + kCapacityStep + 1;
                xs.resize(capacity, 0.0);
                for (Column& c : columns) {
                    c.re.resize(capacity, 0.0);
                    c.im.resize(capacity, 0.0);
                }
            }
            xs[i] = 0.0;
            columns[0].re[i] = 0.0;
            columns[0].im[i] = 0.0;

            bool valid = true;
            bool ended = false;
            uint32_t pos = 0;
            separators(l, pos);
            int n = 1;
            size_t p = 0;
            // Reads one value at pos and moves past it and the separators after it. A number must
            // end at a separator or the line end, so "12abc" fails as a whole. On failure out is
            // untouched and pos still moves on by at least one character unless the line is at its
            // end, which keeps the row loop from standing still.
            auto readValue = [&](double& out) -> bool {
                int error = 0;
                const uint32_t start = pos;
                unsigned upos = pos;
                const double v = reader.ScanDecimal(l, upos, error);
                pos = upos;
                if (error == 0) {
                    giveBackBlank(l, pos, start);
                    if (atSeparatorOrEnd(l, pos)) {
                        out = v;
                        separators(l, pos);
                        return true;
                    }
                }
                pos = std::max(pos, start);
                SkipToSeparator(l, pos, listSeparator, tab, blank);
                if (pos == start && l[pos] != 0)
                    ++pos;
                separators(l, pos);
                return false;
            };
            do {
                ended = l[pos] == 0;
                if (xColumn && n == xColumnNumber) {
                    int error = 0;
                    const uint32_t start = pos;
                    unsigned upos = pos;
                    const double v = reader.ScanDecimal(l, upos, error);
                    pos = upos;
                    if (error == 0)
                        giveBackBlank(l, pos, start);
                    if (error != 0 || !atSeparatorOrEnd(l, pos)) {
                        // A row without a readable X is skipped, which also passes over text lines
                        // when X comes first.
                        valid = false;
                        break;
                    }
                    xs[i] = v;
                    separators(l, pos);
                } else if (ended) {
                    // The loop goes on only while text is left, so ended can be true only in the
                    // first pass: this rejects an empty line.
                    if (p == 0)
                        valid = false;
                } else {
                    if (p < static_cast<size_t>(kMaxImportColumns)) {
                        // A column that first appears in a later row has zeros in the earlier
                        // ones: with X first, the rows "1 2" and "2 3 4" give the second graph the
                        // values 0 and 4.
                        while (columns.size() <= p)
                            addColumn();
                        Column& c = columns[p];
                        double value = 0.0;
                        if (readValue(value)) {
                            c.re[i] = value;
                            c.im[i] = 0.0;
                        } else {
                            c.bad = true;
                        }
                        // A missing imaginary part at the line end is no error; it stays 0.
                        if (imaginary && l[pos] != 0) {
                            double im = 0.0;
                            if (readValue(im))
                                c.im[i] = im;
                            else
                                c.bad = true;
                        }
                    } else {
                        // Columns beyond the bound are passed over.
                        SkipToSeparator(l, pos, listSeparator, tab, blank);
                        if (l[pos] != 0 && !SkipSeparators(l, pos, listSeparator, tab, blank))
                            ++pos;
                    }
                    ++p;
                }
                ++n;
            } while (valid && l[pos] != 0);
            // Row numbers from 1 stand in for X. Rejected lines are not counted, so they leave no
            // gap.
            if (!xColumn)
                xs[i] = i + 1;
            // After a rejected row i stays, and the next line is read into the same place.
            if (valid)
                ++i;
            haveLine = lines.Next(line, raw, tooLong);
        }
        // LineSource holds the bare file pointer, so the file may be closed only after the last
        // call of Next.
        file.reset();

        // Drop the unreadable columns; fewer than two points fail.
        std::vector<size_t> kept;
        for (size_t k = 0; k < columns.size(); ++k) {
            if (!columns[k].bad)
                kept.push_back(k);
        }
        if (i < 2 || kept.empty())
            return false;

        // Sorting row indices instead of the values lets all columns share one order: X values 3,
        // 1, 2 give the order 1, 2, 0. The stable sort keeps rows of equal X as they were read.
        std::vector<uint32_t> order(i);
        std::iota(order.begin(), order.end(), 0u);
        if (sort)
            std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return xs[a] < xs[b]; });

        // Taken before the loop, which may write to the current graph. Used only when neither
        // reset nor newGraphs is set.
        const uint16_t cursorOptions = HasGraphs() ? m_Graphs.Current().m_Options : GraphDataObj::kDefaultOptions;
        // A link is kept only for a single remaining column read from a path with imaginary parts;
        // otherwise the request is dropped without an error and the values are stored unlinked.
        const bool linked = link && kept.size() == 1 && imaginary && path;
        for (size_t k : kept) {
            const Column& c = columns[k];
            GraphDataObj g = k == 0 ? first : GraphDataObj();
            if (c.named)
                g.SetName(c.name.Buffer());
            g.SetCount(i, GraphDataObj::kWriteBoth);
            double* gx = g.XData();
            Cpx* gy = g.YData();
            for (uint32_t j = 0; j < i; ++j) {
                gx[j] = xs[order[j]];
                gy[j] = Cpx(c.re[order[j]], c.im[order[j]]);
            }
            // reset takes precedence over newGraphs, so new graphs get option 0 only without it.
            if (reset) {
                g.m_Symbol = 0;
                g.m_Options = GraphDataObj::kDefaultOptions;
                g.m_Style = 1;
            } else if (newGraphs) {
                g.m_Options = 0;
            } else {
                g.m_Options = cursorOptions;
            }
            if (linked) {
                g.m_Options |= GraphDataObj::kOptLinked;
                g.SetFileName(RVPStr(FromWxString(*path)).Buffer());
            } else {
                // The options taken from the current graph may carry the link flag, which must not
                // stay on values that are no longer tied to a file.
                g.m_Options &= static_cast<uint16_t>(~GraphDataObj::kOptLinked);
                g.SetFileName(u"");
            }
            if (newGraphs) {
                AddGraph(g, false);
                FetchCurrentGraph();
            } else {
                g.CopyTo(m_Graphs.Current(), true);
            }
        }
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
}

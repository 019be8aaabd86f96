// SPDX-License-Identifier: GPL-3.0-or-later
// The graph text forms of GraphManagerObj: data files and wide text.
#include "diagram/GraphManagerObj.h"

#include <wx/string.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <new>
#include <numeric>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// Exports the current graph as rows of numbers to a file, a wide text or both, and supplies the
// steps for walking along a separated line. ExportText formats each point once and builds two rows
// from it: an unpadded one that goes through RowToBytes to the file, and one padded to kTextWidth
// for the text. SafeFileWriter collects the file under a temporary name, so nothing appears at the
// final path until Commit, which must come last. SkipSeparators and SkipToSeparator share no state
// with the export and move only the position they are given.
constexpr char16_t kMicro = 0xB5;
constexpr uint32_t kTextWidth = 11;

// A data row goes to Windows-1252 as a whole; unlike the header lines its
// micro signs (the prefix letter of 1e-6) stay micro signs.
std::string RowToBytes(const RVPStr& row)
{
    std::string bytes;
    std::u16string segment;
    for (char16_t c : row.View()) {
        if (c == kMicro) {
            // What has gathered before the micro sign is converted first, then the sign is added
            // as the single byte 0xB5, its Windows-1252 code. "5µ;2" becomes "5", that byte, and
            // ";2" from the final conversion after the loop.
            bytes += WideToMultiByte(segment.c_str());
            bytes.push_back(static_cast<char>(0xB5));
            segment.clear();
        } else {
            segment.push_back(c);
        }
    }
    return bytes + WideToMultiByte(segment.c_str());
}

std::string LocalPath(const wxString& path)
{
    const wxCharBuffer buffer = path.fn_str();
    // A std::string must not be built from a null pointer, so a name without a converted form
    // gives an empty path.
    return buffer.data() ? std::string(buffer.data()) : std::string();
}

// Writes a file beside its final place and renames it over the old file only
// when everything reached the disk.
class SafeFileWriter {
public:
    explicit SafeFileWriter(std::string path)
        : m_Path(std::move(path))
    {
        // The temporary file lies in the target's own folder because rename cannot move a file
        // across file systems. mkstemp overwrites the six X in place, so pattern afterwards holds
        // the real name.
        std::string pattern = m_Path + ".XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0)
            return;
        m_TempPath = pattern;
        m_File = fdopen(fd, "wb");
        if (!m_File) {
            // A failed fdopen leaves the descriptor with the caller, so it is closed here; the
            // cleared name tells the destructor that nothing is left to remove.
            close(fd);
            std::remove(m_TempPath.c_str());
            m_TempPath.clear();
        }
    }
    // Without a successful Commit the temporary file is closed and removed here, whichever way the
    // export ended.
    ~SafeFileWriter()
    {
        if (m_File)
            std::fclose(m_File);
        if (!m_TempPath.empty())
            std::remove(m_TempPath.c_str());
    }
    // A copy would close the same FILE and remove the same temporary file a second time.
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool IsOpen() const { return m_File != nullptr; }
    bool Write(const std::string& bytes)
    {
        // The first failure sticks: m_Ok stays false, later calls no longer reach fwrite, and
        // Commit refuses the rename.
        m_Ok = m_Ok && m_File && std::fwrite(bytes.data(), 1, bytes.size(), m_File) == bytes.size();
        return m_Ok;
    }
    /// Flushes, closes and renames; false (the old file untouched) on any
    /// failure so far.
    bool Commit()
    {
        if (!m_File)
            return false;
        bool ok = m_Ok && std::fflush(m_File) == 0;
        // fclose stands first so that the file is closed even when an earlier write or the flush
        // failed. Its own result counts too, since closing can still report a write error.
        ok = std::fclose(m_File) == 0 && ok;
        m_File = nullptr;
        if (!ok)
            return false;
        // mkstemp makes the file private; a graph file gets the usual mode.
        const mode_t mask = umask(0);
        // The mask can only be read by setting another one, so the old one is put back at once.
        umask(mask);
        std::error_code ignored;
        // With a mask of 022 this gives 0644. A failure here is ignored and does not stop the
        // rename.
        std::filesystem::permissions(m_TempPath, static_cast<std::filesystem::perms>(0666 & ~mask), ignored);
        if (std::rename(m_TempPath.c_str(), m_Path.c_str()) != 0)
            return false;
        // The name now belongs to the finished file; an empty m_TempPath keeps the destructor from
        // removing anything.
        m_TempPath.clear();
        return true;
    }

private:
    std::string m_Path;
    std::string m_TempPath;
    std::FILE* m_File = nullptr;
    bool m_Ok = true;
};

} // namespace

void GraphManagerObj::PadToWidth(RVPStr& text, uint32_t width)
{
    // Only lengthens: "X-Werte" with 7 characters gets 4 blanks for width 11, while a longer text
    // stays as it is and is never cut.
    while (text.Length() < width)
        text.AppendChar(u' ');
}

bool GraphManagerObj::ExportText(const wxString* path, RVPStr* text, bool header, bool tab, bool separator,
                                 bool engineering)
{
    if (!path && !text)
        return false;
    std::unique_ptr<SafeFileWriter> file;
    if (path) {
        // From here on a null file means that there is nothing to write to, whether no path was
        // given or opening failed; the path itself tells the two apart at the end.
        file = std::make_unique<SafeFileWriter>(LocalPath(*path));
        if (!file->IsOpen())
            file.reset();
    }

    RVPStr column(u" ");
    // An empty list separator would run the columns together, so the choice then falls to the tab,
    // if asked for, or the blank.
    if (separator && m_Format.m_ListSeparator.Length() != 0)
        column = m_Format.m_ListSeparator;
    else if (tab)
        column = u"\t";

    // The column heads go to the text whatever header says; that switch governs the file's opening
    // lines only.
    if (text) {
        const char16_t* heads[] = {u"X-Werte", u"Y-Real", u"Y-Imag"};
        for (int i = 0; i < 3; ++i) {
            RVPStr head(heads[i]);
            PadToWidth(head, kTextWidth);
            text->Append(head.Buffer());
            text->Append(i < 2 ? column.Buffer() : u"\r\n");
        }
    }
    if (file && header) {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        char date[64];
        std::snprintf(date, sizeof date, "%02d.%02d.%4d  %02d:%02d:%02d", local.tm_mday, local.tm_mon + 1,
                      local.tm_year + 1900, local.tm_hour, local.tm_min, local.tm_sec);
        std::string lines = "Kalvora V 6.06 - Graph-Datei\r\nErstellt am ";
        lines += date;
        // List separator, decimal separator and mode byte follow each other without a gap: ";" and
        // "," give "Trennzeichen ;," and then the byte.
        lines += "\r\nTrennzeichen ";
        lines += WideToMultiByte(m_Format.m_ListSeparator.Buffer());
        lines += WideToMultiByte(m_Format.m_DecimalSeparator.Buffer());
        // The mode's raw value, 0 included: the line is written by length.
        lines.push_back(static_cast<char>(m_Format.m_LeadingZeroMode));
        lines += "\r\n";
        lines += WideToMultiByte(m_CurrentGraph.Name());
        lines += "\r\n";
        file->Write(lines);
    }

    const int mode = engineering ? kNumSix : kNumEngineering;
    const GraphDataObj& g = m_CurrentGraph;
    RVPStr number;
    RVPStr row;
    RVPStr padded;
    for (uint32_t i = 0; i < g.Points(); ++i) {
        const double values[3] = {g.XData()[i], g.YData()[i].m_re, g.YData()[i].m_im};
        // The imaginary column is left out where it is zero, so rows of one graph can differ in
        // length: (2, 0) gives two numbers, (2, 1) three.
        const int count = values[2] != 0.0 ? 3 : 2;
        row.Clear();
        padded.Clear();
        for (int k = 0; k < count; ++k) {
            FormatNumber(number, values[k], mode, 0);
            if (k > 0) {
                row.Append(column.Buffer());
                padded.Append(column.Buffer());
            }
            row.Append(number.Buffer());
            // Pads number in place, so the file's row must have taken the bare number before this.
            PadToWidth(number, kTextWidth);
            padded.Append(number.Buffer());
        }
        if (text) {
            text->Append(padded.Buffer());
            text->Append(u"\r\n");
        }
        if (file && !file->Write(RowToBytes(row) + "\r\n"))
            break;
    }
    if (!path)
        return true;
    // A file that could not be opened fails the export only when no text
    // was asked for as well: the text holds the graph.
    if (!file)
        return text != nullptr;
    return file->Commit();
}

// Takes separators of every enabled kind in any mix. With list separator ";", blank and tab,
// position 0 in " ;", a tab and "5" moves to 3, and the result is true. position must not lie
// beyond the line's terminating zero.
bool GraphManagerObj::SkipSeparators(const char16_t* line, uint32_t& position, const char16_t* listSeparator, bool tab,
                                     bool blank)
{
    const std::u16string_view list(listSeparator ? listSeparator : u"");
    const uint32_t start = position;
    for (;;) {
        const char16_t c = line[position];
        if (c == 0)
            break;
        if ((blank && c == u' ') || (tab && c == u'\t')) {
            ++position;
            continue;
        }
        // Every text starts with an empty one, so without the test for empty the loop would never
        // advance or end.
        if (!list.empty() && std::u16string_view(line + position).starts_with(list)) {
            position += static_cast<uint32_t>(list.size());
            continue;
        }
        break;
    }
    return position != start;
}

// Stops on the first character of the list separator alone, whereas SkipSeparators wants the whole
// of it. With a separator of two characters this can stop where SkipSeparators then does not
// advance, so a caller alternating the two must heed its result.
void GraphManagerObj::SkipToSeparator(const char16_t* line, uint32_t& position, const char16_t* listSeparator, bool tab,
                                      bool blank)
{
    const char16_t first = listSeparator ? listSeparator[0] : 0;
    for (;; ++position) {
        const char16_t c = line[position];
        if (c == 0 || (blank && c == u' ') || (tab && c == u'\t') || (first != 0 && c == first))
            return;
    }
}

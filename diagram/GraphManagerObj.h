// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"
#include "base/ZahlFormatObj.h"
#include "diagram/DatFeldObj.h"
#include "diagram/GraphDataObj.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <istream>
#include <vector>

class ParserObj;
class wxString;

/// GraphManagerObj: the graphs of one diagram. An ordered list with a cursor,
/// a working copy of one graph (the current graph: what the diagram draws and
/// most commands edit), the number format of the graph text files, and the
/// diagram's post-processing switch.
///
/// The current graph and the graph under the cursor are separate objects:
/// selecting copies a graph (with values) into the current graph, and only
/// StoreGraph writes it back, so the list always keeps raw values. When the
/// list is not empty the cursor stands on a graph; operations that walk the
/// whole list put the cursor back where it was.
class GraphManagerObj : public ZahlFormatObj {
public:
    /// The six colours AddGraph hands out, 0x00BBGGRR: red, green, blue,
    /// purple, teal, olive.
    static constexpr uint32_t kDefaultColours[6] = {0xFF, 0xBF00, 0xFF0000, 0x7F007F, 0x7F7F00, 0x7F7F};

    /// The process-wide default number format, an empty list.
    GraphManagerObj();
    /// Copies the current graph, the switch, every graph (cursor at the
    /// source's index) and the number format.
    GraphManagerObj(const GraphManagerObj& other);
    GraphManagerObj& operator=(const GraphManagerObj& other);
    ~GraphManagerObj() override = default;

    /// Takes separators and leading-zero mode of format, sets the switch,
    /// then SelectFirstGraph.
    void Init(int postProc, const ZahlFormatObj& format);

    /// Cursor to the first graph, copied into the current graph; negative
    /// (current graph untouched) when the list is empty.
    int SelectFirstGraph();
    /// n = -1: the next graph; n >= 1: graph n (from 1). Copies it into the
    /// current graph. False, nothing changed, for -1 on the last graph or an
    /// empty list, for 0, below -1 and beyond the count.
    bool SelectGraph(int n);
    /// Copies the graph under the cursor into the current graph (when any).
    bool FetchCurrentGraph();
    /// Copies graph into the graph under the cursor (the list must not be
    /// empty). With applyToAll every graph first takes its Symbol, Style and
    /// Options, keeping its own bits 0x2000 and 0x0002.
    void StoreGraph(const GraphDataObj& graph, bool applyToAll, bool withValues);
    /// Moves graph with its values into the graph under the cursor (when
    /// any); graph keeps its texts and settings, count 0.
    void StoreGraph(GraphDataObj&& graph);
    bool HasGraphs() const { return m_Graphs.Count() > 0; }
    int GraphCount() const { return m_Graphs.Count(); }
    /// Removes the graph under the cursor; the cursor goes to the first graph.
    void DeleteCurrentGraph();
    /// Copies the current graph with values into dest.
    void GetCurrentGraph(GraphDataObj& dest) const;
    static void CopyGraph(const GraphDataObj& source, GraphDataObj& dest, bool withValues);
    /// Appends a copy of graph and puts the cursor on it; without keepColour
    /// the copy gets the default colour that DefaultColourIndex chooses.
    void AddGraph(const GraphDataObj& graph, bool keepColour);
    /// The same, moving graph's values into the list (graph keeps its
    /// texts and settings, count 0).
    void AddGraph(GraphDataObj&& graph, bool keepColour);
    /// Deletes every graph; cursor at index 0 of the empty list.
    void ClearGraphs();
    /// Gives graph, which has no arrays of its own, the room the current
    /// graph's arrays left when it last took another graph's (small arrays
    /// that nothing else shared), where that room holds points points:
    /// values of as many points written next then need no new arrays. The
    /// graph's values are two zero points, its count 0, as before.
    void TakeSpareRoom(GraphDataObj& graph, uint32_t points);
    /// Index into kDefaultColours for the next added graph: the first least
    /// used of the colours up to the highest in use, or the one after it
    /// while every colour up to it is in use. (From the tally AddGraph kept
    /// where it stands, else by a walk over the graphs.)
    int DefaultColourIndex() const;

    /// Replaces the current graph's Y values by the post-processing term (the
    /// current entry of the evaluator's bound list) evaluated at each point;
    /// a failing point becomes 0. Only when the switch is 1, the current graph
    /// lacks kOptNoPostProc and the term is not empty.
    void ApplyPostProcessing(ParserObj& evaluator);
    /// Hands the graphs of source over: this list takes their values (source
    /// graphs keep names and settings, count 0), then switch and format.
    void CopyGraphs(GraphManagerObj& source);
    /// Appends the post-processed blocks of every graph to buffer and
    /// returns the bytes appended (0 for an empty list). Cursor and current
    /// graph are restored; the list keeps its raw values.
    size_t FlattenAllGraphs(ParserObj& evaluator, std::vector<uint8_t>& buffer);

    /// The last graph whose Name equals name exactly, or null; the cursor
    /// stays. Valid until the list changes.
    GraphDataObj* FindGraph(const char16_t* name);
    /// The 1-based number of the graph FindGraph finds, 0 when none.
    int FindGraphIndex(const char16_t* name) const;

    // ---- Graph text: data files (*.grd, Windows-1252, CR LF) and wide text ----

    /// Writes the current graph as a graph data file at path (when given)
    /// and appends it as graph text to text (when given; no header there).
    /// Columns: a tab with tab, the list separator with separator (which
    /// wins), else a blank. Numbers in the engineering form (mode 0) with
    /// engineering, else mode 1. The file is written beside the old one and
    /// renamed over it only when every write, the flush and the close
    /// succeeded; otherwise the old file stays. False when nothing was
    /// given, when writing the file failed, or when it could not be opened
    /// and no text was given (a given text is appended all the same).
    bool ExportText(const wxString* path, RVPStr* text, bool header, bool tab, bool separator, bool engineering);
    /// Appends blanks until text has at least width characters.
    static void PadToWidth(RVPStr& text, uint32_t width);

    /// Reads graphs, one per value column sharing one X column, from the
    /// file at path (a regular file only) or from text, and adds them as
    /// new graphs (newGraphs) or stores them into the graph at the cursor.
    /// Reads the files and texts ExportText writes and foreign column
    /// layouts. format (or this list's format when null) gives the reading
    /// separators; xColumnNumber counts fields from 1. At most 2000000
    /// points and kMaxImportColumns value columns are read, lines longer
    /// than kMaxImportLine characters are skipped. True when at least two
    /// points were read and stored; false leaves the list unchanged.
    bool ImportText(const wxString* path, const char16_t* text, bool sort, bool newGraphs, bool link, bool reset,
                    bool imaginary, bool header, const NumListFormat* format, bool xColumn, int xColumnNumber, bool tab,
                    bool blank);
    static constexpr uint32_t kMaxImportPoints = 2000000;
    static constexpr int kMaxImportColumns = 100;
    static constexpr uint32_t kMaxImportLine = 65536;

    /// Advances position over a run of separators (blanks with blank, tabs
    /// with tab, the whole list separator); whether it advanced.
    static bool SkipSeparators(const char16_t* line, uint32_t& position, const char16_t* listSeparator, bool tab,
                               bool blank);
    /// Advances position to the next blank (with blank), tab (with tab) or
    /// first character of the list separator, or to the end of the line.
    static void SkipToSeparator(const char16_t* line, uint32_t& position, const char16_t* listSeparator, bool tab,
                                bool blank);

    // ---- Binary graph blocks of the older document format (read only) ----

    /// The format id of the graph at the cursor begins with the length byte
    /// 6 and "KVV1.2" or "KVV1.3".
    bool IsBinaryGraphBlock() const;
    /// Reads the values of a linked graph (its FileName set) from its file,
    /// or gives it a placeholder and returns false. The caller resolves the
    /// name (a document resolves it against its own folder).
    using LinkedGraphLoader = std::function<bool(GraphDataObj& graph)>;

    /// Reads one block into the graph at the cursor. A block whose id does
    /// not match gives its bytes back to the stream and false. A block
    /// without values names a graph text file, read as a linked graph by
    /// loadLinked when given, else by ImportText on the name as it stands (a
    /// placeholder "WERTE-DATEI NICHT GEFUNDEN" of two points when that
    /// fails). With loadLinked the graph keeps its link either way.
    bool ReadBinaryGraph(std::istream& stream, const LinkedGraphLoader& loadLinked = {});
    /// Replaces the list by the graphs of the blocks that follow; the stream
    /// ends at the first byte that is no block. False only for a missing or
    /// failed stream.
    bool ReadBinaryGraphs(std::istream* stream, const LinkedGraphLoader& loadLinked = {});

    GraphDataObj& CurrentGraph() { return m_CurrentGraph; }
    const GraphDataObj& CurrentGraph() const { return m_CurrentGraph; }
    DatFeldObj& Graphs() { return m_Graphs; }
    const DatFeldObj& Graphs() const { return m_Graphs; }

    /// The diagram's "PostProc": post-processing acts only when it is 1.
    int32_t m_PostProc = 0;

private:
    /// graph copied into the current graph with its values (the cursor's
    /// graph of the Select calls).
    void TakeAsCurrent(const GraphDataObj& graph);
    /// The count of each default colour among the graphs, of colour i at i
    /// (6 and 7 count nothing that is read), in units of kTallyUnit with i
    /// in the bits below.
    void CountColours(int64_t (&tally)[8]) const;
    static constexpr int64_t kTallyUnit = 8;
    /// DefaultColourIndex of a tally. The rule comes to the first least used
    /// of all six colours (those above the highest in use are unused, and
    /// the one after it is the first of them): the least of the six counts
    /// with their index below them. (Inline: every graph added finds it.)
    static int ChooseColour(const int64_t (&tally)[8])
    {
        int64_t least = tally[0];
        for (int i = 1; i < 6; ++i)
            least = std::min(least, tally[i]);
        return static_cast<int>(least & (kTallyUnit - 1));
    }
    /// Whether m_Tally is the tally of the graphs: neither the list's
    /// layout nor any graph's colour (GraphColour::Changes) changed since
    /// AddGraph counted the graph it appended.
    bool TallyStands() const
    {
        return m_Tally.layout == m_Graphs.Layout() && m_Tally.changes == GraphColour::Changes();
    }

    GraphDataObj m_CurrentGraph;
    DatFeldObj m_Graphs;
    /// Only the room of its arrays counts (see TakeSpareRoom); not copied.
    GraphDataObj m_SpareRoom;
    /// The tally of the default colours as AddGraph left it, with the
    /// list's layout and the count of colour changes then; not copied (a
    /// copy's list has a layout of its own).
    struct ColourTally {
        int64_t counts[8] = {};
        uint64_t layout = UINT64_MAX; // none: a list's layout starts at 0 and grows by one
        uint64_t changes = 0;
    } m_Tally;
};

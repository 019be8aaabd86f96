// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/DiagramImage.h"

#include "diagram/DiagDataObj.h"
#include "diagram/LittleEndian.h"

namespace {

using LE = LittleEndian;

// Converts a diagram's settings to and from a fixed-layout little-endian byte image. Write fills a
// zeroed buffer and Read fills a fresh record, both by passing their own field accessor to the
// same Visit functions, which alone decide the offset of each shared field. Four words bypass the
// visitors: Write stores them itself and Read does not take them over. Graph data is not part of
// the visited fields.
constexpr size_t kAxisSize = 248;
constexpr size_t kPlotSize = 2712;
constexpr size_t kOffPoints = 8;
constexpr size_t kOffHi = 16;
constexpr size_t kOffDebug = 656;
constexpr size_t kOffPostProc = 688;
constexpr size_t kOffFontLegend = 960;
constexpr size_t kOffLegendFrame = 1172;
constexpr size_t kOffFontAxis = 1176;
constexpr size_t kOffFontTitle = 1388;
constexpr size_t kOffFontAxisLabels = 1600;
constexpr size_t kOffPlot0 = 1816;
constexpr size_t kOffPlot1 = 4528;
constexpr size_t kOffAutoMode = 7240;
constexpr size_t kOffAkGraph = 7244;
constexpr size_t kOffWindow = 7248;
constexpr size_t kOffLegend = 7264;
constexpr size_t kOffColour = 7272;
// Ties the hand-written offsets together: 1816 + 2712 = 4528 and 4528 + 2712 = 7240. Changing the
// plot size without moving what follows stops the build.
static_assert(kOffPlot1 == kOffPlot0 + kPlotSize && kOffAutoMode == kOffPlot1 + kPlotSize);

// The image is written through one set of field visitors used in both
// directions, so writer and reader cannot drift apart.
struct Writer {
    // No accessor checks bounds, so the buffer must hold a whole image before any visitor runs.
    uint8_t* base;
    void U8(size_t off, const uint8_t& v) { LE::Put8(base + off, v); }
    void U32(size_t off, const uint32_t& v) { LE::Put32(base + off, v); }
    void I32(size_t off, const int32_t& v) { LE::Put32(base + off, static_cast<uint32_t>(v)); }
    void F64(size_t off, const double& v) { LE::PutDouble(base + off, v); }
    void Text(size_t off, const FixedText100& t)
    {
        char16_t field[FixedText100::kSize];
        t.StoreField(field);
        LE::PutUtf16(base + off, field, FixedText100::kSize);
    }
};

// Offers the same method names as Writer, but takes references it can assign to. A field type
// added to one needs its counterpart in the other, or the visitors will not compile for both
// directions.
struct Reader {
    const uint8_t* base;
    void U8(size_t off, uint8_t& v) { v = LE::Get8(base + off); }
    void U32(size_t off, uint32_t& v) { v = LE::Get32(base + off); }
    void I32(size_t off, int32_t& v) { v = static_cast<int32_t>(LE::Get32(base + off)); }
    void F64(size_t off, double& v) { v = LE::GetDouble(base + off); }
    void Text(size_t off, FixedText100& t)
    {
        char16_t field[FixedText100::kSize];
        LE::GetUtf16(base + off, field, FixedText100::kSize);
        t.LoadField(field);
    }
};

// Font is deduced as const when writing and non-const when reading, so one body serves both. The
// same holds for the other visitors.
template <typename IO, typename Font>
void VisitFont(IO& io, size_t off, Font& font)
{
    io.Text(off, font.m_face);
    io.I32(off + 200, font.m_size);
    io.I32(off + 204, font.m_style);
    io.U32(off + 208, font.m_colour);
}

// The unit text fills bytes 4 to 203; the range starts at 208, which keeps the doubles on
// multiples of eight. The gap is not visited and stays zero in a written image.
template <typename IO, typename Axis>
void VisitAxis(IO& io, size_t off, Axis& axis)
{
    io.U32(off, axis.m_Options);
    io.Text(off + 4, axis.m_Unit);
    io.F64(off + 208, axis.m_Min);
    io.F64(off + 216, axis.m_Max);
    io.I32(off + 224, axis.m_TickLabelWidth);
    io.I32(off + 228, axis.m_TickLabelHeight);
    io.F64(off + 232, axis.m_Scale);
    io.F64(off + 240, axis.m_LogOffset);
}

template <typename IO, typename Plot>
void VisitPlot(IO& io, size_t off, Plot& plot)
{
    // Five axes of 248 bytes take 1240, which is where the X cursor sits. The Y axes follow at
    // 1248 and end at 2488, the place of the Y cursor.
    for (int i = 0; i < PlotRec::kAxes; ++i)
        VisitAxis(io, off + kAxisSize * i, plot.m_XAxes[i]);
    io.U32(off + 1240, plot.m_XCursor);
    for (int i = 0; i < PlotRec::kAxes; ++i)
        VisitAxis(io, off + 1248 + kAxisSize * i, plot.m_YAxes[i]);
    io.U32(off + 2488, plot.m_YCursor);
    io.U8(off + 2496, plot.m_Conversion);
    io.U8(off + 2497, plot.m_PlotIndex);
    io.I32(off + 2500, plot.m_Mode);
    io.Text(off + 2504, plot.m_Title);
    io.I32(off + 2704, plot.m_NumDigits);
    io.U8(off + 2708, plot.m_SameXAndYScale);
}

// Every field a reader takes; AkGraph and the words are written separately.
template <typename IO, typename Diagram>
void VisitSettings(IO& io, Diagram& d)
{
    io.U32(kOffPoints, d.m_Points);
    io.U32(kOffHi, d.m_Hi.m_ListPos);
    io.Text(kOffHi + 4, d.m_Hi.m_ParList);
    io.F64(kOffHi + 208, d.m_Hi.m_Start);
    io.F64(kOffHi + 216, d.m_Hi.m_End);
    io.F64(kOffHi + 224, d.m_Hi.m_Step);
    io.I32(kOffHi + 232, d.m_Hi.m_Mode);
    io.Text(kOffHi + 236, d.m_Hi.m_Label);
    io.Text(kOffHi + 436, d.m_Hi.m_Unit);
    io.I32(kOffDebug, d.m_Debug);
    io.I32(kOffDebug + 4, d.m_AutoUpdate);
    io.F64(kOffDebug + 8, d.m_CXMin);
    io.F64(kOffDebug + 16, d.m_CXMax);
    io.I32(kOffDebug + 24, d.m_XMode);
    io.I32(kOffDebug + 28, d.m_XLog);
    io.I32(kOffPostProc, d.m_PostProc);
    io.Text(kOffPostProc + 4, d.m_PostProcTerm);
    VisitFont(io, kOffFontLegend, d.m_FontLegend);
    io.I32(kOffLegendFrame, d.m_LegendFrame);
    VisitFont(io, kOffFontAxis, d.m_FontAxis);
    VisitFont(io, kOffFontTitle, d.m_FontTitle);
    VisitFont(io, kOffFontAxisLabels, d.m_FontAxisLabels);
    VisitPlot(io, kOffPlot0, d.m_Plot0);
    VisitPlot(io, kOffPlot1, d.m_Plot1);
    // The next word, at kOffAkGraph, is left out here on purpose of the split: a reader keeps its
    // default for it.
    io.U32(kOffAutoMode, d.m_AutoMode);
    io.I32(kOffWindow, d.m_WinXPos);
    io.I32(kOffWindow + 4, d.m_WinYPos);
    io.I32(kOffWindow + 8, d.m_WinHeight);
    io.I32(kOffWindow + 12, d.m_WinWidth);
    io.I32(kOffLegend, d.m_LegX);
    io.I32(kOffLegend + 4, d.m_LegY);
    io.U32(kOffColour, d.m_Colour);
}

} // namespace

std::vector<uint8_t> DiagramImage::Write(const DiagDataObj& settings)
{
    // Zero filling gives the gaps between fields a defined content, so equal settings produce
    // equal images.
    std::vector<uint8_t> image(kSize, 0);
    Writer writer{image.data()};
    LE::Put32(image.data(), settings.m_IOWord0);
    LE::Put32(image.data() + 4, settings.m_IOWord1);
    VisitSettings(writer, settings);
    LE::Put32(image.data() + kOffAkGraph, static_cast<uint32_t>(settings.m_AkGraph));
    LE::Put32(image.data() + kOffColour + 4, settings.m_Reserved);
    return image;
}

bool DiagramImage::Read(const uint8_t* data, size_t size, DiagDataObj& target)
{
    // Checked once for the whole image, since the accessors rely on it. Longer data is accepted
    // and the surplus ignored.
    if (!data || size < kSize)
        return false;
    // Values go into a temporary record first, so they can be repaired before the target sees
    // them, and a refused image leaves the target unchanged.
    DiagDataObj read;
    Reader reader{data};
    VisitSettings(reader, read);
    // Must come before the copy: the bytes can hold values out of range, and the target should
    // receive only the repaired ones.
    read.RepairSettings();
    target.CopySettings(read, true, false);
    return true;
}

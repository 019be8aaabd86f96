// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphDataObj.h"

#include "diagram/LittleEndian.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>

namespace {

// Offsets inside the 1128-byte record of a block.
constexpr size_t kOffCount = 4;
constexpr size_t kOffXStart = 28;
constexpr size_t kOffXEnd = 32;
constexpr size_t kOffFormatId = 76;
constexpr size_t kOffName = 88;
constexpr size_t kOffFileName = 600;
constexpr size_t kOffSymbol = 1112;
constexpr size_t kOffOptions = 1114;
constexpr size_t kOffStyle = 1116;
constexpr size_t kOffColor = 1120;
constexpr size_t kOffAxes = 1124;
// Any non-zero value will do; readers use only the difference of the words.
constexpr uint32_t kXStartWord = 1128;

// At most kNameSize - 1 units of text, up to its terminator (null: none).
void CopyText(std::u16string& field, const char16_t* text)
{
    if (!text) {
        field.clear();
        return;
    }
    size_t n = 0;
    while (n < GraphDataObj::kNameSize - 1 && text[n])
        ++n;
    // NB: the empty asm hides the bound of n from the compiler. GCC 12 at
    // -O2/-O3 turns a copy of a bounded size into rep movs, slow to start
    // for the few units of a name (a calculated graph is named every
    // pass), where the library's copy is quick.
    asm("" : "+r"(n));
    const char16_t* own = field.data();
    // (std::less_equal orders pointers into other objects too.)
    if (std::less_equal<>()(own, text) && std::less_equal<>()(text, own + field.size())) {
        // Built apart first: text lies in field itself.
        std::u16string copy(text, n);
        field.swap(copy);
    } else if (n == field.size()) {
        // In place of a text as long (a calculated graph is named every
        // pass, mostly with a caption of the same length).
        CopyUnits(field.data(), text, n);
    } else {
        // Into the room field has.
        field.assign(text, n);
    }
}

// The name field of a block: the text, zero units to the field's end.
void PutTextField(uint8_t* p, const std::u16string& text)
{
    LittleEndian::PutUtf16(p, text.c_str(), text.size());
    std::memset(p + 2 * text.size(), 0, 2 * (GraphDataObj::kNameSize - text.size()));
}

// The text of a terminated name field of a block.
std::u16string GetTextField(const uint8_t* p)
{
    std::u16string text;
    for (int i = 0; i < GraphDataObj::kNameSize; ++i) {
        const char16_t unit = static_cast<char16_t>(LittleEndian::Get16(p + 2 * i));
        if (unit == 0)
            break;
        text += unit;
    }
    return text;
}

// Whether the 256-unit text field at p holds its terminator.
bool TextFieldTerminated(const uint8_t* p)
{
    for (int i = 0; i < GraphDataObj::kNameSize; ++i) {
        if (LittleEndian::Get16(p + 2 * i) == 0)
            return true;
    }
    return false;
}

} // namespace

GraphDataObj::GraphDataObj() = default;

GraphDataObj::GraphDataObj(const GraphDataObj& other)
{
    other.CopyTo(*this, true);
}

GraphDataObj& GraphDataObj::operator=(const GraphDataObj& other)
{
    if (this != &other)
        other.CopyTo(*this, true);
    return *this;
}

GraphDataObj::GraphDataObj(GraphDataObj&& other)
    : m_Points(other.m_Points)
    , m_Values(std::move(other.m_Values))
{
    other.CopyFixedPartTo(*this);
    other.m_Points = 0;
}

GraphDataObj& GraphDataObj::operator=(GraphDataObj&& other)
{
    if (this != &other) {
        other.CopyFixedPartTo(*this);
        m_Points = other.m_Points;
        m_Values = std::move(other.m_Values);
        other.m_Points = 0;
    }
    return *this;
}

void GraphDataObj::MoveAssignExchangingTexts(GraphDataObj& other, size_t maxRoom)
{
    if (this == &other)
        return;
    // The texts go into the room this graph's texts have.
    other.CopyFixedPartTo(*this);
    m_Points = other.m_Points;
    m_Values.Swap(other.m_Values);
    other.ClearValues(maxRoom);
}

void GraphDataObj::Compact()
{
    m_Values.Compact();
}

void GraphDataObj::CopyFixedPartTo(GraphDataObj& dest) const
{
    // In place where as long (a calculated graph's pass stored into a kept
    // list element, whose name was the caption of a pass before).
    if (dest.m_Name.size() == m_Name.size())
        CopyUnits(dest.m_Name.data(), m_Name.data(), m_Name.size());
    else
        dest.m_Name = m_Name;
    // Mostly both are empty (a calculated graph is stored every pass).
    if (!m_FileName.empty() || !dest.m_FileName.empty())
        dest.m_FileName = m_FileName;
    std::memcpy(dest.m_FormatId, m_FormatId, sizeof m_FormatId);
    CopySettingsTo(dest);
}

void GraphDataObj::CopyTo(GraphDataObj& dest, bool withValues) const
{
    if (&dest == this)
        return;
    CopyFixedPartTo(dest);
    if (withValues && m_Points != 0) {
        dest.m_Values = m_Values;
        dest.m_Points = m_Points;
    } else {
        dest.SetCount(m_Points);
    }
}

void GraphDataObj::SetName(const char16_t* text)
{
    CopyText(m_Name, text);
}

void GraphDataObj::SetNameUnits(const char16_t* text, size_t count)
{
    size_t n = std::min<size_t>(count, kNameSize - 1);
    // As in CopyText: no bound the compiler could see (no rep movs).
    asm("" : "+r"(n));
    if (n == m_Name.size())
        CopyUnits(m_Name.data(), text, n);
    else
        m_Name.assign(text, n);
}

void GraphDataObj::SetFileName(const char16_t* text)
{
    CopyText(m_FileName, text);
}

void GraphDataObj::SetFormatId(const char* bytes, size_t count)
{
    std::memset(m_FormatId, 0, sizeof m_FormatId);
    std::memcpy(m_FormatId, bytes, std::min<size_t>(count, kFormatIdSize - 1));
}

size_t GraphDataObj::Flatten(std::vector<uint8_t>& buffer) const
{
    const size_t length = BlockLength();
    const size_t start = buffer.size();
    buffer.resize(start + length, 0);
    uint8_t* p = buffer.data() + start;
    LittleEndian::Put32(p + kOffCount, m_Points);
    LittleEndian::Put32(p + kOffXStart, kXStartWord);
    LittleEndian::Put32(p + kOffXEnd, kXStartWord + 8 * m_Points);
    std::memcpy(p + kOffFormatId, m_FormatId, kFormatIdSize);
    PutTextField(p + kOffName, m_Name);
    PutTextField(p + kOffFileName, m_FileName);
    LittleEndian::Put16(p + kOffSymbol, static_cast<uint16_t>(m_Symbol));
    LittleEndian::Put16(p + kOffOptions, m_Options);
    LittleEndian::Put16(p + kOffStyle, static_cast<uint16_t>(m_Style));
    LittleEndian::Put32(p + kOffColor, m_Color);
    p[kOffAxes] = m_XAxisIndex0;
    p[kOffAxes + 1] = m_XAxisIndex1;
    p[kOffAxes + 2] = m_YAxisIndex0;
    p[kOffAxes + 3] = m_YAxisIndex1;
    uint8_t* x = p + kBlockHeaderSize;
    uint8_t* y = x + 8 * static_cast<size_t>(m_Points);
    const double* xs = XData();
    const Cpx* ys = YData();
    for (uint32_t i = 0; i < m_Points; ++i) {
        LittleEndian::PutDouble(x + 8 * i, xs[i]);
        LittleEndian::PutDouble(y + 16 * static_cast<size_t>(i), ys[i].m_re);
        LittleEndian::PutDouble(y + 16 * static_cast<size_t>(i) + 8, ys[i].m_im);
    }
    return length;
}

size_t GraphDataObj::Unflatten(const uint8_t* data, size_t available)
{
    if (!data || available < kBlockHeaderSize)
        return 0;
    const uint32_t count = LittleEndian::Get32(data + kOffCount);
    const uint32_t startWord = LittleEndian::Get32(data + kOffXStart);
    const uint32_t endWord = LittleEndian::Get32(data + kOffXEnd);
    if (count > kMaxBlockPoints)
        return 0;
    uint64_t stored = 0; // N, the X values the block holds
    if (startWord != 0) {
        if (endWord < startWord)
            return 0;
        stored = (endWord - startWord) / 8;
    }
    // Fewer stored X values than the count would put X values in the Y area.
    if (stored < count)
        return 0;
    const uint64_t yStart = kBlockHeaderSize + 8 * stored;
    const uint64_t length = kBlockHeaderSize + 24 * uint64_t(count);
    const uint64_t needed = std::max({length, yStart + 16 * uint64_t(count), kBlockHeaderSize + 8 * uint64_t(count)});
    if (needed > available)
        return 0;
    if (!TextFieldTerminated(data + kOffName) || !TextFieldTerminated(data + kOffFileName))
        return 0;

    SetFormatId(reinterpret_cast<const char*>(data + kOffFormatId), kFormatIdSize - 1);
    m_Name = GetTextField(data + kOffName);
    m_FileName = GetTextField(data + kOffFileName);
    m_Symbol = static_cast<int16_t>(LittleEndian::Get16(data + kOffSymbol));
    m_Options = LittleEndian::Get16(data + kOffOptions);
    m_Style = static_cast<int16_t>(LittleEndian::Get16(data + kOffStyle));
    m_Color = LittleEndian::Get32(data + kOffColor);
    m_XAxisIndex0 = data[kOffAxes];
    m_XAxisIndex1 = data[kOffAxes + 1];
    m_YAxisIndex0 = data[kOffAxes + 2];
    m_YAxisIndex1 = data[kOffAxes + 3];
    SetCount(count, kWriteBoth);
    const uint8_t* x = data + kBlockHeaderSize;
    const uint8_t* y = data + yStart;
    double* xs = XData();
    Cpx* ys = YData();
    for (uint32_t i = 0; i < count; ++i) {
        xs[i] = LittleEndian::GetDouble(x + 8 * static_cast<size_t>(i));
        ys[i] = Cpx(LittleEndian::GetDouble(y + 16 * static_cast<size_t>(i)),
                    LittleEndian::GetDouble(y + 16 * static_cast<size_t>(i) + 8));
    }
    return static_cast<size_t>(length);
}

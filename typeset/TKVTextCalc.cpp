// SPDX-License-Identifier: GPL-3.0-or-later
#include "typeset/TKVTextCalc.h"

#include "base/RVPStr.h"

#include <wx/caret.h>
#include <wx/settings.h>

#include <algorithm>
#include <string>

// Measures editor text on a client context that BeginCalc opens and EndCalc closes; without one,
// MeasureRun returns an empty extent. SetFonts builds the main, label and comment fonts and
// selects the main one, SelectFont switches between them, and MeasureRun uses whichever font the
// context holds. Extents are cached per font, but not while a print context is set. Fonts and
// cache outlive EndCalc, so a later pass with unchanged inputs reuses both.
wxIMPLEMENT_DYNAMIC_CLASS(TKVTextCalc, wxWindow);

namespace {

// Together the two limits hold the cache to 8 * 4096 = 32768 extents.
constexpr size_t kCachedFonts = 8;
constexpr size_t kCachedRunsPerFont = 4096;

wxString UnitsToWx(const char16_t* text, int count)
{
    // The run may be a slice of a longer text with no zero after it; the copy supplies the
    // terminator.
    const std::u16string copy(text, text + count);
    return ToWxString(copy.c_str());
}

} // namespace

TKVTextCalc::TKVTextCalc() = default;

TKVTextCalc::TKVTextCalc(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size, long style,
                         const wxString& name)
    : wxWindow(parent, id, pos, size, style, name)
{
    SetCaret(new wxCaret(this, 1, 1)); // the window owns its caret
    GetCaret()->Show();
    {
        wxClientDC dc(this);
        m_screenResolution = dc.GetPPI();
    }
    SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW));
    ClearBackground();
}

TKVTextCalc::~TKVTextCalc()
{
    // The font members are destroyed before the context member, so an open context must let go of
    // its font here.
    if (m_measureDC)
        EndCalc();
}

void TKVTextCalc::BeginCalc()
{
    // The context has to exist before SetFonts, which selects the main font into it and measures
    // the bracket on it.
    m_measureDC = std::make_unique<wxClientDC>(this);
    SetFonts(u'0', 0, false);
    m_measureDC->SetBackgroundMode(wxBRUSHSTYLE_SOLID);
}

void TKVTextCalc::EndCalc()
{
    if (m_measureDC) {
        m_measureDC->SetFont(wxNullFont);
        m_measureDC.reset();
    }
}

wxFont TKVTextCalc::NewStyleFont(char16_t styleChar, int size) const
{
    const int explicitSize = size & 0xFF;
    // Style char "s" (0x73) with size 18 and zoom 1.5 gives 27 points; with size 0 it takes the
    // editor's size instead.
    const int points = ((styleChar & 0x40) && explicitSize != 0) ? explicitSize : m_fontMetrics.pointSize;
    float scaled = static_cast<float>(points) * m_fontZoom;
    // Written as a negation so that a NaN zoom also ends at 1 point. The cast below then cuts
    // fractions: 9.6 becomes 9.
    if (!(scaled > 1.0f))
        scaled = 1.0f;
    wxFontInfo info(static_cast<int>(scaled));
    // Each mask includes 0x30, so a style bit counts only in a char that has both of those bits:
    // "3" (0x33) is bold and italic, while "P" (0x50) gets no style.
    info.Family(wxFONTFAMILY_DEFAULT)
        .Italic((styleChar & 0x32) == 0x32)
        .Bold((styleChar & 0x31) == 0x31)
        .Underlined((styleChar & 0x34) == 0x34);
    if (!m_fontMetrics.faceName.empty())
        info.FaceName(m_fontMetrics.faceName);
    return wxFont(info);
}

void TKVTextCalc::SetFonts(char16_t styleChar, int size, bool force)
{
    const FontInputs inputs{styleChar,    size,          m_fontMetrics.pointSize, m_fontZoom, m_fontMetrics.faceName,
                            m_labelStyle, m_commentStyle};
    if (force || !m_mainFont || !(inputs == m_fontsMadeFor)) {
        m_fontsMadeFor = inputs;
        auto mainFont = std::make_unique<wxFont>(NewStyleFont(styleChar, size));
        // Size 0 keeps label and comment text at the editor's size even if their style char has
        // bit 0x40.
        auto labelFont = std::make_unique<wxFont>(NewStyleFont(m_labelStyle, 0));
        auto commentFont = std::make_unique<wxFont>(NewStyleFont(m_commentStyle, 0));
        // Deselect the old fonts before they go.
        if (m_measureDC)
            m_measureDC->SetFont(*mainFont);
        if (m_printDC)
            m_printDC->SetFont(*mainFont);
        m_mainFont = std::move(mainFont);
        m_labelFont = std::move(labelFont);
        m_commentFont = std::move(commentFont);
    }
    if (!m_mainFont)
        return;
    // Runs even when the fonts were kept: a context fresh from BeginCalc has none of them
    // selected, and SelectFont may have left another one in an older context.
    if (m_measureDC) {
        m_measureDC->SetFont(*m_mainFont);
        wxCoord w = 0, h = 0;
        m_measureDC->GetTextExtent("(", &w, &h);
        m_bracketExtent = wxSize(w, h);
    }
    if (m_printDC)
        m_printDC->SetFont(*m_mainFont);
}

// The step grows with the size: 12 goes up to 12 + 1 + 2 = 15 and 35 is capped at 36. Up and down
// are not always inverse: 10 goes to 12, and 12 goes down to 9. The new size reaches SetFont only;
// m_fontMetrics is not written here.
void TKVTextCalc::FontSizeStep(bool larger)
{
    int size = m_fontMetrics.pointSize;
    if (larger) {
        if (size >= 36)
            return;
        size = std::min(36, size + size / 12 + 2);
    } else {
        if (size <= 6)
            return;
        size = std::max(6, size - size / 12 - 2);
    }
    wxFontInfo info(size);
    info.Family(wxFONTFAMILY_DEFAULT).Underlined(m_fontMetrics.underlined);
    if (!m_fontMetrics.faceName.empty())
        info.FaceName(m_fontMetrics.faceName);
    // The metrics' style and weight are always the normal ones.
    SetFont(wxFont(info));
}

void TKVTextCalc::GetFontMetrics(wxWindow* window, FontMetricStruct& metrics, const wxFont& font)
{
    metrics.faceName = font.GetFaceName();
    metrics.pointSize = font.GetPointSize();
    // A context of its own lets this work outside a measuring pass and leaves the font selected
    // there alone.
    wxClientDC dc(window);
    dc.SetFont(font);
    metrics.style = 90;
    metrics.weight = 90;
    metrics.underlined = false;
    metrics.charHeight = dc.GetCharHeight();
    metrics.charWidth = dc.GetCharWidth();
    wxCoord w = 0, h = 0, descent = 0, leading = 0;
    dc.GetTextExtent("Mg", &w, &h, &descent, &leading);
    metrics.descent = descent;
    metrics.externalLeading = leading;
    dc.SetFont(wxNullFont);
}

TKVTextCalc::FontKey TKVTextCalc::KeyOf(const wxFont& font)
{
    return {font.GetFractionalPointSize(), static_cast<int>(font.GetStyle()), font.GetNumericWeight(),
            font.GetUnderlined(), font.GetFaceName()};
}

TextExtent TKVTextCalc::MeasureRun(const char16_t* text, int count)
{
    TextExtent extent;
    if (!m_measureDC || !text || count <= 0)
        return extent;
    wxCoord w = 0, h = 0;
    if (!m_printDC) {
        const wxFont& font = m_measureDC->GetFont();
        ExtentCache* cache = nullptr;
        for (ExtentCache& c : m_extentCache) {
            // Copies of a wxFont share their data, so this pointer test finds the font of the
            // previous calls without building a key.
            if (c.font.GetRefData() == font.GetRefData()) {
                cache = &c;
                break;
            }
        }
        if (!cache) {
            const FontKey fontKey = KeyOf(font);
            for (ExtentCache& c : m_extentCache) {
                if (c.key == fontKey) {
                    // Remembering the rebuilt font lets the next call succeed at the pointer test
                    // above.
                    c.font = font;
                    cache = &c;
                    break;
                }
            }
            if (!cache) {
                // The font added first goes, however recently it was used. Erasing shifts the
                // entries, so the pointer into the vector is taken only afterwards.
                if (m_extentCache.size() >= kCachedFonts)
                    m_extentCache.erase(m_extentCache.begin());
                m_extentCache.push_back({font, fontKey, {}});
                cache = &m_extentCache.back();
            }
        }
        // Built from the length, so zero units inside the run are part of the key.
        std::u16string key(text, text + count);
        const auto found = cache->extents.find(key);
        if (found != cache->extents.end())
            return found->second;
        m_measureDC->GetTextExtent(UnitsToWx(text, count), &w, &h);
        extent.width = w;
        extent.height = h;
        // A full cache starts over, so that what is typed now is cached
        // rather than what a long text left behind.
        if (cache->extents.size() >= kCachedRunsPerFont)
            cache->extents.clear();
        cache->extents.emplace(std::move(key), extent);
        return extent;
    }
    // For a foreign context the characters are placed one by one, so the
    // width is the sum of the single widths.
    for (int i = 0; i < count; ++i) {
        // Measured on the window's context, not the print context, and without touching the cache.
        m_measureDC->GetTextExtent(UnitsToWx(text + i, 1), &w, &h);
        extent.width += w;
        extent.height = h;
    }
    return extent;
}

void TKVTextCalc::SelectIntoContexts(const wxFont& font)
{
    if (m_measureDC)
        m_measureDC->SetFont(font);
    if (m_printDC)
        m_printDC->SetFont(font);
}

void TKVTextCalc::SelectFont(Font font)
{
    // Before the first SetFonts these pointers are null, and the contexts then keep their font.
    const wxFont* chosen = font == Font::Label ? m_labelFont.get()
        : font == Font::Comment                ? m_commentFont.get()
                                               : m_mainFont.get();
    if (chosen)
        SelectIntoContexts(*chosen);
}

void TKVTextCalc::HideCaret()
{
    // The default constructor creates no caret, so there may be none.
    if (GetCaret())
        GetCaret()->Hide();
}

void TKVTextCalc::ShowCaret()
{
    if (GetCaret())
        GetCaret()->Show();
}

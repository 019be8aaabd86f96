// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "typeset/TextMeasurer.h"

#include <wx/colour.h>
#include <wx/dcclient.h>
#include <wx/font.h>
#include <wx/window.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/// TKVTextCalc ("Text-Berechnung": text measuring). The window base of the
/// formula editor: measures formula text for the typesetter and the editor's
/// layout and painting, with a main, a label and a comment font built from
/// style chars, the editor font's metrics, the zoom factors and the half-line
/// unit in which rows are counted.
///
/// The measuring context exists only between BeginCalc and EndCalc; EndCalc
/// also drops the three fonts, and the next BeginCalc builds them again.
class TKVTextCalc : public wxWindow, public TextMeasurer {
public:
    /// Metrics of the editor font as measured on a client context.
    struct FontMetricStruct {
        int charHeight = 0;
        int charWidth = 0;
        int style = 90; // the toolkit's old "normal" style code
        int weight = 90; // the toolkit's old "normal" weight code
        int externalLeading = 0;
        int descent = 0;
        bool underlined = false;
        wxString faceName;
        int pointSize = 12;
    };

    TKVTextCalc();
    TKVTextCalc(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
                const wxSize& size = wxDefaultSize, long style = 0, const wxString& name = "TKVTextCalc");
    ~TKVTextCalc() override;

    void BeginCalc();
    void EndCalc();
    bool IsCalculating() const { return m_measureDC != nullptr; }

    /// Rebuilds the three fonts when forced, when there are none, or when
    /// anything they are made from changed (style char, explicit size, the
    /// editor's size, face and zoom, the label and comment styles); selects
    /// the main font into the open contexts and measures "(". The fonts stay
    /// after EndCalc for the next measuring pass.
    void SetFonts(char16_t styleChar, int size, bool force);
    /// A font for a style char and an optional explicit size (used when the
    /// char has bit 0x40 and size is not 0), scaled by the font zoom.
    wxFont NewStyleFont(char16_t styleChar, int size) const;
    /// One step of the editor's size ladder (…, 9, 12, 15, 18, …, 36), applied
    /// through SetFont.
    void FontSizeStep(bool larger);
    static void GetFontMetrics(wxWindow* window, FontMetricStruct& metrics, const wxFont& font);

    // TextMeasurer
    TextExtent MeasureRun(const char16_t* text, int count) override;
    void SelectFont(Font font) override;
    char16_t GetLabelStyle() const override { return m_labelStyle; }

    void HideCaret();
    void ShowCaret();

    FontMetricStruct& GetMetrics() { return m_fontMetrics; }
    const FontMetricStruct& GetMetrics() const { return m_fontMetrics; }
    float GetLineSpacing() const { return m_lineSpacing; }
    float GetFontZoom() const { return m_fontZoom; }
    void SetFontZoom(float zoom) { m_fontZoom = zoom; }
    float GetPositionZoom() const { return m_positionZoom; }
    void SetPositionZoom(float zoom) { m_positionZoom = zoom; }
    int GetHalfLineUnit() const { return m_halfLineUnit; }
    void SetHalfLineUnit(int unit) { m_halfLineUnit = unit; }
    int GetZoomedCharWidth() const { return m_zoomedCharWidth; }
    void SetZoomedCharWidth(int width) { m_zoomedCharWidth = width; }
    wxSize GetScreenResolution() const { return m_screenResolution; }
    wxSize GetBracketExtent() const { return m_bracketExtent; }
    void SetLabelStyle(char16_t style) { m_labelStyle = style; }
    char16_t GetCommentStyle() const { return m_commentStyle; }
    void SetCommentStyle(char16_t style) { m_commentStyle = style; }
    /// Colours as stored: 0x00BBGGRR.
    uint32_t GetLabelColour() const { return m_labelColour; }
    void SetLabelColour(uint32_t colour) { m_labelColour = colour; }
    uint32_t GetCommentColour() const { return m_commentColour; }
    void SetCommentColour(uint32_t colour) { m_commentColour = colour; }
    bool IsPrintLayout() const { return m_printLayout; }
    void SetPrintLayout(bool on) { m_printLayout = on; }
    wxDC* GetMeasureDC() const { return m_measureDC.get(); }
    wxDC* GetPrintDC() const { return m_printDC; }
    /// Set only while the editor draws itself into a foreign context.
    void SetPrintDC(wxDC* dc) { m_printDC = dc; }
    const wxFont* GetMainFont() const { return m_mainFont.get(); }
    const wxFont* GetLabelFont() const { return m_labelFont.get(); }
    const wxFont* GetCommentFont() const { return m_commentFont.get(); }

protected:
    wxPoint m_caretPos;

private:
    void SelectIntoContexts(const wxFont& font);

    /// What makes two fonts measure alike on this window's screen.
    struct FontKey {
        double points = 0;
        int style = 0;
        int weight = 0;
        bool underlined = false;
        wxString face;
        bool operator==(const FontKey&) const = default;
    };
    static FontKey KeyOf(const wxFont& font);

    /// Extents measured on this window's measuring context, per font. Laying
    /// out a document measures the same short runs over and over, and every
    /// keystroke lays out and paints its line again: measuring through the
    /// toolkit is by far the costliest step. The fonts are made anew for each
    /// measuring pass, so an entry is found by its font's description and
    /// then by the font it saw last; it holds that font, so the font's data
    /// cannot be freed and reused while cached. Kept from pass to pass.
    struct ExtentCache {
        wxFont font;
        FontKey key;
        std::unordered_map<std::u16string, TextExtent> extents;
    };
    std::vector<ExtentCache> m_extentCache;

    FontMetricStruct m_fontMetrics;
    float m_lineSpacing = 1.15f;
    float m_positionZoom = 1.0f;
    float m_fontZoom = 1.0f;
    std::unique_ptr<wxClientDC> m_measureDC;
    wxDC* m_printDC = nullptr; // not owned
    int m_halfLineUnit = 5;
    std::unique_ptr<wxFont> m_mainFont;
    std::unique_ptr<wxFont> m_labelFont;
    std::unique_ptr<wxFont> m_commentFont;
    int m_zoomedCharWidth = 5;
    wxSize m_screenResolution{96, 96};
    wxSize m_bracketExtent{5, 5};
    char16_t m_labelStyle = u'2';
    char16_t m_commentStyle = u'0';
    uint32_t m_labelColour = 0x00C00000; // blue 192
    uint32_t m_commentColour = 0x00007F00; // green 127
    bool m_printLayout = false;

    /// What the three fonts were made from.
    struct FontInputs {
        char16_t styleChar = 0;
        int size = 0;
        int pointSize = 0;
        float zoom = 0;
        wxString face;
        char16_t labelStyle = 0;
        char16_t commentStyle = 0;
        bool operator==(const FontInputs&) const = default;
    };
    FontInputs m_fontsMadeFor;

    wxDECLARE_DYNAMIC_CLASS(TKVTextCalc);
};

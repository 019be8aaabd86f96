// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVDaten.h"

#include "base/KVXmlDocument.h"
#include "base/KVXmlValues.h"
#include "document/KVDiagramXml.h"
#include "document/KVDocumentXml.h"
#include "document/KVElementNumbers.h"
#include "document/KVValueElements.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

KVDaten::KVDaten(const NumListFormat& format)
    : m_DiagramList(std::make_unique<DiagDataArrObj>(format))
    , m_PictureList(std::make_unique<PictureArrObj>())
    , m_EquationsList(std::make_unique<EquationsArrObj>())
    , m_FunctionList(std::make_unique<FunctionArrObj>())
    , m_Format(format)
{
    Reset();
}

KVDaten::~KVDaten() = default;

void KVDaten::Reset()
{
    m_DiagramList->Clear();
    m_EditorFont = FontRec();
    m_EditorFont.m_face = u"Times New Roman";
    m_EditorFont.m_size = 12;
    m_EditorFlags |= kFractionDisplay | kMarkLabels;
    m_FunctionList->Clear();
    m_FunctionList->Add();
    m_SolveTemplates.Clear();
    m_SolveTemplates.Add();
    for (KVComboData* history : {&m_SinglevalueHistory, &m_ResultHistory, &m_KeepHistory, &m_KeeptogetherHistory})
        history->m_Count = 0;
    m_ScrollLine = m_ScrollPosX = m_ScrollPosY = 0;
    m_SelStart = 1;
    m_SelEnd = 0;
    m_Approx = NaeherungDataType{};
    m_Zoom = 100;
    m_PageLandscape = 0;
    m_OpenPanels.Clear();
}

void KVDaten::ResetToNew()
{
    m_EditorFlags = 0;
    Reset();
    m_PictureList->Clear();
    m_EquationsList->Clear();
    m_Submodules.Clear();
    for (KVComboData* history : {&m_SinglevalueHistory, &m_ResultHistory, &m_KeepHistory, &m_KeeptogetherHistory})
        *history = KVComboData();
}

void KVDaten::SwapContents(KVDaten& other)
{
    using std::swap;
    swap(m_DiagramList, other.m_DiagramList);
    swap(m_PictureList, other.m_PictureList);
    swap(m_EquationsList, other.m_EquationsList);
    swap(m_FunctionList, other.m_FunctionList);
    swap(m_EditorFlags, other.m_EditorFlags);
    swap(m_EditorFont, other.m_EditorFont);
    swap(m_SolveTemplates, other.m_SolveTemplates);
    swap(m_SinglevalueHistory, other.m_SinglevalueHistory);
    swap(m_ResultHistory, other.m_ResultHistory);
    swap(m_KeepHistory, other.m_KeepHistory);
    swap(m_KeeptogetherHistory, other.m_KeeptogetherHistory);
    swap(m_ScrollPosY, other.m_ScrollPosY);
    swap(m_ScrollPosX, other.m_ScrollPosX);
    swap(m_ScrollLine, other.m_ScrollLine);
    swap(m_SelStart, other.m_SelStart);
    swap(m_SelEnd, other.m_SelEnd);
    swap(m_Approx, other.m_Approx);
    swap(m_Zoom, other.m_Zoom);
    swap(m_PageLandscape, other.m_PageLandscape);
    swap(m_Submodules, other.m_Submodules);
    swap(m_OpenPanels, other.m_OpenPanels);
    swap(m_DocumentFolder, other.m_DocumentFolder);
}

void KVDaten::ClampLoadedValues()
{
    m_Zoom = std::clamp(m_Zoom, 10, 1000);
    m_EditorFont.m_size = std::max(1, m_EditorFont.m_size);
    // The main editor's selection indexes its text: one line per entry.
    uint64_t length = 0;
    for (const CpxObj& entry : *m_FunctionList)
        length += entry.Label().Length() + entry.ParamText().Length() + entry.m_expression.Length() + 5;
    const uint32_t bound = static_cast<uint32_t>(std::min<uint64_t>(length, UINT32_MAX));
    m_SelStart = std::min(m_SelStart, bound);
    m_SelEnd = std::min(m_SelEnd, bound);
    for (EquationsObj& equations : *m_EquationsList) {
        equations.m_Font.m_size = std::max(1, equations.m_Font.m_size);
        equations.m_WinWidth = std::max(0, equations.m_WinWidth);
        equations.m_WinHeight = std::max(0, equations.m_WinHeight);
        equations.m_SelStart = std::min(equations.m_SelStart, equations.m_Text.Length());
        equations.m_SelEnd = std::min(equations.m_SelEnd, equations.m_Text.Length());
    }
    for (DiagDataObj& diagram : *m_DiagramList)
        diagram.RepairSettings(false); // the window's set-up checks the main axes
    for (PictureObj& picture : *m_PictureList) {
        picture.m_WinWidth = std::max(0, picture.m_WinWidth);
        picture.m_WinHeight = std::max(0, picture.m_WinHeight);
    }
}

void KVDaten::WriteFontElement(KVXmlOut parent, const FontRec& font)
{
    WriteFontRecordElement(u"Font", font, parent);
}

void KVDaten::ReadFontElement(const KVXmlNode* node, FontRec& font)
{
    // A step element without its font element is refused, not read.
    if (node && node->GetChildren() && node->GetChildren()->GetType() == KVXML_ELEMENT_NODE)
        ReadFontRecordXml(font, node->GetChildren());
}

bool KVDaten::TakesChildrenOf(const RVPStr& name) const
{
    return IsXmlName(name, u"Functions") || HasXmlNamePrefix(name, u"Diagram");
}

bool KVDaten::ReadsFlat(const RVPStr& parentName, std::u16string_view childName) const
{
    // The units compared as one block (unit by unit, each comparison is a
    // traced call in a fuzzing build), and only where the first unit is the
    // prefix's (most children are settings).
    const char16_t first = childName.empty() ? u'\0' : *childName.data();
    const auto begins = [childName](std::u16string_view prefix) {
        return childName.size() >= prefix.size() &&
            std::memcmp(childName.data(), prefix.data(), prefix.size() * sizeof(char16_t)) == 0;
    };
    if ((first == u'G' && begins(u"Graph")) || (first == u'L' && begins(u"Label")))
        return false;
    return HasXmlNamePrefix(parentName, u"Diagram");
}

void KVDaten::OnXmlElement(KVXmlDocument& partial, bool continues)
{
    m_FlatDiagram = {};
    m_OwedYZeros.Settle(); // the element may read or change that graph
    // A diagram the budget leaves out is refused at its first child and
    // counted once: its other children would only be refused again.
    if (continues && m_StreamedDiagramLeftOut)
        return;
    ReadDocumentXml(*this, partial);
    if (!continues)
        NoteStreamedDiagram(partial);
}

void KVDaten::OnXmlFlatElement(KVXmlDocument& partial, const KVXmlFlatNode& child, bool continues)
{
    // As OnXmlElement with child in partial.
    m_OwedYZeros.Settle();
    if (continues && m_StreamedDiagramLeftOut)
        return;
    // A later child of the diagram the one before was read into goes there
    // at once while the list is as it was then: the same tree would be read
    // for the same element number and the cursor put where it stands (a
    // diagram has some 25 such children).
    const FlatDiagram& last = m_FlatDiagram;
    if (continues && last.diagram && last.list == m_DiagramList.get() && last.layout == m_DiagramList->Layout() &&
        last.index == m_DiagramList->Index()) {
        ReadDiagramChildXml(*last.diagram, child);
        return;
    }
    m_FlatDiagram = {ReadDocumentXml(*this, partial, child), m_DiagramList.get(), m_DiagramList->Layout(),
                     m_DiagramList->Index()};
    if (!continues)
        NoteStreamedDiagram(partial);
}

void KVDaten::NoteStreamedDiagram(const KVXmlDocument& partial)
{
    const KVXmlNode* top = partial.GetRoot() ? partial.GetRoot()->GetChildren() : nullptr;
    const bool diagram = top && HasXmlNamePrefix(top->GetName(), u"Diagram");
    const int n = diagram ? ElementNumber(top->GetName(), 7) : -1;
    m_StreamedDiagramLeftOut = n >= 1 && m_DiagramList->Count() < n;
}

void KVDaten::OnXmlCDataSection(KVXmlDocument& partial)
{
    // The full pass meets every element of the partial tree again: what
    // is left out is counted there.
    m_FlatDiagram = {};
    const long dropped = m_ReadBudget.Dropped();
    m_ReadingSection = true;
    ReadDocumentXml(*this, partial);
    m_ReadingSection = false;
    m_ReadBudget.UncountDropsSince(dropped);
}

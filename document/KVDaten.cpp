// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVDaten.h"

#include "base/KVXmlValues.h"
#include "document/KVDocumentXml.h"
#include "document/KVValueElements.h"

KVDaten::KVDaten(const NumListFormat& format)
    : m_PictureList(std::make_unique<PictureArrObj>())
    , m_EquationsList(std::make_unique<EquationsArrObj>())
    , m_FunctionList(std::make_unique<FunctionArrObj>())
    , m_Format(format)
{
    Reset();
}

KVDaten::~KVDaten() = default;

void KVDaten::Reset()
{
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
    m_ApproxErgStr.Clear();
    m_ApproxParamStr.Clear();
    for (int i = 0; i < 3; ++i) {
        m_ApproxXStr[i].Clear();
        m_ApproxYStr[i].Clear();
    }
    m_ApproxMode = 0;
    m_ApproxCurGraph = false;
    m_ApproxNumPts = 10;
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

void KVDaten::WriteFontElement(KVXmlNode* parent, const FontRec& font)
{
    WriteFontRecordElement(u"Font", font, parent);
}

void KVDaten::ReadFontElement(const KVXmlNode* node, FontRec& font)
{
    // A step element without its font element is refused, not read.
    if (node && node->GetChildren() && node->GetChildren()->GetType() == KVXML_ELEMENT_NODE)
        ReadFontRecordXml(font, node->GetChildren());
}

void KVDaten::OnXmlCDataSection(KVXmlDocument& partial)
{
    ReadDocumentXml(*this, partial);
}

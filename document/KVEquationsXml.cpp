// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVEquationsXml.h"

#include "base/KVXmlText.h"
#include "base/KVXmlValues.h"
#include "document/EquationsObj.h"
#include "document/KVValueElements.h"

#include <algorithm>

// Turns the members of an EquationsObj into the child elements of one XML element and back again.
// The writer puts them out in a fixed order, while the reader makes one pass over the children and
// picks the member by element name, so the order in a file does not matter. A name that occurs
// twice leaves the later value, and a missing one leaves the member as it was. The text goes out
// escaped and is unescaped after reading, so both sides must change together.
void WriteEquationsXml(const EquationsObj& equations, KVXmlOut parent)
{
    AddIntElement(u"WinXPos", equations.m_WinXPos, parent);
    AddIntElement(u"WinYPos", equations.m_WinYPos, parent);
    AddIntElement(u"WinWidth", equations.m_WinWidth, parent);
    AddIntElement(u"WinHeight", equations.m_WinHeight, parent);
    WriteFontRecordElement(u"Font", equations.m_Font, parent);
    AddIntElement(u"Options", static_cast<int32_t>(equations.m_Options), parent);
    AddIntElement(u"ScrollPosX", static_cast<int32_t>(equations.m_ScrollPosX), parent);
    AddIntElement(u"ScrollPosY", static_cast<int32_t>(equations.m_ScrollPosY), parent);
    AddUnsignedElement(u"SelStart", equations.m_SelStart, parent);
    AddUnsignedElement(u"SelEnd", equations.m_SelEnd, parent);
    // Counted from the text at the moment of writing; the reader has no branch for "Lines", so a
    // wrong count in a file changes nothing.
    AddIntElement(u"Lines", CountLines(equations.m_Text.Buffer()), parent);
    parent.AddEscapedValue(u"Equations", -1, equations.m_Text.View());
}

void ReadEquationsXml(EquationsObj& equations, const KVXmlNode& element)
{
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        // Children that are no elements, such as text between the tags, carry no member and are
        // passed over.
        if (child->GetType() != KVXML_ELEMENT_NODE)
            continue;
        const RVPStr& name = child->GetName();
        if (IsXmlName(name, u"WinXPos"))
            equations.m_WinXPos = ReadIntValue(*child);
        else if (IsXmlName(name, u"WinYPos"))
            equations.m_WinYPos = ReadIntValue(*child);
        else if (IsXmlName(name, u"WinWidth"))
            equations.m_WinWidth = ReadIntValue(*child);
        else if (IsXmlName(name, u"WinHeight"))
            equations.m_WinHeight = ReadIntValue(*child);
        else if (IsXmlName(name, u"Options"))
            equations.m_Options = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"ScrollPosX"))
            equations.m_ScrollPosX = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"ScrollPosY"))
            equations.m_ScrollPosY = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"SelStart"))
            equations.m_SelStart = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"SelEnd"))
            equations.m_SelEnd = ReadUnsignedValue(*child);
        else if (IsXmlName(name, u"Font"))
            ReadFontRecordXml(equations.m_Font, child);
        else if (IsXmlName(name, u"Equations")) {
            // The raw text must be in m_Text first, because the unescaping then works on it in
            // place.
            ReadXmlText(*child, equations.m_Text);
            UnescapeControlChars(equations.m_Text);
        }
    }
}

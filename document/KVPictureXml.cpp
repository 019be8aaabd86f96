// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVPictureXml.h"

#include "base/KVXmlValues.h"
#include "document/KVValueElements.h"
#include "document/PictureObj.h"

#include <algorithm>

// Converts a picture record to the child elements of its XML element and back. The writer emits a
// fixed sequence, while the reader takes the children in whatever order they come and leaves a
// field alone when its element is absent, so one picture can be filled from partial elements. The
// byte count is the one value that depends on another child, so the reader applies it after the
// walk.
void WritePictureXml(const PictureObj& picture, KVXmlOut parent)
{
    AddIntElement(u"WinXPos", picture.m_WinXPos, parent);
    AddIntElement(u"WinYPos", picture.m_WinYPos, parent);
    AddIntElement(u"WinWidth", picture.m_WinWidth, parent);
    AddIntElement(u"WinHeight", picture.m_WinHeight, parent);
    AddTextElement(u"Type", picture.m_Type, parent);
    AddIntElement(u"Size", picture.Size(), parent);
    AddBase64Element(u"DataBase64", picture.m_Data.data(), picture.m_Data.size(), parent);
}

void ReadPictureXml(PictureObj& picture, const KVXmlNode& element)
{
    bool sizeGiven = false;
    int32_t size = 0;
    for (const KVXmlNode* child = element.GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() != KVXML_ELEMENT_NODE)
            continue;
        const RVPStr& name = child->GetName();
        if (IsXmlName(name, u"WinXPos"))
            picture.m_WinXPos = ReadIntValue(*child);
        else if (IsXmlName(name, u"WinYPos"))
            picture.m_WinYPos = ReadIntValue(*child);
        else if (IsXmlName(name, u"WinWidth"))
            picture.m_WinWidth = std::max(0, ReadIntValue(*child));
        else if (IsXmlName(name, u"WinHeight"))
            picture.m_WinHeight = std::max(0, ReadIntValue(*child));
        else if (IsXmlName(name, u"Type"))
            ReadXmlText(*child, picture.m_Type);
        else if (IsXmlName(name, u"Size")) {
            // Only remembered here: WritePictureXml puts "Size" before the data, so cutting now
            // would act on bytes not yet decoded.
            size = ReadIntValue(*child);
            sizeGiven = true;
        } else if (IsXmlName(name, u"DataBase64"))
            TakeBase64Value(*child, picture.m_Data);
        else if (IsXmlName(name, u"Data"))
            TakeHexValue(*child, picture.m_Data);
    }
    // With 6 decoded bytes, a size of 5 drops the last one, 0 drops them all and 10 changes
    // nothing. When the element has no data child, the cut applies to the bytes picture already
    // held.
    if (sizeGiven && size >= 0 && static_cast<size_t>(size) < picture.m_Data.size())
        picture.m_Data.resize(static_cast<size_t>(size));
}

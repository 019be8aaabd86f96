// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/KVEditTextData.h"

#include "base/RVPStr.h"
#include "editor/EditClipText.h"
#include "editor/ExternalText.h"
#include "platform/KVClipboardFormats.h"

KVEditTextData::KVEditTextData()
{
    m_private = new wxCustomDataObject(KVClipboardFormats::TextData());
    m_text = new wxTextDataObject;
    // Both parts also stay reachable as members, since ReceivedText has to read from the one the
    // data arrived in.
    Add(m_private, true); // the composite owns both
    Add(m_text);
}

KVEditTextData::KVEditTextData(const RVPStr& styled, bool brackets)
{
    // The two members stay null here, and ReceivedText returns an empty text for an object made
    // this way.
    AddFormats(*this, styled, brackets);
}

void KVEditTextData::AddFormats(wxDataObjectComposite& composite, const RVPStr& styled, bool brackets)
{
    const std::vector<uint8_t> bytes = EditClipText::EncodePrivate(styled);
    auto* own = new wxCustomDataObject(KVClipboardFormats::TextData());
    // SetData copies the bytes, so the local vector may go at the end of this method.
    own->SetData(bytes.size(), bytes.data());
    composite.Add(own);
    composite.Add(new wxTextDataObject(ToWxString(EditClipText::PlainForOthers(styled, brackets))), true);
}

FormatStrObj KVEditTextData::ReceivedText() const
{
    if (!m_private)
        return {};
    // With no bytes in our own format the plain text part is read instead.
    if (GetReceivedFormat() == m_private->GetFormat() && m_private->GetSize() > 0)
        return EditClipText::DecodePrivate(m_private->GetData(), m_private->GetSize());
    const RVPStr plain = FromWxString(m_text->GetText());
    return FormatStrObj(NormaliseExternalText(plain.View()));
}

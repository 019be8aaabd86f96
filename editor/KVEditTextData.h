// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "typeset/FormatStrObj.h"

#include <wx/dataobj.h>

/// An editor's text as a data object of the clipboard and of drag and drop:
/// our own format "Kalvora Text Data 1.0" (style codes kept, for our
/// editors) first, plain text with "\n" line ends (for every other program)
/// second. Made with a text it offers both; made empty it receives either,
/// our own format when the other side offers it.
class KVEditTextData : public wxDataObjectComposite {
public:
    /// Empty, to receive.
    KVEditTextData();
    /// Offers styled (style codes, "\r\n" line breaks); the plain text is
    /// wrapped in "(" and ")" with brackets.
    KVEditTextData(const RVPStr& styled, bool brackets);

    /// Adds the formats of styled to any composite (a clipboard copy adds
    /// pictures besides); plain text is the preferred format.
    static void AddFormats(wxDataObjectComposite& composite, const RVPStr& styled, bool brackets);

    /// The text received, in the form the line model holds: our own format
    /// checked (EditClipText::DecodePrivate), plain text normalised. Empty
    /// when nothing came.
    FormatStrObj ReceivedText() const;

private:
    wxCustomDataObject* m_private = nullptr;
    wxTextDataObject* m_text = nullptr;
};

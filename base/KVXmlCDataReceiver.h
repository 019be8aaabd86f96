// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class KVXmlDocument;

/// KVXmlCDataReceiver: the streaming target of a KVXmlDocument, implemented
/// by the document data, which hands each section to the document reader.
/// Large values (graph points, pictures) travel as base64 in CDATA sections;
/// the receiver gets every section as soon as the parser has read it, so
/// they never sit in the tree all at once.
class KVXmlCDataReceiver {
public:
    virtual ~KVXmlCDataReceiver() = default;

    /// Called during KVXmlDocument::Load, once per CDATA section, in file
    /// order. partial holds a copy of the root and of every element that
    /// encloses the section (type, name and content only, each the only
    /// child of the one above) and, at the bottom, the CDATA node with the
    /// section's chunks. The receiver may take the chunks out of the CDATA
    /// node; partial and everything left in it are deleted after the call.
    /// The receiver must not throw: an exception stops the parse, which then
    /// fails.
    virtual void OnXmlCDataSection(KVXmlDocument& partial) = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

class KVXmlDocument;
class KVXmlFlatNode;
class RVPStr;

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

    /// Whether the receiver also takes the elements under the root while the
    /// parse goes on (OnXmlElement), so that the tree never holds more than
    /// the element being read: the loaded tree then holds the root alone.
    /// Texts and comments directly under the root, or directly under an
    /// element whose children are taken one by one, are dropped then.
    virtual bool TakesElements() const { return false; }
    /// With TakesElements: whether the children of the root's child named
    /// name are handed one by one, each when it ends, instead of the whole
    /// element at its end. Only for elements whose reader reads each child
    /// by itself.
    virtual bool TakesChildrenOf(const RVPStr& name) const
    {
        (void)name;
        return false;
    }
    /// With TakesChildrenOf(parentName): whether the child named childName
    /// is handed as a flat tree (OnXmlFlatElement) instead of in the tree
    /// (OnXmlElement). Only for children whose reader reads a KVXmlFlatNode
    /// as it reads the same KVXmlNode, and takes no CDATA chunks from it (a
    /// section within still comes to OnXmlCDataSection, with the enclosing
    /// elements copied as ever).
    virtual bool ReadsFlat(const RVPStr& parentName, std::u16string_view childName) const
    {
        (void)parentName;
        (void)childName;
        return false;
    }
    /// Called during KVXmlDocument::Load with every block the parser reads,
    /// before any of its events; last is true for the block the input ends
    /// with.
    virtual void OnXmlBlockRead(std::string_view bytes, bool last)
    {
        (void)bytes;
        (void)last;
    }
    /// With TakesElements: called once per element taken, in file order.
    /// partial holds the root (with its properties), the element below it
    /// and, when the element's children are taken one by one, the child that
    /// just ended; nothing else of the document. Such an element without
    /// element children is handed once, empty, at its end. continues is true
    /// for every child but the first of the same element. Whatever the
    /// receiver leaves in partial is deleted after the call. The receiver
    /// must not throw.
    virtual void OnXmlElement(KVXmlDocument& partial, bool continues)
    {
        (void)partial;
        (void)continues;
    }
    /// In place of OnXmlElement for a child that ReadsFlat: partial holds the
    /// root and the element below it, without children; child is the child
    /// that just ended, with all it holds. Valid for the call only.
    virtual void OnXmlFlatElement(KVXmlDocument& partial, const KVXmlFlatNode& child, bool continues)
    {
        (void)partial;
        (void)child;
        (void)continues;
    }
};

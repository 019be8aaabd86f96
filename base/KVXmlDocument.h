// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/KVXmlNode.h"
#include "base/RVPStr.h"

#include <iosfwd>

class KVXmlCDataReceiver;
class wxString;

/// KVXmlDocument: an XML document of the program (a "*.rud" document, a
/// macro file, a macro step) as version, encoding and root element. Save
/// writes the tree as the program's files look: a declaration line, two
/// blanks of indentation per level, a text on the line of its element. Load
/// reads any well-formed file with the expat parser.
class KVXmlDocument {
public:
    /// Version "1.0", encoding "utf-8", no root. With a streaming target,
    /// Load hands every CDATA section to it instead of keeping it in the tree.
    explicit KVXmlDocument(KVXmlCDataReceiver* streamingTarget = nullptr);
    ~KVXmlDocument();
    KVXmlDocument(const KVXmlDocument&) = delete;
    KVXmlDocument& operator=(const KVXmlDocument&) = delete;

    /// Deletes the old root tree and takes node (which may be null).
    void SetRoot(KVXmlNode* node);
    KVXmlNode* GetRoot() const { return m_root; }
    /// Gives the root up; the document has none afterwards.
    KVXmlNode* DetachRoot();

    const RVPStr& GetVersion() const { return m_version; }
    const RVPStr& GetEncoding() const { return m_encoding; }
    void SetVersion(const char16_t* version) { m_version.Assign(version ? version : u""); }
    /// The encoding of text nodes, property values and names on Save.
    void SetEncoding(const char16_t* encoding) { m_encoding.Assign(encoding ? encoding : u""); }

    KVXmlCDataReceiver* GetStreamingTarget() const { return m_streamingTarget; }

    /// Writes the tree. CDATA nodes give their chunks up while being written,
    /// so their bytes are written once: writers build a tree, save it and
    /// discard it. False when there is no root (nothing written), when a name
    /// cannot be written in the document's encoding or a CDATA section holds
    /// "]]>" (the file would not read back), or when the stream fails.
    bool Save(std::ostream& out);

    /// Parses the whole stream. On success the document takes the version,
    /// encoding and root read (replacing its old root) and returns true. On
    /// a parse error it keeps its old root, returns false and, when message
    /// is given, sets it to "XML parsing error: '%s' at line %d" (translated)
    /// with the parser's message and line. It shows and logs nothing: the
    /// caller decides what the user sees.
    bool Load(std::istream& in, wxString* message = nullptr);
    /// After a failed Load: whether the input ended inside the document (a
    /// file cut short), and the line the parser stopped at.
    bool LoadEndedEarly() const { return m_loadEndedEarly; }
    int LoadErrorLine() const { return m_loadErrorLine; }

private:
    RVPStr m_version;
    RVPStr m_encoding;
    KVXmlNode* m_root = nullptr;
    KVXmlCDataReceiver* m_streamingTarget; // not owned
    bool m_loadEndedEarly = false;
    int m_loadErrorLine = 0;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KVXmlDocument.h"

#include "base/KVXmlParsingContext.h"
#include "base/KVXmlWriter.h"

#include <wx/string.h>
#include <wx/translation.h>

// Owns one element tree and carries it to and from streams. Load runs a parsing context and takes
// over its root, version and encoding only once the parse has succeeded; Save hands the same three
// to a writer.
KVXmlDocument::KVXmlDocument(KVXmlCDataReceiver* streamingTarget)
    : m_version(u"1.0")
    , m_encoding(u"utf-8")
    , m_streamingTarget(streamingTarget)
{
}

KVXmlDocument::~KVXmlDocument()
{
    delete m_root;
}

void KVXmlDocument::SetRoot(KVXmlNode* node)
{
    // Setting the root already held must stop here, or the delete below would free the very tree
    // that is then kept.
    if (node == m_root)
        return;
    delete m_root;
    m_root = node;
}

KVXmlNode* KVXmlDocument::DetachRoot()
{
    KVXmlNode* root = m_root;
    m_root = nullptr;
    return root;
}

bool KVXmlDocument::Save(std::ostream& out)
{
    if (!m_root)
        return false;
    KVXmlWriter writer(out, m_encoding);
    return writer.WriteDocument(m_version, *m_root);
}

bool KVXmlDocument::Load(std::istream& in, wxString* message)
{
    KVXmlParsingContext context(m_streamingTarget);
    RVPStr errorText;
    int errorLine = 0;
    const bool parsed = context.Parse(in, errorText, errorLine);
    // Both results are set on success too, so a good load wipes what an earlier failed one left.
    m_loadEndedEarly = !parsed && context.EndedEarly();
    m_loadErrorLine = parsed ? 0 : errorLine;
    if (!parsed) {
        if (message)
            *message = wxString::Format(_("XML parsing error: '%s' at line %d"), ToWxString(errorText), errorLine);
        return false;
    }
    SetRoot(context.TakeRoot());
    m_version = context.GetVersion();
    m_encoding = context.GetEncoding();
    return true;
}

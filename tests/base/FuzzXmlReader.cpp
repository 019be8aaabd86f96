// SPDX-License-Identifier: GPL-3.0-or-later
// Reads arbitrary bytes as an XML document, with and without a streaming
// target that decodes every CDATA section. A document that reads and names
// no other encoding than UTF-8 must write a file that reads again; anything
// else aborts.
#include "base/KVXmlCDataReceiver.h"
#include "base/KVXmlDocument.h"
#include "base/KVXmlValues.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

class DecodingReceiver : public KVXmlCDataReceiver {
public:
    void OnXmlCDataSection(KVXmlDocument& partial) override
    {
        // Walk down to the CDATA node and decode it as the document reader does.
        KVXmlNode* node = partial.GetRoot();
        while (node && node->GetChildren())
            node = node->GetChildren();
        if (!node || node->GetType() != KVXML_CDATA_SECTION_NODE || !node->GetCDataChunks())
            std::abort();
        const size_t bound = CDataSize(*node->GetCDataChunks());
        std::string bytes;
        DecodeCDataBase64(*node->GetCDataChunks(), bytes);
        if (bytes.size() > bound)
            std::abort();
        ElementNameIndex(node->GetParent() ? node->GetParent()->GetName().Buffer() : u"");
    }
};

bool IsUtf8(const RVPStr& encoding)
{
    return encoding == u"utf-8" || encoding == u"UTF-8" || encoding == u"utf8" || encoding == u"UTF8";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);

    DecodingReceiver receiver;
    KVXmlDocument streamed(&receiver);
    std::istringstream first(input);
    streamed.Load(first);

    KVXmlDocument doc;
    std::istringstream second(input);
    if (!doc.Load(second))
        return 0;
    std::ostringstream out;
    if (!IsUtf8(doc.GetEncoding())) {
        // Other encodings take the writer's conversion paths; CDATA bytes go
        // out unchanged there, so the result need not read back.
        doc.Save(out);
        return 0;
    }
    if (!doc.Save(out))
        std::abort(); // nothing read from a file can hold "]]>" in CDATA or an unwritable name
    KVXmlDocument again;
    std::istringstream written(out.str());
    if (!again.Load(written))
        std::abort();
    return 0;
}

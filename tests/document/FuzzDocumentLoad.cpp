// SPDX-License-Identifier: GPL-3.0-or-later
// Loads arbitrary bytes as a document in both formats (XML when the first
// character after blanks is "<", else the older text format), brings the
// values into range, converts the number texts as an open does, then
// writes the result and reads it again: nothing read may crash, hang or
// make the writer produce a file that does not read back.
#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"
#include "document/KVDocumentXml.h"
#include "document/KVLegacyDocument.h"

#include <wx/log.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    wxLog::EnableLogging(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size)
{
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const size_t first = input.find_first_not_of(" \t\r\n");
    KVDaten data(NumListFormat(u";", u",", 0));
    data.m_DocumentFolder = "/nonexistent-kalvora-fuzz";
    std::istringstream in(input);
    for (const bool xml : {true, false}) {
        in.clear();
        in.seekg(xml ? static_cast<std::streamoff>(first == std::string::npos ? 0 : first) : 0);
        data.ResetToNew();
        data.ReadBudget().Reset();
        if (xml ? !LoadDocumentXml(data, in) : !ReadLegacyDocument(data, in))
            continue;
        data.ClampLoadedValues();
        ToDisplayFormat(data);
        ToFileFormat(data);
        std::ostringstream out;
        if (!WriteDocumentXml(data, out))
            std::abort();
        KVDaten again;
        std::istringstream written(out.str());
        if (!LoadDocumentXml(again, written))
            std::abort(); // whatever was read must write a file that reads
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVUrlLauncher.h"

#include <wx/utils.h>

namespace {

// Turns an address into a program start: KVOpenUrl builds a two-entry argument vector and hands it
// to the launcher that Get() yields, either the installed one or the built-in one that calls
// wxExecute. KVPercentEncode stands apart from that path and prepares text to be placed in such an
// address.
class ProgramLauncher final : public KVUrlLauncher {
public:
    bool Launch(const std::vector<wxString>& argv) override
    {
        if (argv.empty())
            return false;
        // The bytes stay alive until wxExecute has started the program.
        std::vector<wxScopedCharBuffer> bytes;
        bytes.reserve(argv.size());
        std::vector<const char*> args;
        for (const wxString& arg : argv) {
            bytes.push_back(arg.utf8_str());
            args.push_back(bytes.back().data());
        }
        // wxExecute finds the end of the arguments by this null pointer.
        args.push_back(nullptr);
        return wxExecute(args.data(), wxEXEC_ASYNC) > 0;
    }
};

KVUrlLauncher* g_installed = nullptr;

} // namespace

KVUrlLauncher& KVUrlLauncher::Get()
{
    static ProgramLauncher programs;
    return g_installed ? *g_installed : programs;
}

void KVUrlLauncher::Install(KVUrlLauncher* launcher)
{
    g_installed = launcher;
}

bool KVOpenUrl(const wxString& url)
{
    return KVUrlLauncher::Get().Launch({"xdg-open", url});
}

wxString KVPercentEncode(const wxString& text)
{
    static const char hex[] = "0123456789ABCDEF";
    const wxScopedCharBuffer utf8 = text.utf8_str();
    wxString encoded;
    for (size_t i = 0; i < utf8.length(); ++i) {
        // Where char is signed, a byte from 0x80 up would be negative without this cast and index
        // before the table.
        const unsigned char c = static_cast<unsigned char>(utf8.data()[i]);
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded += wxUniChar(c);
        } else {
            encoded += '%';
            // The high four bits give the first digit, the low four the second: a space (0x20)
            // becomes %20, and the two bytes C3 A4 become %C3%A4.
            encoded += hex[c >> 4];
            encoded += hex[c & 0x0F];
        }
    }
    return encoded;
}

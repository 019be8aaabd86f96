// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "helppages/HelpCatalogue.h"

#include <wx/init.h>
#include <wx/string.h>

#include <fstream>
#include <sstream>
#include <string>

namespace helptest {

/// One help folder as the build made it.
struct Folder {
    const char* m_Language;
    std::string m_Built; // the folder the program reads
    std::string m_Source; // the hand-written pages
    NumListFormat m_Format;
    bool m_German;
};

inline const Folder kFolders[] = {
    {"en", KV_HELP_BUILD_DIR, KV_HELP_SOURCE_DIR, DefaultNumListFormat, false},
    {"de", KV_GERMAN_BUILD_DIR, KV_HELP_SOURCE_DIR "/de", NumListFormat(u";", u",", 1), true},
};

inline std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

/// UTF-8 text with &, < and > escaped as the pages write them.
inline std::string Escaped(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

/// The catalogue of a German folder as UTF-8 texts; the text itself in an
/// English folder.
class Translator {
public:
    explicit Translator(const Folder& folder)
        : m_Catalogue((Toolkit(), folder.m_German ? folder.m_Built + "/kvde.mo" : std::string()))
    {
    }
    bool Ok(const Folder& folder) const
    {
        return m_Catalogue.IsLoaded() && m_Catalogue.IsTranslating() == folder.m_German;
    }
    std::string operator()(const char16_t* english) const
    {
        return ToWxString(m_Catalogue.Translate(english).c_str()).utf8_string();
    }

private:
    // The catalogue loader needs the toolkit's application object.
    static bool Toolkit()
    {
        static wxInitializer toolkit;
        return toolkit.IsOk();
    }
    HelpCatalogue m_Catalogue;
};

} // namespace helptest

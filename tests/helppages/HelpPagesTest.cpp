// SPDX-License-Identifier: GPL-3.0-or-later
// The help pages of both languages as the build installs them: the same
// pages in English and German, every link and contents or index entry
// leading to a page (and anchor) that is there, every page in the project
// and the contents, and the examples of the input-language page giving the
// values the page states.
#include "base/EvalCode.h"
#include "helppages/HelpExample.h"

#include "HelpSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using helptest::Folder;
using helptest::kFolders;

// Treats the help folders as sets of file names and their files as plain text searched with
// regular expressions; no HTML parser is involved. Pages lists what is there, Matches pulls the
// link targets out of a text, and the link test looks each local target up among the files. The
// example test takes code and stated result from table rows, undoes the escaping with Unescaped
// and lets HelpExample calculate the lines in the folder's number format.
std::set<std::string> Pages(const std::string& folder)
{
    std::set<std::string> pages;
    // The iterator does not descend, so the pages in the "de" subfolder are not counted among the
    // English ones. The extension must be exactly ".htm", which leaves out the contents, index and
    // project files.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".htm")
            pages.insert(entry.path().filename().string());
    return pages;
}

std::vector<std::string> Matches(const std::string& text, const std::regex& pattern)
{
    std::vector<std::string> found;
    // The pattern needs a capture group, as group 1 is what is collected. The iterators refer to
    // the text and the pattern, so both must outlive the loop.
    for (std::sregex_iterator i(text.begin(), text.end(), pattern), end; i != end; ++i)
        found.push_back((*i)[1].str());
    return found;
}

std::string Unescaped(std::string text)
{
    // The ampersand comes last: "&amp;lt;" must end as "&lt;", but with "&amp;" replaced first it
    // would go on to become "<".
    for (const auto& [entity, plain] :
         {std::pair<std::string, std::string>{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}}) {
        // The search resumes one character after the start of the replacement, so a restored "&"
        // is not read again: "&amp;amp;" becomes "&amp;" and stays so.
        for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, entity.size(), plain);
    }
    return text;
}

TEST(HelpPages, EachEnglishPageHasItsGermanPage)
{
    const std::set<std::string> english = Pages(KV_HELP_SOURCE_DIR);
    const std::set<std::string> german = Pages(KV_HELP_SOURCE_DIR "/de");
    EXPECT_EQ(english, german);
    // Two empty folders would also be equal; the lower bound rules that out.
    EXPECT_GE(english.size(), 28u);
}

TEST(HelpPages, EveryLinkResolvesAndEveryPageIsInTheContents)
{
    const std::regex href("(?:href|src)=\"([^\"]*)\"");
    const std::regex local("<param name=\"Local\" value=\"([^\"]*)\">");
    for (const Folder& folder : kFolders) {
        SCOPED_TRACE(folder.m_Language);
        const std::set<std::string> pages = Pages(folder.m_Built);
        ASSERT_TRUE(pages.count("functionref.htm"));
        // A link may be "page.htm", "page.htm#anchor" or "#anchor"; the last has no file part and
        // is looked up in the page it stands on.
        const auto resolves = [&](const std::string& from, const std::string& link) {
            const size_t hash = link.find('#');
            const std::string file = hash == std::string::npos ? link : link.substr(0, hash);
            const std::string target = file.empty() ? from : file;
            // ReadFile gives an empty text for a missing file, so existence is tested on its own;
            // otherwise a link without an anchor could not fail.
            if (!helptest::Exists(folder.m_Built + "/" + target))
                return false;
            if (hash == std::string::npos)
                return true;
            // The closing quote is part of the search, so the anchor "SIN" is not satisfied by
            // name="SINH".
            return helptest::ReadFile(folder.m_Built + "/" + target).find("name=\"" + link.substr(hash + 1) + "\"") !=
                std::string::npos;
        };
        for (const std::string& page : pages) {
            for (const std::string& link : Matches(helptest::ReadFile(folder.m_Built + "/" + page), href)) {
                // Only the beginning of the link is tested. Web and mail addresses are not
                // followed, so the test needs no network.
                if (link.rfind("http", 0) != 0 && link.rfind("mailto:", 0) != 0) {
                    EXPECT_TRUE(resolves(page, link)) << page << " -> " << link;
                }
            }
        }
        const std::string contents = helptest::ReadFile(folder.m_Built + "/kv.hhc");
        const std::vector<std::string> listed = Matches(contents, local);
        for (const std::string& file : {std::string("kv.hhc"), std::string("kv.hhk")})
            for (const std::string& link : Matches(helptest::ReadFile(folder.m_Built + "/" + file), local))
                EXPECT_TRUE(resolves("", link)) << file << " -> " << link;
        const std::string project = helptest::ReadFile(folder.m_Built + "/kv.hhp");
        for (const std::string& page : pages) {
            if (page == "gpl.html")
                continue;
            EXPECT_NE(std::find(listed.begin(), listed.end(), page), listed.end()) << page << " not in the contents";
            // The line breaks on both sides demand a whole line; without them "ref.htm" would be
            // found inside "functionref.htm".
            EXPECT_NE(project.find("\n" + page + "\n"), std::string::npos) << page << " not in the project";
        }
    }
}

TEST(HelpPages, TheInputLanguageExamplesGiveTheStatedValues)
{
    // The lazy groups stop at the first closing tag, so a match stays within its row. The dot does
    // not match a line break, so a row has to stand on one line of the page.
    const std::regex example("<tr class=\"kv-example\"><td><code>(.*?)</code></td><td>(.*?)</td></tr>");
    for (const Folder& folder : kFolders) {
        SCOPED_TRACE(folder.m_Language);
        const helptest::Translator translate(folder);
        ASSERT_TRUE(translate.Ok(folder));
        const std::string page = helptest::ReadFile(folder.m_Source + "/language.htm");
        int count = 0;
        for (std::sregex_iterator i(page.begin(), page.end(), example), end; i != end; ++i, ++count) {
            const std::string code = Unescaped((*i)[1].str());
            const std::string stated = Unescaped((*i)[2].str());
            HelpExample lines;
            // Splits at "<br>": "a<br>b" gives "a" and "b". The bound includes the size itself, so
            // a text ending in "<br>" yields an empty last line.
            for (size_t from = 0; from <= code.size();) {
                const size_t br = code.find("<br>", from);
                const std::string line = code.substr(from, br == std::string::npos ? std::string::npos : br - from);
                lines.m_Lines.emplace_back(FromWxString(wxString::FromUTF8(line)).View());
                if (br == std::string::npos)
                    break;
                from = br + 4;
            }
            const HelpExample::Outcome out = lines.Evaluate(folder.m_Format);
            // The stated cell holds either a value or, for an example that fails, the error text
            // in the folder's language.
            const std::string value = out.m_Code != 0
                ? translate(EvalCodeText(out.m_Code))
                : ToWxString(lines.ValueText(folder.m_Format).c_str()).utf8_string();
            EXPECT_EQ(value, stated) << code;
        }
        // Rows whose markup no longer fits the pattern are not seen at all, so a minimum count
        // keeps the loop from passing with nothing checked.
        EXPECT_GE(count, 15);
    }
}

} // namespace

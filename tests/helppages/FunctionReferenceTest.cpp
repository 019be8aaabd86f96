// SPDX-License-Identifier: GPL-3.0-or-later
// The function references the build generates from the function table, in
// both languages: an entry for every row, found by name in the help index,
// with the row's text in the folder's language and an example that the
// evaluator calculates without failing.
#include "helppages/FunctionReference.h"
#include "eval/FunctionTable.h"

#include "HelpSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using helptest::Folder;
using helptest::kFolders;

TEST(FunctionReference, EveryRowHasItsEntryAndIndexEntryInBothLanguages)
{
    for (const Folder& folder : kFolders) {
        SCOPED_TRACE(folder.m_Language);
        const helptest::Translator translate(folder);
        ASSERT_TRUE(translate.Ok(folder));
        const std::string page = helptest::ReadFile(folder.m_Built + "/" + FunctionReference::kPageName);
        const std::string index = helptest::ReadFile(folder.m_Built + "/kv.hhk");
        ASSERT_FALSE(page.empty());
        for (int row = 1; row < kFunctionTableRows; ++row) {
            const std::string name = HtmlText(FunctionTable[row].name);
            SCOPED_TRACE(name);
            const std::string anchor = "<a name=\"" + FunctionReference::Anchor(row) + "\"></a>";
            const size_t entry = page.find(anchor);
            ASSERT_NE(entry, std::string::npos);
            // The heading names the row, the text after it is the row's text
            // in the folder's language.
            EXPECT_LT(page.find(name, entry), page.find("</h4>", entry));
            const size_t end = page.find("<h4>", entry);
            const std::string body = page.substr(entry, end == std::string::npos ? std::string::npos : end - entry);
            const std::string meaning = helptest::Escaped(translate(FunctionTable[row].help));
            const std::string original = HtmlText(FunctionTable[row].help);
            EXPECT_NE(body.find(meaning), std::string::npos) << body;
            if (meaning != original) {
                EXPECT_EQ(body.find(original), std::string::npos) << "English text left";
            }
            EXPECT_NE(index.find("<param name=\"Name\" value=\"" + name + "\">\n<param name=\"Local\" value=\"" +
                                 FunctionReference::kPageName + "#" + FunctionReference::Anchor(row) + "\">"),
                      std::string::npos);
            // Every example calculates, in the page's own number format.
            const HelpExample::Outcome out =
                FunctionReference(nullptr, folder.m_Format).DisplayExample(row).Evaluate(folder.m_Format);
            EXPECT_EQ(out.m_Code, 0);
        }
    }
}

TEST(FunctionReference, ExamplesShowWhatTheEvaluatorGives)
{
    // Values known apart from the evaluator, as the page states them.
    const struct {
        const char16_t* name;
        const char* english;
        const char* german;
    } cases[] = {
        {u"SIN", "SIN(PI/2)</code> gives <b>1</b>", "SIN(PI/2)</code> ergibt <b>1</b>"},
        {u"FAC", "FAC(5)</code> gives <b>120</b>", "FAC(5)</code> ergibt <b>120</b>"},
        {u"INT", "INT(-2.5)</code> gives <b>-2</b>", "INT(-2,5)</code> ergibt <b>-2</b>"},
        {u"MAX", "MAX(1, 2)</code> gives <b>2</b>", "MAX(1; 2)</code> ergibt <b>2</b>"},
        {u"CPX", "CPX(1, 2)</code> gives <b>1 + 2*J</b>", "CPX(1; 2)</code> ergibt <b>1 + 2*J</b>"},
        {u"ABS", "ABS(-2.5)</code> gives <b>2.5</b>", "ABS(-2,5)</code> ergibt <b>2,5</b>"},
        {u"X", "X^2</code> at x = 3 gives <b>9</b>", "X^2</code> bei x = 3 ergibt <b>9</b>"},
        {u"D", "D(X^2)</code> over x from 1 to 3 in steps of 1 gives <b>5</b>",
         "D(X^2)</code> über x von 1 bis 3 in Schritten von 1 ergibt <b>5</b>"},
        {u"VAL", "[a] = 7<br>[b] = VAL(0)*2</code> gives <b>14</b>",
         "[a] = 7<br>[b] = VAL(0)*2</code> ergibt <b>14</b>"},
    };
    const std::string english = helptest::ReadFile(std::string(KV_HELP_BUILD_DIR) + "/functionref.htm");
    const std::string german = helptest::ReadFile(std::string(KV_GERMAN_BUILD_DIR) + "/functionref.htm");
    for (const auto& c : cases) {
        EXPECT_NE(english.find(c.english), std::string::npos) << c.english;
        EXPECT_NE(german.find(c.german), std::string::npos) << c.german;
    }
}

} // namespace

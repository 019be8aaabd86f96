// SPDX-License-Identifier: GPL-3.0-or-later
// Labels of a formula text: outside comments, closed by ']', each once in
// code-unit order.
#include "dialogs/CollectLabels.h"

#include <gtest/gtest.h>
#include <wx/string.h>

#include <string>

namespace {

std::u16string Collected(std::initializer_list<const char16_t*> texts, bool withBrackets)
{
    RVPStrSet labels;
    for (const char16_t* text : texts)
        CollectLabels(text, labels, withBrackets);
    std::u16string joined;
    for (const RVPStr& label : labels)
        joined += (joined.empty() ? u"" : u" ") + std::u16string(label.View());
    return joined;
}

TEST(CollectLabels, FindsClosedLabelsOutsideComments)
{
    struct Case {
        const char16_t* text;
        const char16_t* withBrackets;
        const char16_t* bare;
    } cases[] = {
        {u"[a] = [b]*\"[c]\"+[d", u"[a] [b]", u"a b"}, // [c] is a comment, [d is not closed
        {u"[] + [x]", u"[x]", u"x"},
        {u"[a\"b] = 1", u"[a\"b]", u"a\"b"}, // a quote inside a label is part of its name
        {u"[[y]", u"[[y]", u"[y"},
        {u"\"open [z]", u"", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Collected({c.text}, true), c.withBrackets) << ToWxString(c.text).utf8_string();
        EXPECT_EQ(Collected({c.text}, false), c.bare) << ToWxString(c.text).utf8_string();
    }
}

TEST(CollectLabels, ListsEachLabelOnceInCodeUnitOrder)
{
    EXPECT_EQ(Collected({u"[x] = [a]", u"[B] = [x]*2"}, false), u"B a x");
}

} // namespace

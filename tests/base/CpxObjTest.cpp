// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/CpxObj.h"
#include "base/FunctionArrObj.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CpxObj MakeEntry()
{
    CpxObj e;
    e.EditLabel().Assign(u"[f]");
    e.EditParamText().Assign(u"(a,b)");
    e.m_expression.Assign(u"a+b");
    e.m_flags = CpxObj::FlagValueCurrent | CpxObj::FlagLineChanged;
    e.m_value = Cpx(1.5, -2.0);
    e.EditParams();
    e.Params()->m_texts.emplace_back(u"1");
    e.Params()->m_values.emplace_back(1.0);
    return e;
}

TEST(CpxTest, Construction)
{
    EXPECT_EQ(Cpx(), Cpx(0.0, 0.0));
    const Cpx r(2.5);
    EXPECT_EQ(r.m_re, 2.5);
    EXPECT_EQ(r.m_im, 0.0);
    const double re = 1, im = -3;
    const Cpx c(re, im);
    EXPECT_EQ(c.m_re, 1.0);
    EXPECT_EQ(c.m_im, -3.0);
}

TEST(CpxObjTest, CopyLeavesParsedArgumentsBehind)
{
    CpxObj source = MakeEntry();
    ASSERT_TRUE(source.Params());
    const CpxObj copy(source);
    EXPECT_EQ(copy.Label(), u"[f]");
    EXPECT_EQ(copy.ParamText(), u"(a,b)");
    EXPECT_EQ(copy.m_expression, u"a+b");
    EXPECT_EQ(copy.m_flags, 9);
    EXPECT_EQ(copy.m_value, Cpx(1.5, -2.0));
    EXPECT_FALSE(copy.Params());
    EXPECT_TRUE(source.Params()); // the source keeps its own

    CpxObj target = MakeEntry();
    target = CpxObj();
    EXPECT_FALSE(target.Params());
    EXPECT_TRUE(target.Label().IsEmpty());
    EXPECT_EQ(target.m_flags, 0);
}

TEST(CpxObjTest, DeleteParams)
{
    CpxObj e;
    e.DeleteParams();
    EXPECT_FALSE(e.Params());
    EXPECT_TRUE(e.m_expression.IsEmpty());
    CpxObj withArgs = MakeEntry();
    withArgs.DeleteParams();
    EXPECT_FALSE(withArgs.Params());
    EXPECT_EQ(withArgs.m_expression, u"a+b");
}

// Label, parameter text and parsed arguments are set and read one by one;
// what was never set reads empty, on the entry and on its copies.
TEST(CpxObjTest, TextsAndArgumentsSetApart)
{
    struct Case {
        const char16_t* label;
        const char16_t* params;
        bool withArguments;
    };
    const Case cases[] = {
        {u"", u"", false}, {u"[f]", u"", false}, {u"", u"(t)", false}, {u"", u"", true}, {u"[g]", u"(a;b)", true}};
    for (const Case& c : cases) {
        CpxObj e;
        e.SetLabel(RVPStr(c.label));
        e.SetParamText(RVPStr(c.params));
        e.m_expression.Assign(u"1+2");
        if (c.withArguments)
            e.EditParams().m_values.emplace_back(4.0);
        const CpxObj copy(e);
        for (const CpxObj* seen : {static_cast<const CpxObj*>(&e), &copy}) {
            EXPECT_EQ(seen->Label(), c.label);
            EXPECT_EQ(seen->ParamText(), c.params);
            EXPECT_EQ(seen->m_expression, u"1+2");
        }
        EXPECT_EQ(e.Params() != nullptr, c.withArguments);
        EXPECT_FALSE(copy.Params());
        // Emptied again, the texts read empty and the arguments stay.
        e.SetLabel(RVPStr());
        e.EditParamText().Clear();
        EXPECT_TRUE(e.Label().IsEmpty());
        EXPECT_TRUE(e.ParamText().IsEmpty());
        EXPECT_EQ(e.Params() != nullptr, c.withArguments);
        // A new argument list takes the old one's place.
        auto fresh = std::make_unique<ParamsObj>();
        fresh->m_texts.emplace_back(u"[u]");
        const ParamsObj* given = fresh.get();
        e.SetParams(std::move(fresh));
        EXPECT_EQ(e.Params(), given);
        e.SetParams(nullptr);
        EXPECT_FALSE(e.Params());
    }
}

// A label given to a line that had none is a change of the text: a cache
// that noted the version of the empty label sees it.
TEST(CpxObjTest, ALabelGivenChangesItsVersion)
{
    CpxObj e;
    const uint64_t before = e.Label().Version();
    e.SetLabel(RVPStr(u"[h]"));
    EXPECT_NE(e.Label().Version(), before);
    const uint64_t named = e.Label().Version();
    e.EditLabel().Assign(u"[k]");
    EXPECT_NE(e.Label().Version(), named);
}

TEST(FunctionArrObjTest, PlaceholderAndWalk)
{
    FunctionArrObj list;
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Index(), 0);
    EXPECT_TRUE(list.Current().m_expression.IsEmpty());
    EXPECT_FALSE(list.Current().Params());

    for (const char16_t* line : {u"1", u"2", u"3"}) {
        list.Add();
        list.Current().m_expression.Assign(line);
        list.Current().EditParams();
    }
    // First, then Next before each entry, visits entries 1 to n.
    std::u16string seen;
    list.First();
    while (list.Next())
        seen += list.Current().m_expression.View();
    EXPECT_EQ(seen, u"123");

    list.Goto(2);
    const FunctionArrObj copy(list);
    EXPECT_EQ(copy.Count(), 4);
    EXPECT_EQ(copy.Index(), 2);
    EXPECT_EQ(copy.Current().m_expression, u"2");
    EXPECT_FALSE(copy.Current().Params());
}

} // namespace

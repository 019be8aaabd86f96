// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/CpxObj.h"
#include "base/FunctionArrObj.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

CpxObj MakeEntry()
{
    CpxObj e;
    e.m_label.Assign(u"[f]");
    e.m_paramText.Assign(u"(a,b)");
    e.m_expression.Assign(u"a+b");
    e.m_flags = CpxObj::FlagValueCurrent | CpxObj::FlagLineChanged;
    e.m_value = Cpx(1.5, -2.0);
    e.m_params = std::make_unique<ParamsObj>();
    e.m_params->m_texts.emplace_back(u"1");
    e.m_params->m_values.emplace_back(1.0);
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
    ASSERT_TRUE(source.m_params);
    const CpxObj copy(source);
    EXPECT_EQ(copy.m_label, u"[f]");
    EXPECT_EQ(copy.m_paramText, u"(a,b)");
    EXPECT_EQ(copy.m_expression, u"a+b");
    EXPECT_EQ(copy.m_flags, 9);
    EXPECT_EQ(copy.m_value, Cpx(1.5, -2.0));
    EXPECT_FALSE(copy.m_params);
    EXPECT_TRUE(source.m_params); // the source keeps its own

    CpxObj target = MakeEntry();
    target = CpxObj();
    EXPECT_FALSE(target.m_params);
    EXPECT_TRUE(target.m_label.IsEmpty());
    EXPECT_EQ(target.m_flags, 0);
}

TEST(CpxObjTest, DeleteParams)
{
    CpxObj e;
    e.DeleteParams();
    EXPECT_FALSE(e.m_params);
    EXPECT_TRUE(e.m_expression.IsEmpty());
    CpxObj withArgs = MakeEntry();
    withArgs.DeleteParams();
    EXPECT_FALSE(withArgs.m_params);
    EXPECT_EQ(withArgs.m_expression, u"a+b");
}

TEST(FunctionArrObjTest, PlaceholderAndWalk)
{
    FunctionArrObj list;
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Index(), 0);
    EXPECT_TRUE(list.Current().m_expression.IsEmpty());
    EXPECT_FALSE(list.Current().m_params);

    for (const char16_t* line : {u"1", u"2", u"3"}) {
        list.Add();
        list.Current().m_expression.Assign(line);
        list.Current().m_params = std::make_unique<ParamsObj>();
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
    EXPECT_FALSE(copy.Current().m_params);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/KettObj.h"
#include "base/ListObj.h"
#include "base/RVStrListObj.h"
#include "base/RVStrObj.h"
#include "base/ZahlArrObj.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

// A factory override: every new element is 7, so the test sees that Add,
// InsertBefore and a growing Goto all go through the factory.
class SevenList : public ListObj<int> {
public:
    std::unique_ptr<int> NewElement() const override { return std::make_unique<int>(7); }
};

// Counts the copies made of it.
struct Counted {
    // One counter serves every Counted in the program, so a test must set it back to 0 before it
    // starts counting.
    static inline int copies = 0;
    Counted() = default;
    explicit Counted(int v)
        : value(v)
    {
    }
    // A declared copy constructor suppresses the implicit move constructor, so moving a Counted
    // lands here too and is counted. Copy assignment is not counted.
    Counted(const Counted& other)
        : value(other.value)
    {
        ++copies;
    }
    Counted& operator=(const Counted&) = default;
    int value = 0;
};

// A factory that makes its elements in place: every new element is 7, and
// none is copied to get into the list.
class InPlaceSevenList : public ListObj<Counted> {
public:
    std::unique_ptr<Counted> NewElement() const override { return std::make_unique<Counted>(7); }

protected:
    iterator NewElementAt(const_iterator position) override { return EmplaceAt(position, 7); }
};

// Fills a list with 10, 11, ... and returns it with the cursor on the last.
template <typename L>
void Fill(L& list, int n)
{
    // On a list that starts empty, index i ends up holding 10 + i, and the index and value checks
    // below rely on that.
    for (int i = 0; i < n; ++i) {
        list.Add();
        // This overwrites what the factory made, so a filled SevenList holds no 7 and any 7 seen
        // later comes from a new element.
        list.Current() = 10 + i;
    }
}

// Reads through the iterators of a const list, so comparing the contents does not depend on the
// cursor or move it.
std::vector<int> Values(const KettObj<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

TEST(KettObjTest, Construction)
{
    KettObj<int> withFirst(true);
    EXPECT_EQ(withFirst.Count(), 1);
    EXPECT_EQ(withFirst.Index(), 0);
    EXPECT_EQ(withFirst.Current(), 0);

    ListObj<int> empty;
    EXPECT_EQ(empty.Count(), 0);
    EXPECT_FALSE(empty.HasCurrent());
    EXPECT_FALSE(empty.Next());
    EXPECT_EQ(empty.Index(), 0);
    EXPECT_THROW(empty.Current(), std::out_of_range);
    empty.DeleteCurrent(); // nothing to delete: no effect
    EXPECT_EQ(empty.Count(), 0);

    RVStrObj chain;
    EXPECT_EQ(chain.Count(), 1);
    EXPECT_TRUE(chain.Current().IsEmpty());
    // The chain starts with one element. A count of 1 after Clear and Add shows that this element
    // is gone and that Clear puts no new one in its place.
    chain.Clear();
    chain.Add();
    EXPECT_EQ(chain.Count(), 1);
    RVStrListObj strings;
    EXPECT_EQ(strings.Count(), 0);
}

TEST(KettObjTest, WalkWithNext)
{
    ListObj<int> list;
    Fill(list, 3);
    EXPECT_EQ(list.Index(), 2);
    list.First();
    std::vector<bool> results;
    for (int i = 0; i < 3; ++i)
        results.push_back(list.Next());
    // Three elements allow two moves, 0 to 1 and 1 to 2. The third Next reports false and leaves
    // the cursor on 12 instead of running off the end.
    EXPECT_EQ(results, (std::vector<bool>{true, true, false}));
    EXPECT_EQ(list.Index(), 2);
    EXPECT_EQ(list.Current(), 12);
}

TEST(KettObjTest, DeleteCurrentReturnsToFirst)
{
    // Deletes the first, middle and last element in turn, each from a fresh list. Target 1 leaves
    // 10, 12 with the cursor on 10; target 0 leaves 11, 12 with the cursor on 11.
    for (int target = 0; target < 3; ++target) {
        ListObj<int> list;
        Fill(list, 3);
        list.Goto(target);
        list.DeleteCurrent();
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.Index(), 0);
        std::vector<int> expected{10, 11, 12};
        expected.erase(expected.begin() + target);
        EXPECT_EQ(Values(list), expected);
        EXPECT_EQ(list.Current(), expected[0]);
    }
    ListObj<int> single;
    single.Add();
    single.DeleteCurrent();
    EXPECT_EQ(single.Count(), 0);
    EXPECT_FALSE(single.HasCurrent());
}

TEST(KettObjTest, GotoCases)
{
    struct Case {
        int startIndex;
        int target;
        int expectedIndex;
        int expectedCount;
        int expectedValue;
    };
    // List 10, 11 (count 2) built with a factory that makes 7.
    const Case cases[] = {
        {1, 5, 5, 6, 7}, // grows with four new elements
        {1, 0, 0, 2, 10}, {0, 1, 1, 2, 11}, {1, 1, 1, 2, 11}, {1, -1, 1, 2, 11}, // negative: unchanged
        {0, 2, 2, 3, 7}, // one beyond the end
    };
    for (const Case& c : cases) {
        SevenList list;
        Fill(list, 2);
        list.Goto(c.startIndex);
        // Goto reports true even for the target -1, where the cursor stays put, so the result does
        // not tell whether it moved.
        EXPECT_TRUE(list.Goto(c.target));
        EXPECT_EQ(list.Index(), c.expectedIndex) << c.target;
        EXPECT_EQ(list.Count(), c.expectedCount) << c.target;
        EXPECT_EQ(list.Current(), c.expectedValue) << c.target;
    }
    SevenList empty;
    // An empty list does not grow for index 0, although in a list of two the index one beyond the
    // end appends an element.
    empty.Goto(0);
    EXPECT_EQ(empty.Count(), 0);
}

// The count and the index are ints: an index whose count would not fit
// raises the list's length error instead of wrapping.
TEST(KettObjTest, GotoPastTheCountRangeRaisesTheLengthError)
{
    ListObj<int> list;
    Fill(list, 2);
    list.Goto(1);
    // Index 2147483647 would need a count of 2147483648, one more than an int holds. The checks
    // after it show that the failed call appended nothing and left the cursor on 11.
    EXPECT_THROW(list.Goto(std::numeric_limits<int>::max()), std::length_error);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Index(), 1);
    EXPECT_EQ(list.Current(), 11);
}

TEST(KettObjTest, GotoStepsBackwardsAndForwards)
{
    ListObj<int> list;
    Fill(list, 6);
    // Fill leaves the cursor on 5, so the steps are -1, -3, +2, +2 and -3: both directions, near
    // and far.
    const int path[] = {4, 1, 3, 5, 2};
    for (int i : path) {
        list.Goto(i);
        EXPECT_EQ(list.Index(), i);
        EXPECT_EQ(list.Current(), 10 + i);
    }
    // Advance takes a distance, not an index. From 2, four steps would lead to index 6 of a list
    // of six; unlike Goto it refuses, and the cursor stays.
    EXPECT_FALSE(list.Advance(4));
    EXPECT_EQ(list.Index(), 2);
    EXPECT_TRUE(list.Advance(-2));
    EXPECT_EQ(list.Current(), 10);
    EXPECT_FALSE(list.Advance(-1));
    EXPECT_TRUE(list.Advance(5));
    EXPECT_EQ(list.Current(), 15);
}

TEST(KettObjTest, InsertBeforeTakesTheIndex)
{
    SevenList list;
    Fill(list, 3);
    list.Goto(1);
    EXPECT_TRUE(list.InsertBefore());
    EXPECT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Index(), 1);
    EXPECT_EQ(list.Current(), 7);
    EXPECT_EQ(Values(list), (std::vector<int>{10, 7, 11, 12}));
    // The old current element 11 has moved to index 2, one step behind the inserted one.
    EXPECT_TRUE(list.Next());
    EXPECT_EQ(list.Current(), 11);

    SevenList empty;
    empty.InsertBefore();
    EXPECT_EQ(empty.Count(), 1);
    EXPECT_EQ(empty.Index(), 0);
    EXPECT_EQ(empty.Current(), 7);
}

TEST(KettObjTest, AFactoryInPlaceMakesNoCopies)
{
    Counted::copies = 0;
    InPlaceSevenList list;
    list.Add();
    // Marks the first element, so the expected 7, 1, 7, 7 shows where each factory element went.
    list.Current().value = 1;
    EXPECT_TRUE(list.InsertBefore());
    EXPECT_TRUE(list.Goto(3)); // appends two
    std::vector<int> values;
    // The loop must bind by reference: by value it would copy each element and spoil the count
    // checked below.
    for (const Counted& c : list)
        values.push_back(c.value);
    EXPECT_EQ(values, (std::vector<int>{7, 1, 7, 7}));
    EXPECT_EQ(list.Index(), 3);
    EXPECT_EQ(Counted::copies, 0);
}

TEST(KettObjTest, CopyKeepsCursorIndex)
{
    ListObj<int> list;
    Fill(list, 4);
    list.Goto(2);
    ListObj<int> copy(list);
    EXPECT_EQ(copy.Index(), 2);
    EXPECT_EQ(copy.Current(), 12);
    copy.Current() = 99;
    EXPECT_EQ(list.Current(), 12); // elements are copies, not shared

    ListObj<int> assigned;
    Fill(assigned, 1);
    // Moves the source cursor away from index 0, where the target's cursor stands, so a result of
    // 3 can only come from the assignment.
    list.Goto(3);
    assigned = list;
    EXPECT_EQ(assigned.Index(), 3);
    EXPECT_EQ(assigned.Current(), 13);
    EXPECT_EQ(Values(assigned), Values(list));

    ListObj<int> fromEmpty(assigned);
    fromEmpty = ListObj<int>();
    EXPECT_EQ(fromEmpty.Count(), 0);
    EXPECT_FALSE(fromEmpty.HasCurrent());
}

TEST(KettObjTest, ElementAddressesStayWhileTheListGrows)
{
    ListObj<int> list;
    Fill(list, 2);
    list.First();
    // This pointer is valid only while element 0 itself is kept. The steps below append 499
    // elements, insert at index 1 and delete at index 3, but leave element 0 in place.
    int* first = &list.Current();
    list.Goto(500);
    list.Goto(1);
    list.InsertBefore();
    list.Goto(3);
    list.DeleteCurrent();
    list.First();
    EXPECT_EQ(&list.Current(), first);
    EXPECT_EQ(*first, 10);
}

TEST(KettObjTest, ClearPutsCursorOnEnd)
{
    KettObj<int> list(true);
    Fill(list, 3);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    // Index 0 is reported for an empty list as well as for the first element, so only Count or
    // HasCurrent tells the two apart.
    EXPECT_EQ(list.Index(), 0);
    EXPECT_FALSE(list.Next());
    list.Add();
    EXPECT_EQ(list.Index(), 0);
}

TEST(ZahlArrObjTest, ExtremeAndLastNonZero)
{
    struct Case {
        std::vector<short> values;
        // These are indices, not values, and the first of equal values wins: in 3, 7, 7, 1 the
        // largest is at 1, and in 0, 4, 0 the smallest is at 0.
        int largest;
        int smallest;
        // An empty array gives 0, as does 9 alone, so a caller has to look at the size to tell
        // them apart.
        int lastNonZero;
    };
    const Case cases[] = {
        {{3, 7, 7, 1}, 1, 3, 3}, {{}, 0, 0, 0},           {{5, 0, 0}, 0, 1, 0},
        {{0, 4, 0}, 1, 0, 1},    {{-2, -2, -5}, 0, 2, 2}, {{9}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ShortArrObj a;
        a.assign(c.values.begin(), c.values.end());
        EXPECT_EQ(a.ExtremeIndex(true), c.largest);
        EXPECT_EQ(a.ExtremeIndex(false), c.smallest);
        EXPECT_EQ(a.LastNonZeroIndex(), c.lastNonZero);
    }
}

TEST(ZahlArrObjTest, ForgivingAccessAndCopy)
{
    LongArrObj a;
    EXPECT_EQ(a.GetAt(3), 0);
    // Writing beyond the end grows the array just far enough: index 3 in an empty array makes four
    // elements, and index 0 then reads 0.
    a.SetAt(3, 40);
    EXPECT_EQ(a.size(), 4u);
    EXPECT_EQ(a.GetAt(0), 0);
    EXPECT_EQ(a.GetAt(3), 40);
    EXPECT_EQ(a.GetAt(-1), 0);
    // A negative index is ignored on writing and reads as 0, so the size stays 4.
    a.SetAt(-1, 5);
    EXPECT_EQ(a.size(), 4u);
    LongArrObj b(a);
    // Changes the source after the copy was made; b still reads 40 because it has elements of its
    // own.
    a.SetAt(3, 1);
    EXPECT_EQ(b.GetAt(3), 40);
    EXPECT_EQ(b.Cursor(), 0u);
}

} // namespace

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <list>
#include <memory>
#include <stdexcept>
#include <utility>

/// KettObj ("Kette": chain): a doubly linked list of T held by value, with a
/// cursor (the current element and its index, counted from 0). Element
/// addresses stay valid while the list grows or other elements are removed:
/// the evaluator keeps pointers into its function list.
///
/// New elements always come from the virtual factory NewElementAt(), which
/// by default copies the element of NewElement() into the list, so a
/// subclass changes what new elements look like by overriding NewElement
/// alone. A subclass whose elements are dear to make and copy also overrides
/// NewElementAt to make the same element in place (EmplaceAt). T needs a
/// default and a copy constructor.
///
/// The walk idiom is First(), then a loop on Next(); on lists whose element 0
/// is a placeholder, a loop that calls Next() before each element skips it.
template <typename T>
class KettObj {
public:
    using iterator = typename std::list<T>::iterator;
    using const_iterator = typename std::list<T>::const_iterator;

    /// An empty list with the cursor on the end position, index 0; with
    /// addFirst it starts with one default element, current, index 0.
    explicit KettObj(bool addFirst)
        : m_cursor(m_items.begin())
    {
        if (addFirst)
            Add();
    }

    /// Copies all elements in order; the cursor goes to the source's index
    /// (by position, not by element identity).
    KettObj(const KettObj& other)
        : m_items(other.m_items)
        , m_cursor(m_items.begin())
    {
        MoveToIndex(other.m_index);
    }

    /// Replaces all elements by copies of other's; the cursor goes to
    /// other's index.
    KettObj& operator=(const KettObj& other)
    {
        if (this != &other) {
            m_items = other.m_items;
            ++m_layout;
            First();
            MoveToIndex(other.m_index);
        }
        return *this;
    }

    virtual ~KettObj() = default;

    /// A new default element, owned by the caller.
    virtual std::unique_ptr<T> NewElement() const { return std::make_unique<T>(); }

    /// Appends a new element from the factory and makes it current
    /// (index = count - 1). Always returns 0.
    int Add()
    {
        CheckRoomForOneMore();
        NewElementAt(m_items.end());
        ++m_layout;
        m_cursor = std::prev(m_items.end());
        m_index = Count() - 1;
        return 0;
    }

    /// Appends element itself (moved in, not a new element from the
    /// factory) and makes it current (index = count - 1).
    void Append(T&& element)
    {
        CheckRoomForOneMore();
        m_items.push_back(std::move(element));
        ++m_layout;
        m_cursor = std::prev(m_items.end());
        m_index = Count() - 1;
    }

    /// Inserts a new element from the factory in front of the current one and
    /// makes it current; the index stays, so the old current element now lies
    /// one further. On an empty list the new element becomes element 0.
    bool InsertBefore()
    {
        CheckRoomForOneMore();
        m_cursor = NewElementAt(m_cursor);
        ++m_layout;
        return true;
    }

    /// Moves the cursor to element i. Index 0 goes to the first element (the
    /// end position of an empty list); an index beyond the last element
    /// appends default elements until it exists; a negative index changes
    /// nothing; an index whose count would not fit an int raises
    /// std::length_error. Moves relative to the current index, so stepping
    /// to a neighbour costs one step.
    bool Goto(int i)
    {
        if (i > 0 && i < Count()) {
            // The common case (an element of the list), kept small enough
            // to be inlined where the evaluator moves between entries.
            std::advance(m_cursor, i - m_index);
            m_index = i;
            return true;
        }
        return GotoOutside(i);
    }
    /// Moves the cursor by a signed number of steps. A target outside the
    /// list changes nothing and returns false.
    bool Advance(int steps)
    {
        const long target = static_cast<long>(m_index) + steps;
        if (target < 0 || target >= Count())
            return false;
        MoveToIndex(static_cast<int>(target));
        return true;
    }

    void First()
    {
        m_cursor = m_items.begin();
        m_index = 0;
    }

    /// Advances the cursor. Past the last element it stays on the last one
    /// and returns false with the index unchanged; false on an empty list.
    bool Next()
    {
        if (m_cursor == m_items.end())
            return false;
        ++m_cursor;
        if (m_cursor == m_items.end()) {
            --m_cursor;
            return false;
        }
        ++m_index;
        return true;
    }

    /// Where the cursor stands (Tell), to be put back there at once
    /// (Restore) while no element was inserted or removed in between.
    struct Position {
        iterator cursor;
        int index = 0;
    };
    Position Tell() const { return {m_cursor, m_index}; }
    void Restore(const Position& at)
    {
        m_cursor = at.cursor;
        m_index = at.index;
    }

    int Count() const { return static_cast<int>(m_items.size()); }
    int Index() const { return m_index; }
    /// Changes whenever an element is added or removed (or all replaced):
    /// while it stands, every element is where it was.
    uint64_t Layout() const { return m_layout; }
    bool HasCurrent() const { return m_cursor != m_items.end(); }

    /// The element under the cursor, read and written in place. Throws
    /// std::out_of_range when the list is empty.
    T& Current()
    {
        CheckCurrent();
        return *m_cursor;
    }
    const T& Current() const
    {
        CheckCurrent();
        return *m_cursor;
    }

    /// Unlinks and destroys the current element (nothing on an empty list);
    /// the cursor then goes to the first element, index 0.
    void DeleteCurrent()
    {
        if (m_cursor != m_items.end()) {
            m_items.erase(m_cursor);
            ++m_layout;
        }
        First();
    }

    /// Destroys all elements; cursor on the end position, index 0.
    void Clear()
    {
        m_items.clear();
        ++m_layout;
        First();
    }

    iterator begin() { return m_items.begin(); }
    iterator end() { return m_items.end(); }
    const_iterator begin() const { return m_items.begin(); }
    const_iterator end() const { return m_items.end(); }

protected:
    /// Puts a new default element (the one NewElement gives) in front of
    /// position and returns it; nothing else of the list changes.
    virtual iterator NewElementAt(const_iterator position) { return m_items.insert(position, *NewElement()); }
    /// Makes an element from args in front of position (for NewElementAt).
    template <typename... Args>
    iterator EmplaceAt(const_iterator position, Args&&... args)
    {
        return m_items.emplace(position, std::forward<Args>(args)...);
    }

    /// Clear, but the elements are moved to the end of spare, not destroyed:
    /// a subclass keeps their storage for elements it appends later.
    void ClearInto(std::list<T>& spare)
    {
        spare.splice(spare.end(), m_items);
        ++m_layout;
        First();
    }
    /// Appends the first element of spare (not empty) as it stands and
    /// makes it current (index = count - 1); the caller gives it its value.
    T& AppendFrom(std::list<T>& spare)
    {
        CheckRoomForOneMore();
        m_items.splice(m_items.end(), spare, spare.begin());
        ++m_layout;
        m_cursor = std::prev(m_items.end());
        m_index = Count() - 1;
        return *m_cursor;
    }

private:
    // Goto of an index that is not an element past the first.
    [[gnu::noinline]] bool GotoOutside(int i)
    {
        if (i < 0)
            return true;
        if (i == 0) {
            First();
            return true;
        }
        if (static_cast<size_t>(i) >= MaxCount())
            throw std::length_error("KettObj: too many elements");
        while (Count() <= i)
            Add();
        MoveToIndex(i);
        return true;
    }

    void CheckCurrent() const
    {
        if (m_cursor == m_items.end())
            throw std::out_of_range("KettObj: no current element");
    }

    // Count() and the cursor index are ints, so the list holds at most
    // INT_MAX elements.
    size_t MaxCount() const
    {
        return std::min(m_items.max_size(), static_cast<size_t>(std::numeric_limits<int>::max()));
    }

    void CheckRoomForOneMore() const
    {
        if (m_items.size() >= MaxCount())
            throw std::length_error("KettObj: too many elements");
    }

    // An index outside the list puts the cursor on the first position.
    void MoveToIndex(int i)
    {
        if (i <= 0 || i >= Count()) {
            First();
            return;
        }
        std::advance(m_cursor, i - m_index);
        m_index = i;
    }

    std::list<T> m_items;
    iterator m_cursor;
    uint64_t m_layout = 0;
    int m_index = 0;
};

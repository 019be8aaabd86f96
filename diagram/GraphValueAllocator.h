// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <type_traits>
#include <utility>

/// GraphValueAllocator: the allocator of a graph's value arrays. It leaves
/// the new elements of a resize without a value (X values and complex Y
/// values are plain numbers) unwritten, so arrays that are written next are
/// not filled with zeros first; a resize with a value fills as usual.
template <typename T>
class GraphValueAllocator : public std::allocator<T> {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    template <typename U>
    struct rebind {
        using other = GraphValueAllocator<U>;
    };

    GraphValueAllocator() = default;
    template <typename U>
    GraphValueAllocator(const GraphValueAllocator<U>&) noexcept
    {
    }

    /// Without arguments nothing is written: the storage already holds a
    /// number of its kind.
    template <typename U>
    void construct(U*) noexcept
    {
    }
    template <typename U, typename... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <typename T, typename U>
bool operator==(const GraphValueAllocator<T>&, const GraphValueAllocator<U>&) noexcept
{
    return true;
}

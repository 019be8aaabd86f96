// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>

class GraphDataObj;

/// GraphColour: a graph's colour (0x00BBGGRR), read as the number it holds.
/// Every assignment that changes it is counted (Changes), in every thread: a
/// graph list keeps its tally of the default colours (GraphManagerObj's
/// default colour of the next graph) for as long as neither its layout nor
/// this count moved, and so needs no walk over its graphs for each graph it
/// appends.
///
/// The only write that is not counted is that of a graph the list appends
/// into one of its kept elements (GraphDataObj's MoveAssignExchanging, which
/// only DatFeldObj calls, right after the append changed the list's layout):
/// the list counts that colour itself.
class GraphColour {
public:
    GraphColour() = default;
    GraphColour(uint32_t value)
        : m_value(value)
    {
    }
    GraphColour(const GraphColour& other) = default;
    GraphColour& operator=(const GraphColour& other) { return *this = other.m_value; }
    GraphColour& operator=(uint32_t value)
    {
        if (value != m_value) {
            m_value = value;
            s_changes.fetch_add(1, std::memory_order_relaxed);
        }
        return *this;
    }
    ~GraphColour() = default;

    operator uint32_t() const { return m_value; }
    const uint32_t& Value() const { return m_value; }

    /// Grows with every counted change of any graph's colour in any thread
    /// (an atomic count: a change another thread made before it handed a
    /// list over is seen there).
    static uint64_t Changes() { return s_changes.load(std::memory_order_relaxed); }

private:
    friend class GraphDataObj;
    void AssignUncounted(uint32_t value) { m_value = value; }

    uint32_t m_value = 0;
    static inline std::atomic<uint64_t> s_changes{0};
};

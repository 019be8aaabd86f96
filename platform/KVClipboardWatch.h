// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>

/// Knows when the system clipboard changed owner, so that what it offers is
/// asked of the display server once per change rather than on every
/// update-UI pass. GTK reports every change of the clipboard's owner (ours
/// and other programs'); where it cannot, Touch after our own writes still
/// keeps the answer right for them. GUI thread only.
class KVClipboardWatch {
public:
    /// The one watch; starts watching on first use.
    static KVClipboardWatch& Get();

    /// Counts the changes seen so far.
    unsigned Generation() const { return m_generation; }
    /// A change this program made itself (it put data on the clipboard).
    void Touch() { ++m_generation; }

    /// The value of ask(), asked again only when the clipboard changed since
    /// the last call (one cached answer per question kind).
    bool Cached(int kind, const std::function<bool()>& ask);

private:
    KVClipboardWatch();
    static constexpr int kKinds = 4;
    unsigned m_generation = 1;
    unsigned m_askedAt[kKinds] = {};
    bool m_answer[kKinds] = {};
};

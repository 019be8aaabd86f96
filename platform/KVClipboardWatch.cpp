// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KVClipboardWatch.h"

#include <gtk/gtk.h>

namespace {

// Each owner change raises the generation number, which makes all cached answers stale at once
// without clearing them; Cached then asks again when next called.
void OnOwnerChange(GtkClipboard*, GdkEvent*, gpointer)
{
    KVClipboardWatch::Get().Touch();
}

} // namespace

KVClipboardWatch& KVClipboardWatch::Get()
{
    static KVClipboardWatch watch;
    return watch;
}

KVClipboardWatch::KVClipboardWatch()
{
    if (GtkClipboard* clipboard = gtk_clipboard_get(GDK_SELECTION_CLIPBOARD))
        g_signal_connect(clipboard, "owner-change", G_CALLBACK(OnOwnerChange), nullptr);
}

bool KVClipboardWatch::Cached(int kind, const std::function<bool()>& ask)
{
    if (kind < 0 || kind >= kKinds)
        return ask();
    // Stamps start at 0 and the generation at 1, so the first call asks.
    if (m_askedAt[kind] != m_generation) {
        m_answer[kind] = ask();
        m_askedAt[kind] = m_generation;
    }
    return m_answer[kind];
}

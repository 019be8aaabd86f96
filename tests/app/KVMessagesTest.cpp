// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit's choice dialog as KVMessages::Choose shows it, under Xvfb.
#include "app/services/KVMessages.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/choicdlg.h>
#include <wx/listbox.h>

namespace {

/// Rows of the list that lie below its visible part, in pixels.
int HiddenListHeight(wxSingleChoiceDialog& dialog)
{
    wxListBox* list = nullptr;
    // Takes the first list box among the direct children. Without one the result is -1, which
    // fails both the "equal to 0" and the "greater than 0" check.
    for (wxWindow* child : dialog.GetChildren())
        if (!list)
            list = wxDynamicCast(child, wxListBox);
    if (!list)
        return -1;
    // The list's widget is the scrolled window around the rows. Upper minus page size is 0 when
    // all rows fit.
    GtkAdjustment* adjustment = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(list->m_widget));
    return static_cast<int>(gtk_adjustment_get_upper(adjustment) - gtk_adjustment_get_page_size(adjustment));
}

TEST(KVMessagesChoice, TheListShowsEveryChoiceUpToTen)
{
    // Ten is the last count shown in full; fourteen must scroll, so the list does not grow without
    // limit.
    struct {
        int count;
        bool allShown;
    } const cases[] = {{2, true}, {4, true}, {10, true}, {14, false}};
    for (const auto& c : cases) {
        wxArrayString choices;
        for (int i = 0; i < c.count; ++i)
            choices.Add(wxString::Format("Diagram with graphs %d", i));
        wxSingleChoiceDialog dialog(nullptr, "Chose item to copy:", "Kalvora", choices);
        FitChoiceList(dialog);
        dialog.Show();
        // GTK lays windows out while events are handled, so the adjustment holds useful numbers
        // only after some rounds.
        for (int i = 0; i < 10; ++i)
            wxTheApp->Yield(true);
        const int hidden = HiddenListHeight(dialog);
        if (c.allShown)
            EXPECT_EQ(hidden, 0) << c.count << " choices";
        else
            EXPECT_GT(hidden, 0) << c.count << " choices scroll";
        dialog.Hide();
    }
}

} // namespace

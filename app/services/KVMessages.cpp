// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVMessages.h"

#include <wx/choicdlg.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/textdlg.h>

#include <algorithm>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

// The default behind Get(): it overrides only Show, and the other questions use the base class's
// toolkit dialogs.
class ToolkitMessages final : public KVMessages {
public:
    int Show(const wxString& text, const wxString& caption, long style, wxWindow* parent) override
    {
        return wxMessageBox(text, caption, style, parent);
    }
};

// Not owned, so an installed object must stay alive until Install replaces it or is given null.
KVMessages* g_installed = nullptr;

} // namespace

int KVMessages::Choose(const wxString& message, const wxString& caption, const wxArrayString& choices, int initial,
                       wxWindow* parent)
{
    wxSingleChoiceDialog dialog(parent, message, caption, choices, nullptr,
                                wxCHOICEDLG_STYLE | wxRESIZE_BORDER | wxCENTRE);
    // An initial index outside the list, such as -1 or any index with no choices, leaves the
    // dialog's own selection alone.
    if (initial >= 0 && initial < static_cast<int>(choices.size()))
        dialog.SetSelection(initial);
    // Must come before ShowModal, as it changes the size of the list and the dialog.
    FitChoiceList(dialog);
    return dialog.ShowModal() == wxID_OK ? dialog.GetSelection() : -1;
}

bool KVMessages::EnterText(const wxString& message, const wxString& caption, wxString& text, wxWindow* parent)
{
    wxTextEntryDialog dialog(parent, message, caption, text, wxOK | wxCANCEL | wxCENTRE);
    if (dialog.ShowModal() != wxID_OK)
        return false;
    text = dialog.GetValue();
    return true;
}

wxString KVMessages::ChooseFile(const wxString& title, const wxString& defaultName, const wxString& extension,
                                const wxString& wildcard, long style, wxWindow* parent)
{
    return wxFileSelector(title, wxString(), defaultName, extension, wildcard, style, parent);
}

KVMessages& KVMessages::Get()
{
    static ToolkitMessages toolkit;
    // Decided on each call, so Install works even after the toolkit's object has been created.
    return g_installed ? *g_installed : toolkit;
}

void KVMessages::Install(KVMessages* messages)
{
    g_installed = messages;
}

int KVMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent)
{
    return KVMessages::Get().Show(text, caption, style, parent);
}

void FitChoiceList(wxSingleChoiceDialog& dialog)
{
#ifdef __WXGTK__
    // NB: wxGTK sizes the list by the font's character height, which is less
    // than the height of a GTK row, so the last choices lay below the visible
    // part. The row height is asked of the list's cell renderers instead.
    wxListBox* list = nullptr;
    // Takes the first list box among the dialog's direct children.
    for (wxWindow* child : dialog.GetChildren())
        if (!list)
            list = wxDynamicCast(child, wxListBox);
    // A missing list counts as zero choices, so the column below stays null for both a missing and
    // an empty list, and the function returns early.
    const int count = list ? static_cast<int>(list->GetCount()) : 0;
    GtkTreeViewColumn* column = count > 0 ? gtk_tree_view_get_column(list->m_treeview, 0) : nullptr;
    if (!column)
        return;
    GtkWidget* view = GTK_WIDGET(list->m_treeview);
    gint rowHeight = 0;
    GList* cells = gtk_cell_layout_get_cells(GTK_CELL_LAYOUT(column));
    for (GList* node = cells; node; node = node->next) {
        gint minimum = 0;
        gint natural = 0;
        gtk_cell_renderer_get_preferred_height(GTK_CELL_RENDERER(node->data), view, &minimum, &natural);
        // The cells of a row stand side by side, so the tallest one sets the row's height.
        rowHeight = std::max(rowHeight, natural);
    }
    // Frees only the list's nodes; the renderers still belong to the column.
    g_list_free(cells);
    gint separator = 0;
    gtk_widget_style_get(view, "vertical-separator", &separator, nullptr);
    // The frame of the scrolled window around the rows takes its share of
    // the client height as well.
    GtkStyleContext* frame = gtk_widget_get_style_context(list->m_widget);
    GtkBorder border{};
    gtk_style_context_get_border(frame, gtk_style_context_get_state(frame), &border);
    // With 4 choices, rows of 24, a separator of 2 and borders of 1 each, this gives 4 * 26 + 2 =
    // 106. With 25 choices only 10 count, giving 262, and the rest are reached by scrolling.
    const int height = std::min(count, 10) * (rowHeight + separator) + border.top + border.bottom;
    // The list is only ever grown; one that is already tall enough keeps its size.
    if (height <= list->GetClientSize().GetHeight())
        return;
    // The order matters: the list's new minimum goes in first, then the sizer works out the
    // dialog's minimum size from it, and Fit resizes the dialog to match. The width stays as it
    // was.
    list->SetMinClientSize(wxSize(list->GetClientSize().GetWidth(), height));
    if (wxSizer* sizer = dialog.GetSizer())
        sizer->SetSizeHints(&dialog);
    dialog.Fit();
#else
    (void)dialog;
#endif
}

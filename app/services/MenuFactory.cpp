// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/MenuFactory.h"

#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <memory>

#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace {

/// wxGTK gives an entry with a stock id and no accelerator of its own the
/// GTK stock accelerator (wxID_CLOSE gets Ctrl+W): shown in the menu and
/// taken by the frame. The menu tables name every accelerator the program
/// has, so such toolkit accelerators are taken off again. A later
/// SetItemLabel on such an entry would put it back; the program relabels
/// only entries without stock accelerators (Undo, Redo, the recent files).
void RemoveToolkitAccelerators(wxMenu* menu)
{
    for (wxMenuItem* item : menu->GetMenuItems()) {
        if (item->GetSubMenu()) {
            RemoveToolkitAccelerators(item->GetSubMenu());
            continue;
        }
#ifdef __WXGTK__
        std::unique_ptr<wxAcceleratorEntry> own(item->GetAccel());
        GtkWidget* widget = item->GetMenuItem();
        if (own || !widget)
            continue;
        GList* closures = gtk_widget_list_accel_closures(widget);
        for (GList* node = closures; node; node = node->next) {
            auto* closure = static_cast<GClosure*>(node->data);
            if (GtkAccelGroup* group = gtk_accel_group_from_accel_closure(closure))
                gtk_accel_group_disconnect(group, closure);
        }
        g_list_free(closures);
        // The entry's label keeps the closure it showed, and GTK draws a
        // closure that no group holds as "-/-": the label lets it go.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(widget));
        if (label && GTK_IS_ACCEL_LABEL(label)) {
            gtk_accel_label_set_accel_widget(GTK_ACCEL_LABEL(label), nullptr);
            gtk_accel_label_set_accel_closure(GTK_ACCEL_LABEL(label), nullptr);
        }
#endif
    }
}

wxMenu* LoadMenu(const char* name)
{
    wxMenu* menu = wxXmlResource::Get()->LoadMenu(name);
    if (menu)
        RemoveToolkitAccelerators(menu);
    return menu;
}

void Append(wxMenuBar* bar, wxMenu* menu, const wxString& title)
{
    // A menu the resources lack is left out; the resource system has logged it.
    if (menu)
        bar->Append(menu, title);
}

} // namespace

wxMenu* LoadFileMenu(wxFileHistory* history)
{
    wxMenu* menu = LoadMenu("menuFile");
    if (menu && history) {
        history->UseMenu(menu);
        history->AddFilesToMenu(menu);
    }
    return menu;
}

wxMenu* LoadHelpMenu()
{
    return LoadMenu("menuHelp");
}

wxMenu* LoadEquationsMenu()
{
    return LoadMenu("menuEquations");
}

void AddEditItems(wxMenu* menu, bool withSelectAll)
{
    if (!menu)
        return;
    std::unique_ptr<wxMenu> edit(LoadMenu("menuEdit"));
    if (!edit)
        return;
    menu->PrependSeparator();
    // Items 3 to 7 of "menuEdit": Cut, Copy, Copy with brackets, Paste, Select all.
    for (int n = withSelectAll ? 7 : 6; n >= 3; --n) {
        if (n >= int(edit->GetMenuItemCount()))
            continue;
        const wxMenuItem* item = edit->FindItemByPosition(n);
        menu->Prepend(new wxMenuItem(menu, item->GetId(), item->GetItemLabel(), item->GetHelp()));
    }
}

wxMenu* LoadCalcMenu(bool withEdit)
{
    wxMenu* menu = LoadMenu("menuCalc");
    if (withEdit)
        AddEditItems(menu, true);
    return menu;
}

wxMenu* LoadDiagramMenu(bool withEdit)
{
    wxMenu* menu = LoadMenu("menuDiagram");
    if (withEdit)
        AddEditItems(menu, false);
    return menu;
}

wxMenuBar* CreateMainMenuBar(wxFileHistory* history)
{
    auto* bar = new wxMenuBar;
    Append(bar, LoadFileMenu(history), _("&File"));
    Append(bar, LoadMenu("menuExtras"), _("E&xtras"));
    Append(bar, LoadHelpMenu(), _("&Help"));
    return bar;
}

wxMenuBar* CreateChildMenuBar(wxFileHistory* history)
{
    // Loaded in this order; the bar lists them in menu order.
    wxMenu* edit = LoadMenu("menuEdit");
    wxMenu* view = LoadMenu("menuView");
    wxMenu* insert = LoadMenu("menuInsert");
    wxMenu* extras = LoadMenu("menuExtras");
    wxMenu* calc = LoadCalcMenu(false);
    wxMenu* diagram = LoadDiagramMenu(false);

    auto* bar = new wxMenuBar;
    Append(bar, LoadFileMenu(history), _("&File"));
    Append(bar, edit, _("&Edit"));
    Append(bar, view, _("&View"));
    Append(bar, insert, _("&Insert"));
    Append(bar, calc, _("&Calculate"));
    Append(bar, diagram, _("Dia&gram"));
    Append(bar, extras, _("E&xtras"));
    Append(bar, LoadHelpMenu(), _("&Help"));
    return bar;
}

void AddWindowMenu(wxMenuBar* bar)
{
    if (!bar || bar->FindMenu(_("&Window")) != wxNOT_FOUND)
        return;
    auto* window = new wxMenu;
    window->Append(wxID_MDI_WINDOW_NEXT, _("&Next"));
    const size_t count = bar->GetMenuCount();
    if (count > 0)
        bar->Insert(count - 1, window, _("&Window"));
    else
        bar->Append(window, _("&Window"));
}

bool IsZoomInToolChecked(const wxToolBar* diagToolBar)
{
    return diagToolBar && diagToolBar->GetToolState(XRCID("CMD_ZOOMIN"));
}

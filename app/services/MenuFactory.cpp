// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/MenuFactory.h"

#include <wx/filehistory.h>
#include <wx/intl.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <memory>

namespace {

wxMenu* LoadMenu(const char* name)
{
    return wxXmlResource::Get()->LoadMenu(name);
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

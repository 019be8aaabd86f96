// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class wxFileHistory;
class wxMenu;
class wxMenuBar;
class wxToolBar;

/// Menus and menu bars built from the menu resources (InitEmbeddedResources
/// must have run). Every function returns a new object the caller owns.

/// "menuFile". With a recent-file list, the list is attached to the menu and
/// its entries are added. The list then points at the menu: call
/// history->RemoveMenu(menu) before the menu is destroyed.
wxMenu* LoadFileMenu(wxFileHistory* history);

/// "menuHelp".
wxMenu* LoadHelpMenu();
/// "menuEquations": the context menu of the editors in dialogs.
wxMenu* LoadEquationsMenu();

/// "menuCalc"; withEdit puts the edit items with Select all in front (the
/// context menus of the editors).
wxMenu* LoadCalcMenu(bool withEdit);

/// "menuDiagram"; withEdit puts the edit items without Select all in front
/// (the context menu of a diagram window).
wxMenu* LoadDiagramMenu(bool withEdit);

/// Puts copies of Cut, Copy, Copy with brackets, Paste (and, withSelectAll,
/// Select all) of "menuEdit" in front of the menu, then a separator.
void AddEditItems(wxMenu* menu, bool withSelectAll);

/// The main frame's menu bar while no document is open: File, Extras, Help.
wxMenuBar* CreateMainMenuBar(wxFileHistory* history);

/// A child frame's menu bar: File, Edit, View, Insert, Calculate, Diagram,
/// Extras, Help.
wxMenuBar* CreateChildMenuBar(wxFileHistory* history);

/// Puts the window menu ("&Window" with "&Next", the one entry the toolkit's
/// document tabs support) before the last menu of the bar, unless the bar
/// has it already.
void AddWindowMenu(wxMenuBar* bar);

/// True when the diagram toolbar exists and its toggle tool "CMD_ZOOMIN" is
/// pressed: a mouse drag in a diagram then selects the range to zoom into.
bool IsZoomInToolChecked(const wxToolBar* diagToolBar);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/MyApp.h"
#include "view/TKVView.h"

#include "tests/support/EditorWindowSupport.h"

#include <gtest/gtest.h>
#include <wx/docview.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/tokenzr.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

/// Plays the user of the menus and toolbars of the running program: an entry
/// is found by the labels the user reads ("Diagram/Graph/Delete graph"), its
/// menu is brought up to date as when it opens, and it is chosen as a click
/// chooses it; a tool is pressed as a click presses it.
namespace menutest {

/// The entry at path (labels without mnemonics, "/" between the levels) of
/// frame's menu bar; null when there is none.
inline wxMenuItem* Entry(wxFrame& frame, const wxString& path)
{
    wxMenuBar* bar = frame.GetMenuBar();
    if (!bar)
        return nullptr;
    wxStringTokenizer parts(path, "/");
    const int index = bar->FindMenu(parts.GetNextToken());
    if (index == wxNOT_FOUND)
        return nullptr;
    wxMenu* menu = bar->GetMenu(static_cast<size_t>(index));
    wxMenuItem* found = nullptr;
    while (menu && parts.HasMoreTokens()) {
        const wxString label = parts.GetNextToken();
        found = nullptr;
        for (wxMenuItem* item : menu->GetMenuItems())
            if (!item->IsSeparator() && item->GetItemLabelText() == label) {
                found = item;
                break;
            }
        menu = found ? found->GetSubMenu() : nullptr;
    }
    return parts.HasMoreTokens() ? nullptr : found;
}

/// The entry's menu opened: its entries take their enabled and checked states.
inline wxMenuItem* Opened(wxFrame& frame, const wxString& path)
{
    wxMenuItem* item = Entry(frame, path);
    if (item)
        item->GetMenu()->UpdateUI(frame.GetEventHandler());
    return item;
}

/// Whether the entry at path is enabled when its menu opens.
inline bool Enabled(wxFrame& frame, const wxString& path)
{
    wxMenuItem* item = Opened(frame, path);
    return item && item->IsEnabled();
}

/// Whether the entry at path shows its check mark when its menu opens.
inline bool Checked(wxFrame& frame, const wxString& path)
{
    wxMenuItem* item = Opened(frame, path);
    return item && item->IsCheckable() && item->IsChecked();
}

/// Chooses the entry at path: it must exist and be enabled; a check entry
/// turns its mark over first, as the toolkit does.
inline void Choose(wxFrame& frame, const wxString& path)
{
    wxMenuItem* item = Opened(frame, path);
    ASSERT_NE(item, nullptr) << path;
    ASSERT_TRUE(item->IsEnabled()) << path;
    int checked = -1;
    if (item->IsCheckable()) {
        item->Check(!item->IsChecked());
        checked = item->IsChecked() ? 1 : 0;
    }
    item->GetMenu()->SendEvent(item->GetId(), checked);
    editortest::Yield();
}

/// The child frame of the document's view.
inline wxFrame& FrameOf(TKVView& view)
{
    return *wxDynamicCast(view.GetFrame(), wxFrame);
}

/// The tool name of bar, brought up to date as the toolbar does at idle time.
inline wxToolBarToolBase* Tool(wxToolBar& bar, const char* name)
{
    bar.UpdateWindowUI();
    return bar.FindById(wxXmlResource::GetXRCID(name));
}

/// Presses the tool name of bar: it must exist and be enabled; a toggle tool
/// turns over first, as a click turns it.
inline void Press(wxToolBar& bar, const char* name)
{
    wxToolBarToolBase* tool = Tool(bar, name);
    ASSERT_NE(tool, nullptr) << name;
    ASSERT_TRUE(tool->IsEnabled()) << name;
    if (tool->CanBeToggled())
        bar.ToggleTool(tool->GetId(), !tool->IsToggled());
    bar.OnLeftClick(tool->GetId(), tool->IsToggled());
    editortest::Yield();
}

/// The document's view; null when there is none.
inline TKVView* ViewOf(wxDocument* doc)
{
    return doc ? wxDynamicCast(doc->GetFirstView(), TKVView) : nullptr;
}

} // namespace menutest

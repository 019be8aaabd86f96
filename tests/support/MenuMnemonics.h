// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mnemonic letters of menus and labels, for the checks that no two entries
// of one menu (or one dialog page) share one, in every language.

#include <gtest/gtest.h>
#include <wx/menu.h>
#include <wx/string.h>

#include <map>

namespace mnemonictest {

// The letter after the single "&" of a label ("&&" is a plain "&"), lower
// case; 0 when the label has none. The accelerator part after a tab is left out.
inline wxUniChar Mnemonic(const wxString& label)
{
    const wxString text = label.BeforeFirst('\t');
    for (size_t i = 0; i + 1 < text.length(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return wxString(text[i + 1]).Lower()[0];
    }
    return 0;
}

// Every menu's items, submenus included: no two share a mnemonic letter.
inline void ExpectDistinctMnemonics(const wxMenu& menu, const wxString& where)
{
    std::map<wxUniChar, wxString> seen;
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        if (item->IsSeparator())
            continue;
        const wxString label = item->GetItemLabel();
        const wxUniChar letter = Mnemonic(label);
        if (letter != 0) {
            const auto [at, fresh] = seen.emplace(letter, label);
            EXPECT_TRUE(fresh) << where << ": \"" << label << "\" and \"" << at->second << "\" share the letter";
        }
        if (item->GetSubMenu())
            ExpectDistinctMnemonics(*item->GetSubMenu(), where + " > " + label);
    }
}

inline void ExpectDistinctMnemonics(const wxMenuBar& bar, const wxString& where)
{
    std::map<wxUniChar, wxString> seen;
    for (size_t i = 0; i < bar.GetMenuCount(); ++i) {
        const wxString label = bar.GetMenuLabel(i);
        const wxUniChar letter = Mnemonic(label);
        EXPECT_NE(letter, wxUniChar(0)) << where << ": \"" << label << "\" has no mnemonic";
        const auto [at, fresh] = seen.emplace(letter, label);
        EXPECT_TRUE(fresh) << where << ": \"" << label << "\" and \"" << at->second << "\" share the letter";
        ExpectDistinctMnemonics(*bar.GetMenu(i), where + " > " + label);
    }
}

} // namespace mnemonictest

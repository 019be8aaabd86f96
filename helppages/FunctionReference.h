// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/NumListFormat.h"
#include "helppages/HelpExample.h"

#include <functional>
#include <string>

/// FunctionReference: the help page of every row of the function table
/// (name, arguments, meaning, an example with the value the evaluator gives
/// for it when the page is made) and the help index entries that find each
/// row by its name. One page per language: the texts go through translate,
/// the examples are written and evaluated in the page's number format.
class FunctionReference {
public:
    using Translate = std::function<std::u16string(const char16_t*)>;

    /// File name of the page inside the help folder.
    static constexpr const char* kPageName = "functionref.htm";

    FunctionReference(Translate translate, const NumListFormat& format);

    /// The example of table row (1 to 79), in stored form.
    static HelpExample ExampleOf(int row);
    /// The anchor of a row's entry on the page.
    static std::string Anchor(int row);
    /// The example's lines as the page shows them (its number format).
    HelpExample DisplayExample(int row) const;

    /// The whole page, UTF-8.
    std::string Page() const;
    /// Index entries ("<li><object ...>") of the page and of every row, for
    /// a help index file (.hhk).
    std::string IndexEntries() const;

private:
    std::string Text(const char16_t* english) const;
    std::string Arguments(int row) const;

    Translate m_Translate;
    NumListFormat m_Format;
};

/// UTF-8 of text with &, < and > escaped for HTML.
std::string HtmlText(std::u16string_view text);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

class wxTranslations;

/// HelpCatalogue: the texts of one of the program's message catalogues
/// (a kvde.mo of a data folder), for pages made outside the program. Without
/// a catalogue every text stays as it is.
class HelpCatalogue {
public:
    /// moFile: the catalogue's path, ".../de/kvde.mo"; empty for none.
    explicit HelpCatalogue(const std::string& moFile);
    ~HelpCatalogue();

    /// False when a catalogue was named but could not be read.
    bool IsLoaded() const { return m_Loaded; }
    bool IsTranslating() const { return m_Translations != nullptr; }
    std::u16string Translate(const char16_t* english) const;

private:
    std::unique_ptr<wxTranslations> m_Translations;
    bool m_Loaded = true;
};

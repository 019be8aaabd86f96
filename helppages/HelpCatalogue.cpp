// SPDX-License-Identifier: GPL-3.0-or-later
#include "helppages/HelpCatalogue.h"

#include "base/RVPStr.h"

#include <wx/filename.h>
#include <wx/translation.h>

// Loads one message catalogue through the wxWidgets file loader and looks texts up in it, giving
// back the English text where no catalogue or no translation is found.
HelpCatalogue::HelpCatalogue(const std::string& moFile)
{
    if (moFile.empty())
        return;
    // The loader looks for PREFIX/LANGUAGE/DOMAIN.mo.
    const wxFileName file(wxString::FromUTF8(moFile));
    // For share/de/kvde.mo the last folder, de, is the language and share becomes the lookup
    // prefix.
    wxFileName folder(file.GetPath(), "");
    const wxString language = folder.GetDirs().empty() ? wxString() : folder.GetDirs().Last();
    folder.RemoveLastDir();
    wxFileTranslationsLoader::AddCatalogLookupPathPrefix(folder.GetPath());
    m_Translations = std::make_unique<wxTranslations>();
    m_Translations->SetLanguage(language);
    m_Loaded = m_Translations->AddCatalog(file.GetName());
    // Without the object Translate falls back to English and IsTranslating gives false.
    if (!m_Loaded)
        m_Translations.reset();
}

HelpCatalogue::~HelpCatalogue() = default;

std::u16string HelpCatalogue::Translate(const char16_t* english) const
{
    const wxString text = ToWxString(english);
    if (m_Translations)
        if (const wxString* translated = m_Translations->GetTranslatedString(text, "kvde"))
            return std::u16string(FromWxString(*translated).View());
    return std::u16string(FromWxString(text).View());
}

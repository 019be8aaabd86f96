// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the function reference page of one help folder and its help index
// with an entry for every row of the function table:
//
//   kv_funcref OUTDIR INDEX [CATALOGUE]
//
// OUTDIR receives functionref.htm and kv.hhk (INDEX with the entries added).
// With CATALOGUE (the German kvde.mo) the page is German, in the German
// number format; without it English.
#include "helppages/FunctionReference.h"
#include "helppages/HelpCatalogue.h"

#include <wx/init.h>

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 4) {
        std::cerr << "usage: kv_funcref OUTDIR INDEX [CATALOGUE]\n";
        return 2;
    }
    wxInitializer toolkit;
    const std::string outDir = argv[1];
    const HelpCatalogue catalogue(argc == 4 ? argv[3] : "");
    if (!catalogue.IsLoaded()) {
        std::cerr << "kv_funcref: cannot read " << argv[3] << "\n";
        return 1;
    }
    const NumListFormat format = catalogue.IsTranslating() ? NumListFormat(u";", u",", 1) : DefaultNumListFormat;
    const FunctionReference reference([&catalogue](const char16_t* english) { return catalogue.Translate(english); },
                                      format);

    std::ifstream indexIn(argv[2], std::ios::binary);
    std::stringstream index;
    index << indexIn.rdbuf();
    std::string text = index.str();
    const size_t end = text.rfind("</ul>");
    if (!indexIn || end == std::string::npos) {
        std::cerr << "kv_funcref: " << argv[2] << " is no help index\n";
        return 1;
    }
    text.insert(end, reference.IndexEntries());

    std::ofstream page(outDir + "/" + FunctionReference::kPageName, std::ios::binary);
    page << reference.Page();
    std::ofstream indexOut(outDir + "/kv.hhk", std::ios::binary);
    indexOut << text;
    if (!page || !indexOut) {
        std::cerr << "kv_funcref: cannot write into " << outDir << "\n";
        return 1;
    }
    return 0;
}

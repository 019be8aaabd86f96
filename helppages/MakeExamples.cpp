// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the example documents into a folder (the source tree's examples/):
//
//   kv_make_examples OUTDIR
#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"
#include "helppages/ExampleDocuments.h"

#include <wx/init.h>

#include <exception>
#include <iostream>

// Builds each example in turn, saves it under its own file name in the given folder and prints the
// path. The first save that fails, or an exception, ends the run with exit code 1 and leaves the
// files already written in place; a wrong argument count gives 2.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: kv_make_examples OUTDIR\n";
        return 2;
    }
    wxInitializer toolkit;
    try {
        for (const ExampleDocuments::Example& example : ExampleDocuments::All()) {
            // A new document per pass keeps one example's content out of the next.
            KVDaten document;
            example.m_Make(document);
            const std::string path = std::string(argv[1]) + "/" + example.m_File;
            if (SaveDocumentFile(document, path, nullptr) != KVSafeFileWriter::Result::Written) {
                std::cerr << "kv_make_examples: cannot write " << path << "\n";
                return 1;
            }
            std::cout << path << "\n";
        }
    } catch (const std::exception& fault) {
        std::cerr << "kv_make_examples: " << fault.what() << "\n";
        return 1;
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/Cpx.h"
#include "base/FunctionArrObj.h"
#include "base/NumListFormat.h"

#include <string>
#include <vector>

class DiagDataObj;
class KVDaten;

/// ExampleDocuments: the example documents that come with the program, made
/// from its own classes: the function lines as a document holds them, the
/// diagrams with graphs calculated by the value-table calculation, the
/// solver's results and protocol, the approximation functions.
class ExampleDocuments {
public:
    struct Example {
        const char* m_File; // name in the examples folder
        void (*m_Make)(KVDaten& document);
    };
    static const std::vector<Example>& All();

    /// The function list of a document's lines (stored form), as the view
    /// collects it: labels bracketed, parameters split off.
    static void CollectLines(const std::vector<std::u16string>& lines, FunctionArrObj& list);
    static void CollectLines(const KVDaten& document, FunctionArrObj& list);

    /// Calculates the graphs of function (a label without brackets) of the
    /// document's lines into diagram as New graph does: over the diagram's
    /// x range, one graph per helper value when the helper variable is a
    /// parameter. Replaces graphs of the same name. The evaluation code of a
    /// failure, 0 on success.
    static int CalculateGraphs(const KVDaten& document, DiagDataObj& diagram, const char16_t* function);

    /// The value of line number line (from 0) of the document at x.
    static Cpx LineValue(const KVDaten& document, int line, double x, int* code = nullptr);

    static void MakeFunctions(KVDaten& document);
    static void MakeLinearSystem(KVDaten& document);
    static void MakeFit(KVDaten& document);
    static void MakeFourier(KVDaten& document);
};

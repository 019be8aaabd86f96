// SPDX-License-Identifier: GPL-3.0-or-later
// Bytes under our clipboard format's name, from any program: decoded, pasted
// into a model with styled comment lines and undone; any broken invariant
// aborts.
#include "EditSequenceDriver.h"

#include "editor/EditClipText.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Does not return: the abort is what the fuzzer records as a failing input, so callers need no
// error path.
void Fail(const std::string& fault)
{
    std::fprintf(stderr, "%s\n", fault.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const FormatStrObj text = EditClipText::DecodePrivate(data, size);
    const std::u16string_view units = text.View();
    for (size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        // Line ends pass only as a CR LF pair, skipped together; a lone CR or LF falls through to
        // the control check.
        if (u == u'\r' && i + 1 < units.size() && units[i + 1] == u'\n') {
            ++i;
        } else if (u == StyleCodes::kCodeUnit) {
            const int length = StyleCodes::CodeLength(text, static_cast<int>(i));
            if (length == 0)
                Fail("a style code cut short");
            // One less than the length, as the loop adds the last step: a code of length 2 at 5
            // sets i to 6, and the loop goes on at 7.
            i += static_cast<size_t>(length) - 1;
        } else if (u < 32) {
            Fail("a control unit came through");
        }
    }
    KVEditModel model;
    const FormatStrObj first(u" a\f1bc\f0d");
    model.Line(1).SourceText = first;
    model.Selection().Assign({2, 1}, {3, 1}, false);
    const EditSequenceDriver::State start = EditSequenceDriver::Snapshot(model);
    model.InsertStyledText(text, false, true, false);
    if (std::string fault = EditSequenceDriver::CheckInvariants(model); !fault.empty())
        Fail(fault + " after the paste");
    // A paste that leaves no undo step ends the check here. Otherwise a single step must take back
    // everything the paste did.
    if (model.CanUndo()) {
        model.UndoStep(false);
        if (model.CanUndo())
            Fail("the paste took more than one undo step");
        if (std::string fault = EditSequenceDriver::CheckInvariants(model); !fault.empty())
            Fail(fault + " after the undo");
        if (!(EditSequenceDriver::Snapshot(model).Text == start.Text))
            Fail("undoing the paste does not give back the text");
    }
    return 0;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxWindow;

/// The program's message boxes and questions all go through here, so that
/// window tests can see and answer them without a modal loop. Until something
/// is installed the toolkit's message box is shown. GUI thread only.
class KVMessages {
public:
    virtual ~KVMessages() = default;

    /// Shows text with caption over parent; style holds the toolkit's message
    /// box bits (wxOK, wxYES_NO, wxCANCEL, wxICON_..., wxCENTRE). Returns the
    /// button chosen: wxOK, wxYES, wxNO or wxCANCEL.
    virtual int Show(const wxString& text, const wxString& caption, long style, wxWindow* parent) = 0;

    /// A single choice among choices with message and caption over parent,
    /// initial preselected (OK and Cancel, centred, resizable). Returns the
    /// index chosen, -1 on Cancel. The toolkit's dialog unless overridden.
    virtual int Choose(const wxString& message, const wxString& caption, const wxArrayString& choices, int initial,
                       wxWindow* parent);

    /// A line of text asked with message and caption over parent (OK and
    /// Cancel, centred), answer holding the default on entry. Returns false
    /// on Cancel, answer unchanged. The toolkit's dialog unless overridden.
    virtual bool AskText(const wxString& message, const wxString& caption, wxString& answer, wxWindow* parent);

    /// The installed messages, or the toolkit's message boxes.
    static KVMessages& Get();
    /// Makes messages the ones Get() returns (not owned); null restores the
    /// toolkit's message boxes.
    static void Install(KVMessages* messages);
};

/// KVMessages::Get().Show(text, caption, style, parent).
int KVMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);

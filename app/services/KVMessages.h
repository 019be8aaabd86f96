// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

class wxSingleChoiceDialog;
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

    /// A line of text asked for with message and caption over parent (OK and
    /// Cancel, centred), text given as the default. True on OK with text
    /// replaced by the entry; false on Cancel, text untouched. The toolkit's
    /// dialog unless overridden.
    virtual bool EnterText(const wxString& message, const wxString& caption, wxString& text, wxWindow* parent);

    /// A file chosen in the file dialog with title over parent: defaultName
    /// and extension proposed, wildcard as the filter, style the toolkit's
    /// file dialog bits (wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxFD_OPEN |
    /// wxFD_FILE_MUST_EXIST). Returns the path, empty on Cancel. The
    /// toolkit's dialog unless overridden.
    virtual wxString ChooseFile(const wxString& title, const wxString& defaultName, const wxString& extension,
                                const wxString& wildcard, long style, wxWindow* parent);

    /// The installed messages, or the toolkit's message boxes.
    static KVMessages& Get();
    /// Makes messages the ones Get() returns (not owned); null restores the
    /// toolkit's message boxes.
    static void Install(KVMessages* messages);
};

/// Grows the list of a single-choice dialog so that it shows every choice,
/// up to ten, without scrolling (Choose calls it before showing the dialog).
void FitChoiceList(wxSingleChoiceDialog& dialog);

/// KVMessages::Get().Show(text, caption, style, parent).
int KVMessageBox(const wxString& text, const wxString& caption, long style, wxWindow* parent);

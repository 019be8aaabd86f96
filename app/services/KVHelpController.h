// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

class wxHtmlHelpController;

/// The application's help: the uncompiled help project ("kv.hhp" in the data
/// folder) shown by the toolkit's HTML help viewer. Topics are numbered; a
/// dialog's window id is its topic (the project's contents give each page
/// its number).
class KVHelpController {
public:
    /// The one help of the program.
    static KVHelpController& Get();

    /// Opens the help project; false when it cannot be read.
    bool Initialize(const wxString& projectFile);
    bool IsInitialized() const { return m_controller != nullptr; }

    /// Shows the page of a topic number; false when no page has it.
    bool DisplayTopic(int topic);
    /// Shows the contents page.
    bool DisplayContents();

    /// Closes the viewer and releases the controller (after the viewer's
    /// frame is gone, at the next idle time or when the toolkit cleans up);
    /// the main frame calls it when it is destroyed.
    void Shutdown();

    /// The toolkit's controller, null before Initialize.
    wxHtmlHelpController* Controller() const { return m_controller; }

private:
    KVHelpController() = default;
    // Not deleted by a destructor: a static object outlives the toolkit, so
    // Shutdown releases the controller while the toolkit still runs.
    wxHtmlHelpController* m_controller = nullptr;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/services/KVMacroSink.h"
#include "base/RVPStr.h"

#include <wx/string.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class wxEvent;
class KVXmlDocument;
class KVXmlNode;
class KVXmlProperty;

/// One recordable command: its name as the menus and macro files spell it, and
/// the command id the event tables use for it.
struct MacroCommandEntry {
    std::string m_Name;
    int m_Id = 0;
};

/// The commands one window class can record, in registration order.
using MacroCommandList = std::vector<MacroCommandEntry>;

/// Command registration, called while the event tables are built at program
/// start. A window class calls SelectCommandList with its class name ("TKVView",
/// "TKVGraphControl" or "TKVEdit") once, just before its event table, and then
/// RegisterCommandName for each table entry:
///
///     static const int s_SelectList = (SelectCommandList("TKVEdit"), 0);
///     wxBEGIN_EVENT_TABLE(TKVEdit, ...)
///         EVT_MENU(RegisterCommandName("CMD_FONTBOLD", 0), TKVEdit::OnFontBold)
///         EVT_MENU(RegisterCommandName("wxID_UNDO", wxID_UNDO), TKVEdit::OnUndo)
///
/// The lists live in a construct-on-first-use holder, so registration works from
/// any static initialiser whatever the order of the translation units.
///
/// SelectCommandList makes a new empty list for one of the three class names the
/// current list; any other name changes nothing.
void SelectCommandList(const char* className);

/// Appends name to the current list and returns its id: the given id, or, when
/// it is 0, the name's id from the XRC name-to-id table (XRCID). Before any
/// SelectCommandList the general list is current (it holds "wxID_REVERT").
int RegisterCommandName(const char* name, int id);

/// The list of "TKVView", "TKVGraphControl", "TKVEdit", or the general list for
/// any other name; null when that class has not registered yet.
const MacroCommandList* GetMacroCommandList(const char* className);

/// The macro recorder: records handled commands and the windows' own steps into
/// an XML tree with the root "Kalvora_Macro", writes and reads macro files, and
/// hands out the steps of a macro being played. There is one current recorder
/// (Get); while a sub-macro plays a second one is current and the first waits
/// as its parent. GUI thread only.
///
/// Macro file: root "Kalvora_Macro" (attribute "version" written; "repeatcount"
/// and "stepping" read), one child element per step named by the command,
/// with "window" (the window id that handled it), "checked" ("1" when the
/// command event carried a non-zero integer), "startx"/"starty"/"endx"/"endy"
/// for text steps, and further attributes or children of particular commands.
/// An "ICM_SUBMACRO" step holds the path of another macro file as its text; a
/// relative path is taken relative to the folder of the file that names it.
class MyMacroRecorder final : public KVMacroSink {
public:
    MyMacroRecorder();
    ~MyMacroRecorder() override;
    MyMacroRecorder(const MyMacroRecorder&) = delete;
    MyMacroRecorder& operator=(const MyMacroRecorder&) = delete;

    /// The current recorder (the sub-macro's while one plays); never null.
    static MyMacroRecorder* Get();

    /// Makes the current recorder the one KVMacroSink::Get() returns, so the
    /// windows below the application record into it (the application does
    /// this at start-up).
    static void InstallAsMacroSink();

    /// Records a handled menu command: while recording, not playing and not
    /// suppressed, a wxEVT_MENU event whose id belongs to a registered name
    /// beginning "CMD_" or "wxID_" (lists searched "TKVView", "TKVGraphControl",
    /// "TKVEdit", general) appends an element of that name; "window" is written
    /// when windowId is not 0, "checked" = "1" when the event's integer is set.
    void RecordEvent(const wxEvent& event, int windowId) override;

    /// While recording and not playing, appends an element named commandName
    /// with "window" = windowId and makes it current (ignores the suppress flag).
    void RecordCommand(const char* commandName, int windowId) override;

    /// Adds "startx", "starty", "endx", "endy" to the current element.
    void AddPositionProperties(int startX, int startY, int endX, int endY) override;
    KVXmlNode* CurrentStep() override { return m_Recording && !m_Playing ? m_Current : nullptr; }

    /// Records inserted text, split at every line break (CR, LF or CR LF) into
    /// "CMD_EDITINSERT" steps with "CMD_EDITRETURN" between them. column and line
    /// are where the text starts.
    void RecordText(std::u16string_view text, int windowId, int column, int line) override;

    /// Records one typed character; column and line are the caret position after
    /// it was inserted. A character typed right behind the current
    /// "CMD_EDITINSERT" step of the same window extends that step.
    void RecordChar(char16_t character, int windowId, int column, int line) override;

    /// Begins a new macro: empty tree with its root, recording on, playing off.
    void StartRecording();

    /// Ends a recording or a play-through. With repetitions left it counts one
    /// down, goes back to the first step and returns false (playing goes on).
    /// Otherwise it writes the macro to path when path is not empty, drops the
    /// tree, ends recording and playing and returns true. When the file cannot
    /// be written nothing ends and false is returned, as with StopMacro: the
    /// recording stays, so the user may choose another file.
    bool FinishMacro(const wxString& path = wxString());

    /// Ends at once what is going on, as the user's "end macro" command does
    /// (use it there rather than FinishMacro): pending repetitions are dropped
    /// and a playing sub-macro ends with its parent. While recording the macro
    /// is written to path when path is not empty; when that fails nothing ends
    /// (the user may choose another file) and false is returned.
    bool StopMacro(const wxString& path = wxString());

    /// Reads a macro file and positions on its first step; true when it holds a
    /// step. A missing or malformed file, a file without root and a macro without
    /// steps give false; for a malformed file message, when given, receives the
    /// XML reader's "XML parsing error: ..." text for the caller to show. A
    /// negative "repeatcount" counts as 0.
    bool LoadMacro(const wxString& path, wxString* message = nullptr);

    /// Plays another macro file at the current step (one level deep only): the
    /// current recorder becomes the parent and a new one loads path. Inside a
    /// sub-macro the step is refused (false) and passed over.
    static bool StartSubMacro(const wxString& path);

    /// The step to play now. When a sub-macro has run out of steps, its recorder
    /// is dropped, the parent becomes current again and advances past the
    /// "ICM_SUBMACRO" step, which is then returned (Get() changes).
    static KVXmlNode* CurrentCommand();

    /// Advances to the next step and returns it (null at the end).
    KVXmlNode* NextCommand();

    /// The element recorded last, or the step being played, without the
    /// sub-macro handling of CurrentCommand.
    KVXmlNode* GetCurrentElement() const { return m_Current; }

    /// The root of the macro tree, or null.
    KVXmlNode* GetRoot() const;

    /// Writes the current tree to path; false without root or when the file
    /// cannot be written.
    bool SaveMacro(const wxString& path) const;

    bool IsRecording() const override { return m_Recording; }
    bool IsPlaying() const { return m_Playing; }
    bool IsStepping() const { return m_Stepping; }
    int GetRepeatCount() const { return m_RepeatCount; }

    /// While set RecordEvent records nothing: the view sets it while it
    /// dispatches an event, so the windows it calls do not record it again.
    bool IsSuppressed() const { return m_Suppress; }
    void SetSuppress(bool suppress) { m_Suppress = suppress; }

    /// The folder of the macro file being played ("" when none was loaded).
    const wxString& GetMacroFolder() const { return m_MacroFolder; }

    /// The attribute named name in the chain starting at first, or null.
    static const KVXmlProperty* LookupProperty(const KVXmlProperty* first, const char* name);

    /// The decimal value of the attribute named name; false (value untouched)
    /// when there is none.
    static bool GetIntProperty(const KVXmlProperty* first, const char* name, int& value);

    /// The four position attributes (0 when missing); true when any is not 0.
    static bool GetPositionProperties(const KVXmlProperty* first, int& startX, int& startY, int& endX, int& endY);

    /// The text of a "CMD_EDITINSERT" step read from a macro file, as it was
    /// typed: texts are written escaped (EscapeXmlText), so that tabs and style
    /// codes survive the file, and this undoes it.
    static RVPStr GetStepText(const KVXmlNode* step);

    /// The command id a step element names (XRC name-to-id table; standard ids
    /// for "wxID_" names).
    static int CommandIdOf(const KVXmlNode* step);

    /// The command id a step may be played back with: the id of its name in
    /// a command list ("TKVView", "TKVGraphControl", "TKVEdit", general) or
    /// of one of the recorder's own text steps ("CMD_EDITINSERT",
    /// "CMD_EDITRETURN"); wxID_NONE for any other name, so that a macro file
    /// cannot start commands no window records (closing, quitting, dialogs).
    /// "ICM_SUBMACRO" steps are the player's own and give wxID_NONE too.
    static int PlayableCommandId(const KVXmlNode* step);

    /// Drops every recorder and returns to a fresh idle one (tests, program end).
    static void ResetForTesting();

private:
    KVXmlNode* AppendStep(const char* commandName);
    void DropTree();

    bool m_Suppress = false;
    bool m_Stepping = false;
    std::unique_ptr<KVXmlDocument> m_Macro;
    KVXmlNode* m_Current = nullptr;
    bool m_Playing = false;
    bool m_Recording = false;
    int m_RepeatCount = 0;
    wxString m_MacroFolder;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/event.h>

#include <string_view>

class KVXmlNode;

/// Where windows below the application (embedded controls, editors, diagrams)
/// record what the user does into a macro. The application installs the
/// provider of the current recorder at start-up; until then, and in tests
/// that install nothing, every call lands in a silent sink that records
/// nothing. GUI thread only.
class KVMacroSink {
public:
    virtual ~KVMacroSink() = default;

    /// True while a macro is being recorded (and not played).
    virtual bool IsRecording() const = 0;

    /// A handled menu command (see MyMacroRecorder::RecordEvent).
    virtual void RecordEvent(const wxEvent& event, int windowId) = 0;

    /// Appends a step named commandName and makes it current.
    virtual void RecordCommand(const char* commandName, int windowId) = 0;

    /// Adds "startx", "starty", "endx", "endy" to the current step.
    virtual void AddPositionProperties(int startX, int startY, int endX, int endY) = 0;

    /// The step the last RecordCommand appended, for the attributes and
    /// children its command writes itself; null when nothing is recorded.
    virtual KVXmlNode* CurrentStep() = 0;

    /// Inserted text starting at column, line (split at line breaks).
    virtual void RecordText(std::u16string_view text, int windowId, int column, int line) = 0;

    /// One typed character; column, line are the caret after it.
    virtual void RecordChar(char16_t character, int windowId, int column, int line) = 0;

    /// The current sink: the installed provider's answer, or the silent sink.
    static KVMacroSink& Get();

    /// Installs the function that names the current recorder; null restores
    /// the silent sink. The provider may return null (then the silent sink).
    using Provider = KVMacroSink* (*)();
    static void SetProvider(Provider provider);
};

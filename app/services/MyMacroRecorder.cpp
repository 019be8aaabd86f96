// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/MyMacroRecorder.h"

#include "base/KVXmlDocument.h"
#include "base/KVXmlNode.h"
#include "base/KVXmlProperty.h"
#include "base/KVXmlText.h"

#include <wx/event.h>
#include <wx/filename.h>
#include <wx/xrc/xmlres.h>

#include <cstring>
#include <fstream>

namespace {

// The four command lists and the registrar's current list. Built on first
// use, so that event tables in any translation unit can register from their
// static initialisers; destroyed with the other statics at program end.
struct CommandLists {
    // Null until SelectCommandList names the class; code that walks the lists has to skip a null
    // one.
    std::unique_ptr<MacroCommandList> m_View;
    std::unique_ptr<MacroCommandList> m_Graph;
    std::unique_ptr<MacroCommandList> m_Edit;
    MacroCommandList m_General;
    // Not owning: points at m_General or at a list held by one of the three pointers above.
    MacroCommandList* m_Current = nullptr;

    // The general list is current from the start, so RegisterCommandName has a target even before
    // any class is selected.
    CommandLists()
    {
        m_General.push_back({"wxID_REVERT", wxID_REVERT});
        m_Current = &m_General;
    }
    // Gives the owning pointer's address rather than the list, so that the caller can create or
    // replace the list. Null means the name has no slot of its own.
    std::unique_ptr<MacroCommandList>* Slot(const char* className)
    {
        if (std::strcmp(className, "TKVView") == 0)
            return &m_View;
        if (std::strcmp(className, "TKVGraphControl") == 0)
            return &m_Graph;
        if (std::strcmp(className, "TKVEdit") == 0)
            return &m_Edit;
        return nullptr;
    }
};

CommandLists& Lists()
{
    static CommandLists lists;
    return lists;
}

// The current recorder and, while a sub-macro plays, the one waiting for it.
std::unique_ptr<MyMacroRecorder>& CurrentRecorder()
{
    static std::unique_ptr<MyMacroRecorder> recorder;
    return recorder;
}

// StartSubMacro fills this slot; CurrentCommand and StopMacro move the recorder back out of it.
std::unique_ptr<MyMacroRecorder>& ParentRecorder()
{
    static std::unique_ptr<MyMacroRecorder> parent;
    return parent;
}

// Each byte becomes one code unit, which fits ASCII names; a UTF-8 letter of several bytes would
// come out as several characters.
std::u16string Ascii16(const char* text)
{
    std::u16string out;
    for (; *text; ++text)
        out += static_cast<char16_t>(static_cast<unsigned char>(*text));
    return out;
}

std::u16string Decimal16(int value)
{
    return Ascii16(std::to_string(value).c_str());
}

// A search backwards from position 0 can match only at the start, so this is a plain prefix test.
bool IsRecordableName(const std::string& name)
{
    return name.rfind("CMD_", 0) == 0 || name.rfind("wxID_", 0) == 0;
}

KVXmlNode* FirstTextChild(KVXmlNode* element)
{
    for (KVXmlNode* child = element->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == KVXML_TEXT_NODE)
            return child;
    }
    return nullptr;
}

// The cast only removes the const that LookupProperty adds; the element itself was passed in as
// changeable.
void SetOrAddProperty(KVXmlNode* element, const char* name, int value)
{
    const std::u16string text = Decimal16(value);
    auto* property = const_cast<KVXmlProperty*>(MyMacroRecorder::LookupProperty(element->GetProperties(), name));
    if (property)
        property->SetValue(text.c_str());
    else
        element->AddProperty(Ascii16(name).c_str(), text.c_str());
}

// A missing attribute equals nothing, not even 0.
bool PropertyEquals(const KVXmlNode* element, const char* name, int value)
{
    int actual = 0;
    return MyMacroRecorder::GetIntProperty(element->GetProperties(), name, actual) && actual == value;
}

} // namespace

void SelectCommandList(const char* className)
{
    CommandLists& lists = Lists();
    auto* slot = lists.Slot(className);
    if (!slot)
        return;
    *slot = std::make_unique<MacroCommandList>();
    // Has to follow the replacement: selecting the same class again destroys the list m_Current
    // pointed at, along with the names registered in it.
    lists.m_Current = slot->get();
}

int RegisterCommandName(const char* name, int id)
{
    // GetXRCID assigns a new id to a name it has not met, so registration need not wait for the
    // resources to be loaded.
    if (id == 0)
        id = wxXmlResource::GetXRCID(wxString::FromUTF8(name));
    Lists().m_Current->push_back({name, id});
    return id;
}

const MacroCommandList* GetMacroCommandList(const char* className)
{
    CommandLists& lists = Lists();
    auto* slot = lists.Slot(className);
    return slot ? slot->get() : &lists.m_General;
}

MyMacroRecorder::MyMacroRecorder() = default;
// Defined here because destroying m_Macro needs the complete KVXmlDocument, which the header only
// declares.
MyMacroRecorder::~MyMacroRecorder() = default;

void MyMacroRecorder::InstallAsMacroSink()
{
    // The recorder is looked up anew at each call instead of being captured, since a sub-macro
    // puts another object in its place.
    KVMacroSink::SetProvider([]() -> KVMacroSink* { return MyMacroRecorder::Get(); });
}

// Creates the recorder on demand, so the slot may be empty before the first call and after
// ResetForTesting.
MyMacroRecorder* MyMacroRecorder::Get()
{
    auto& current = CurrentRecorder();
    if (!current)
        current = std::make_unique<MyMacroRecorder>();
    return current.get();
}

void MyMacroRecorder::ResetForTesting()
{
    ParentRecorder().reset();
    CurrentRecorder().reset();
}

KVXmlNode* MyMacroRecorder::GetRoot() const
{
    return m_Macro ? m_Macro->GetRoot() : nullptr;
}

// Makes the new step current, so that attributes and texts added next go to it. Without a tree it
// returns null and leaves m_Current as it was.
KVXmlNode* MyMacroRecorder::AppendStep(const char* commandName)
{
    KVXmlNode* root = GetRoot();
    if (!root)
        return nullptr;
    m_Current = new KVXmlNode(root, KVXML_ELEMENT_NODE, Ascii16(commandName).c_str());
    return m_Current;
}

void MyMacroRecorder::RecordEvent(const wxEvent& event, int windowId)
{
    if (!m_Recording || m_Playing || m_Suppress || event.GetEventType() != wxEVT_MENU)
        return;
    const int id = event.GetId();
    // The first match ends the search, so an id registered under two recordable names is written
    // under the one found earlier in this order.
    const MacroCommandList* lists[] = {GetMacroCommandList("TKVView"), GetMacroCommandList("TKVGraphControl"),
                                       GetMacroCommandList("TKVEdit"), GetMacroCommandList("")};
    for (const MacroCommandList* list : lists) {
        if (!list)
            continue;
        for (const MacroCommandEntry& entry : *list) {
            // An entry with the right id but another kind of name is passed over, and a later
            // entry may still match.
            if (entry.m_Id != id || !IsRecordableName(entry.m_Name))
                continue;
            KVXmlNode* step = AppendStep(entry.m_Name.c_str());
            if (!step)
                return;
            if (windowId != 0)
                step->AddProperty(u"window", Decimal16(windowId).c_str());
            // The cast is valid because only wxEVT_MENU events pass the check at the top.
            if (static_cast<const wxCommandEvent&>(event).GetInt() != 0)
                step->AddProperty(u"checked", u"1");
            return;
        }
    }
}

void MyMacroRecorder::RecordCommand(const char* commandName, int windowId)
{
    if (!m_Recording || m_Playing)
        return;
    if (KVXmlNode* step = AppendStep(commandName))
        step->AddProperty(u"window", Decimal16(windowId).c_str());
}

// Adds without looking for attributes already present, so it suits a step just made; RecordChar
// updates an older step through SetOrAddProperty.
void MyMacroRecorder::AddPositionProperties(int startX, int startY, int endX, int endY)
{
    if (!m_Current)
        return;
    m_Current->AddProperty(u"startx", Decimal16(startX).c_str());
    m_Current->AddProperty(u"starty", Decimal16(startY).c_str());
    m_Current->AddProperty(u"endx", Decimal16(endX).c_str());
    m_Current->AddProperty(u"endy", Decimal16(endY).c_str());
}

void MyMacroRecorder::RecordText(std::u16string_view text, int windowId, int column, int line)
{
    // RecordCommand checks the same, but the text node below is attached directly to m_Current,
    // which would be an older step or null if nothing had been appended.
    if (!m_Recording || m_Playing)
        return;
    size_t pos = 0;
    while (true) {
        size_t end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        // The view has no terminator at the end of a piece, so each piece is copied to a string of
        // its own.
        RVPStr piece;
        piece.Assign(text.data() + pos, static_cast<uint32_t>(end - pos));
        const int length = static_cast<int>(end - pos);
        RecordCommand("CMD_EDITINSERT", windowId);
        AddPositionProperties(column, line, column + length, line);
        // An empty piece, as between two successive breaks, still gets its insert step, with an
        // empty text.
        new KVXmlNode(m_Current, KVXML_TEXT_NODE, u"text", piece.View().empty() ? u"" : piece.Buffer());
        if (end == text.size())
            break;
        // CR LF is one break.
        pos = end + ((text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n') ? 2 : 1);
        RecordCommand("CMD_EDITRETURN", windowId);
        column = 0;
        ++line;
        if (pos == text.size())
            break; // a text ending with a break ends with its return step
    }
}

void MyMacroRecorder::RecordChar(char16_t character, int windowId, int column, int line)
{
    if (!m_Recording || m_Playing)
        return;
    const int startX = character == u'\n' ? column : column - 1;
    const int startY = character == u'\n' ? line - 1 : line;
    RVPStr escaped;
    // The character goes in raw; escaping is left to SaveMacro.
    escaped.AppendChar(character);

    KVXmlNode* step = m_Current;
    // The step is extended only if it ended where this character begins: an "endx" of 4 fits a
    // caret now at 5 on the same line. A moved caret or another window starts a new step. A
    // carriage return skips the column test, and the column it then stores is what a following
    // line feed is compared with.
    const bool extend = step && step->GetName() == u"CMD_EDITINSERT" && step->GetProperties() &&
        PropertyEquals(step, "window", windowId) && PropertyEquals(step, "endy", startY) &&
        (PropertyEquals(step, "endx", startX) || character == u'\r');
    if (extend) {
        // Only the end moves; "startx" and "starty" keep the place of the step's first character.
        SetOrAddProperty(step, "endy", line);
        SetOrAddProperty(step, "endx", column);
    } else {
        RecordCommand("CMD_EDITINSERT", windowId);
        step = m_Current;
        AddPositionProperties(startX, startY, column, line);
    }
    // A step just made above has no text node yet, while an extended one normally does.
    KVXmlNode* text = FirstTextChild(step);
    if (!text) {
        new KVXmlNode(step, KVXML_TEXT_NODE, u"text", escaped.Buffer());
        return;
    }
    RVPStr content = text->GetContent();
    content.Insert(content.Length(), escaped.Buffer());
    text->SetContent(content.Buffer());
}

void MyMacroRecorder::StartRecording()
{
    m_Macro = std::make_unique<KVXmlDocument>();
    auto* root = new KVXmlNode(KVXML_ELEMENT_NODE, u"Kalvora_Macro");
    root->AddProperty(u"version", u"1.0");
    m_Macro->SetRoot(root);
    // The pointer led into the tree that was just replaced.
    m_Current = nullptr;
    m_Recording = true;
    m_Playing = false;
    m_RepeatCount = 0;
    m_MacroFolder.clear();
}

// Leaves the repeat count, the stepping flag and the macro folder alone; callers that need them
// cleared do so themselves.
void MyMacroRecorder::DropTree()
{
    m_Macro.reset();
    m_Current = nullptr;
    m_Playing = false;
    m_Recording = false;
}

bool MyMacroRecorder::SaveMacro(const wxString& path) const
{
    if (!GetRoot() || path.empty())
        return false;
    std::ofstream out(static_cast<const char*>(path.fn_str()), std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    // Texts are escaped only for the file, so that tabs, style codes and "&"
    // read back as typed (GetStepText undoes it), and put back afterwards: a
    // recording whose file could not be written stays as it was.
    std::vector<std::pair<KVXmlNode*, RVPStr>> originals;
    for (KVXmlNode* step = GetRoot()->GetChildren(); step; step = step->GetNext()) {
        for (KVXmlNode* child = step->GetChildren(); child; child = child->GetNext()) {
            if (child->GetType() != KVXML_TEXT_NODE)
                continue;
            // The raw text is kept beside its node, so the loop after saving can restore it
            // whether or not the write succeeded.
            originals.emplace_back(child, child->GetContent());
            RVPStr escaped = child->GetContent();
            EscapeXmlText(escaped);
            child->SetContent(escaped.Buffer());
        }
    }
    const bool saved = m_Macro->Save(out);
    for (auto& [node, text] : originals)
        node->SetContent(text.Buffer());
    // Closing flushes what is still buffered, so a write error such as a full disk may show only
    // now.
    out.close();
    return saved && !out.fail();
}

bool MyMacroRecorder::FinishMacro(const wxString& path)
{
    // The count is of repetitions after the first run: with 2, the first two calls rewind and
    // return false, and the third ends the macro after three runs.
    if (m_RepeatCount != 0) {
        --m_RepeatCount;
        KVXmlNode* root = GetRoot();
        m_Current = root ? root->GetChildren() : nullptr;
        return false;
    }
    if (!path.empty() && !SaveMacro(path))
        return false;
    DropTree();
    return true;
}

bool MyMacroRecorder::StopMacro(const wxString& path)
{
    MyMacroRecorder* current = Get();
    // Saving comes before anything is released, so a failed write returns with the recording
    // intact.
    if (current->m_Recording && !path.empty() && !current->SaveMacro(path))
        return false;
    if (ParentRecorder()) {
        // The assignment destroys the sub-macro's recorder, which current pointed at, so current
        // has to be fetched again.
        CurrentRecorder() = std::move(ParentRecorder());
        current = CurrentRecorder().get();
    }
    current->m_RepeatCount = 0;
    current->DropTree();
    return true;
}

bool MyMacroRecorder::LoadMacro(const wxString& path, wxString* message)
{
    // The previous macro is dropped before the file is opened, so a failed load leaves the
    // recorder idle rather than on the old steps.
    DropTree();
    m_RepeatCount = 0;
    m_Stepping = false;
    m_MacroFolder.clear();

    auto macro = std::make_unique<KVXmlDocument>();
    std::ifstream in(static_cast<const char*>(path.fn_str()), std::ios::binary);
    if (!in || !macro->Load(in, message) || !macro->GetRoot())
        return false;
    // The document is taken over only once it has been parsed and found to have a root.
    m_Macro = std::move(macro);
    KVXmlNode* root = m_Macro->GetRoot();
    int value = 0;
    // A negative count would otherwise never reach 0 and repeat for ever.
    if (GetIntProperty(root->GetProperties(), "repeatcount", value))
        m_RepeatCount = value > 0 ? value : 0;
    value = 0;
    if (GetIntProperty(root->GetProperties(), "stepping", value))
        m_Stepping = value > 0;
    m_MacroFolder = wxFileName(path).GetPath(wxPATH_GET_VOLUME);
    // A relative folder is fixed against the working directory now, so that sub-macro paths still
    // resolve if that directory changes during play.
    if (!wxFileName(m_MacroFolder).IsAbsolute()) {
        wxFileName folder = wxFileName::DirName(m_MacroFolder);
        folder.MakeAbsolute();
        m_MacroFolder = folder.GetPath(wxPATH_GET_VOLUME);
    }
    m_Current = root->GetChildren();
    m_Playing = m_Current != nullptr;
    m_Recording = false;
    // A root without steps is not kept, so GetRoot() is null after this false result.
    if (!m_Playing)
        m_Macro.reset();
    return m_Playing;
}

bool MyMacroRecorder::StartSubMacro(const wxString& path)
{
    if (ParentRecorder()) {
        // Sub-macros nest one level deep only. The refused step is passed, so
        // that a player which calls NextCommand only after played steps does
        // not meet the same step again for ever.
        Get()->NextCommand();
        return false;
    }
    MyMacroRecorder* current = Get();
    wxFileName file(path);
    // Without a known folder the path stays relative and is opened as given.
    if (!file.IsAbsolute() && !current->m_MacroFolder.empty())
        file.MakeAbsolute(current->m_MacroFolder);
    ParentRecorder() = std::move(CurrentRecorder());
    CurrentRecorder() = std::make_unique<MyMacroRecorder>();
    // After a failed load the new recorder stays current but has no step, so the next
    // CurrentCommand brings the parent back and moves on past this step.
    return CurrentRecorder()->LoadMacro(file.GetFullPath());
}

KVXmlNode* MyMacroRecorder::CurrentCommand()
{
    MyMacroRecorder* current = Get();
    // Running out of steps is the only sign that a sub-macro is done; with no parent waiting, null
    // simply means the macro has ended.
    if (!current->m_Current && ParentRecorder()) {
        CurrentRecorder() = std::move(ParentRecorder());
        current = CurrentRecorder().get();
        // The parent still stands on the step that started the sub-macro; without this advance the
        // player would start it again.
        if (current->m_Current)
            current->m_Current = current->m_Current->GetNext();
    }
    return current->m_Current;
}

// At the end m_Current stays null, and further calls change nothing.
KVXmlNode* MyMacroRecorder::NextCommand()
{
    if (m_Current)
        m_Current = m_Current->GetNext();
    return m_Current;
}

const KVXmlProperty* MyMacroRecorder::LookupProperty(const KVXmlProperty* first, const char* name)
{
    const std::u16string wanted = Ascii16(name);
    for (const KVXmlProperty* property = first; property; property = property->GetNext()) {
        if (property->GetName().View() == wanted)
            return property;
    }
    return nullptr;
}

bool MyMacroRecorder::GetIntProperty(const KVXmlProperty* first, const char* name, int& value)
{
    const KVXmlProperty* property = LookupProperty(first, name);
    if (!property)
        return false;
    int parsed = 0;
    // A value that does not parse counts as 0 and the result is still true: true means the
    // attribute is present, not that it is well formed.
    value = ParseXmlInt(property->GetValue().View(), parsed) ? parsed : 0;
    return true;
}

bool MyMacroRecorder::GetPositionProperties(const KVXmlProperty* first, int& startX, int& startY, int& endX, int& endY)
{
    // GetIntProperty leaves its output untouched for a missing attribute, so the zeros must be set
    // first.
    startX = startY = endX = endY = 0;
    GetIntProperty(first, "startx", startX);
    GetIntProperty(first, "starty", startY);
    GetIntProperty(first, "endx", endX);
    GetIntProperty(first, "endy", endY);
    // A step whose four positions are all 0 gives the same result as one without positions.
    return startX != 0 || startY != 0 || endX != 0 || endY != 0;
}

RVPStr MyMacroRecorder::GetStepText(const KVXmlNode* step)
{
    RVPStr text;
    if (!step)
        return text;
    for (const KVXmlNode* child = step->GetChildren(); child; child = child->GetNext()) {
        if (child->GetType() == KVXML_TEXT_NODE)
            text.Insert(text.Length(), child->GetContent().View().empty() ? u"" : child->GetContent().Buffer());
    }
    // Done once on the joined text, so an escape divided between two text nodes is still whole
    // here.
    UnescapeControlChars(text);
    return text;
}

int MyMacroRecorder::CommandIdOf(const KVXmlNode* step)
{
    if (!step)
        return wxID_NONE;
    // GetXRCID gives an id even to an unknown name, so the result does not prove that such a
    // command exists; PlayableCommandId checks that.
    return wxXmlResource::GetXRCID(ToWxString(step->GetName()));
}

int MyMacroRecorder::PlayableCommandId(const KVXmlNode* step)
{
    if (!step || step->GetType() != KVXML_ELEMENT_NODE)
        return wxID_NONE;
    const std::u16string_view name = step->GetName().View();
    auto is = [name](const char* wanted) {
        const std::u16string text = Ascii16(wanted);
        return name == text;
    };
    // RecordText and RecordChar write these two by name without any command list, so they are
    // accepted before the lists are searched.
    for (const char* own : {"CMD_EDITINSERT", "CMD_EDITRETURN"})
        if (is(own))
            return wxXmlResource::GetXRCID(own);
    // Same order as in RecordEvent; the empty name stands for the general list.
    for (const char* className : {"TKVView", "TKVGraphControl", "TKVEdit", ""}) {
        const MacroCommandList* list = GetMacroCommandList(className);
        if (!list)
            continue;
        // The prefix test accepts just the names RecordEvent would write, and the id returned is
        // the registered one, not one looked up from the file's text.
        for (const MacroCommandEntry& entry : *list)
            if (IsRecordableName(entry.m_Name) && is(entry.m_Name.c_str()))
                return entry.m_Id;
    }
    return wxID_NONE;
}

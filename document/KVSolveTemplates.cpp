// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVSolveTemplates.h"

#include "base/ZahlFormatObj.h"
#include "document/KVComboData.h"
#include "document/UmformenData.h"

#include <iterator>

namespace KVSolveTemplates {

namespace {

// Moves solve settings between the document's template list and the dialog's record, stores them
// by name, compares lists and histories, and derives solver flags and a heading from them.
// Template 0 is the working copy: StoreUnderName reads it and searches only the templates after
// it. Conversion between the stored and display number forms happens in place, so a list has to be
// in the form its next user expects.
bool SameList(const RVStrListObj& a, const RVStrListObj& b)
{
    // Equal counts let the loop below advance the second iterator without an end test of its own.
    // The order of the texts matters.
    if (a.Count() != b.Count())
        return false;
    auto other = b.begin();
    for (const RVPStr& text : a)
        if (!(text == *other++))
            return false;
    return true;
}

// Compares the same eight settings that CopySettings copies; a setting added to one belongs in the
// other too, or a change to it would go unnoticed.
bool SameTemplate(const AuflVorlageStruct& a, const AuflVorlageStruct& b)
{
    return a.m_ErgStr == b.m_ErgStr && a.m_KeepStr == b.m_KeepStr && a.m_KeeptogetherStr == b.m_KeeptogetherStr &&
        SameList(a.m_ParamList, b.m_ParamList) && a.m_Mode == b.m_Mode && a.m_Range == b.m_Range &&
        a.m_Append == b.m_Append && a.m_Name == b.m_Name;
}

void ConvertText(RVPStr& text, const ZahlFormatObj& format, bool toDisplay)
{
    if (toDisplay)
        format.InternalToDisplay(text);
    else
        format.DisplayToInternal(text);
}

// The solve settings a template and the dialog's record both hold, under
// the same names, copied from one to the other.
template <class From, class To>
void CopySettings(const From& from, To& to)
{
    to.m_ErgStr = from.m_ErgStr;
    to.m_KeepStr = from.m_KeepStr;
    to.m_KeeptogetherStr = from.m_KeeptogetherStr;
    to.m_ParamList = from.m_ParamList;
    to.m_Mode = from.m_Mode;
    to.m_Range = from.m_Range;
    to.m_Append = from.m_Append;
    to.m_Name = from.m_Name;
}

} // namespace

void CopyToRecord(const AuflVorlageStruct& source, UmformenData& record)
{
    CopySettings(source, record);
}

void CopyFromRecord(const UmformenData& record, AuflVorlageStruct& target)
{
    CopySettings(record, target);
}

void Convert(AuflVorlageObj& templates, const ZahlFormatObj& format, bool toDisplay)
{
    for (AuflVorlageStruct& settings : templates) {
        // Pointers, so that the template's own texts are converted and not copies. The name is
        // left out, which keeps it fit for the exact match in StoreUnderName.
        for (RVPStr* text : {&settings.m_ErgStr, &settings.m_KeepStr, &settings.m_KeeptogetherStr})
            ConvertText(*text, format, toDisplay);
        for (RVPStr& definition : settings.m_ParamList)
            ConvertText(definition, format, toDisplay);
    }
}

int StoreUnderName(AuflVorlageObj& templates)
{
    if (templates.Count() == 0)
        return 0;
    // A copy, because the settings are still needed after Add has changed the list.
    const AuflVorlageStruct current = *templates.begin();
    int index = 0;
    // Starts behind template 0, which would otherwise match its own name. With the names B, A, B
    // the search writes template 2 and returns 2; of several equal names the first one is taken.
    for (auto it = std::next(templates.begin()); it != templates.end(); ++it) {
        ++index;
        if (it->m_Name == current.m_Name) {
            *it = current;
            return index;
        }
    }
    if (current.m_Name.IsEmpty())
        return 0;
    // Add leaves the list's cursor on the new template, which is how it is filled and its index
    // found. Goto then puts the cursor back, so the caller's current template does not change.
    const int remembered = templates.Index();
    templates.Add();
    templates.Current() = current;
    const int added = templates.Index();
    templates.Goto(remembered);
    return added;
}

bool SameTemplates(const AuflVorlageObj& a, const AuflVorlageObj& b)
{
    if (a.Count() != b.Count())
        return false;
    auto other = b.begin();
    for (const AuflVorlageStruct& settings : a)
        if (!SameTemplate(settings, *other++))
            return false;
    return true;
}

bool SameHistory(const KVComboData& a, const KVComboData& b)
{
    if (a.m_Count != b.m_Count)
        return false;
    // The second bound keeps the index below kMaxItems even when both counts are larger; entries
    // beyond it are not compared.
    for (uint32_t i = 0; i < a.m_Count && i < static_cast<uint32_t>(KVComboData::kMaxItems); ++i)
        if (!(a.m_Items[i] == b.m_Items[i]))
            return false;
    return true;
}

int SolverFlags(int16_t mode, int16_t append)
{
    // Only the lowest bit of mode is passed on. Mode 3 with append 16 gives 1 | 8 = 9.
    int flags = mode & 1;
    flags |= append & (UmformenData::kSingleStep | UmformenData::kShorting);
    if (append & UmformenData::kShowRules)
        flags |= 8;
    return flags;
}

RVPStr CommentLine(const AuflVorlageStruct& settings, const ZahlFormatObj& display, std::u16string_view listSeparator)
{
    RVPStr line(u" ");
    line.Append(settings.m_Name.Buffer());
    line.AppendChar(u' ');
    if (settings.m_ParamList.Count() > 0) {
        line.AppendChar(u'(');
        bool first = true;
        for (const RVPStr& stored : settings.m_ParamList) {
            if (!first)
                line.Append(listSeparator.data(), static_cast<uint32_t>(listSeparator.size()));
            first = false;
            // Conversion works in place, so a copy is converted and the template keeps its stored
            // form. A template named A with the definitions x and y and the separator ";" gives "
            // A (x;y)" and the line end.
            RVPStr shown = stored;
            display.InternalToDisplay(shown);
            line.Append(shown.Buffer());
        }
        line.AppendChar(u')');
    }
    line.Append(u"\r\n");
    return line;
}

} // namespace KVSolveTemplates

// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagram/GraphMacroStep.h"

#include "base/KVXmlNode.h"
#include "base/KVXmlProperty.h"
#include "base/KVXmlText.h"

#include <string>

namespace GraphMacroStep {

namespace {

// Looks up a macro step's attribute by name and turns its text into a checked index or a switch.
// Both readers go through Find, which gives null for a null step as for an absent attribute:
// ReadIndex then fails, while ReadSwitch succeeds with false.
const KVXmlProperty* Find(const KVXmlNode* step, const char* name)
{
    if (!step)
        return nullptr;
    const std::u16string wanted(name, name + std::char_traits<char>::length(name));
    for (const KVXmlProperty* p = step->GetProperties(); p; p = p->GetNext())
        if (p->GetName().View() == wanted)
            return p;
    return nullptr;
}

} // namespace

bool ReadIndex(const KVXmlNode* step, const char* name, int lowest, int highest, int& value)
{
    const KVXmlProperty* p = Find(step, name);
    int read = 0;
    if (!p || !ParseXmlInt(p->GetValue().View(), read) || read < lowest || read > highest)
        return false;
    // Written only after the checks, so a failed read leaves the caller's value as it was.
    value = read;
    return true;
}

bool ReadSwitch(const KVXmlNode* step, const char* name, bool& on)
{
    on = false;
    const KVXmlProperty* p = Find(step, name);
    if (!p)
        return true;
    int read = 0;
    if (!ParseXmlInt(p->GetValue().View(), read))
        return false;
    on = read != 0;
    return true;
}

} // namespace GraphMacroStep

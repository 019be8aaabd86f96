// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/CpxObj.h"

// Keeps an entry's rarely set texts and parsed arguments in a separate block made on first write.
// Every writer goes through MakeDetails or tests HasOwnDetails first, so this shared block stays
// unwritten. Copies carry the texts over but leave the arguments behind.
const CpxObj::Details CpxObj::s_noDetails;

// An element of the function list (the entry and the list's two links)
// fits a heap block of 72 bytes; the texts' block is made only when set.
static_assert(sizeof(CpxObj) <= 56);

CpxObj::CpxObj(const CpxObj& other)
    : m_expression(other.m_expression)
    , m_flags(other.m_flags)
    , m_value(other.m_value)
{
    CopyTextsOf(other);
}

CpxObj& CpxObj::operator=(const CpxObj& other)
{
    // Without this test, assigning an entry to itself would delete its parsed arguments.
    if (this != &other) {
        m_expression = other.m_expression;
        CopyTextsOf(other);
        m_flags = other.m_flags;
        m_value = other.m_value;
        DeleteParams();
    }
    return *this;
}

CpxObj::~CpxObj()
{
    DeleteParams();
    if (HasOwnDetails())
        delete m_details;
}

void CpxObj::CopyTextsOf(const CpxObj& source)
{
    SetLabel(source.Label());
    SetParamText(source.ParamText());
}

void CpxObj::SetLabel(const RVPStr& text)
{
    // An empty text must still be stored when a block exists, or assigning from an unlabelled
    // entry would keep the old label.
    if (HasOwnDetails() || !text.IsEmpty())
        MakeDetails().m_label = text;
}

void CpxObj::SetParamText(const RVPStr& text)
{
    if (HasOwnDetails() || !text.IsEmpty())
        MakeDetails().m_paramText = text;
}

ParamsObj& CpxObj::EditParams()
{
    Details& details = MakeDetails();
    if (!details.m_params)
        details.m_params = std::make_unique<ParamsObj>();
    return *details.m_params;
}

void CpxObj::DeleteParams()
{
    // Only the arguments go; the block and its texts stay until the destructor.
    if (HasOwnDetails())
        m_details->m_params.reset();
}

void CpxObj::SetParams(std::unique_ptr<ParamsObj> params)
{
    if (HasOwnDetails() || params)
        MakeDetails().m_params = std::move(params);
}

CpxObj::Details& CpxObj::MakeDetails()
{
    if (!HasOwnDetails())
        m_details = new Details;
    return *m_details;
}

// SPDX-License-Identifier: GPL-3.0-or-later
#include "base/CpxObj.h"

CpxObj::CpxObj(const CpxObj& other)
    : m_expression(other.m_expression)
    , m_label(other.m_label)
    , m_paramText(other.m_paramText)
    , m_flags(other.m_flags)
    , m_value(other.m_value)
{
}

CpxObj& CpxObj::operator=(const CpxObj& other)
{
    if (this != &other) {
        m_expression = other.m_expression;
        m_label = other.m_label;
        m_paramText = other.m_paramText;
        m_flags = other.m_flags;
        m_value = other.m_value;
        DeleteParams();
    }
    return *this;
}

CpxObj::~CpxObj()
{
    DeleteParams();
}

void CpxObj::DeleteParams()
{
    m_params.reset();
}

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "base/ListObj.h"
#include "base/NumListFormat.h"
#include "diagram/DiagDataObj.h"

#include <memory>

/// DiagDataArrObj: the document's diagram records. Every record it makes
/// takes the document's number format, so the graph lists of a document's
/// diagrams use its separators.
class DiagDataArrObj : public ListObj<DiagDataObj> {
public:
    explicit DiagDataArrObj(const NumListFormat& format)
        : m_Format(format)
    {
    }
    std::unique_ptr<DiagDataObj> NewElement() const override { return std::make_unique<DiagDataObj>(m_Format); }

    NumListFormat m_Format;

protected:
    /// A diagram record is large (its plots keep ten axes with their texts):
    /// it is made where it stays, not made and copied.
    iterator NewElementAt(const_iterator position) override { return EmplaceAt(position, m_Format); }
};

/// DiagDataPtArrObj: a list of diagram records it does not own: the records
/// of the diagram windows, handed to the writer during a save.
class DiagDataPtArrObj : public ListObj<DiagDataObj*> { };

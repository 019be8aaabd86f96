// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripParentControl.h"

#include <algorithm>

wxIMPLEMENT_DYNAMIC_CLASS(GripParentControl, GripControl);

wxBEGIN_EVENT_TABLE(GripParentControl, GripControl)
    EVT_SIZE(GripParentControl::OnSize)
wxEND_EVENT_TABLE()

void GripParentControl::OnSize(wxSizeEvent& event)
{
    if (m_InnerChild != nullptr) {
        const wxSize size = event.GetSize();
        const int inset = GripGeometry::kInnerChildInset;
        // Never below 0: -1 would mean "keep the size", less is no size at all
        // (the keys can make the control smaller than its border).
        m_InnerChild->SetSize(inset, inset, std::max(0, size.x - 2 * inset), std::max(0, size.y - 2 * inset),
                              wxSIZE_AUTO);
    }
    Refresh(true);
    // GripControl's size handler notifies the parent.
    event.Skip();
}

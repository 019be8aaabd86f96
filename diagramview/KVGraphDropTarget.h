// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/dataobj.h>
#include <wx/dnd.h>

class TKVGraphControl;

/// The drop target of a diagram window: accepts only the graph format
/// "Kalvora Graph 1.1" and adds the dropped graphs under their own names. A
/// drop whose graph name is taken, or whose data fails its checks, is
/// refused ("cancel"); graphs added before the refusal stay.
class KVGraphDropTarget : public wxDropTarget {
public:
    explicit KVGraphDropTarget(TKVGraphControl* window);

    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult suggested) override;
    /// What a drop of data does once it has arrived: suggested when every
    /// graph was added, "cancel" on a refusal, "none" for another format.
    wxDragResult Deliver(const wxCustomDataObject& data, wxDragResult suggested);

private:
    TKVGraphControl* m_Window;
};

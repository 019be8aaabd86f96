// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/KVGraphDropTarget.h"

#include "diagramview/TKVGraphControl.h"
#include "platform/KVClipboardFormats.h"

// Passes graphs dropped on a diagram window to that window. The toolkit calls OnData, which
// fetches the data and leaves the format check and the insertion to Deliver.
KVGraphDropTarget::KVGraphDropTarget(TKVGraphControl* window)
    : wxDropTarget(new wxCustomDataObject(KVClipboardFormats::Graph())) // the target owns it
    , m_Window(window)
{
}

wxDragResult KVGraphDropTarget::OnData(wxCoord, wxCoord, wxDragResult suggested)
{
    if (!GetData())
        return wxDragNone;
    // The cast holds because the constructor installed a wxCustomDataObject.
    return Deliver(*static_cast<const wxCustomDataObject*>(GetDataObject()), suggested);
}

wxDragResult KVGraphDropTarget::Deliver(const wxCustomDataObject& data, wxDragResult suggested)
{
    if (data.GetFormat() != KVClipboardFormats::Graph())
        return wxDragNone;
    // InsertGraphs decides the outcome: false turns the suggested result into a cancel.
    return m_Window->InsertGraphs(data.GetData(), data.GetSize(), true) ? suggested : wxDragCancel;
}

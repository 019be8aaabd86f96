// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class wxWindow;

/// KVViewFrame: what a document view needs of the frame it lives in. The
/// frame is made by the factory of the view's document template
/// (KVViewTemplate), so the view never knows which frame class the program
/// uses; the frame class derives from a toolkit frame and from this.
class KVViewFrame {
public:
    virtual ~KVViewFrame() = default;

    /// The frame itself, as the view stores it (wxView::SetFrame).
    virtual wxWindow* GetFrameWindow() = 0;

    /// Makes window (the document's main editor) the main window and lays
    /// the frame out around it.
    virtual void SetMainWindow(wxWindow* window) = 0;
    virtual wxWindow* GetMainWindow() const = 0;

    /// The window the side panels are made in: the frame itself, or a
    /// column of the frame that scrolls them.
    virtual wxWindow* GetPanelParent() { return GetFrameWindow(); }

    /// Places the frame's children again, after the view has shown or hidden
    /// one of them.
    virtual void LayoutChildWindows() = 0;
};

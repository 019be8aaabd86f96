// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A shown frame with a host window for embedded controls, synthesized input
// and the notices the host receives.

#include "embed/GripControl.h"
#include "embed/GripEvents.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/frame.h>

#include <utility>
#include <vector>

// Gives each test a shown frame with a plain host window that is the parent of the controls under
// test. The host appends each of the four notice types it receives to m_Notices as a pair of type
// and id. Mouse, Key and Command build events by hand and run them at once through the window's
// handler chain, so neither the real pointer nor keyboard focus matters. What a control queues
// arrives only when Settle pumps the loop, so call it before reading CountNotices.
class EmbedFixture : public testing::Test {
protected:
    void SetUp() override
    {
        m_Frame = new wxFrame(nullptr, wxID_ANY, "embed", wxPoint(0, 0), wxSize(640, 480));
        m_Host = new wxWindow(m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(600, 400));
        for (const auto& type : {wxEVT_GRIP_CREATED, wxEVT_GRIP_MOVED, wxEVT_GRIP_RESIZED, wxEVT_GRIP_DESTROYED})
            m_Host->Bind(type, [this](wxCommandEvent& e) { m_Notices.emplace_back(e.GetEventType(), e.GetId()); });
        m_Frame->Show();
        Settle();
    }

    void TearDown() override
    {
        m_Frame->Destroy();
        // Destroy on a frame only schedules the deletion. This pass carries it out while the
        // fixture captured by the host's handlers still exists.
        Settle();
    }

    // Runs queued events and idle handlers.
    static void Settle()
    {
        // Handling one event may queue another, so a single pass could leave work behind.
        for (int i = 0; i < 5; ++i) {
            wxTheApp->ProcessPendingEvents();
            wxTheApp->Yield(true);
        }
        wxTheApp->ProcessPendingEvents();
    }

    static bool Mouse(wxWindow* w, wxEventType type, int x, int y, bool leftDown)
    {
        // The position is in client coordinates of w, not of the host.
        wxMouseEvent e(type);
        e.SetPosition(wxPoint(x, y));
        e.SetLeftDown(leftDown);
        e.SetEventObject(w);
        e.SetId(w->GetId());
        // True means that a handler took the event and did not skip it.
        return w->GetEventHandler()->ProcessEvent(e);
    }

    static bool Key(wxWindow* w, int code, bool ctrl = false, bool shift = false, bool alt = false)
    {
        wxKeyEvent e(wxEVT_KEY_DOWN);
        e.m_keyCode = code;
        e.SetControlDown(ctrl);
        e.SetShiftDown(shift);
        e.SetAltDown(alt);
        e.SetEventObject(w);
        return w->GetEventHandler()->ProcessEvent(e);
    }

    static bool Command(wxWindow* w, int id)
    {
        wxCommandEvent e(wxEVT_MENU, id);
        e.SetEventObject(w);
        return w->GetEventHandler()->ProcessEvent(e);
    }

    // What the control's paint handler draws, on a bitmap of its client size.
    static wxImage Paint(GripControl* control)
    {
        const wxSize size = control->GetClientSize();
        wxBitmap bitmap(size.x, size.y, 24);
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxWHITE_BRUSH);
        dc.Clear();
        control->PaintContent(dc);
        // The bitmap must leave the DC before its pixels are read.
        dc.SelectObject(wxNullBitmap);
        return bitmap.ConvertToImage();
    }

    int CountNotices(wxEventType type, int id) const
    {
        int n = 0;
        for (const auto& [t, i] : m_Notices)
            n += t == type && i == id;
        return n;
    }

    wxFrame* m_Frame = nullptr;
    wxWindow* m_Host = nullptr;
    std::vector<std::pair<wxEventType, int>> m_Notices;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagramview/TKVGraphControl.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <string>
#include <vector>

/// Diagram windows in a shown frame, under a host window that plays the
/// editor and keeps the names of the notices the windows send it, in order.
class GraphControlHost : public testing::Test {
protected:
    void SetUp() override
    {
        m_Frame = new wxFrame(nullptr, wxID_ANY, "diagram", wxPoint(0, 0), wxSize(900, 760));
        m_Host = new wxWindow(m_Frame, wxID_ANY, wxPoint(0, 0), wxSize(880, 740));
        for (const char* name : {"ICM_SETAKDIAG", "ICM_SETDIAGMODIFIED", "ICM_SETMODIFIED", "ICM_GETFUNKTIONS"})
            m_Host->Bind(
                wxEVT_MENU, [this, name](wxCommandEvent&) { m_Notices.push_back(name); },
                wxXmlResource::GetXRCID(name));
        m_Frame->Show();
        wxTheApp->ProcessPendingEvents();
    }
    void TearDown() override
    {
        m_Frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    /// A window with id 2001 at (10, 10) of the given client size.
    TKVGraphControl* MakeWindow(const DiagDataObj& stored, wxSize size = wxSize(283, 200))
    {
        auto* window = new TKVGraphControl;
        window->Create(m_Host, 2001, stored, DefaultNumListFormat, wxPoint(10, 10), size);
        return window;
    }

    wxFrame* m_Frame = nullptr;
    wxWindow* m_Host = nullptr;
    std::vector<std::string> m_Notices;
};

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "diagramview/TKVGraphControl.h"

#include <gtest/gtest.h>

#include <wx/app.h>
#include <wx/frame.h>
#include <wx/xrc/xmlres.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace diagviewtest {

/// A graph with the points (x, y), every y with the imaginary part im.
inline GraphDataObj Graph(const char16_t* name, std::initializer_list<std::pair<double, double>> points, double im = 0)
{
    GraphDataObj g;
    g.SetName(name);
    g.SetCount(static_cast<uint32_t>(points.size()));
    uint32_t i = 0;
    for (const auto& [x, y] : points) {
        g.XData()[i] = x;
        g.YData()[i++] = Cpx(y, im);
    }
    return g;
}

} // namespace diagviewtest

/// Diagram windows in a shown frame, under a host window that plays the
/// editor and keeps the names of the notices the windows send it, in order.
class GraphControlHost : public testing::Test {
protected:
    void SetUp() override
    {
        ShowHost(wxSize(900, 760), wxSize(880, 740),
                 {"ICM_SETAKDIAG", "ICM_SETDIAGMODIFIED", "ICM_SETMODIFIED", "ICM_GETFUNKTIONS"});
    }
    void TearDown() override
    {
        if (wxTheApp->GetTopWindow() == m_Frame)
            wxTheApp->SetTopWindow(nullptr);
        m_Frame->Destroy();
        wxTheApp->ProcessPendingEvents();
    }

    /// Shows a frame of frameSize (the application's top window with top)
    /// holding the host of hostSize, which keeps the notices named.
    void ShowHost(wxSize frameSize, wxSize hostSize, std::initializer_list<const char*> notices, bool top = false)
    {
        m_Frame = new wxFrame(nullptr, wxID_ANY, "diagram", wxPoint(0, 0), frameSize);
        if (top)
            wxTheApp->SetTopWindow(m_Frame);
        m_Host = new wxWindow(m_Frame, wxID_ANY, wxPoint(0, 0), hostSize);
        for (const char* name : notices)
            m_Host->Bind(
                wxEVT_MENU, [this, name](wxCommandEvent&) { m_Notices.push_back(name); },
                wxXmlResource::GetXRCID(name));
        m_Frame->Show();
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

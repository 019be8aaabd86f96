// SPDX-License-Identifier: GPL-3.0-or-later
// The side panels of the embedded resources: their title line.
#include "resources/EmbeddedResources.h"
#include "tests/support/ResourceSupport.h"

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/xrc/xmlres.h>

#include <memory>

// The help and close buttons of every side panel are flat pictures as high
// as their bitmap, so all panels show the same slim title line; a framed
// button would stand out and make its panel's title line taller.
TEST(PanelResources, TitleButtonsAreFlatInEveryPanel)
{
    LoadResourcesOnce();
    auto frame = std::make_unique<wxFrame>(nullptr, wxID_ANY, "panels");
    for (const char* name : {"pnlFunktionen", "pnlSubmodules", "pnlEinzelwert", "pnlInteractiveSolver"}) {
        SCOPED_TRACE(name);
        wxPanel* panel = wxXmlResource::Get()->LoadPanel(frame.get(), name);
        ASSERT_NE(panel, nullptr);
        for (const wxWindowID id : {wxID_HELP, wxID_CANCEL}) {
            auto* button = dynamic_cast<wxBitmapButton*>(panel->FindWindow(id));
            ASSERT_NE(button, nullptr) << id;
            const wxSize picture = button->GetBitmapLabel().GetSize();
            ASSERT_GT(picture.GetHeight(), 0);
            EXPECT_LE(button->GetBestSize().GetHeight(), picture.GetHeight() + 4) << id;
        }
        panel->Destroy();
    }
}

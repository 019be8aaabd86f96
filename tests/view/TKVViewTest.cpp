// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/TKVView.h"
#include "document/TKVDocument.h"
#include "view/KVViewFrame.h"
#include "view/KVViewTemplate.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/docview.h>
#include <wx/log.h>

#include <memory>

namespace {

// A frame as a program would hand one to its views: it counts the layouts
// the view asks for.
class RecordingFrame : public wxDocChildFrame, public KVViewFrame {
public:
    RecordingFrame(wxDocument* doc, wxView* view, bool& gone)
        : wxDocChildFrame(doc, view, nullptr, wxID_ANY, "document")
        , m_Gone(gone)
    {
    }
    ~RecordingFrame() override { m_Gone = true; }

    wxWindow* GetFrameWindow() override { return this; }
    void SetMainWindow(wxWindow* window) override { m_Main = window; }
    wxWindow* GetMainWindow() const override { return m_Main; }
    void LayoutChildWindows() override { ++m_Layouts; }

    int m_Layouts = 0;

private:
    wxWindow* m_Main = nullptr;
    bool& m_Gone;
};

class TKVViewTest : public testing::Test {
protected:
    void TearDown() override
    {
        m_Manager->CloseDocuments(true);
        wxTheApp->ProcessIdle(); // deletes the destroyed frames
    }

    // Adds the one template; its factory makes RecordingFrames, or none when
    // makeFrames is false.
    void AddTemplate(bool makeFrames)
    {
        new KVViewTemplate(m_Manager.get(), "Test File", "*.rud", "", "rud", "", "", CLASSINFO(TKVDocument),
                           CLASSINFO(TKVView), wxTEMPLATE_VISIBLE,
                           [this, makeFrames](wxDocument& doc, wxView& view) -> KVViewFrame* {
                               ++m_FactoryCalls;
                               if (!makeFrames)
                                   return nullptr;
                               m_LastFrame = new RecordingFrame(&doc, &view, m_FrameGone);
                               return m_LastFrame;
                           });
    }

    std::unique_ptr<wxDocManager> m_Manager = std::make_unique<wxDocManager>(0, false);
    RecordingFrame* m_LastFrame = nullptr;
    int m_FactoryCalls = 0;
    bool m_FrameGone = false;
};

TEST_F(TKVViewTest, LivesInTheFrameItsTemplateMakes)
{
    AddTemplate(true);
    wxDocument* doc = m_Manager->CreateDocument(wxString(), wxDOC_NEW);
    ASSERT_NE(doc, nullptr);
    auto* view = wxDynamicCast(doc->GetFirstView(), TKVView);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(m_FactoryCalls, 1);
    ASSERT_NE(m_LastFrame, nullptr);
    EXPECT_EQ(view->GetFrame(), m_LastFrame);
    EXPECT_EQ(view->GetChildFrame(), static_cast<KVViewFrame*>(m_LastFrame));
    EXPECT_EQ(view->GetKVDocument(), doc);

    view->BuildViewFromDocument(true);
    EXPECT_EQ(m_LastFrame->m_Layouts, 1);
    EXPECT_EQ(view->GetDefaultDiagramRequest(), 1);

    // Closing the document takes its frame with it.
    EXPECT_TRUE(m_Manager->CloseDocument(doc));
    wxTheApp->ProcessIdle();
    EXPECT_TRUE(m_FrameGone);
    EXPECT_TRUE(m_Manager->GetDocumentsVector().empty());
}

TEST_F(TKVViewTest, WithoutAFrameThereIsNoView)
{
    AddTemplate(false);
    wxLogNull quiet;
    EXPECT_EQ(m_Manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    EXPECT_EQ(m_FactoryCalls, 1);
    EXPECT_TRUE(m_Manager->GetDocumentsVector().empty());
}

TEST_F(TKVViewTest, APlainTemplateGivesNoFrameAndNoView)
{
    new wxDocTemplate(m_Manager.get(), "Test File", "*.rud", "", "rud", "", "", CLASSINFO(TKVDocument),
                      CLASSINFO(TKVView), wxTEMPLATE_VISIBLE);
    wxLogNull quiet;
    EXPECT_EQ(m_Manager->CreateDocument(wxString(), wxDOC_NEW), nullptr);
    EXPECT_TRUE(m_Manager->GetDocumentsVector().empty());
}

} // namespace

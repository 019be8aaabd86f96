// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TKVDocument.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <wx/app.h>

namespace {

// OnSaveDocument and OnOpenDocument are the toolkit's entry points; the
// test reaches them as the document manager does.
class TestDocument : public TKVDocument {
public:
    using TKVDocument::OnOpenDocument;
    using TKVDocument::OnSaveDocument;
};

} // namespace

TEST(TKVDocumentTest, AFailedSaveKeepsTheModifiedStateAndSaysSo)
{
    TempDir dir;
    RecordingMessages messages;
    TestDocument doc;
    doc.Modify(true);
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("missing/folder/doc.rud")));
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Sorry, could not open this file for saving.");
    EXPECT_TRUE(doc.IsModified());

    EXPECT_TRUE(doc.OnSaveDocument(dir.File("doc.rud")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(messages.m_Shown.size(), 1u);
}

TEST(TKVDocumentTest, ABrokenFileIsNotOpenedAndLeavesTheDocumentAsItWas)
{
    TempDir dir;
    dir.Write("good.rud", "<Kalvora_Document><Editor><Zoom>150</Zoom></Editor></Kalvora_Document>");
    dir.Write("broken.rud", "<Kalvora_Document><Editor><Zoom>300</Zoom></Editor>");
    RecordingMessages messages;
    TestDocument doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("good.rud")));
    EXPECT_EQ(doc.m_Zoom, 150);

    EXPECT_FALSE(doc.OnOpenDocument(dir.File("broken.rud")));
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text, "Error reading file " + dir.File("broken.rud"));
    EXPECT_EQ(doc.m_Zoom, 150); // a failed revert keeps what was there
}

TEST(TKVDocumentTest, ClosingAModifiedDocumentAsksToSaveAndFollowsTheAnswer)
{
    struct Case {
        int answer;
        bool closes;
        int zoomOnDisk; // what the file holds afterwards
        bool modifiedAfter;
    };
    const Case cases[] = {
        {wxYES, true, 200, false},
        {wxNO, true, 150, false},
        {wxCANCEL, false, 150, true},
    };
    for (const Case& c : cases) {
        TempDir dir;
        dir.Write("sheet.rud", "<Kalvora_Document><Editor><Zoom>150</Zoom></Editor></Kalvora_Document>");
        RecordingMessages messages({c.answer});
        TestDocument doc;
        ASSERT_TRUE(doc.OnOpenDocument(dir.File("sheet.rud")));
        doc.m_Zoom = 200;
        doc.Modify(true);

        EXPECT_EQ(doc.Close(), c.closes) << c.answer;
        ASSERT_EQ(messages.m_Shown.size(), 1u) << c.answer;
        EXPECT_EQ(messages.m_Shown[0].m_Text, "Do you want to save changes to sheet.rud?");
        EXPECT_EQ(messages.m_Shown[0].m_Caption, wxTheApp->GetAppDisplayName());
        EXPECT_EQ(messages.m_Shown[0].m_Style, wxYES_NO | wxCANCEL | wxICON_QUESTION | wxCENTRE);
        EXPECT_EQ(doc.IsModified(), c.modifiedAfter) << c.answer;
        if (!c.closes) {
            EXPECT_EQ(doc.m_Zoom, 200) << "the open document keeps its changes";
        }

        TestDocument reread;
        ASSERT_TRUE(reread.OnOpenDocument(dir.File("sheet.rud")));
        EXPECT_EQ(reread.m_Zoom, c.zoomOnDisk) << c.answer;
        EXPECT_EQ(messages.m_Shown.size(), 1u) << "nothing else was asked";
    }
}

TEST(TKVDocumentTest, ClosingAnUnmodifiedDocumentAsksNothing)
{
    TempDir dir;
    dir.Write("sheet.rud", "<Kalvora_Document><Editor><Zoom>150</Zoom></Editor></Kalvora_Document>");
    RecordingMessages messages({wxCANCEL});
    TestDocument doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("sheet.rud")));
    EXPECT_TRUE(doc.Close());
    EXPECT_TRUE(messages.m_Shown.empty());
}

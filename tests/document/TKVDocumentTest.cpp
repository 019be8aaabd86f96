// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/TKVDocument.h"
#include "tests/support/RecordingMessages.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <wx/filename.h>

#include <fstream>
#include <iterator>
#include <string>

#include <wx/app.h>

namespace {

// OnSaveDocument and OnOpenDocument are the toolkit's entry points; the
// test reaches them as the document manager does.
class TestDocument : public TKVDocument {
public:
    using TKVDocument::OnOpenDocument;
    using TKVDocument::OnSaveDocument;
};

// Gives the content of a file, or a marker when there is none. FileExists is false for a folder
// too, so "folder.rud" and "missing.rud" both yield the marker, and comparing before with after
// also notices a file that a failed call created.
std::string Bytes(const wxString& path)
{
    if (!wxFileName::FileExists(path))
        return "(no file)";
    // Binary mode keeps line ends as they are on disk, so a change in them alone would be seen.
    std::ifstream in(path.utf8_string(), std::ios::binary);
    // The stream buffer iterators take every byte; formatted reading would skip white space.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

// Each file that cannot be opened, read or written says why on a second
// line, and the file on disk stays as it was.
TEST(TKVDocumentTest, FileErrorsSayWhy)
{
    TempDir dir;
    // The name has the document's extension but the content starts with the PNG signature, so the
    // refusal has to come from the content.
    dir.Write("picture.rud", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR");
    dir.Write("cut.rud", "<?xml version=\"1.0\"?>\n<Kalvora_Document>\n  <Editor>\n    <Zoom>1");
    // </Zoom> arrives while Editor is the open element, which is the mismatched tag of the
    // message.
    dir.Write("broken.rud", "<Kalvora_Document><Editor></Zoom></Editor></Kalvora_Document>");
    dir.Write("hostile.rud", "<Kalvora_Document><Diagram1000000/><Editor><Zoom>120</Zoom></Editor></Kalvora_Document>");
    // A plain file used as a folder: saving to "plain/doc.rud" has to fail with "Not a directory".
    dir.Write("plain", "not a folder");
    // A folder under a document's name serves two cases, one opening it and one saving over it.
    wxFileName::Mkdir(dir.File("folder.rud"));
    struct Case {
        const char* name;
        bool save;
        bool succeeds;
        std::string message; // with "@" for the path
    };
    // The cases share one folder, which works because none of them may change what is on disk. The
    // "hostile.rud" case is the only one that succeeds, and it still has to show a message about
    // the one element left out.
    const Case cases[] = {
        {"picture.rud", false, false, "Error reading file @\nnot a Kalvora document"},
        {"cut.rud", false, false, "Error reading file @\nthe document ends early (line 4)"},
        {"broken.rud", false, false, "Error reading file @\nXML parsing error: 'mismatched tag' at line 1"},
        {"missing.rud", false, false, "Error opening file @\nNo such file or directory"},
        {"folder.rud", false, false, "Error opening file @\nIs a directory"},
        {"hostile.rud", false, true,
         "Not all of @ could be read: 1 numbered elements lie beyond what the file holds and were left out."},
        {"plain/doc.rud", true, false, "Sorry, could not open this file for saving.\n@: Not a directory"},
        {"folder.rud", true, false, "Sorry, could not save this file.\n@: Is a directory"},
    };
    for (const Case& c : cases) {
        // Names the file in each failure, as the checks below are the same for all cases.
        SCOPED_TRACE(c.name);
        const wxString path = dir.File(c.name);
        const std::string before = Bytes(path);
        // Declared before the document and so destroyed after it: messages are still recorded
        // while the document goes away.
        RecordingMessages messages;
        TestDocument doc;
        EXPECT_EQ(c.save ? doc.OnSaveDocument(path) : doc.OnOpenDocument(path), c.succeeds);
        // An assertion, because m_Shown[0] is read below; it also rules out a second message for
        // the same failure.
        ASSERT_EQ(messages.m_Shown.size(), 1u);
        wxString expected = wxString::FromUTF8(c.message);
        // The folder differs from run to run, so the path is filled in only here.
        expected.Replace("@", path);
        EXPECT_EQ(messages.m_Shown[0].m_Text, expected);
        EXPECT_EQ(Bytes(path), before);
    }
}

TEST(TKVDocumentTest, AFailedSaveKeepsTheModifiedStateAndSaysSo)
{
    TempDir dir;
    RecordingMessages messages;
    TestDocument doc;
    // Without this the document would be unmodified from the start, and the check after the failed
    // save could not show that the flag was kept.
    doc.Modify(true);
    // Neither "missing" nor "folder" exists, so the file cannot be created.
    EXPECT_FALSE(doc.OnSaveDocument(dir.File("missing/folder/doc.rud")));
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text,
              "Sorry, could not open this file for saving.\n" + dir.File("missing/folder/doc.rud") +
                  ": No such file or directory");
    EXPECT_TRUE(doc.IsModified());

    // The same document then saves to a usable path, which clears the flag and adds no message:
    // the count stays at 1.
    EXPECT_TRUE(doc.OnSaveDocument(dir.File("doc.rud")));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(messages.m_Shown.size(), 1u);
}

TEST(TKVDocumentTest, ABrokenFileIsNotOpenedAndLeavesTheDocumentAsItWas)
{
    TempDir dir;
    dir.Write("good.rud", "<Kalvora_Document><Editor><Zoom>150</Zoom></Editor></Kalvora_Document>");
    // Only the closing root tag is missing. Zoom 300 is complete before the end, so a loader that
    // applied values while reading would leave 300 in the document instead of 150.
    dir.Write("broken.rud", "<Kalvora_Document><Editor><Zoom>300</Zoom></Editor>");
    RecordingMessages messages;
    TestDocument doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("good.rud")));
    EXPECT_EQ(doc.m_Zoom, 150);

    EXPECT_FALSE(doc.OnOpenDocument(dir.File("broken.rud")));
    // One message in total, so opening the good file showed none.
    ASSERT_EQ(messages.m_Shown.size(), 1u);
    EXPECT_EQ(messages.m_Shown[0].m_Text,
              "Error reading file " + dir.File("broken.rud") + "\nthe document ends early (line 1)");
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
    // Only wxYES writes the new zoom, 200; the other two leave 150 on disk. wxNO closes with the
    // flag cleared although nothing was saved, while wxCANCEL keeps both the flag and the changed
    // value.
    const Case cases[] = {
        {wxYES, true, 200, false},
        {wxNO, true, 150, false},
        {wxCANCEL, false, 150, true},
    };
    for (const Case& c : cases) {
        // A new folder for each case, since the wxYES case rewrites the file.
        TempDir dir;
        dir.Write("sheet.rud", "<Kalvora_Document><Editor><Zoom>150</Zoom></Editor></Kalvora_Document>");
        // The recorder gives this answer when the document asks.
        RecordingMessages messages({c.answer});
        TestDocument doc;
        ASSERT_TRUE(doc.OnOpenDocument(dir.File("sheet.rud")));
        doc.m_Zoom = 200;
        // The question depends on the modified flag, so it is set along with the value.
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

        // A second document reads the file again, because doc itself holds 200 in memory whatever
        // was saved.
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
    // Should a question be asked after all, the answer wxCANCEL would keep the document open, so
    // Close would fail as well as the check for no messages.
    RecordingMessages messages({wxCANCEL});
    TestDocument doc;
    ASSERT_TRUE(doc.OnOpenDocument(dir.File("sheet.rud")));
    EXPECT_TRUE(doc.Close());
    EXPECT_TRUE(messages.m_Shown.empty());
}

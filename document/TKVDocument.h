// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/KVDaten.h"
#include "document/KVDocumentFile.h"

#include <wx/docview.h>

#include <memory>
#include <string>

class KVDocumentViewLink;
class ParserObj;

/// TKVDocument: one open "*.rud" document in the toolkit's document/view
/// frame: the document data (KVDaten) and the document's evaluator. Reading
/// and writing go through documentcore (LoadDocumentFile, SaveDocumentFile);
/// this class adds the busy cursor and the messages. A save never truncates
/// the old file (see KVSafeFileWriter); a failed one keeps the old file and
/// the modified state.
class TKVDocument : public KVDaten, public wxDocument {
public:
    /// The number format is the user's when "/Formats/Winseparators" is on,
    /// else the built-in one; the evaluator is real with option bit 0x200,
    /// complex otherwise.
    TKVDocument();
    ~TKVDocument() override;

    /// The main editor's modified flag (through the view) or the document's.
    bool IsModified() const override;
    /// Sets the document's flag; false also clears the editors' modified
    /// flags and undo chains.
    void Modify(bool modified) override;

    /// Reads path into the document data. The read goes into a fresh data
    /// object that replaces this one only when the read succeeded, so a
    /// failed revert leaves the document as it was. Shows "Error opening
    /// file " + path or "Error reading file %s" with the cause on a second
    /// line (LoadErrorText), or, after a load that left elements out, how
    /// many.
    bool LoadDocument(const wxString& path);
    /// Writes the document (the view storing its windows first). Shows
    /// "Sorry, could not open this file for saving." or "Sorry, could not
    /// save this file." when it fails, the path and the system's reason on
    /// a second line.
    bool SaveDocument(const wxString& path);

    /// File > Save as (and Save of a document never saved): the toolkit's
    /// steps, with the file asked for through KVMessages, the dialog opening
    /// in the template's folder or the document's own.
    bool SaveAs() override;
    /// Before a modified document closes: "Do you want to save changes to
    /// %s?" through KVMessages, Yes saving, No dropping the changes, Cancel
    /// keeping the document open (false), as the toolkit asks.
    bool OnSaveModified() override;

    /// True after reading a file of length 0 (and for no other document).
    bool IsEmptyFile() const { return m_EmptyFile; }
    ParserObj& GetEvaluator() const { return *m_Evaluator; }

    /// The one report of a file that cannot be opened: "Error opening file "
    /// and the path, the system's reason on a second line, captioned with
    /// the application's name.
    static void ReportOpenError(const wxString& file, wxWindow* parent);
    /// The message of a failed load: the first line names the file, the
    /// second the cause (the system's reason, "not a Kalvora document",
    /// "the document ends early (line N)" or the parser's message).
    static wxString LoadErrorText(const wxString& path, KVLoadResult result, const KVLoadDetail& detail);

protected:
    bool DoOpenDocument(const wxString& file) override;
    bool DoSaveDocument(const wxString& file) override;
    bool OnNewDocument() override;

private:
    /// errno of opening path for reading (EISDIR for a folder), 0 when it opens.
    static int OpenFailure(const std::string& path);
    static wxString OpenErrorText(const wxString& path, int systemError);
    static wxString SystemErrorText(int error);
    KVDocumentViewLink* GetViewLink() const;
    void ReportFileError(const wxString& text) const;

    std::unique_ptr<ParserObj> m_Evaluator;
    bool m_EmptyFile = false;

    wxDECLARE_DYNAMIC_CLASS(TKVDocument);
};

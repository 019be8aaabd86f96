// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/KVSafeFileWriter.h"

#include <wx/string.h>

#include <iosfwd>
#include <string>

class DiagDataPtArrObj;
class KVDaten;
class KVViewStore;

// Reading and writing a document file, with the conversion of its number
// texts between the document's number format (what the user sees) and the
// stored form ("." decimal point, "," list separator).

enum class KVLoadResult {
    Loaded,
    Empty, // a file of no bytes: an empty document
    CannotOpen, // missing, unreadable, or a folder
    NotADocument, // neither XML nor the older format (no version line)
    EndsEarly, // an XML document cut short
    ReadFailed, // broken XML, or the system failed while reading
};

/// Why a load failed, for the message that tells the user.
struct KVLoadDetail {
    int m_SystemError = 0; // errno of a failed open or read, else 0
    int m_Line = 0; // where the XML parser stopped
    wxString m_XmlError; // the parser's message and line
};

/// Reads the file at path (UTF-8) into data, which first returns to the
/// state of a new object. A file whose first character after a byte-order
/// mark and blanks is "<" is XML, any other non-empty file the older text
/// format. The number texts are converted to the display form afterwards.
/// On a failure, detail (when given) gets its cause; the caller must not
/// take data for the file's contents then.
KVLoadResult LoadDocumentFile(KVDaten& data, const std::string& path, KVLoadDetail* detail = nullptr);

/// The reading part of LoadDocumentFile, from the start of in (a whole
/// document): the format chosen by the first character, the readers'
/// budget sized by the document, the number texts converted. data is read
/// into as it stands (LoadDocumentFile resets it first).
KVLoadResult LoadDocumentStream(KVDaten& data, std::istream& in, KVLoadDetail* detail = nullptr);

/// Writes data as XML to path through KVSafeFileWriter. With store, the
/// transfer lists are emptied and the view stores its windows first, and
/// after a successful save they are emptied again (the windows hold that
/// state); without one, data is written as it stands and keeps its lists.
/// The number texts are stored converted and put back afterwards, whatever
/// the result.
/// On a failure of the system, systemError (when given) gets its errno.
KVSafeFileWriter::Result SaveDocumentFile(KVDaten& data, const std::string& path, KVViewStore* store,
                                          int* systemError = nullptr);

/// The number-text conversions around a read or a write: the function
/// lines (expression and parameters, not labels), the text of every
/// equations record but the first (line by line), and the post-processing
/// terms of the records in diagrams (data's diagram list when none is
/// given). The approximation point list is the caller's (it depends on the
/// current-graph switch when saving).
void ToFileFormat(KVDaten& data, DiagDataPtArrObj* diagrams = nullptr);
void ToDisplayFormat(KVDaten& data, DiagDataPtArrObj* diagrams = nullptr);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/KVSafeFileWriter.h"

#include <string>

class KVDaten;
class KVViewStore;
class wxString;

// Reading and writing a document file, with the conversion of its number
// texts between the document's number format (what the user sees) and the
// stored form ("." decimal point, "," list separator).

enum class KVLoadResult {
    Loaded,
    Empty, // a file of length 0 (or of blanks only): an empty document
    CannotOpen, // missing, unreadable, or not a regular file
    ReadFailed, // broken XML, or an older-format file without its version line
};

/// Reads the file at path (UTF-8) into data, which first returns to the
/// state of a new object. A file whose first character after a byte-order
/// mark and blanks is "<" is XML, any other non-empty file the older text
/// format. The number texts are converted to the display form afterwards.
/// On ReadFailed with broken XML, xmlError (when given) gets the parser's
/// message; the caller must not take data for the file's contents then.
KVLoadResult LoadDocumentFile(KVDaten& data, const std::string& path, wxString* xmlError = nullptr);

/// Writes data as XML to path through KVSafeFileWriter. With store, the
/// transfer lists are emptied and the view stores its windows first, and
/// after a successful save they are emptied again (the windows hold that
/// state); without one, data is written as it stands and keeps its lists.
/// The number texts are stored converted and put back afterwards, whatever
/// the result.
KVSafeFileWriter::Result SaveDocumentFile(KVDaten& data, const std::string& path, KVViewStore* store);

/// The number-text conversions around a read or a write: the function
/// lines (expression and parameters, not labels), the text of every
/// equations record but the first (line by line), and the post-processing
/// terms of the diagram records. The approximation point list is the
/// caller's (it depends on the current-graph switch when saving).
void ToFileFormat(KVDaten& data);
void ToDisplayFormat(KVDaten& data);

// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <string_view>

class CpxObj;
class DiagDataObj;
class DiagDataPtArrObj;
class KVDaten;
class KVXmlDocument;
class KVXmlFlatNode;
class wxString;

/// The version attribute written on every document's root.
inline constexpr const char16_t* kDocumentFormatVersion = u"6.06";

/// The texts a function line is written with: its expression and its
/// parameters in the stored form (the line's own texts, or held elsewhere
/// until the line is written).
struct KVStoredLineTexts {
    std::u16string_view expression;
    std::u16string_view parameters;
};

/// Writes data as a "*.rud" XML document (root "Kalvora_Document") to out,
/// with the diagram records of diagrams (the windows' own records), or those
/// of data's diagram list when none is given. The texts are written as they
/// stand: the caller has put the number texts into the stored form, or
/// gives each function line's stored texts in beforeLine, called for every
/// entry of the function list after the placeholder entry 0 in order, right
/// before the entry is written. False when the stream failed.
bool WriteDocumentXml(KVDaten& data, std::ostream& out, DiagDataPtArrObj* diagrams = nullptr,
                      const std::function<KVStoredLineTexts(CpxObj&)>& beforeLine = {});

/// Reads an XML document into data. The parser hands every CDATA section to
/// data as soon as it ends (graph values, picture bytes), so large values
/// never sit in the tree; the rest is read from the tree afterwards. A file
/// the parser rejects is a failed read: false, with the parser's message in
/// error (when given); data then holds what was read before the fault and
/// must not be taken for the file's contents.
/// endedEarly and line (when given) tell whether the file was cut short and
/// where the parser stopped.
bool LoadDocumentXml(KVDaten& data, std::istream& in, wxString* error = nullptr, bool* endedEarly = nullptr,
                     int* line = nullptr);

/// Fills data from a whole document tree, or from the partial tree of one
/// CDATA section. A tree without the root "Kalvora_Document" changes nothing.
void ReadDocumentXml(KVDaten& data, const KVXmlDocument& tree);
/// As ReadDocumentXml of a tree whose root's element ("Diagram" n) holds
/// child, read from a flat tree (see ReadDiagramChildXml), as its only child.
/// Returns the diagram record child was read into (the list's current one),
/// or null when it was read into none (or the tree holds more than one
/// diagram).
DiagDataObj* ReadDocumentXml(KVDaten& data, const KVXmlDocument& partial, const KVXmlFlatNode& child);

// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVDocumentFile.h"

#include "base/StoredFormScan.h"
#include "base/ZahlFormatObj.h"
#include "document/KVDaten.h"
#include "document/KVDocumentPaths.h"
#include "document/KVDocumentXml.h"
#include "document/KVLegacyDocument.h"
#include "document/KVViewStore.h"

#include <wx/string.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>

namespace {

void Convert(const ZahlFormatObj& format, RVPStr& text, bool toStored)
{
    if (toStored)
        format.DisplayToInternal(text);
    else
        format.InternalToDisplay(text);
}

// Each line of a "\r\n"-separated text by itself.
void ConvertLines(const ZahlFormatObj& format, RVPStr& text, bool toStored)
{
    RVPStr result;
    std::u16string_view rest = text.View();
    for (;;) {
        const size_t end = rest.find(u"\r\n");
        RVPStr line;
        line.Assign(rest.data(), static_cast<uint32_t>(end == std::u16string_view::npos ? rest.size() : end));
        Convert(format, line, toStored);
        result.Append(line.Buffer());
        if (end == std::u16string_view::npos)
            break;
        result.Append(u"\r\n");
        rest.remove_prefix(end + 2);
    }
    text = result;
}

void ConvertTerm(const ZahlFormatObj& format, DiagDataObj& diagram, bool toStored)
{
    if (diagram.m_PostProcTerm.Text()[0] == 0)
        return;
    RVPStr term(diagram.m_PostProcTerm.Text());
    Convert(format, term, toStored);
    CopyFixedText(diagram.m_PostProcTerm, term.Buffer()); // the field holds 99 characters
}

// The post-processing terms, and the texts of every equations record but
// the first: its text stays in the form of the user who saved it, files in
// use rely on that.
void ConvertTermsAndEquations(const ZahlFormatObj& format, KVDaten& data, DiagDataPtArrObj* diagrams, bool toStored)
{
    if (diagrams) {
        for (DiagDataObj* diagram : *diagrams)
            ConvertTerm(format, *diagram, toStored);
    } else {
        for (DiagDataObj& diagram : *data.m_DiagramList)
            ConvertTerm(format, diagram, toStored);
    }
    int n = 0;
    for (EquationsObj& equations : *data.m_EquationsList)
        if (n++ > 0 && !equations.m_Text.IsEmpty())
            ConvertLines(format, equations.m_Text, toStored);
}

// The function-list texts that a save turned into the stored form and that
// turning back may change; every other line already reads as it will after
// the save.
using TextList = std::vector<RVPStr*>;

// A function line, when its expression is not empty.
void ConvertFunctionEntry(const ZahlFormatObj& format, CpxObj& entry, bool toStored)
{
    if (entry.m_expression.IsEmpty())
        return;
    Convert(format, entry.m_expression, toStored);
    if (!entry.ParamText().IsEmpty())
        Convert(format, entry.EditParamText(), toStored);
}

// A function line as the save writes it. Where the stored form of a text
// turns back into the text itself (the common case), that form is written
// from room and the line is left alone; any other text is converted in the
// line and noted for turning back.
class StoredLineMaker {
public:
    StoredLineMaker(const ZahlFormatObj& format, TextList& toTurnBack)
        : m_format(format)
        , m_scan(format)
        , m_toTurnBack(toTurnBack)
    {
    }

    KVStoredLineTexts operator()(CpxObj& entry)
    {
        std::optional<std::u16string_view> expression, parameters;
        if (!entry.m_expression.IsEmpty()) {
            expression = KeptForm(entry.m_expression, m_expressionRoom);
            parameters = KeptForm(entry.ParamText(), m_parameterRoom);
            if (!expression)
                Store(entry.m_expression);
            if (!parameters && !entry.ParamText().IsEmpty())
                Store(entry.EditParamText());
        }
        return {expression.value_or(entry.m_expression.Buffer()), parameters.value_or(entry.ParamText().Buffer())};
    }

private:
    // Into the stored form in the line itself, noted when turning it back
    // after the write may change it.
    void Store(RVPStr& text)
    {
        if (!m_format.EitherCouldChange(text))
            return; // one look for both ways
        const uint64_t before = text.Version();
        m_format.DisplayToInternal(text);
        if (text.Version() != before || m_format.DisplayCouldChange(text))
            m_toTurnBack.push_back(&text);
    }

    // The line is written up to the terminator: the scan takes only a text
    // whose terminator ends it (it refuses a NUL inside).
    std::optional<std::u16string_view> KeptForm(const RVPStr& text, std::u16string& room) const
    {
        if (text.Buffer()[text.Length()] != 0)
            return std::nullopt;
        return m_scan.KeptTextStoredForm(text.View(), room);
    }

    const ZahlFormatObj& m_format;
    const StoredFormScan m_scan;
    TextList& m_toTurnBack;
    std::u16string m_expressionRoom;
    std::u16string m_parameterRoom;
};

void ConvertDocument(const ZahlFormatObj& format, KVDaten& data, DiagDataPtArrObj* diagrams, bool toStored)
{
    ConvertTermsAndEquations(format, data, diagrams, toStored);
    int n = 0;
    for (CpxObj& entry : *data.m_FunctionList)
        if (n++ > 0) // the placeholder entry 0
            ConvertFunctionEntry(format, entry, toStored);
}

// Position of the first character after a UTF-8 byte-order mark and
// blanks, tabs and line ends, which is "<" in an XML file; -1 for a file of
// no bytes at all. A file of only such characters is no empty document: its
// first byte is not the end of the file.
std::streamoff FirstSignificant(std::istream& in, char& first)
{
    std::streamoff position = 0;
    char c;
    while (in.get(c)) {
        static constexpr unsigned char kBom[] = {0xEF, 0xBB, 0xBF};
        const bool bom = position < 3 && static_cast<unsigned char>(c) == kBom[position];
        if (!bom && c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            first = c;
            return position;
        }
        ++position;
    }
    first = 0;
    return position == 0 ? -1 : 0;
}

} // namespace

void ToFileFormat(KVDaten& data, DiagDataPtArrObj* diagrams)
{
    ConvertDocument(ZahlFormatObj(data.GetNumberFormat()), data, diagrams, true);
}

void ToDisplayFormat(KVDaten& data, DiagDataPtArrObj* diagrams)
{
    ConvertDocument(ZahlFormatObj(data.GetNumberFormat()), data, diagrams, false);
}

KVLoadResult LoadDocumentFile(KVDaten& data, const std::string& path, KVLoadDetail* detail)
{
    KVLoadDetail unused;
    KVLoadDetail& why = detail ? *detail : unused;
    why = KVLoadDetail();
    data.ResetToNew();
    data.m_DocumentFolder = FolderOf(path);
    struct stat info { };
    if (::stat(path.c_str(), &info) != 0) {
        why.m_SystemError = errno;
        return KVLoadResult::CannotOpen;
    }
    if (S_ISDIR(info.st_mode)) {
        why.m_SystemError = EISDIR;
        return KVLoadResult::CannotOpen;
    }
    if (!S_ISREG(info.st_mode))
        return KVLoadResult::NotADocument; // a device or a pipe
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        why.m_SystemError = errno ? errno : EACCES;
        return KVLoadResult::CannotOpen;
    }
    return LoadDocumentStream(data, in, &why);
}

KVLoadResult LoadDocumentStream(KVDaten& data, std::istream& in, KVLoadDetail* detail)
{
    KVLoadDetail unused;
    KVLoadDetail& why = detail ? *detail : unused;
    char first = 0;
    const std::streamoff start = FirstSignificant(in, first);
    in.clear();
    KVLoadResult result;
    if (start < 0) {
        result = KVLoadResult::Empty;
    } else if (first == '<') {
        // The parser takes a byte-order mark, but no blanks before the
        // declaration: it starts at the "<".
        in.seekg(start);
        // Counted from the blocks the parser reads: the file is read once.
        data.ReadBudget().ResetCountingAsRead(in, '<');
        bool endedEarly = false;
        const bool loaded = LoadDocumentXml(data, in, &why.m_XmlError, &endedEarly, &why.m_Line);
        data.ReadBudget().FinishCounting();
        if (loaded)
            result = KVLoadResult::Loaded;
        else
            result = endedEarly ? KVLoadResult::EndsEarly : KVLoadResult::ReadFailed;
    } else {
        in.seekg(0);
        data.ReadBudget().ResetFor(in, '\n');
        result = ReadLegacyDocument(data, in) ? KVLoadResult::Loaded : KVLoadResult::NotADocument;
        data.ClampLoadedValues();
    }
    if (in.bad()) {
        why.m_SystemError = EIO;
        result = KVLoadResult::ReadFailed;
    }
    ToDisplayFormat(data);
    const ZahlFormatObj format(data.GetNumberFormat());
    format.InternalToDisplay(data.m_Approx.m_ParamStr);
    return result;
}

KVSafeFileWriter::Result SaveDocumentFile(KVDaten& data, const std::string& path, KVViewStore* store, int* systemError)
{
    DiagDataPtArrObj windowDiagrams;
    DiagDataPtArrObj* diagrams = nullptr;
    if (store) {
        data.m_DiagramList->Clear();
        data.m_PictureList->Clear();
        data.m_EquationsList->Clear();
        store->StoreViewInDocument(data, windowDiagrams);
        diagrams = &windowDiagrams;
    }
    const ZahlFormatObj format(data.GetNumberFormat());
    ConvertTermsAndEquations(format, data, diagrams, true);
    // Each function line is put into the stored form as it is written: the
    // line is read once while it is at hand.
    TextList toTurnBack;
    toTurnBack.reserve(static_cast<size_t>(data.m_FunctionList->Count())); // one allocation, not one per doubling
    int storedLines = 0;
    StoredLineMaker storedLine(format, toTurnBack);
    const auto storeLine = [&](CpxObj& entry) {
        const KVStoredLineTexts texts = storedLine(entry);
        ++storedLines;
        return texts;
    };
    const RVPStr keptPoints = data.m_Approx.m_ParamStr;
    if (data.m_Approx.m_CurGraph)
        data.m_Approx.m_ParamStr.Clear(); // the points come from the current graph
    else
        format.DisplayToInternal(data.m_Approx.m_ParamStr);

    const KVSafeFileWriter::Result result = KVSafeFileWriter::Write(
        path, [&](std::ostream& out) { return WriteDocumentXml(data, out, diagrams, storeLine); }, systemError);
    // A write that ended early (out of memory) left lines unconverted: they
    // end as if they had been stored and turned back too.
    if (storedLines < data.m_FunctionList->Count() - 1) {
        int n = 0;
        for (CpxObj& entry : *data.m_FunctionList)
            if (n++ > storedLines) // entry 0, the placeholder, and the stored ones
                storedLine(entry);
    }

    if (result == KVSafeFileWriter::Result::Written && store) {
        data.m_DiagramList->Clear();
        data.m_PictureList->Clear();
        data.m_EquationsList->Clear();
    }
    // Only the lines that turning back changes: the others read as the user
    // sees them already.
    ConvertTermsAndEquations(format, data, diagrams, false);
    for (RVPStr* text : toTurnBack)
        format.InternalToDisplay(*text);
    data.m_Approx.m_ParamStr = keptPoints;
    return result;
}

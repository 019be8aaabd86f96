// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "approx/NaeherungDataType.h"
#include "base/FontRec.h"
#include "base/FunctionArrObj.h"
#include "base/KVDataIOObj.h"
#include "base/KVXmlCDataReceiver.h"
#include "base/KVXmlOut.h"
#include "base/KettObj.h"
#include "base/NumListFormat.h"
#include "base/RVPStr.h"
#include "base/RVStrListObj.h"
#include "document/AuflVorlageObj.h"
#include "document/DiagDataArrObj.h"
#include "document/EquationsObj.h"
#include "document/KVComboData.h"
#include "document/KVElementNumbers.h"
#include "document/KVOwedYZeros.h"
#include "document/PictureObj.h"

#include <cstdint>
#include <memory>
#include <string>

class KVXmlNode;

/// KVDaten ("Daten": data): everything a document stores besides the live
/// state of its windows: the function lines, the editor settings, the solve
/// templates, four combo-box histories, the approximation settings, the
/// submodule paths, the open side panels, and the records of the windows
/// embedded in the editor. The diagram, picture and equations lists are
/// transfer lists: the view fills them just before a save, the readers fill them and
/// the view builds its windows from them after an open.
///
/// As the streaming target of the XML reader it receives each CDATA section
/// (graph values, picture bytes) as soon as it is parsed.
class KVDaten : public KVDataIOObj, public KVXmlCDataReceiver {
public:
    /// Editor display bits of m_EditorFlags.
    enum EditorFlag : uint32_t {
        kFractionDisplay = 0x02,
        kBrackets = 0x04,
        kHideDiags = 0x08,
        kMarkLabels = 0x10,
    };

    /// format is the document's number format (the user's separators or the
    /// built-in one); the diagram records the document makes use it.
    explicit KVDaten(const NumListFormat& format = DefaultNumListFormat);
    ~KVDaten() override;
    KVDaten(const KVDaten&) = delete;
    KVDaten& operator=(const KVDaten&) = delete;

    /// The empty-document state: no diagrams, one empty function entry (the
    /// placeholder), one solve template, histories without entries, the
    /// default editor font and positions, flag bits 0x12 added to the old
    /// ones. Pictures, equations records and submodule paths are left alone.
    void Reset();

    /// The state of a freshly made object, whatever was loaded before:
    /// Reset, and also no pictures, equations records or submodules, editor
    /// flags 0x12, empty history texts. Every load starts here, so a revert
    /// leaves nothing of the previous contents behind.
    void ResetToNew();

    /// Exchanges every stored field with other's (not the number format):
    /// a load reads into a fresh object and swaps only when it succeeded.
    void SwapContents(KVDaten& other);

    /// Brings values read from a file into the ranges the windows use them
    /// in: zoom to the zoom box's 10 to 1000, font sizes to 1 and up,
    /// window sizes to 0 and up, selections to their texts, diagram settings
    /// to their ranges (axis indices 0 to 4 and the rest, DiagDataObj::
    /// RepairSettings).
    void ClampLoadedValues();

    /// Appends a "Font" element for font under parent.
    static void WriteFontElement(KVXmlOut parent, const FontRec& font);
    /// Reads font from the children of node's first child (a font element).
    static void ReadFontElement(const KVXmlNode* node, FontRec& font);

    /// The document's number format, as given to the constructor.
    const NumListFormat& GetNumberFormat() const { return m_Format; }

    /// Element budget of the current read (see KVElementBudget).
    KVElementBudget& ReadBudget() { return m_ReadBudget; }

    void OnXmlCDataSection(KVXmlDocument& partial) override;
    /// The elements of a document are read as they end: the children of
    /// "Functions" and of each diagram one by one, the others whole.
    bool TakesElements() const override { return true; }
    void OnXmlBlockRead(std::string_view bytes, bool last) override { m_ReadBudget.CountRead(bytes, last); }
    bool TakesChildrenOf(const RVPStr& name) const override;
    /// A diagram's children but its graphs and labels are read flat: most
    /// of a document's elements are the diagrams' settings.
    bool ReadsFlat(const RVPStr& parentName, std::u16string_view childName) const override;
    void OnXmlElement(KVXmlDocument& partial, bool continues) override;
    void OnXmlFlatElement(KVXmlDocument& partial, const KVXmlFlatNode& child, bool continues) override;
    /// While a section is read: where the Y values its X values add are
    /// owed (KVOwedYZeros); else null, and they are zero-filled.
    KVOwedYZeros* SectionOwedYZeros() { return m_ReadingSection ? &m_OwedYZeros : nullptr; }
    /// Zeroes the Y values still owed (at the end of a streamed read).
    void SettleOwedYZeros() { m_OwedYZeros.Settle(); }

    /// Diagram records: filled by the readers, handed to the diagram windows.
    std::unique_ptr<DiagDataArrObj> m_DiagramList;
    std::unique_ptr<PictureArrObj> m_PictureList;
    std::unique_ptr<EquationsArrObj> m_EquationsList;
    /// Entry 0 is an empty placeholder; line n of the editor is entry n + 1.
    std::unique_ptr<FunctionArrObj> m_FunctionList;
    uint32_t m_EditorFlags = 0; // EditorFlag bits
    FontRec m_EditorFont;
    AuflVorlageObj m_SolveTemplates;
    KVComboData m_SinglevalueHistory;
    KVComboData m_ResultHistory;
    KVComboData m_KeepHistory;
    KVComboData m_KeeptogetherHistory;
    uint32_t m_ScrollPosY = 0;
    uint32_t m_ScrollPosX = 0;
    uint32_t m_ScrollLine = 0; // first shown line
    uint32_t m_SelStart = 1;
    uint32_t m_SelEnd = 0;
    NaeherungDataType m_Approx; // the approximation command's settings
    int32_t m_Zoom = 100; // percent
    int32_t m_PageLandscape = 0; // nonzero: landscape
    RVStrListObj m_Submodules; // paths of the submodule documents
    KettObj<int> m_OpenPanels{false}; // codes of the side panels that were open

    /// Folder of the file being read or last read (UTF-8); the files the
    /// document names are looked for from there.
    std::string m_DocumentFolder;

private:
    NumListFormat m_Format;
    KVElementBudget m_ReadBudget;
    /// The streamed element that partial holds was read: whether the budget
    /// left out the diagram it is a child of.
    void NoteStreamedDiagram(const KVXmlDocument& partial);

    bool m_StreamedDiagramLeftOut = false; // the budget refused the diagram being read
    /// The diagram record the last flat child was read into, and the list as
    /// it stood then (OnXmlFlatElement).
    struct FlatDiagram {
        DiagDataObj* diagram = nullptr;
        const DiagDataArrObj* list = nullptr;
        uint64_t layout = 0;
        int index = 0;
    };
    FlatDiagram m_FlatDiagram;
    KVOwedYZeros m_OwedYZeros;
    bool m_ReadingSection = false; // in OnXmlCDataSection
};

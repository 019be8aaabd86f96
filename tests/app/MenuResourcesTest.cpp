// SPDX-License-Identifier: GPL-3.0-or-later
// The menus and toolbars of the embedded resources, entry by entry.
#include "app/services/MenuFactory.h"
#include "resources/EmbeddedPictures.h"
#include "resources/EmbeddedResources.h"
#include "tests/support/ResourceSupport.h"

#include <gtest/gtest.h>
#include <wx/filehistory.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/toolbar.h>
#include <wx/xrc/xmlres.h>

#include <gtk/gtk.h>

#include <memory>
#include <vector>

namespace {

// Compares the menus, toolbars, pictures and menu bars that the program loads from its embedded
// resources with what the user should see. Two tables hold the expected entries and tools; a test
// loads a resource by name, picks the rows of that name in table order and compares them with the
// loaded entries position by position, menus being flattened first so that submenus fit a plain
// list. The fixture loads the resources before each test body, since the lookups through
// wxXmlResource and the memory file system depend on them. The later tests call the factory
// functions that build whole menus and bars, and then ask GTK itself which keys it has bound.
enum class Kind { Normal, Check, Submenu, Separator };

// One expected menu entry. The rows of a menu are picked by the menu field and keep their table
// order, so a row's place among them is the position it is compared at. For a separator only depth
// and kind are compared; its name "-" serves just to label a failure.
struct MenuRow {
    const char* menu;
    int depth; // 1: inside the submenu above
    const char* name;
    const char* label; // "_" marks the mnemonic
    // Written as wxAcceleratorEntry parses it, such as "Ctrl+N". An empty string is a check of its
    // own: the entry must then have no accelerator.
    const char* key;
    Kind kind;
};

// Every entry of every menu in order: the labels, shortcuts and kinds the
// user sees, which the help pages and macro files rely on.
const MenuRow kMenuRows[] = {
    {"menuFile", 0, "wxID_NEW", "_New", "Ctrl+N", Kind::Normal},
    {"menuFile", 0, "-", "", "", Kind::Separator},
    {"menuFile", 0, "wxID_OPEN", "_Open...", "Ctrl+O", Kind::Normal},
    {"menuFile", 0, "wxID_SAVE", "_Save", "Ctrl+S", Kind::Normal},
    {"menuFile", 0, "wxID_SAVEAS", "Save _as...", "", Kind::Normal},
    {"menuFile", 0, "wxID_CLOSE", "_Close", "", Kind::Normal},
    {"menuFile", 0, "wxID_CLOSE_ALL", "C_lose all", "", Kind::Normal},
    {"menuFile", 0, "-", "", "", Kind::Separator},
    {"menuFile", 0, "wxID_PRINT_SETUP", "Page set_up...", "", Kind::Normal},
    {"menuFile", 0, "wxID_PRINT", "_Print...", "", Kind::Normal},
    {"menuFile", 0, "wxID_PREVIEW", "Page _view", "", Kind::Normal},
    {"menuFile", 0, "-", "", "", Kind::Separator},
    {"menuFile", 0, "wxID_DUPLICATE", "Sen_d to...", "", Kind::Normal},
    {"menuFile", 0, "-", "", "", Kind::Separator},
    {"menuFile", 0, "wxID_EXIT", "_Exit", "Alt+F4", Kind::Normal},
    {"menuEdit", 0, "wxID_UNDO", "_Undo", "", Kind::Normal},
    {"menuEdit", 0, "wxID_REDO", "_Redo", "", Kind::Normal},
    {"menuEdit", 0, "-", "", "", Kind::Separator},
    {"menuEdit", 0, "wxID_CUT", "_Cut", "Ctrl+X", Kind::Normal},
    {"menuEdit", 0, "wxID_COPY", "C_opy", "Ctrl+C", Kind::Normal},
    {"menuEdit", 0, "CMD_COPYBRACKETS", "Copy with _brackets", "", Kind::Normal},
    {"menuEdit", 0, "wxID_PASTE", "_Paste", "Ctrl+V", Kind::Normal},
    {"menuEdit", 0, "wxID_SELECTALL", "_Select all", "Ctrl+A", Kind::Normal},
    {"menuEdit", 0, "CMD_EXTENDSEL", "_Extend current selection", "", Kind::Normal},
    {"menuEdit", 0, "-", "", "", Kind::Separator},
    {"menuEdit", 0, "CMD_SPREADCOPY", "Copy for sprea_dsheet", "", Kind::Normal},
    {"menuEdit", 0, "-", "", "", Kind::Separator},
    {"menuEdit", 0, "wxID_FIND", "Searc_h...", "Ctrl+F", Kind::Normal},
    {"menuEdit", 0, "CMD_EDITREPLACE", "Repl_ace...", "Ctrl+R", Kind::Normal},
    {"menuEdit", 0, "-", "", "", Kind::Separator},
    {"menuEdit", 0, "ICM_LABELENTRY", "Enter _label...", "", Kind::Normal},
    {"menuView", 0, "ICM_EDITFONT", "_Function font...", "", Kind::Normal},
    {"menuView", 0, "CMD_COMMENTFONT", "_Comment font", "", Kind::Submenu},
    {"menuView", 1, "CMD_FONTBOLD", "_Bold", "", Kind::Normal},
    {"menuView", 1, "CMD_FONTITALIC", "_Italic", "", Kind::Normal},
    {"menuView", 1, "CMD_FONTUNDERLINE", "_Underline", "", Kind::Normal},
    {"menuView", 1, "ICM_FONTHEIGHT", "_Font height", "", Kind::Normal},
    {"menuView", 0, "-", "", "", Kind::Separator},
    {"menuView", 0, "CMD_FRACTIONVIEW", "F_raction view", "", Kind::Check},
    {"menuView", 0, "CMD_SHOWALLBRACKETS", "_Show all brackets", "", Kind::Check},
    {"menuView", 0, "CMD_MARKLABELS", "Mark _labels", "", Kind::Check},
    {"menuView", 0, "-", "", "", Kind::Separator},
    {"menuView", 0, "CMD_HIDEDIAGS", "_Hide diagrams", "", Kind::Check},
    {"menuInsert", 0, "CMD_NEWDIAGRAM", "_New diagram window", "", Kind::Normal},
    {"menuInsert", 0, "CMD_NEWEQUATIONS", "New e_quations window", "", Kind::Normal},
    {"menuInsert", 0, "-", "", "", Kind::Separator},
    {"menuInsert", 0, "CMD_PAGEBREAK", "Page _break", "", Kind::Normal},
    {"menuInsert", 0, "-", "", "", Kind::Separator},
    {"menuInsert", 0, "ICM_SELECTFUNCTION", "_Function select...", "", Kind::Check},
    {"menuCalc", 0, "CMD_NEWGRAPH", "_New graph", "Ctrl+G", Kind::Normal},
    {"menuCalc", 0, "CMD_UPDATEGRAPH", "_Update graph", "Ctrl+K", Kind::Normal},
    {"menuCalc", 0, "CMD_UPDATEALLGRAPHS", "Update _all graphs", "Ctrl+L", Kind::Normal},
    {"menuCalc", 0, "-", "", "", Kind::Separator},
    {"menuCalc", 0, "ICM_SINGLEVALUE", "Calculate _values...", "", Kind::Check},
    {"menuCalc", 0, "-", "", "", Kind::Separator},
    {"menuCalc", 0, "ICM_SUBMODULES", "Define submodules...", "", Kind::Check},
    {"menuCalc", 0, "-", "", "", Kind::Separator},
    {"menuCalc", 0, "ICM_INTERACTIVESOLVER", "Solve _interactively...", "", Kind::Check},
    {"menuCalc", 0, "ICM_SOLVER", "_Solve functions...", "", Kind::Normal},
    {"menuCalc", 0, "ICM_APPROXIMATIONFUNCTION", "Approximation _function...", "", Kind::Normal},
    {"menuDiagram", 0, "ICM_DELDIAG", "D_elete diagram window", "Ctrl+Del", Kind::Normal},
    {"menuDiagram", 0, "CMD_GRAPHMENU", "_Graph", "", Kind::Submenu},
    {"menuDiagram", 1, "ICM_GRAPHOPTIONS", "Graph _properties...", "", Kind::Normal},
    {"menuDiagram", 1, "ICM_GRAPHVALUETABLE", "Value _table...", "", Kind::Normal},
    {"menuDiagram", 1, "ICM_GRAPHFROMVALUES", "New graph from _values...", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_DELETEGRAPH", "_Delete graph", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_DELETEALLGRAPHS", "Delete _all graphs", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_GRAPHCOPY", "_Copy graph", "", Kind::Normal},
    {"menuDiagram", 1, "-", "", "", Kind::Separator},
    {"menuDiagram", 1, "ICM_LOADGRAPH", "_Load graphs...", "", Kind::Normal},
    {"menuDiagram", 1, "ICM_SAVEGRAPH", "_Save graphs...", "", Kind::Normal},
    {"menuDiagram", 1, "-", "", "", Kind::Separator},
    {"menuDiagram", 1, "ICM_MOVELEGEND", "_Move legend with cursors", "", Kind::Check},
    {"menuDiagram", 0, "CMD_MARKMENU", "_Mark", "", Kind::Submenu},
    {"menuDiagram", 1, "CMD_MARK", "Helper mar_k", "", Kind::Check},
    {"menuDiagram", 1, "CMD_MIN", "Mi_n", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_MAX", "Ma_x", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_PEAK", "_Peak", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_LEFT", "_Left", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_RIGHT", "_Right", "", Kind::Normal},
    {"menuDiagram", 0, "CMD_LABELMENU", "_Label", "", Kind::Submenu},
    {"menuDiagram", 1, "ICM_ADDLABEL", "_Add label", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_SHOWLABELS", "_Show labels", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_DELALLLABELS", "_Delete all labels", "", Kind::Normal},
    {"menuDiagram", 1, "ICM_SELECTLABEL", "Select label", "", Kind::Normal},
    {"menuDiagram", 0, "CMD_DIAGPROPMENU", "Window _properties", "", Kind::Submenu},
    {"menuDiagram", 1, "CMD_AUTOX", "_X automatic", "", Kind::Check},
    {"menuDiagram", 1, "CMD_AUTOY", "_Y automatic", "", Kind::Check},
    {"menuDiagram", 1, "CMD_INCREASE", "_Increase range", "", Kind::Normal},
    {"menuDiagram", 1, "CMD_DECREASE", "_Decrease range", "", Kind::Normal},
    {"menuDiagram", 1, "-", "", "", Kind::Separator},
    {"menuDiagram", 1, "CMD_LEGENDONTOP", "_Legend on top", "", Kind::Check},
    {"menuDiagram", 1, "CMD_SECONDDIAGRAM", "_Second diagram", "", Kind::Check},
    {"menuDiagram", 1, "-", "", "", Kind::Separator},
    {"menuDiagram", 1, "ICM_FOURDIALOG", "_Fourier mode...", "", Kind::Check},
    {"menuDiagram", 1, "-", "", "", Kind::Separator},
    {"menuDiagram", 1, "CMD_POSTPROC", "_Post processor", "", Kind::Check},
    {"menuDiagram", 0, "-", "", "", Kind::Separator},
    {"menuDiagram", 0, "ICM_DIAGRAMOPTIONS", "_Diagram properties...", "", Kind::Normal},
    {"menuExtras", 0, "ICM_PLAYMACRO", "_Play macro...", "", Kind::Normal},
    {"menuExtras", 0, "ICM_RECORDMACRO", "_Record macro", "", Kind::Normal},
    {"menuExtras", 0, "ICM_ENDMACRO", "_End macro recording...", "", Kind::Normal},
    {"menuExtras", 0, "-", "", "", Kind::Separator},
    {"menuExtras", 0, "CMD_OPTIONEN", "_Options...", "", Kind::Normal},
    {"menuHelp", 0, "wxID_HELP_CONTENTS", "_Contents", "", Kind::Normal},
    {"menuHelp", 0, "ICM_EXAMPLES", "_Example documents...", "", Kind::Normal},
    {"menuHelp", 0, "ICM_FEEDBACK", "_Send eMail for feedback", "", Kind::Normal},
    {"menuHelp", 0, "ICM_HOMEPAGE", "Open Kalvora _homepage", "", Kind::Normal},
    {"menuHelp", 0, "wxID_ABOUT", "_About...", "", Kind::Normal},
    {"menuEquations", 0, "wxID_CUT", "_Cut", "Ctrl+X", Kind::Normal},
    {"menuEquations", 0, "wxID_COPY", "C_opy", "Ctrl+C", Kind::Normal},
    {"menuEquations", 0, "CMD_COPYBRACKETS", "Copy with _brackets", "", Kind::Normal},
    {"menuEquations", 0, "wxID_PASTE", "_Paste", "Ctrl+V", Kind::Normal},
    {"menuEquations", 0, "-", "", "", Kind::Separator},
    {"menuEquations", 0, "wxID_SELECTALL", "_Select all", "Ctrl+A", Kind::Normal},
    {"menuEquations", 0, "CMD_EXTENDSEL", "_Extend current selection", "", Kind::Normal},
    {"menuLabel", 0, "ICM_LABELOPTIONS", "Label options", "", Kind::Normal},
    {"menuLabel", 0, "CMD_DELLABEL", "Delete label", "", Kind::Normal},
    {"menuLabel", 0, "CMD_MOVELABEL", "Move label with cursors", "", Kind::Check},
};

// One expected tool, matched by position among the rows with the same toolbar name. Separators
// take a row too, because the toolbar counts them as tools; leaving one out would shift each row
// after it.
struct ToolRow {
    const char* toolbar;
    const char* name; // "-": separator
    const char* tooltip;
    const char* longHelp;
    // The bare name of the picture: "new" stands for the resource "kvres$gif_new.gif". It is empty
    // for separators, which is why the loops skip them before they open a file.
    const char* picture;
    // True expects a wxITEM_CHECK tool that stays down when pressed, false a wxITEM_NORMAL one.
    bool toggle;
};

// Two tests read this table: one compares the toolbars with it, the other takes its picture names
// and checks the files themselves. A tool added here therefore also needs a 20 by 20 GIF with a
// transparent background.
const ToolRow kToolRows[] = {
    {"kvToolBar", "wxID_NEW", "New", "Creates a new document", "new", false},
    {"kvToolBar", "wxID_OPEN", "Open", "Opens a existing document", "open", false},
    {"kvToolBar", "wxID_SAVE", "Save", "Saves the document", "save", false},
    {"kvToolBar", "-", "", "", "", false},
    {"kvToolBar", "wxID_PRINT", "Print", "Prints the document", "print", false},
    {"kvToolBar", "wxID_PRINT_SETUP", "Printer setup", "Sets the print properties for this document", "setup", false},
    {"kvToolBar", "wxID_PREVIEW", "Print preview", "Switches to print preview", "preview", false},
    {"kvToolBar", "-", "", "", "", false},
    {"kvToolBar", "wxID_CUT", "Cut", "Cuts the marked region and copies it to the clipboard", "cut", false},
    {"kvToolBar", "wxID_COPY", "Copy", "Copies the marked region to the clipboard", "copy", false},
    {"kvToolBar", "wxID_PASTE", "Paste", "Pastes the clipboard contents at the current position", "paste", false},
    {"kvToolBar", "-", "", "", "", false},
    {"kvToolBar", "wxID_UNDO", "Revert", "Reverts the last operation", "undo", false},
    {"kvToolBar", "wxID_REDO", "Redo", "Redos the last operation", "redo", false},
    {"kvToolBar", "-", "", "", "", false},
    {"kvToolBar", "wxID_FIND", "Search", "Searches the given text", "find", false},
    {"kvToolBar", "-", "", "", "", false},
    {"kvToolBar", "ICM_EDITFONT", "Font", "Modify function editor font", "editfont", false},
    {"kvToolBar", "CMD_FONTBOLD", "Comment bold", "Selected part of comment line bold", "fontbold", false},
    {"kvToolBar", "CMD_FONTITALIC", "Comment italic", "Selected part of comment line italic", "italic", false},
    {"kvToolBar", "CMD_FONTUNDERLINE", "Comment underlined", "Selected part of comment line underlined", "undrline",
     false},
    {"kvToolBar", "ICM_FONTHEIGHT", "Comment font height", "Font height for selected part of comment line", "fheight",
     false},
    {"kvToolBar", "ICM_LABELENTRY", "Enter label", "Open enter label dialog", "labelentry", false},
    {"kvToolBar", "ICM_PLAYMACRO", "Play macro", "Select macro and play it", "macro", false},
    {"kvToolBar", "-", "", "", "", false},
    {"kvToolBar", "wxID_HELP_CONTENTS", "Online help", "Index of online-help", "help", false},
    {"diagToolBar", "ICM_SELECTFUNCTION", "Function selection", "Open function selection dialog", "funktion", true},
    {"diagToolBar", "ICM_SINGLEVALUE", "Calculate value", "Open calculate value dialog", "einzwert", true},
    {"diagToolBar", "ICM_INTERACTIVESOLVER", "Solve equations interactively",
     "Open interactive equations solver dialog", "solveinteract", true},
    {"diagToolBar", "ICM_SUBMODULES", "Define used submodules", "Open submodules dialog", "submodules", true},
    {"diagToolBar", "ICM_SOLVER", "Solve functions or equations", "Open functions or equations solver dialog",
     "umformen", false},
    {"diagToolBar", "ICM_APPROXIMATIONFUNCTION", "Approximation function", "Open Approximation function dialog",
     "naeher", false},
    {"diagToolBar", "-", "", "", "", false},
    {"diagToolBar", "CMD_NEWGRAPH", "New graph", "Calculate function under cursor into new graph", "berechn", false},
    {"diagToolBar", "CMD_UPDATEGRAPH", "Update graph", "Update graph with identical name", "aktualis", false},
    {"diagToolBar", "CMD_UPDATEALLGRAPHS", "Update all graphs", "Update all graphs", "aktualal", false},
    {"diagToolBar", "-", "", "", "", false},
    {"diagToolBar", "ICM_DIAGRAMOPTIONS", "Diagram properties", "Modify diagram properties", "darstell", false},
    {"diagToolBar", "ICM_FOURDIALOG", "Fourier options", "Select Fourier mode and adjust options", "fourier", true},
    {"diagToolBar", "-", "", "", "", false},
    {"diagToolBar", "CMD_SECONDDIAGRAM", "Second Diagram", "Second diagram on/off", "diag2", true},
    {"diagToolBar", "CMD_LEGENDONTOP", "Legend on top", "Diagram legend on top/right", "legoben", true},
    {"diagToolBar", "CMD_AUTOX", "X range automatic", "Automatic X range calculation on/off", "autox", true},
    {"diagToolBar", "CMD_AUTOY", "Y range automatic", "Automatic Y range calculation on/off", "autoy", true},
    {"diagToolBar", "CMD_INCREASE", "Increase range", "Increase currently visible range", "increase", false},
    {"diagToolBar", "CMD_DECREASE", "Decrease range", "Decrease currently visible range", "decrease", false},
    {"diagToolBar", "CMD_ZOOMIN", "Zoom into diagram", "Select range of diagram to zoom", "zoomin", true},
    {"diagToolBar", "CMD_POSTPROC", "Post Processor", "PostProc function for graph modification on/off", "postproc",
     true},
    {"diagToolBar", "-", "", "", "", false},
    {"diagToolBar", "CMD_MARK", "Help marker", "Helper marker for delta calculation on/off", "marke", true},
    {"diagToolBar", "CMD_MIN", "Marker to minimum", "Marker to smallest Y value", "min", false},
    {"diagToolBar", "CMD_MAX", "Marker to maximum", "Marker to largest Y value", "max", false},
    {"diagToolBar", "CMD_PEAK", "Marker to next extrema", "Marker to next local extrema", "spitze", false},
    {"diagToolBar", "CMD_LEFT", "Marker left", "Marker to smallest X value", "links", false},
    {"diagToolBar", "CMD_RIGHT", "Marker right", "Marker to largest X value", "rechts", false},
    {"diagToolBar", "-", "", "", "", false},
    {"diagToolBar", "ICM_GRAPHOPTIONS", "Graph properties", "Modify graph properties", "graphopt", false},
};

// A menu entry with its nesting level. The pointer is borrowed from the menu, so the list must not
// be used after the menu or the bar that owns it is gone.
struct FlatItem {
    int depth;
    const wxMenuItem* item;
};

// Walks the menu depth first and appends to out, which is not cleared, so several menus can be
// gathered in one list. The entry that opens a submenu comes before its contents, the order
// kMenuRows uses: in menuView "Comment font" is at index 1 with depth 0, its four entries follow
// at 2 to 5 with depth 1, and the separator at 6 is back at depth 0.
void Flatten(const wxMenu* menu, int depth, std::vector<FlatItem>& out)
{
    for (const wxMenuItem* item : menu->GetMenuItems()) {
        out.push_back({depth, item});
        if (item->IsSubMenu())
            Flatten(item->GetSubMenu(), depth + 1, out);
    }
}

// Turns the table's mnemonic mark into the one wxWidgets uses in its labels: "Save _as..." becomes
// "Save &as...". Each underscore is replaced, so a label in the table cannot contain one as plain
// text.
wxString Mnemonic(const char* label)
{
    wxString text(label);
    text.Replace("_", "&");
    return text;
}

class MenuResourcesTest : public testing::Test {
protected:
    // Runs before each test, so a test also works when it is run alone through a filter and does
    // not lean on an earlier one having loaded the resources.
    void SetUp() override { LoadResourcesOnce(); }
};

// Loads each menu, flattens it and goes through it in step with its table rows. Position is part
// of the check: two swapped entries fail even when both are otherwise right.
TEST_F(MenuResourcesTest, EveryMenuEntryHasItsLabelKeyAndKind)
{
    // Only menus named here are loaded, so rows in kMenuRows for a further menu have no effect
    // until its name is added to this list as well.
    const char* menus[] = {"menuFile",    "menuEdit",   "menuView", "menuInsert",    "menuCalc",
                           "menuDiagram", "menuExtras", "menuHelp", "menuEquations", "menuLabel"};
    for (const char* name : menus) {
        // The menu belongs to no menu bar, so the caller owns it and must delete it; the smart
        // pointer does so even when an assertion leaves the test early.
        std::unique_ptr<wxMenu> menu(wxXmlResource::Get()->LoadMenu(name));
        ASSERT_TRUE(menu) << name;
        std::vector<FlatItem> items;
        Flatten(menu.get(), 0, items);
        std::vector<const MenuRow*> rows;
        for (const MenuRow& row : kMenuRows) {
            if (wxString(row.menu) == name)
                rows.push_back(&row);
        }
        // Must stop the test rather than just record a failure: the loop below indexes items by
        // row number and would run past the end if the menu had fewer entries than the table.
        ASSERT_EQ(items.size(), rows.size()) << name;
        for (size_t i = 0; i < rows.size(); ++i) {
            const MenuRow& row = *rows[i];
            const wxMenuItem* item = items[i].item;
            // Adds the menu, position and name to each failure message in this pass, as the
            // comparisons below would otherwise not tell which row they belong to.
            SCOPED_TRACE(testing::Message() << name << " entry " << i << " " << row.name);
            EXPECT_EQ(items[i].depth, row.depth);
            if (row.kind == Kind::Separator) {
                EXPECT_TRUE(item->IsSeparator());
                continue;
            }
            EXPECT_EQ(item->GetId(), XRCID(row.name));
            // The label from the toolkit carries the shortcut after a tab, as in "&New\tCtrl+N".
            // Only the part before the tab is compared here; the shortcut is checked separately
            // below.
            EXPECT_EQ(item->GetItemLabel().BeforeFirst('\t'), Mnemonic(row.label));
            EXPECT_EQ(item->IsSubMenu(), row.kind == Kind::Submenu);
            EXPECT_EQ(item->IsCheckable(), row.kind == Kind::Check);
            // GetAccel hands over a new object, or null when the entry has no shortcut, so the
            // result has to be owned here.
            std::unique_ptr<wxAcceleratorEntry> accel(item->GetAccel());
            // The key text of the row is parsed and compared as modifier flags and key code, so
            // the check does not hang on how the shortcut is spelled. Without key text the entry
            // must have no accelerator at all, which catches one that was added by accident.
            if (*row.key) {
                wxAcceleratorEntry expected;
                ASSERT_TRUE(expected.FromString(row.key));
                ASSERT_TRUE(accel);
                EXPECT_EQ(accel->GetFlags(), expected.GetFlags());
                EXPECT_EQ(accel->GetKeyCode(), expected.GetKeyCode());
            } else {
                EXPECT_FALSE(accel);
            }
        }
    }
}

// Reads a toolbar picture straight from the memory file system, without going through the toolbar,
// so that it can serve as the reference for what a tool shows. A missing file gives an invalid
// image, which the caller has to test with IsOk before it reads pixels.
wxImage PictureImage(const char* picture)
{
    wxFileSystem fs;
    std::unique_ptr<wxFSFile> file(fs.OpenFile(wxString("memory:XRC_resource/kvres$gif_") + picture + ".gif"));
    if (!file)
        return wxImage();
    // The format is left to wxImage to detect, as only the pixels matter here; that the file is a
    // GIF is checked in the test of the memory file system.
    return wxImage(*file->GetStream(), wxBITMAP_TYPE_ANY);
}

// Loads both toolbars and compares each tool with its row, ending with the pixels: a tool with the
// right command and tip but the picture of another one must fail.
TEST_F(MenuResourcesTest, EveryToolHasItsCommandPictureAndTip)
{
    // Serves as parent of the toolbars and is never shown. As their parent it also deletes them,
    // which is why the loop holds plain pointers.
    wxFrame frame(nullptr, wxID_ANY, "tools");
    for (const char* name : {"kvToolBar", "diagToolBar"}) {
        wxToolBar* bar = wxXmlResource::Get()->LoadToolBar(&frame, name);
        ASSERT_TRUE(bar) << name;
        // An XRC toolbar can make itself the toolbar of its parent frame while loading. These must
        // not, so that the code which loads them decides where they go.
        EXPECT_EQ(frame.GetToolBar(), nullptr) << "not attached to the frame";
        EXPECT_TRUE(bar->HasFlag(wxTB_FLAT));
        EXPECT_TRUE(bar->HasFlag(wxTB_NODIVIDER));
        EXPECT_TRUE(bar->HasFlag(wxTB_HORIZONTAL));
        EXPECT_EQ(bar->GetToolBitmapSize(), wxSize(20, 20));
        std::vector<const ToolRow*> rows;
        for (const ToolRow& row : kToolRows) {
            if (wxString(row.toolbar) == name)
                rows.push_back(&row);
        }
        // Stops the test on a mismatch, because the loop below asks for a tool at each row's
        // position and uses the result without a null check.
        ASSERT_EQ(size_t(bar->GetToolsCount()), rows.size()) << name;
        for (size_t i = 0; i < rows.size(); ++i) {
            const ToolRow& row = *rows[i];
            const wxToolBarToolBase* tool = bar->GetToolByPos(int(i));
            SCOPED_TRACE(testing::Message() << name << " tool " << i << " " << row.name);
            if (*row.name == '-') {
                EXPECT_TRUE(tool->IsSeparator());
                continue;
            }
            EXPECT_EQ(tool->GetId(), XRCID(row.name));
            EXPECT_EQ(tool->GetShortHelp(), row.tooltip);
            EXPECT_EQ(tool->GetLongHelp(), row.longHelp);
            EXPECT_EQ(tool->GetKind(), row.toggle ? wxITEM_CHECK : wxITEM_NORMAL);
            const wxImage shown = tool->GetNormalBitmap().ConvertToImage();
            const wxImage picture = PictureImage(row.picture);
            // Both this and the size check below must end the test on failure, since the loops
            // read pixels at fixed coordinates from 0 to 19 in each direction.
            ASSERT_TRUE(picture.IsOk()) << row.picture;
            ASSERT_EQ(shown.GetSize(), wxSize(20, 20));
            // The tool shows its own picture: compare the opaque pixels.
            int differing = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 20; ++x) {
                    // A transparent pixel has no colour the user sees, and its stored value may
                    // differ between the file and the bitmap, so it says nothing about which
                    // picture is shown.
                    if (picture.IsTransparent(x, y))
                        continue;
                    // Differences are counted instead of reported one by one, so a wrong picture
                    // gives a single failure with the number of differing pixels rather than up to
                    // 400 messages.
                    if (shown.GetRed(x, y) != picture.GetRed(x, y) || shown.GetGreen(x, y) != picture.GetGreen(x, y) ||
                        shown.GetBlue(x, y) != picture.GetBlue(x, y))
                        ++differing;
                }
            }
            EXPECT_EQ(differing, 0) << row.picture;
        }
    }
}

// Opens the embedded files by their memory paths, apart from any toolbar or menu that uses them,
// so a failure here points to the file itself and not to the code that shows it.
TEST_F(MenuResourcesTest, PicturesAndDocumentsAreInTheMemoryFileSystem)
{
    wxFileSystem fs;
    // Starts with pictures that no row of kToolRows names; the loop below adds those of the tools.
    std::vector<const char*> pictures = {"sm_help_panel", "sm_close_panel", "kv5sm", "wxwin"};
    for (const ToolRow& row : kToolRows) {
        if (*row.name != '-')
            pictures.push_back(row.picture);
    }
    for (const char* picture : pictures) {
        std::unique_ptr<wxFSFile> file(fs.OpenFile(wxString("memory:XRC_resource/kvres$gif_") + picture + ".gif"));
        ASSERT_TRUE(file) << picture;
        EXPECT_EQ(file->GetMimeType(), "image/gif") << picture;
        // Here the type is given explicitly, so data in another format fails even if wxImage could
        // read it.
        const wxImage image(*file->GetStream(), wxBITMAP_TYPE_GIF);
        ASSERT_TRUE(image.IsOk()) << picture;
        EXPECT_EQ(image.GetSize(), wxSize(20, 20)) << picture;
        EXPECT_TRUE(image.HasMask()) << picture;
        // Counts the drawn pixels among the 20 * 20 = 400. The limits below accept 41 to 399:
        // fewer would mean a nearly empty picture, and exactly 400 would mean that no pixel is
        // transparent, even though the image has a mask.
        int opaque = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                opaque += image.IsTransparent(x, y) ? 0 : 1;
        EXPECT_GT(opaque, 40) << picture << " draws something";
        EXPECT_LT(opaque, 400) << picture << " keeps a transparent background";
    }
    for (const char* doc :
         {"kvres$.._res_kv_wxglade.xrc", "kvres$.._res_kv_menus.xrc", "kvres$.._res_kv_diagram_dialogs.xrc"}) {
        std::unique_ptr<wxFSFile> file(fs.OpenFile(wxString("memory:XRC_resource/") + doc));
        ASSERT_TRUE(file) << doc;
        EXPECT_EQ(file->GetMimeType(), "text/xml");
    }
    // Besides the raw file, the picture must be reachable as a named bitmap resource, which goes
    // through the XRC lookup instead of a path.
    EXPECT_TRUE(wxXmlResource::Get()->LoadBitmap("kv5sm").IsOk());
}

// Covers the pictures that come from EmbeddedPictures instead of the XRC files. The splash is
// checked by sample pixels, enough to tell its coloured title area from the light band below.
TEST_F(MenuResourcesTest, IconsAndSplash)
{
    EXPECT_EQ(EmbeddedPictures::Icon("app_icon_kv").GetSize(), wxSize(48, 48));
    EXPECT_EQ(EmbeddedPictures::Icon("doc_icon_kv").GetSize(), wxSize(48, 48));
    // An unknown name must give an invalid icon that callers can test for, not some other picture.
    EXPECT_FALSE(EmbeddedPictures::Icon("no_such_icon").IsOk());
    const wxBitmap splash = EmbeddedPictures::Splash();
    ASSERT_EQ(splash.GetSize(), wxSize(256, 192));
    const wxImage image = splash.ConvertToImage();
    EXPECT_GT(image.GetBlue(5, 5), image.GetRed(5, 5)) << "blue title area";
    // The notice line is drawn at y 160: that strip is a plain light band.
    EXPECT_GT(image.GetRed(10, 165), 200);
    size_t size = 0;
    // Passes size by reference to receive the number of bytes. The PNG signature has the letters
    // "PNG" from its second byte on, hence the look at index 1.
    const unsigned char* png = EmbeddedPictures::PngData("doc_icon_kv", size);
    ASSERT_TRUE(png);
    EXPECT_EQ(png[1], 'P');
    EXPECT_GT(size, 100u);
}

// Event tables, menus and toolbars each ask for ids by name, at different times. They only work
// together if a name gives the same number before and after the resources that contain it are
// used.
TEST_F(MenuResourcesTest, NameGivesTheSameIdWhereverItIsAsked)
{
    const int early = XRCID("CMD_NEWGRAPH"); // as an event table asks at start
    std::unique_ptr<wxMenu> calc(LoadCalcMenu(false));
    ASSERT_TRUE(calc);
    // New graph is the first entry when the calculation menu is loaded without edit items, so
    // position 0 must carry the id asked for above.
    EXPECT_EQ(calc->FindItemByPosition(0)->GetId(), early);
    EXPECT_EQ(XRCID("CMD_NEWGRAPH"), early);
    // Names of stock ids must give the wxWidgets constants, not newly assigned numbers; otherwise
    // the standard handlers for these commands would not receive them.
    EXPECT_EQ(XRCID("wxID_CUT"), wxID_CUT);
    EXPECT_EQ(XRCID("wxID_REVERT"), wxID_REVERT);
    EXPECT_EQ(XRCID("wxID_HELP_CONTENTS"), wxID_HELP_CONTENTS);
    // A name that no resource defines still gets an id of its own, and asking again must return
    // that one instead of a new number.
    const int fresh = XRCID("CMD_NOT_IN_ANY_RESOURCE");
    EXPECT_NE(fresh, early);
    EXPECT_EQ(XRCID("CMD_NOT_IN_ANY_RESOURCE"), fresh);
    wxFrame frame(nullptr, wxID_ANY, "tools");
    wxToolBar* bar = wxXmlResource::Get()->LoadToolBar(&frame, "diagToolBar");
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->FindById(early));
}

// As context menus the two menus begin with entries copied from the edit menu, then a separator,
// then their own entries. The factory functions take true for this form and false for the plain
// menu.
TEST_F(MenuResourcesTest, ContextMenusStartWithTheEditItems)
{
    // One context menu: calc chooses which factory function is called, labels are the edit entries
    // expected at the top in order, and firstOwn names the first entry after the separator.
    struct Case {
        bool calc;
        std::vector<wxString> labels;
        const char* firstOwn;
    };
    // The labels are complete ones with "&" and the shortcut after a tab. Only the calculation
    // menu offers Select all, so its list has five entries and that of the diagram menu four.
    const Case cases[] = {
        {true,
         {"&Cut\tCtrl+X", "C&opy\tCtrl+C", "Copy with &brackets", "&Paste\tCtrl+V", "&Select all\tCtrl+A"},
         "CMD_NEWGRAPH"},
        {false, {"&Cut\tCtrl+X", "C&opy\tCtrl+C", "Copy with &brackets", "&Paste\tCtrl+V"}, "ICM_DELDIAG"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<wxMenu> menu(c.calc ? LoadCalcMenu(true) : LoadDiagramMenu(true));
        ASSERT_TRUE(menu);
        const size_t n = c.labels.size();
        for (size_t i = 0; i < n; ++i) {
            const wxMenuItem* item = menu->FindItemByPosition(i);
            EXPECT_EQ(item->GetItemLabel(), c.labels[i]);
            EXPECT_FALSE(item->IsSeparator());
        }
        // The number of labels gives the place of the separator: for the calculation menu n is 5,
        // so it is at 5 and New graph at 6; for the diagram menu n is 4, so it is at 4 and the
        // entry to delete the diagram at 5.
        EXPECT_TRUE(menu->FindItemByPosition(n)->IsSeparator());
        EXPECT_EQ(menu->FindItemByPosition(n + 1)->GetId(), XRCID(c.firstOwn));
        // The copied Cut works like the edit menu's: same id.
        EXPECT_EQ(menu->FindItemByPosition(0)->GetId(), wxID_CUT);
    }
    // Without the edit items the menu must start with its own first entry, with no separator left
    // over at the top.
    std::unique_ptr<wxMenu> plain(LoadDiagramMenu(false));
    EXPECT_EQ(plain->FindItemByPosition(0)->GetId(), XRCID("ICM_DELDIAG"));
}

// Builds the bar of each frame kind with a file history, checks titles and recent files, then adds
// the window menu twice to show that the second call changes nothing.
TEST_F(MenuResourcesTest, MenuBarsOfTheMainAndTheChildFrames)
{
    // Declared outside the loop because both bars use the same history, and it must outlive them.
    wxFileHistory history(9);
    history.AddFileToHistory("/docs/older.rud");
    // The history puts the latest file first, so this one takes wxID_FILE1 although it was added
    // second.
    history.AddFileToHistory("/docs/newer.rud");
    struct Case {
        bool child;
        std::vector<wxString> titles;
    };
    const Case cases[] = {
        {false, {"&File", "E&xtras", "&Help"}},
        {true, {"&File", "&Edit", "&View", "&Insert", "&Calculate", "Dia&gram", "E&xtras", "&Help"}},
    };
    for (const Case& c : cases) {
        // The bar is attached to no frame, so it is owned here and deleted together with its menus
        // at the end of each pass.
        std::unique_ptr<wxMenuBar> bar(c.child ? CreateChildMenuBar(&history) : CreateMainMenuBar(&history));
        ASSERT_EQ(bar->GetMenuCount(), c.titles.size());
        for (size_t i = 0; i < c.titles.size(); ++i)
            EXPECT_EQ(bar->GetMenuLabel(i), c.titles[i]);
        wxMenu* file = bar->GetMenu(0);
        EXPECT_NE(file->FindItem(wxID_FILE1), nullptr) << "recent files are listed";
        EXPECT_TRUE(file->FindItem(wxID_FILE1)->GetItemLabelText().Contains("newer.rud"));
        EXPECT_NE(bar->FindItem(wxID_ABOUT), nullptr);
        // The window menu goes in once, before Help.
        AddWindowMenu(bar.get());
        // The repeated call must be without effect. For the main bar three titles become four
        // menus, not five: Window at index 2 and Help moved to 3. In the child bar, Window is at 7
        // and Help at 8.
        AddWindowMenu(bar.get());
        ASSERT_EQ(bar->GetMenuCount(), c.titles.size() + 1);
        EXPECT_EQ(bar->GetMenuLabel(c.titles.size() - 1), "&Window");
        EXPECT_EQ(bar->GetMenuLabel(c.titles.size()), "&Help");
        EXPECT_NE(bar->GetMenu(c.titles.size() - 1)->FindItem(wxID_MDI_WINDOW_NEXT), nullptr);
        // The history keeps pointers to the menus it fills. This one is deleted with the bar when
        // the pass ends, so it has to be taken out first or the history would be left with a
        // dangling pointer.
        history.RemoveMenu(file);
    }
}

// Counts the toolkit accelerators on an entry (what GTK shows beside it and
// what the frame takes as a key).
unsigned ToolkitAccelerators(const wxMenuItem* item)
{
    // GTK returns a new list, but the closures in it remain its own. So only the list is freed,
    // not its elements.
    GList* closures = gtk_widget_list_accel_closures(item->GetMenuItem());
    const unsigned count = g_list_length(closures);
    g_list_free(closures);
    return count;
}

/// Width of the accelerator text that the entry's label draws.
int AcceleratorTextWidth(const wxMenuItem* item)
{
    // A null item, a missing label or a label of another type gives -1. Callers expect either
    // exactly 0 or more than 0, so both kinds of check fail on it instead of passing by chance.
    GtkWidget* label = item ? gtk_bin_get_child(GTK_BIN(item->GetMenuItem())) : nullptr;
    if (!label || !GTK_IS_ACCEL_LABEL(label))
        return -1;
    // Makes the label build its accelerator text anew from the current closure, so that the width
    // does not come from an older text.
    gtk_accel_label_refetch(GTK_ACCEL_LABEL(label));
    int minimum = 0, natural = 0;
    gtk_widget_get_preferred_width(label, &minimum, &natural); // measures the accelerator text
    return static_cast<int>(gtk_accel_label_get_accel_width(GTK_ACCEL_LABEL(label)));
}

// Looks past wxWidgets at the keys GTK has really bound. An entry can report no accelerator
// through wxWidgets while the toolkit still shows or handles one, so the closures, the drawn text
// and the reaction to a key are each checked.
TEST_F(MenuResourcesTest, EntriesCarryOnlyTheAcceleratorsOfTheTables)
{
    wxFrame frame(nullptr, wxID_ANY, "menus");
    // The frame takes ownership of the bar. The null history stands for a bar built without a list
    // of recent files.
    frame.SetMenuBar(CreateChildMenuBar(nullptr));
    frame.Show();
    int commands = 0;
    // Counts each menu command that reaches the frame, whichever entry sent it, so a key that
    // triggers the wrong entry or more than one shows in the total.
    frame.Bind(wxEVT_MENU, [&](wxCommandEvent&) { ++commands; });
    std::vector<FlatItem> items;
    for (size_t m = 0; m < frame.GetMenuBar()->GetMenuCount(); ++m)
        Flatten(frame.GetMenuBar()->GetMenu(m), 0, items);
    for (const FlatItem& flat : items) {
        if (flat.item->IsSeparator() || flat.item->IsSubMenu())
            continue;
        std::unique_ptr<wxAcceleratorEntry> own(flat.item->GetAccel());
        // Entry by entry, GTK must hold exactly one accelerator where wxWidgets reports one, and
        // none elsewhere. Separators and submenu openers are skipped because they send no command.
        EXPECT_EQ(ToolkitAccelerators(flat.item), own ? 1u : 0u) << flat.item->GetItemLabel();
    }
    const wxMenuItem* close = frame.GetMenuBar()->FindItem(wxID_CLOSE);
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(ToolkitAccelerators(close), 0u);
    // Its label shows no accelerator text either (GTK writes "-/-" for a
    // closure that no group holds), while New shows Ctrl+N.
    EXPECT_EQ(AcceleratorTextWidth(close), 0);
    EXPECT_GT(AcceleratorTextWidth(frame.GetMenuBar()->FindItem(wxID_NEW)), 0);
    // Ctrl+W reaches no entry; Ctrl+N, from the table, does.
    EXPECT_FALSE(gtk_accel_groups_activate(G_OBJECT(frame.m_widget), GDK_KEY_w, GDK_CONTROL_MASK));
    // Sends the key through the accelerator groups of the frame's widget, as a key press would,
    // and returns whether some entry took it.
    EXPECT_TRUE(gtk_accel_groups_activate(G_OBJECT(frame.m_widget), GDK_KEY_n, GDK_CONTROL_MASK));
    // Lets pending events be handled before the count is read. The expected total of 1 comes from
    // Ctrl+N alone, so it also proves that Ctrl+W sent nothing.
    wxYield();
    EXPECT_EQ(commands, 1);
}

// Follows the answer of IsZoomInToolChecked through the states of the tool. A null toolbar counts
// as not checked, so callers may ask before a toolbar exists.
TEST_F(MenuResourcesTest, ZoomInToolState)
{
    EXPECT_FALSE(IsZoomInToolChecked(nullptr));
    wxFrame frame(nullptr, wxID_ANY, "tools");
    wxToolBar* bar = wxXmlResource::Get()->LoadToolBar(&frame, "diagToolBar");
    ASSERT_TRUE(bar);
    bar->Realize();
    EXPECT_FALSE(IsZoomInToolChecked(bar));
    bar->ToggleTool(XRCID("CMD_ZOOMIN"), true);
    EXPECT_TRUE(IsZoomInToolChecked(bar));
    // Another toggle tool is pressed before zoom is released, so the last check sees a toolbar
    // with one tool still down. The answer must be false all the same, which shows that it depends
    // on the zoom tool and not on just any pressed tool.
    bar->ToggleTool(XRCID("CMD_AUTOX"), true);
    bar->ToggleTool(XRCID("CMD_ZOOMIN"), false);
    EXPECT_FALSE(IsZoomInToolChecked(bar));
}

} // namespace

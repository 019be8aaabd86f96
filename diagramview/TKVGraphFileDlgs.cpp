// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVGraphFileDlgs.h"

#include "app/services/GraphladenData.h"
#include "app/services/GraphspeichernData.h"
#include "app/services/KVMessages.h"
#include "diagramview/DialogFields.h"

#include <wx/filedlg.h> // the wxFD_ styles
#include <wx/intl.h>

namespace {

// The save flags and their boxes.
struct FlagBox {
    const char* name;
    long bit;
};
// Create and OnOK both run through this table, so a new row is shown and stored without further
// code. Each box has a bit of its own, so they add up: ID_GRAPHTAB and ID_GRAPHKOMMA together give
// 4 | 8 = 12.
constexpr FlagBox kSaveFlags[] = {{"ID_GRAPHING", 1}, {"ID_GRAPHGRD", 2}, {"ID_GRAPHTAB", 4}, {"ID_GRAPHKOMMA", 8}};

// A file chooser; the confirmed path, or empty.
wxString ChooseFile(wxWindow* parent, const wxString& message, long style)
{
    return KVMessages::Get().ChooseFile(message, wxString(), wxString(),
                                        _("GRD Files (*.grd)|*.grd|All Files (*.*)|*.*"), style, parent);
}

} // namespace

TKVGraphladenDlg::TKVGraphladenDlg(GraphladenData* data)
    : m_Data(data)
{
}

bool TKVGraphladenDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    // The controls exist only once the resource is loaded, so nothing may be filled before this
    // succeeds.
    if (!CreateFromResource(parent, "dlgGraphladen", id, title))
        return false;
    const DialogFields fields(this);
    const GraphladenData& d = *m_Data;
    fields.SetText("ID_GRAPHFILE", d.m_fileText);
    // Two independent bits share m_mode: 1 for ID_GRAPHSORT and 2 for ID_GRAPHTEXT, so 3 checks
    // both boxes.
    fields.SetChecked("ID_GRAPHSORT", (d.m_mode & 1) != 0);
    fields.SetChecked("ID_GRAPHTEXT", (d.m_mode & 2) != 0);
    fields.SetChecked("ID_TAB", d.m_tabSeparator);
    fields.SetChecked("ID_SPACE", d.m_spaceSeparator);
    fields.SetChecked("ID_IMG_DATA", d.m_imaginaryDataIncluded);
    fields.SetChecked("ID_HEADER", d.m_headerIncluded);
    fields.SetChecked("ID_XVALUES", d.m_xValuesIncluded);
    fields.SetText("ID_DEC_SEPARATOR", d.m_decSeparator);
    fields.SetText("ID_LIST_SEPARATOR", d.m_listSeparator);
    fields.SetValue("ID_XCOLUMN", d.m_xValuesColumn);
    Bind(
        wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); }, wxXmlResource::GetXRCID("ID_XVALUES"));
    // The button with wxID_YES opens the file chooser here; its handler does not end the dialog.
    Bind(wxEVT_BUTTON, &TKVGraphladenDlg::OnBrowse, this, wxID_YES);
    fields.Focus("ID_GRAPHFILE");
    // Needed once by hand, because filling ID_XVALUES from code sends no checkbox event.
    UpdateEnabling();
    return true;
}

void TKVGraphladenDlg::UpdateEnabling()
{
    const DialogFields fields(this);
    fields.Enable("ID_XCOLUMN", fields.Checked("ID_XVALUES"));
}

void TKVGraphladenDlg::OnBrowse(wxCommandEvent&)
{
    const wxString path = ChooseFile(this, _("Load graph"), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // A cancelled chooser gives an empty path; the record and the field then keep the name they
    // had.
    if (path.empty())
        return;
    m_Data->m_fileText = path;
    // OnOK takes the name from the field, so without this line OK would put the old name back over
    // the chosen path.
    DialogFields(this).SetText("ID_GRAPHFILE", path);
}

void TKVGraphladenDlg::OnOK()
{
    const DialogFields fields(this);
    GraphladenData& d = *m_Data;
    d.m_fileText = fields.Text("ID_GRAPHFILE");
    // Built anew from the two boxes, so no other bit of the old m_mode is carried over.
    d.m_mode = (fields.Checked("ID_GRAPHSORT") ? 1 : 0) | (fields.Checked("ID_GRAPHTEXT") ? 2 : 0);
    d.m_tabSeparator = fields.Checked("ID_TAB");
    d.m_spaceSeparator = fields.Checked("ID_SPACE");
    d.m_imaginaryDataIncluded = fields.Checked("ID_IMG_DATA");
    d.m_headerIncluded = fields.Checked("ID_HEADER");
    d.m_xValuesIncluded = fields.Checked("ID_XVALUES");
    d.m_decSeparator = fields.Text("ID_DEC_SEPARATOR");
    d.m_listSeparator = fields.Text("ID_LIST_SEPARATOR");
    // Read whether or not ID_XVALUES is checked; m_xValuesIncluded tells if the column counts.
    d.m_xValuesColumn = fields.Value("ID_XCOLUMN");
    EndModal(wxID_OK);
}

TKVGraphspeichernDlg::TKVGraphspeichernDlg(GraphspeichernData* data)
    : m_Data(data)
{
}

bool TKVGraphspeichernDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgGraphspeichern", id, title))
        return false;
    const DialogFields fields(this);
    fields.SetText("ID_GRAPHFILE", m_Data->m_fileName);
    for (const FlagBox& box : kSaveFlags)
        fields.SetChecked(box.name, (m_Data->m_flags & box.bit) != 0);
    Bind(wxEVT_BUTTON, &TKVGraphspeichernDlg::OnBrowse, this, wxID_YES);
    fields.Focus("ID_GRAPHFILE");
    return true;
}

void TKVGraphspeichernDlg::OnBrowse(wxCommandEvent&)
{
    const wxString path = ChooseFile(this, _("Save graph"), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    // As when loading, an empty path means cancelled and changes nothing.
    if (path.empty())
        return;
    m_Data->m_fileName = path;
    DialogFields(this).SetText("ID_GRAPHFILE", path);
}

void TKVGraphspeichernDlg::OnOK()
{
    const DialogFields fields(this);
    m_Data->m_fileName = fields.Text("ID_GRAPHFILE");
    // Starts from 0 rather than from the old flags, so the result holds only bits of kSaveFlags.
    long flags = 0;
    for (const FlagBox& box : kSaveFlags)
        if (fields.Checked(box.name))
            flags |= box.bit;
    m_Data->m_flags = flags;
    // Comes last, so that the record is complete when the modal run ends.
    EndModal(wxID_OK);
}

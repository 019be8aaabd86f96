// SPDX-License-Identifier: GPL-3.0-or-later
#include "diagramview/TKVLabelDlg.h"

#include "app/services/Choosers.h"
#include "diagram/LabelObj.h"
#include "diagramview/DialogFields.h"

#include <wx/checkbox.h>
#include <wx/intl.h>

namespace {

// The check boxes and the flag bit each one shows, in the order OK takes them.
struct FlagBox {
    const char* name;
    uint32_t bit;
};
// Create shows these bits and OnOK stores them, both by this table. The first three boxes also
// decide in UpdateEnabling which fields can be edited.
constexpr FlagBox kFlagBoxes[] = {
    {"ID_SHOWLABEL", LabelObj::kShowText},
    {"ID_SHOWX", LabelObj::kShowX},
    {"ID_SHOWY", LabelObj::kShowY},
    {"ID_FRAME", LabelObj::kFrame},
    {"ID_TRANSPARENT", LabelObj::kTransparent},
    {"ID_ARROW", LabelObj::kArrow},
};

} // namespace

TKVLabelDlg::TKVLabelDlg(LabelObj* label)
    : m_Label(label)
{
}

bool TKVLabelDlg::Create(wxWindow* parent, int id, const wxString& title)
{
    if (!CreateFromResource(parent, "dlgLabel", id, title))
        return false;
    const DialogFields fields(this);
    for (const FlagBox& box : kFlagBoxes)
        fields.SetChecked(box.name, (m_Label->m_Flags & box.bit) != 0);
    // The text field separates lines by LF alone.
    wxString text = ToWxString(m_Label->m_Label);
    // The pairs go first: if single CRs were replaced before them, "a\r\nb" would become "a\n\nb",
    // with an empty line in between.
    text.Replace("\r\n", "\n");
    text.Replace("\r", "\n");
    fields.SetText("ID_LABEL", text);
    const DialogNumbers numbers;
    fields.SetText("ID_XPOS", numbers.Format(m_Label->m_XPos));
    fields.SetText("ID_YPOS", numbers.Format(m_Label->m_YPos));
    // These three boxes govern a field each; the other boxes of the table need no handler, as OnOK
    // reads them.
    for (const char* name : {"ID_SHOWLABEL", "ID_SHOWX", "ID_SHOWY"})
        Bind(
            wxEVT_CHECKBOX, [this](wxCommandEvent&) { UpdateEnabling(); }, wxXmlResource::GetXRCID(name));
    Bind(wxEVT_BUTTON, &TKVLabelDlg::OnFont, this, wxXmlResource::GetXRCID("ID_FONT"));
    // Run after the boxes are filled, since it reads their state and no event reports values set
    // from code.
    UpdateEnabling();
    fields.Focus("ID_LABEL");
    return true;
}

void TKVLabelDlg::UpdateEnabling()
{
    const DialogFields fields(this);
    fields.Enable("ID_LABEL", fields.Checked("ID_SHOWLABEL"));
    fields.Enable("ID_XPOS", fields.Checked("ID_SHOWX"));
    fields.Enable("ID_YPOS", fields.Checked("ID_SHOWY"));
}

void TKVLabelDlg::OnFont(wxCommandEvent&)
{
    ChooseFont(this, m_Label->m_Font, _("Label font"));
}

void TKVLabelDlg::OnOK()
{
    const DialogFields fields(this);
    for (const FlagBox& box : kFlagBoxes) {
        // Only the bits of the table are cleared, so others, such as kSecondPlot, which ties the
        // label to its diagram, survive an OK.
        m_Label->m_Flags &= ~box.bit;
        if (fields.Checked(box.name))
            m_Label->m_Flags |= box.bit;
    }
    m_Label->m_Label = FromWxString(fields.Text("ID_LABEL"));
    // Taken also from a disabled field: it keeps what it showed.
    const DialogNumbers numbers;
    // Read by the same helper class that formatted the numbers in Create.
    m_Label->m_XPos = numbers.Read(fields.Text("ID_XPOS"));
    m_Label->m_YPos = numbers.Read(fields.Text("ID_YPOS"));
    EndModal(wxID_OK);
}

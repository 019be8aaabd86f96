// SPDX-License-Identifier: GPL-3.0-or-later
#include "embed/GripMetafileControl.h"

#include "platform/KVMetafileDataObject.h"
#include "platform/KVMetafilePlayer.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <algorithm>
#include <cstring>

// Shows a shared metafile in a picture control and supplies its bytes, natural size and clipboard
// forms. Both ways of creating it make the window first and store the metafile afterwards, so the
// window exists before there is content. A null m_Metafile is a normal state, which the methods
// that use the content test for. The size and drawing given here also feed the base class when it
// renders a bitmap for the clipboard.
wxIMPLEMENT_DYNAMIC_CLASS(GripMetafileControl, GripPictureControl);

bool GripMetafileControl::Create(wxWindow* parent, wxWindowID id, std::shared_ptr<const KVEnhMetaFile> metafile,
                                 const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    if (!GripControl::Create(parent, id, pos, size, style, name))
        return false;
    m_Metafile = std::move(metafile);
    // The metafile must already be stored, since the natural size is read from it.
    const wxSize natural = GetOriginalSize();
    // With flags of 0, -1 means "keep", so a null metafile, whose natural size is (-1, -1), leaves
    // the size unchanged too.
    SetSize(-1, -1, natural.x, natural.y, 0);
    return true;
}

bool GripMetafileControl::CreateFromData(wxWindow* parent, wxWindowID id, const void* bytes, size_t count,
                                         const wxPoint& pos, const wxSize& size, long style, const wxString& name)
{
    if (!GripControl::Create(parent, id, pos, size, style, name))
        return false;
    // A null pointer is passed on with a count of 0, whatever count the caller gave.
    m_Metafile = KVEnhMetaFile::FromBytes(static_cast<const uint8_t*>(bytes), bytes ? count : 0);
    return true;
}

size_t GripMetafileControl::GetDataSize()
{
    return m_Metafile ? m_Metafile->Bytes().size() : 0;
}

size_t GripMetafileControl::GetData(void* buffer, size_t size)
{
    if (!m_Metafile || buffer == nullptr)
        return 0;
    // A buffer smaller than the data receives only the first bytes; GetDataSize gives the full
    // length.
    const size_t count = std::min(size, m_Metafile->Bytes().size());
    std::memcpy(buffer, m_Metafile->Bytes().data(), count);
    return count;
}

void GripMetafileControl::CopyToClipboard()
{
    wxClipboardLocker lock;
    if (!lock)
        return;
    // The old clipboard content goes even when there is no metafile to put in its place.
    wxTheClipboard->Clear();
    if (!m_Metafile)
        return;
    // The metafile for this program and Windows ones; a picture for the rest.
    auto* composite = new wxDataObjectComposite;
    // The second argument makes this the preferred format.
    composite->Add(new KVMetafileDataObject(m_Metafile), true);
    composite->Add(new wxBitmapDataObject(RenderToBitmap()));
    wxTheClipboard->SetData(composite); // the clipboard owns it
}

void GripMetafileControl::Draw(wxDC& dc, bool, const wxSize& size)
{
    if (m_Metafile)
        KVMetafilePlayer::Play(*m_Metafile, dc, wxRect(0, 0, size.x, size.y));
}

wxSize GripMetafileControl::GetOriginalSize()
{
    if (!m_Metafile)
        return wxSize(-1, -1);
    const wxSize dpi = GetDPI();
    int w = 0, h = 0;
    // A resolution that isn't positive is replaced by 96 dots per inch.
    m_Metafile->NaturalSize(dpi.x > 0 ? dpi.x : 96, w, h);
    return wxSize(w, h);
}

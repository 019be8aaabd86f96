// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "embed/GripPictureControl.h"
#include "platform/KVEnhMetaFile.h"

#include <memory>

/// An embedded enhanced metafile. The metafile is immutable and shared; a
/// control whose data failed validation holds none: it draws nothing, has no
/// natural size and puts nothing on the clipboard.
class GripMetafileControl : public GripPictureControl {
public:
    GripMetafileControl() = default;

    /// Creates the control holding metafile, sized to its natural size
    /// (position kept).
    bool Create(wxWindow* parent, wxWindowID id, std::shared_ptr<const KVEnhMetaFile> metafile,
                const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                const wxString& name = "GripMetafileControl");

    /// Creates the control from stored metafile bytes, keeping the size it
    /// was created with. Bytes that are not a valid metafile leave it without one.
    bool CreateFromData(wxWindow* parent, wxWindowID id, const void* bytes, size_t count,
                        const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize, long style = 0,
                        const wxString& name = "GripMetafileControl");

    const std::shared_ptr<const KVEnhMetaFile>& GetMetafile() const { return m_Metafile; }
    void SetMetafile(std::shared_ptr<const KVEnhMetaFile> metafile) { m_Metafile = std::move(metafile); }

    wxString GetPictureType() override { return "EnhMetaFile"; }
    size_t GetDataSize() override;
    size_t GetData(void* buffer, size_t size) override;
    void CopyToClipboard() override;

    void Draw(wxDC& dc, bool printing, const wxSize& size) override;
    wxSize GetOriginalSize() override;

protected:
    std::shared_ptr<const KVEnhMetaFile> m_Metafile;

private:
    wxDECLARE_DYNAMIC_CLASS(GripMetafileControl);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/services/KVHelpController.h"

#include "app/services/HtmlPageTypes.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/html/helpctrl.h>
#include <wx/html/helpfrm.h>
#include <wx/log.h>

namespace {

/// The toolkit's help with a viewer wide enough for the pictures of the
/// pages beside the contents (its own size leaves them half hidden).
class SizedHelpController : public wxHtmlHelpController {
public:
    using wxHtmlHelpController::wxHtmlHelpController;

protected:
    wxHtmlHelpFrame* CreateHelpFrame(wxHtmlHelpData* data) override
    {
        wxHtmlHelpFrame* frame = wxHtmlHelpController::CreateHelpFrame(data);
        if (frame)
            frame->SetSize(frame->FromDIP(wxSize(1040, 760)));
        return frame;
    }
};

} // namespace

KVHelpController& KVHelpController::Get()
{
    static KVHelpController help;
    return help;
}

bool KVHelpController::Initialize(const wxString& projectFile)
{
    Shutdown();
    if (!wxFileName::FileExists(projectFile))
        return false;
    UseBuiltInPageTypes();
    auto* controller = new SizedHelpController(wxHF_DEFAULT_STYLE);
    if (!controller->AddBook(wxFileName(projectFile), false)) {
        delete controller;
        return false;
    }
    m_controller = controller;
    return true;
}

bool KVHelpController::DisplayTopic(int topic)
{
    return m_controller && m_controller->Display(topic);
}

bool KVHelpController::DisplayContents()
{
    return m_controller && m_controller->DisplayContents();
}

void KVHelpController::Shutdown()
{
    if (!m_controller)
        return;
    wxHtmlHelpController* controller = m_controller;
    m_controller = nullptr;
    // Quit only schedules the viewer's frame for destruction; when it goes,
    // its help window still reports back to the controller. The controller
    // therefore joins the same queue behind the frame and goes after it.
    controller->Quit();
    if (wxTheApp)
        wxTheApp->ScheduleForDestruction(controller);
    else
        delete controller;
}

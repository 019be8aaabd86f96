// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/string.h>

/// The program's fixed facts of the build: version, copyright and the
/// addresses the program points its users to.
namespace KVProductInfo {

inline constexpr const char* kVersion = "6.06";
inline constexpr const char* kCopyright = "Copyright (C) 2026 The Kalvora developers";
inline constexpr const char* kFeedbackAddress = "feedback@kalvora.org";
inline constexpr const char* kHomepage = "https://www.kalvora.org/";
/// The users' group on the group-hosting service.
inline constexpr const char* kForum = "https://groups.kalvora.org/group/Kalvora";
inline constexpr const char* kToolkitHomepage = "https://www.wxwidgets.org/";
/// Name of the licence page in the data folder.
inline constexpr const char* kLicencePage = "gpl.html";

/// The subject of a feedback mail: "User feedback Kalvora " (translated) and
/// the version.
wxString FeedbackSubject();

/// "mailto:" + the feedback address + "?subject=" + subject, the subject
/// percent-encoded as UTF-8 so that spaces, "&" and letters beyond ASCII
/// reach the mail program as typed.
wxString FeedbackUrl(const wxString& subject);

} // namespace KVProductInfo

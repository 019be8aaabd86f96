// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

/// Makes the toolkit's file system name the type of a file from its extension
/// with its own small table (".htm" and ".html" are text/html) instead of the
/// desktop's type database. On Debian 12 that database calls ".htm" and
/// ".html" application/xhtml+xml, and the HTML windows (help viewer, licence
/// frame) then show a page as its raw source. Cheap; call it before an HTML
/// window loads a page, as often as convenient.
void UseBuiltInPageTypes();

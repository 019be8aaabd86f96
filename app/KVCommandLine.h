// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <wx/arrstr.h>
#include <wx/string.h>

/// What the command line asks for. The registration switches are taken from
/// the last argument, before anything else and before the toolkit starts, so
/// that they work without a display; otherwise the first argument names a
/// document ("/t" or none: a new empty document).
class KVCommandLine {
public:
    enum class Registration { None, Register, RegisterWithLog, Unregister };

    /// args: the arguments after the program name.
    explicit KVCommandLine(const wxArrayString& args)
        : m_Args(args)
    {
    }

    Registration GetRegistration() const;

    /// The document to open: the first argument unless it is "/t", with
    /// ".rud" appended when it holds no "." at all; empty for a new document.
    wxString GetDocumentPath() const;

    /// "/t" as first argument: the new document's view gets the single-value
    /// command ("CMD_EINZWERT") queued.
    bool WantsSingleValue() const { return !m_Args.empty() && m_Args[0] == "/t"; }

    /// The absolute path of the running program (not argv[0] as typed, which
    /// may be relative or found on PATH); argv0 made absolute as a fallback.
    static wxString RunningProgramPath(const wxString& argv0);

    /// Runs a registration switch with its errors on standard error and
    /// returns the exit status (0 when everything was written or deleted).
    /// "/regd" writes its log "debugreg.txt" into the working directory.
    static int RunRegistration(Registration what, const wxString& programPath);

private:
    wxArrayString m_Args;
};

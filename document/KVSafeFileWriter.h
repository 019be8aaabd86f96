// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

/// KVSafeFileWriter: replaces a file without ever leaving it half written.
/// The new contents go to a temporary file in the same folder; every write,
/// the flush to the disk and the close are checked, and only then is the
/// temporary file renamed over the old one (an atomic step on one file
/// system). On any failure the temporary file is removed and the old file
/// stays byte for byte. A replaced file keeps its permission bits; a path
/// that is a symbolic link replaces the file it points to.
class KVSafeFileWriter {
public:
    enum class Result {
        Written,
        CannotCreate, // no temporary file could be made in the folder
        WriteFailed, // a write, the flush, the close or the rename failed, or write returned false
    };

    /// Calls write with a stream onto the temporary file; its false result
    /// or a failed stream counts as a failed save. On a failure of the
    /// system, systemError (when given) gets its errno, else 0.
    static Result Write(const std::string& path, const std::function<bool(std::ostream&)>& write,
                        int* systemError = nullptr);
};

// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/KVSafeFileWriter.h"

#include "document/KVDocumentPaths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <streambuf>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Output to a file descriptor that remembers the first failed write.
class FdStreamBuf : public std::streambuf {
public:
    explicit FdStreamBuf(int fd)
        : m_Fd(fd)
        , m_Buffer(1 << 16)
    {
        setp(m_Buffer.data(), m_Buffer.data() + m_Buffer.size());
    }
    bool Failed() const { return m_Failed; }
    int Error() const { return m_Error; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain() ? 0 : -1; }
    /// A block at least as large as the buffer goes to the file as it is,
    /// after what the buffer holds: the writer hands over blocks of 64 KB.
    std::streamsize xsputn(const char* bytes, std::streamsize count) override
    {
        if (count < static_cast<std::streamsize>(m_Buffer.size()))
            return std::streambuf::xsputn(bytes, count);
        if (!Drain() || !WriteAll(bytes, static_cast<size_t>(count)))
            return 0;
        return count;
    }

private:
    bool Drain()
    {
        WriteAll(pbase(), static_cast<size_t>(pptr() - pbase()));
        setp(m_Buffer.data(), m_Buffer.data() + m_Buffer.size());
        return !m_Failed;
    }

    bool WriteAll(const char* data, size_t left)
    {
        while (left > 0 && !m_Failed) {
            const ssize_t written = ::write(m_Fd, data, left);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0) {
                m_Failed = true;
                m_Error = written < 0 ? errno : ENOSPC;
                break;
            }
            data += written;
            left -= static_cast<size_t>(written);
            m_Written += static_cast<off_t>(written);
        }
        StartWriteback();
        return !m_Failed;
    }

    /// Hands what has been written since the last step to the disk as soon
    /// as a step's worth has gathered, without waiting for it: the disk then
    /// writes while the rest of the contents is being made, and the flush
    /// at the end waits only for the last part. The flush still covers every
    /// byte; this only starts it earlier.
    void StartWriteback()
    {
        if (m_Written - m_HandedOver < kWritebackStep)
            return;
        ::sync_file_range(m_Fd, m_HandedOver, m_Written - m_HandedOver, SYNC_FILE_RANGE_WRITE);
        m_HandedOver = m_Written;
    }

    static constexpr off_t kWritebackStep = off_t(1) << 20;

    int m_Fd;
    std::vector<char> m_Buffer;
    bool m_Failed = false;
    int m_Error = 0;
    off_t m_Written = 0; // bytes written to the file so far
    off_t m_HandedOver = 0; // of those, the ones whose writeback has been started
};

} // namespace

KVSafeFileWriter::Result KVSafeFileWriter::Write(const std::string& path,
                                                 const std::function<bool(std::ostream&)>& write, int* systemError)
{
    int unused = 0;
    int& error = systemError ? *systemError : unused;
    error = 0;
    std::string target = path;
    if (char* real = ::realpath(path.c_str(), nullptr)) {
        target = real; // an existing file (through a link): replace that file
        std::free(real);
    }
    const std::string folder = FolderOf(target);
    const size_t slash = target.find_last_of('/');
    const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    std::string temp = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error = errno;
        return Result::CannotCreate;
    }

    struct stat old { };
    if (::stat(target.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }

    bool ok;
    {
        FdStreamBuf buffer(fd);
        std::ostream out(&buffer);
        try {
            ok = write(out);
        } catch (...) {
            ok = false; // out of memory while building the contents
        }
        out.flush();
        ok = ok && out.good() && !buffer.Failed();
        error = buffer.Error();
    }
    const auto step = [&](bool done) {
        if (!done && error == 0)
            error = errno;
        ok = ok && done;
    };
    step(::fsync(fd) == 0);
    step(::close(fd) == 0);
    if (ok)
        step(::rename(temp.c_str(), target.c_str()) == 0);
    if (!ok) {
        ::unlink(temp.c_str());
        return Result::WriteFailed;
    }
    return Result::Written;
}

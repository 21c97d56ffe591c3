#include "platform/regular_file.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::optional<QByteArray> ReadRegularFileStart(const QString& path, qint64 maxBytes)
{
    // Without O_NONBLOCK, opening a named pipe waits until another program opens it for writing.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    struct stat status
    {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    QByteArray bytes;
    bytes.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes, status.st_size)));
    qint64 filled = 0;
    // The file may have grown since fstat: reading stops at `maxBytes` whatever its size.
    for (;;) {
        if (filled == bytes.size()) {
            if (filled >= maxBytes)
                break;
            bytes.resize(static_cast<qsizetype>(std::min<qint64>(maxBytes, filled + 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, static_cast<std::size_t>(bytes.size() - filled));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0)
            break;
        filled += n;
    }
    ::close(fd);
    bytes.truncate(static_cast<qsizetype>(filled));
    return bytes;
}

#pragma once

// Reading a small file the program owns (the settings file, the help's pages) without trusting
// what stands under its name: a named pipe would block the reader, a device such as /dev/zero
// would never end, a huge file would fill the memory.

#include <QByteArray>
#include <QString>

#include <optional>

// The first `maxBytes` bytes of `path` when it names a regular file (a symbolic link to one
// counts) that can be read; nothing for a missing or unreadable file, a directory, a pipe, a
// socket or a device. Opening never waits for a writer.
std::optional<QByteArray> ReadRegularFileStart(const QString& path, qint64 maxBytes);

#pragma once

// The window icon every window of the program carries, compiled in as :/icons/norvane.png.
//
// Qt's image reader, even when told the format, first asks every installed image-format plugin
// (GIF, ICO, JPEG, ...) whether it reads that format, and so loads each plugin and its libraries
// before it falls back to its own PNG reader: a few milliseconds of start-up and half a megabyte
// for one small picture. The icon is decoded with libpng, which Qt's own PNG reader already uses.

#include <QByteArray>
#include <QIcon>
#include <QImage>

// PNG bytes as an ARGB32 image (not premultiplied, 8 bits a channel); a null image when the bytes
// are not a PNG, or one larger than 4096 pixels a side.
QImage DecodePng(const QByteArray& bytes);

// The program's window icon. Empty when the resource is missing or cannot be decoded.
QIcon ProgramWindowIcon();

/*
 * Decodes the program's PNG icon from the resources into a QImage with libpng's simplified reader
 * and makes the window icon of it; any failure gives an empty icon.
 */
#include "platform/window_icon.h"

#include <QFile>
#include <QPixmap>
#include <QtEndian>

#include <png.h>

namespace {
// Larger sides are refused, so one decoded image takes at most 4096 × 4096 × 4 bytes, 64 MiB.
constexpr png_uint_32 LargestSide = 4096;
}

QImage DecodePng(const QByteArray& bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.constData(), static_cast<png_size_t>(bytes.size())) == 0)
        return {};
    if (image.width == 0 || image.height == 0 || image.width > LargestSide || image.height > LargestSide) {
        png_image_free(&image);
        return {};
    }
    // QImage::Format_ARGB32 keeps each pixel as one 0xAARRGGBB word in the machine's byte order.
    image.format = Q_BYTE_ORDER == Q_LITTLE_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;
    QImage decoded(static_cast<int>(image.width), static_cast<int>(image.height), QImage::Format_ARGB32);
    if (decoded.isNull()) {
        png_image_free(&image);
        return {};
    }
    // png_image_finish_read releases the reader whether it succeeds or not.
    if (png_image_finish_read(&image, nullptr, decoded.bits(), static_cast<png_int_32>(decoded.bytesPerLine()),
                              nullptr) == 0)
        return {};
    return decoded;
}

QIcon ProgramWindowIcon()
{
    QFile file(QStringLiteral(":/icons/norvane.png"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QImage image = DecodePng(file.readAll());
    if (image.isNull())
        return {};
    return QIcon(QPixmap::fromImage(image));
}

// The window icon: decoded with libpng to the very pixels Qt's reader gives, without loading any
// image-format plugin.
#include "platform/window_icon.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QByteArray AsPng(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Every pixel as Qt's own PNG reader gives it, in the decoder's format.
void ExpectSamePixelsAsQt(const QByteArray& png)
{
    const QImage decoded = DecodePng(png);
    const QImage expected = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(expected.isNull());
    ASSERT_EQ(decoded.format(), QImage::Format_ARGB32);
    ASSERT_EQ(decoded.size(), expected.size());
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            ASSERT_EQ(decoded.pixel(x, y), expected.pixel(x, y)) << "at " << x << "," << y;
}

// Whether an image-format plugin (libqgif.so, libqjpeg.so, ...) is mapped into this process.
bool ImageFormatPluginLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("/imageformats/");
}

} // namespace

// Runs first in its own process (each test is started alone): nothing has read an image yet.
TEST(WindowIcon, TheProgramIconIsReadWithoutLoadingImageFormatPlugins)
{
    ASSERT_FALSE(ImageFormatPluginLoaded());
    const QIcon icon = ProgramWindowIcon();
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.availableSizes().value(0), QSize(48, 48));
    EXPECT_FALSE(ImageFormatPluginLoaded());
}

TEST(WindowIcon, TheProgramIconHasTheDrawnPixels)
{
    QFile file(QStringLiteral(":/icons/norvane.png"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectSamePixelsAsQt(file.readAll());
}

TEST(WindowIcon, DecodesAsQtDoesWithAndWithoutTransparency)
{
    const struct
    {
        const char* name;
        QImage::Format format;
        QSize size;
    } cases[] = {
        {"opaque", QImage::Format_RGB32, {48, 48}},   {"translucent", QImage::Format_ARGB32, {48, 48}},
        {"one pixel", QImage::Format_ARGB32, {1, 1}}, {"wide, odd width", QImage::Format_ARGB32, {37, 5}},
        {"grey", QImage::Format_Grayscale8, {16, 9}}, {"palette", QImage::Format_Indexed8, {8, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QImage image(c.size, QImage::Format_ARGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgba((x * 53) % 256, (y * 97) % 256, (x * y * 7) % 256, (x * 31 + y * 11) % 256));
        ExpectSamePixelsAsQt(AsPng(image.convertToFormat(c.format)));
    }
}

TEST(WindowIcon, WhatIsNotAWholePngGivesNoImage)
{
    const QByteArray png = AsPng(QImage(16, 16, QImage::Format_ARGB32));
    for (const QByteArray& bytes : {QByteArray(), QByteArray("not a picture"), png.left(png.size() / 2)})
        EXPECT_TRUE(DecodePng(bytes).isNull());
    // Larger than any icon: refused before anything is decoded.
    const QByteArray huge = AsPng(QImage(4097, 1, QImage::Format_RGB32));
    EXPECT_TRUE(DecodePng(huge).isNull());
}

/*
 * Fallback window printing: grabs the window at screen resolution and prints that picture through
 * printImage, ignoring colour.
 */
#include "platform/printer.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>

void Printer::printWindow(QWidget& window, bool colour)
{
    (void)colour;
    printImage(window.grab().toImage());
}

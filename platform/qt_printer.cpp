#include "platform/qt_printer.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextLine>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// Margins in points: half an inch at the sides, 0.4 inch at the top and bottom, so that a page
// of the reports' measured length fits on letter paper as well as on A4.
constexpr double SideMarginPoints = 36.0;
constexpr double TopBottomMarginPoints = 28.8;

std::string ToStd(const QString& text)
{
    return text.toUtf8().toStdString();
}

bool IsFixedPitch(const QFont& font)
{
    return QFontInfo(font).fixedPitch();
}

// A file name made only of letters, digits, blanks, '-' and '_', never empty.
QString SafeFileStem(const QString& name)
{
    QString stem;
    for (const QChar c : name)
        stem += (c.isLetterOrNumber() || c == u' ' || c == u'-' || c == u'_') ? c : QChar(u'_');
    stem = stem.trimmed();
    return stem.isEmpty() ? QStringLiteral("Norvane") : stem;
}

// A PDF file is whole when it ends with its trailer: "startxref", the offset of its cross-reference
// table, and "%%EOF", with that table where the offset says. A file the disk or a size limit cut
// short lacks its end.
bool IsWholePdf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    constexpr qint64 TailBytes = 64;
    if (size <= 0 || !file.seek(std::max<qint64>(0, size - TailBytes)))
        return false;
    const QByteArray tail = file.read(TailBytes).trimmed();
    if (!tail.endsWith("%%EOF"))
        return false;
    const qsizetype start = tail.lastIndexOf("startxref");
    if (start < 0)
        return false;
    bool number = false;
    const qint64 xref = tail.mid(start + 9, tail.size() - 5 - start - 9).trimmed().toLongLong(&number);
    if (!number || xref <= 0 || xref >= size || !file.seek(xref))
        return false;
    return file.read(4) == "xref";
}

// A name for the file a PDF is written to until it is known to be whole: hidden, in the same
// folder (so that it becomes the final file by a rename), and free. Empty when none can be made.
QString PartFileFor(const QString& finalPath)
{
    const QFileInfo target(finalPath);
    QTemporaryFile part(target.dir().filePath(u'.' + target.fileName() + QStringLiteral(".XXXXXX")));
    part.setAutoRemove(false);
    if (!part.open())
        return {};
    return part.fileName();
}

} // namespace

QtPrinter::QtPrinter() : m_font(standardFont())
{
    // One line a piece, as wide as the piece: nothing is wrapped or aligned.
    QTextOption option(Qt::AlignLeft);
    option.setWrapMode(QTextOption::NoWrap);
    m_layout.setTextOption(option);
    // Keeps the glyphs shaped for measuring until they are drawn.
    m_layout.setCacheEnabled(true);
}

QtPrinter::~QtPrinter()
{
    // A job left open is finished so the painter never outlives its device; its unfinished file goes.
    if (m_painter && m_painter->isActive())
        m_painter->end();
    if (!m_pdfPartPath.isEmpty())
        QFile::remove(m_pdfPartPath);
}

QFont QtPrinter::resolveFont(const QString& family, double pointSize, bool bold)
{
    QFont font(family);
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    const bool fixedWanted =
        family.contains(u"courier", Qt::CaseInsensitive) || family.contains(u"mono", Qt::CaseInsensitive);
    if (fixedWanted) {
        font.setStyleHint(QFont::TypeWriter);
        if (!IsFixedPitch(font)) {
            // Liberation Mono and Cousine share Courier New's metrics.
            font.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Cousine"),
                              QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono")});
            font.setFixedPitch(true);
        }
        if (!IsFixedPitch(font))
            font.setFamilies({QStringLiteral("monospace")});
    }
    return font;
}

QFont QtPrinter::standardFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10.0);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void QtPrinter::firstUse()
{
    if (m_used)
        return;
    m_used = true;
    if (const std::function<void()> action = std::exchange(m_beforeFirstUse, nullptr))
        action();
}

void QtPrinter::setDocumentName(const std::string& name)
{
    firstUse();
    m_documentName = QString::fromStdString(name);
}

void QtPrinter::setPdfFolder(const QString& folder)
{
    m_pdfFolder = folder;
    if (!m_jobOpen) {
        m_printer.reset();
        forgetMeasures();
    }
}

QPrinter* QtPrinter::device()
{
    firstUse();
    if (!m_printer) {
        const QPrinterInfo target = m_pdfFolder.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo();
        if (!target.isNull()) {
            m_printer = std::make_unique<QPrinter>(target, QPrinter::HighResolution);
        } else {
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            m_printer->setOutputFormat(QPrinter::PdfFormat);
        }
        m_printer->setPageMargins(pageMargins(), QPageLayout::Point);
        forgetMeasures();
    }
    return m_printer.get();
}

QMarginsF QtPrinter::pageMargins()
{
    return QMarginsF(SideMarginPoints, TopBottomMarginPoints, SideMarginPoints, TopBottomMarginPoints);
}

QString QtPrinter::pdfPath() const
{
    QString folder = m_pdfFolder;
    if (folder.isEmpty()) {
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (folder.isEmpty() || !QFileInfo(folder).isDir())
            folder = QDir::homePath();
    }
    const QString stem = SafeFileStem(m_documentName) + u' ' +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH-mm-ss"));
    const QDir dir(folder);
    QString path = dir.filePath(stem + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = dir.filePath(stem + QStringLiteral(" (%1).pdf").arg(n));
    return path;
}

bool QtPrinter::beginJob()
{
    if (m_jobOpen)
        return !m_failed;
    m_jobOpen = true;
    m_failed = false;
    m_error.clear();
    m_location.clear();
    m_page = 1;
    m_sheet = 0;
    m_x = m_y = 0.0;
    m_lineHasText = m_lineEndsInBlank = false;
    m_pagePending = m_overflowPending = false;

    QPrinter* printer = device();
    printer->setDocName(m_documentName);
    printer->setCreator(QStringLiteral("Norvane"));
    const bool toPdf = printer->outputFormat() == QPrinter::PdfFormat;
    m_pdfPath.clear();
    m_pdfPartPath.clear();
    if (toPdf) {
        // The job is written to a file of its own and takes the PDF's name only once it is whole,
        // so a job cut short leaves nothing under that name.
        m_pdfPath = pdfPath();
        m_pdfPartPath = PartFileFor(m_pdfPath);
        printer->setOutputFileName(m_pdfPartPath.isEmpty() ? m_pdfPath : m_pdfPartPath);
    }
    m_painter = std::make_unique<QPainter>();
    if ((toPdf && m_pdfPartPath.isEmpty()) || !m_painter->begin(printer)) {
        m_failed = true;
        m_error = toPdf ? "Cannot write the file " + ToStd(QDir::toNativeSeparators(m_pdfPath))
                        : "Cannot print on " + ToStd(printer->printerName());
        m_painter.reset();
        if (!m_pdfPartPath.isEmpty())
            QFile::remove(m_pdfPartPath);
        m_pdfPartPath.clear();
        return false;
    }
    const QRect paint = printer->pageLayout().paintRectPixels(printer->resolution());
    m_pageWidth = paint.width();
    m_pageHeight = paint.height();
    m_painter->setFont(m_font);
    return true;
}

bool QtPrinter::ready()
{
    if (!beginJob())
        return false;
    if (m_pagePending)
        startPendingPage();
    return true;
}

void QtPrinter::startPendingPage()
{
    if (!m_printer->newPage() && m_error.empty()) {
        m_failed = true;
        m_error = "The printer could not start a new page";
    }
    ++m_sheet;
    m_pagePending = m_overflowPending = false;
    m_y = 0.0;
}

const QtPrinter::FontMeasures& QtPrinter::metrics()
{
    if (!m_measuresValid) {
        const QFontMetricsF font(m_font, m_printer.get());
        m_measures.ascent = font.ascent();
        m_measures.lineSpacing = font.lineSpacing();
        m_measures.column = IsFixedPitch(m_font) ? font.horizontalAdvance(QLatin1Char('M')) : font.averageCharWidth();
        m_measures.blank = font.horizontalAdvance(QLatin1Char(' '));
        // The font as the painter resolves it for the device, so the glyphs are the ones
        // QPainter::drawText would draw.
        m_layout.setFont(QFont(m_font, m_printer.get()));
        m_measuresValid = true;
    }
    return m_measures;
}

void QtPrinter::nextLine()
{
    const double spacing = lineSpacing();
    m_y += spacing;
    m_x = 0.0;
    m_lineHasText = m_lineEndsInBlank = false;
    // The next line would run off the sheet: the printer goes on on a new page.
    if (!m_pagePending && m_y + spacing > m_pageHeight + 0.5) {
        m_pagePending = true;
        m_overflowPending = true;
        ++m_page;
    }
}

double QtPrinter::firstFreeX()
{
    if (!m_lineHasText)
        return 0.0;
    return m_x + (m_lineEndsInBlank ? 0.0 : metrics().blank);
}

double QtPrinter::shapePiece(const QString& piece)
{
    metrics(); // sets the layout's font
    m_layout.setText(piece);
    m_layout.beginLayout();
    const QTextLine line = m_layout.createLine();
    m_layout.endLayout();
    // The advance takes in trailing blanks, as QFontMetricsF::horizontalAdvance does.
    return line.isValid() ? line.horizontalAdvance() : 0.0;
}

void QtPrinter::drawShapedPiece(double x, double advance)
{
    if (m_pagePending)
        startPendingPage();
    const QString& piece = m_layout.text();
    const QPointF origin(x, m_y + metrics().ascent);
    if (m_drawLog)
        m_drawLog->push_back(DrawnText{m_sheet, origin, piece, m_font});
    const QTextLine line = m_layout.lineAt(0);
    if (line.isValid()) {
        // The line is drawn from its top; its baseline comes to the origin.
        line.draw(m_painter.get(), QPointF(x, origin.y() - line.ascent()));
    }
    m_x = x + advance;
    m_lineHasText = true;
    m_lineEndsInBlank = piece.endsWith(u' ');
}

void QtPrinter::printAtColumn(int column)
{
    if (!ready())
        return;
    const double width = columnWidth();
    const double target = (std::max(column, 1) - 1) * width;
    // A column already passed: the item follows on this line after one blank.
    m_x = m_lineHasText && m_x > target + width * 0.01 ? firstFreeX() : target;
}

void QtPrinter::printText(std::string_view text)
{
    if (!ready())
        return;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t lf = text.find('\n', start);
        const std::size_t end = lf == std::string_view::npos ? text.size() : lf;
        std::size_t segmentEnd = end;
        if (lf != std::string_view::npos && segmentEnd > start && text[segmentEnd - 1] == '\r')
            --segmentEnd;
        const std::string_view segment = text.substr(start, segmentEnd - start);
        if (!segment.empty()) {
            const double advance =
                shapePiece(QString::fromUtf8(segment.data(), static_cast<qsizetype>(segment.size())));
            drawShapedPiece(m_x, advance);
        }
        if (lf == std::string_view::npos)
            break;
        nextLine();
        start = end + 1;
    }
}

void QtPrinter::printField(int column, std::string_view text, int width)
{
    if (!ready())
        return;
    column = std::max(column, 1);
    // Leading blanks are single bytes: the ink starts after them in the text as in its UTF-8.
    const std::size_t firstInk = std::min(text.find_first_not_of(' '), text.size());
    if (firstInk == text.size()) {
        // Nothing but blanks: they only move the position.
        printAtColumn(column);
        printText(text);
        return;
    }
    const QString ink = QString::fromUtf8(text.data() + firstInk, static_cast<qsizetype>(text.size() - firstInk));
    const double cell = columnWidth();
    // Columns are characters (a currency sign of several bytes is one), as in the plain text.
    int columns = static_cast<int>(firstInk);
    for (qsizetype i = 0; i < ink.size(); ++columns)
        i += ink.at(i).isHighSurrogate() && i + 1 < ink.size() && ink.at(i + 1).isLowSurrogate() ? 2 : 1;
    // The right edge at the end of the field's last column, where it ends in fixed pitch; a text
    // wider than its field is printed whole, so its last column is further right.
    const int lastColumn = columns <= width ? column + width - 1 : column + columns - 1;
    const double advance = shapePiece(ink);
    const double left = lastColumn * cell - advance;
    drawShapedPiece(std::max(left, firstFreeX()), advance);
}

void QtPrinter::endLine()
{
    if (!ready())
        return;
    nextLine();
}

void QtPrinter::newPage()
{
    if (!beginJob())
        return;
    if (m_overflowPending) {
        // The page is already full and a new one waits: this page change is that one.
        m_overflowPending = false;
        return;
    }
    if (m_pagePending)
        startPendingPage(); // two page changes in a row leave a blank page between them
    m_pagePending = true;
    m_x = 0.0;
    m_lineHasText = m_lineEndsInBlank = false;
    ++m_page;
}

bool QtPrinter::endDoc()
{
    if (!m_jobOpen)
        return true; // nothing was printed: there is no job to finish
    bool ok = !m_failed;
    if (m_painter && m_painter->isActive() && !m_painter->end())
        ok = false;
    if (m_printer && m_printer->printerState() == QPrinter::Error)
        ok = false;
    const bool toPdf = !m_pdfPath.isEmpty();
    if (toPdf) {
        // The PDF writer does not report a failed write (a full disk): the file itself must end
        // as a PDF ends before it is given its name.
        if (ok && !m_pdfPartPath.isEmpty() && !IsWholePdf(m_pdfPartPath)) {
            ok = false;
            m_error = "Cannot write the file " + ToStd(QDir::toNativeSeparators(m_pdfPath)) +
                      ": it came out incomplete (is the disk full?)";
        }
        if (ok && !QFile::rename(m_pdfPartPath, m_pdfPath)) {
            // Another file took the name meanwhile: the next free one.
            m_pdfPath = pdfPath();
            ok = QFile::rename(m_pdfPartPath, m_pdfPath);
        }
        if (!ok && !m_pdfPartPath.isEmpty())
            QFile::remove(m_pdfPartPath);
        m_pdfPartPath.clear();
    }
    if (!ok && m_error.empty()) {
        m_error = toPdf ? "Cannot write the file " + ToStd(QDir::toNativeSeparators(m_pdfPath))
                        : "The printer reported an error";
    }
    m_location = ok && toPdf ? ToStd(QDir::toNativeSeparators(m_pdfPath)) : std::string();

    m_painter.reset();
    m_printer.reset(); // the next job looks for the default printer again
    forgetMeasures();
    m_jobOpen = false;
    m_failed = false;
    m_pagePending = m_overflowPending = false;
    m_page = 1;
    m_x = m_y = 0.0;
    m_lineHasText = m_lineEndsInBlank = false;
    if (m_fontBeforeFit) {
        m_font = *m_fontBeforeFit;
        m_fontBeforeFit.reset();
    }
    m_layout.clearLayout();
    return ok;
}

int QtPrinter::page() const
{
    return m_page;
}

double QtPrinter::textHeightTwips(std::string_view text)
{
    QPrinter* printer = device();
    const int resolution = printer->resolution();
    if (resolution <= 0)
        return 0.0;
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    const double height = static_cast<double>(lines) * lineSpacing();
    return height * 1440.0 / resolution;
}

void QtPrinter::fitLineWidth(int columns)
{
    if (columns <= 0)
        return;
    QPrinter* printer = device();
    const double pageWidth = printer->pageLayout().paintRectPixels(printer->resolution()).width();
    if (pageWidth <= 0.0)
        return;
    // Half a point at a time, keeping the face; 4 points is as small as a report goes.
    constexpr double Step = 0.5;
    constexpr double Smallest = 4.0;
    QFont font = m_font;
    double size = font.pointSizeF();
    const auto fits = [&](const QFont& f) {
        const QFontMetricsF metrics(f, printer);
        const double cell =
            QFontInfo(f).fixedPitch() ? metrics.horizontalAdvance(QLatin1Char('M')) : metrics.averageCharWidth();
        return columns * cell <= pageWidth + 0.5;
    };
    while (size - Step >= Smallest && !fits(font)) {
        size -= Step;
        font.setPointSizeF(size);
    }
    if (size == m_font.pointSizeF())
        return;
    if (!m_fontBeforeFit)
        m_fontBeforeFit = m_font;
    m_font = font;
    forgetMeasures();
    if (m_painter && m_painter->isActive())
        m_painter->setFont(m_font);
}

bool QtPrinter::setFont(const std::string& family, double pointSize, bool bold)
{
    firstUse();
    if (family.empty() || !(pointSize > 0.0))
        return false;
    m_font = resolveFont(QString::fromStdString(family), pointSize, bold);
    m_fontBeforeFit.reset();
    forgetMeasures();
    if (m_painter && m_painter->isActive())
        m_painter->setFont(m_font);
    return true;
}

void QtPrinter::printImage(const QImage& image)
{
    if (image.isNull() || !ready())
        return;
    if (m_x > 0.0) {
        nextLine();
        if (m_pagePending)
            startPendingPage();
    }
    double width = m_pageWidth;
    double height = image.height() * width / image.width();
    if (height > m_pageHeight) {
        height = m_pageHeight;
        width = image.width() * height / image.height();
    }
    if (m_y > 0.0 && m_y + height > m_pageHeight) {
        ++m_page;
        m_pagePending = true;
        startPendingPage();
    }
    m_painter->drawImage(QRectF(0.0, m_y, width, height), image);
    m_y += height;
    m_x = 0.0;
    m_lineHasText = m_lineEndsInBlank = false;
    if (m_y + lineSpacing() > m_pageHeight + 0.5) {
        m_pagePending = true;
        m_overflowPending = true;
        ++m_page;
    }
}

void QtPrinter::printWindow(QWidget& window, bool colour)
{
    const QSize size = window.size();
    if (size.isEmpty())
        return;
    if (!m_jobOpen)
        device()->setColorMode(colour ? QPrinter::Color : QPrinter::GrayScale);
    if (!ready())
        return;
    // The picture takes a page of its own.
    if (m_x > 0.0 || m_y > 0.0) {
        ++m_page;
        m_pagePending = true;
        startPendingPage();
    }
    const double scale = std::min(m_pageWidth / size.width(), m_pageHeight / size.height());
    const double left = (m_pageWidth - size.width() * scale) / 2.0;
    const double top = (m_pageHeight - size.height() * scale) / 2.0;
    m_painter->save();
    m_painter->translate(left, top);
    m_painter->scale(scale, scale);
    // Clipped to the window, as on the screen: nothing a control paints spills onto the margins.
    m_painter->setClipRect(QRect(QPoint(0, 0), size));
    // Rendered straight onto a printer, widgets are painted into one screen-sized picture first
    // (QWidget::render does so for every printer). Recorded as painting commands instead and
    // played back on the page, the texts stay text and the lines and shapes stay shapes, drawn
    // at the printer's resolution; only what a control itself paints as a bitmap stays one.
    // The recording painter is handed to every widget in turn (painting on the picture itself
    // would start it afresh for each).
    QPicture commands;
    {
        QPainter recorder(&commands);
        window.render(&recorder, QPoint(0, 0), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }
    // A picture plays back scaled from its own resolution to the device's; the scale above
    // already maps window pixels onto the page, so that is taken back out.
    m_painter->scale(static_cast<double>(commands.logicalDpiX()) / m_printer->logicalDpiX(),
                     static_cast<double>(commands.logicalDpiY()) / m_printer->logicalDpiY());
    m_painter->drawPicture(QPointF(0.0, 0.0), commands);
    m_painter->restore();
    m_painter->setFont(m_font);

    // The page is taken: whatever follows goes on the next one.
    m_y = m_pageHeight;
    m_x = 0.0;
    m_lineHasText = m_lineEndsInBlank = false;
    m_pagePending = true;
    m_overflowPending = true;
    ++m_page;
}

std::string QtPrinter::errorText() const
{
    return m_error;
}

std::string QtPrinter::outputLocation() const
{
    return m_location;
}

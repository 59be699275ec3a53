// Reading back what a test printed to PDF: the words of each page with their boxes (pdftotext -bbox, in
// points from the paper's top left corner) and the pages' sizes.
#pragma once
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>

namespace qm::test {

struct PdfWord {
    int page = 0; // 0-based
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    QString text;
};

struct PdfPages {
    QList<QSizeF> sizes;   // one per page, in points
    QList<PdfWord> words;  // in reading order

    int count() const { return static_cast<int>(sizes.size()); }
    // The words of one page joined by blanks.
    QString text(int page) const
    {
        QStringList out;
        for (const PdfWord& w : words)
            if (w.page == page)
                out << w.text;
        return out.join(QLatin1Char(' '));
    }
    QString text() const
    {
        QStringList out;
        for (int i = 0; i < count(); ++i)
            out << text(i);
        return out.join(QLatin1Char(' '));
    }
};

// The pages of a PDF file (empty when pdftotext fails or the file is missing).
inline PdfPages readPdf(const QString& file)
{
    PdfPages out;
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), file, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return out;
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(1).isEmpty()) {
            out.sizes << QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
            continue;
        }
        QString text = m.captured(7);
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.words << PdfWord{static_cast<int>(out.sizes.size()) - 1, m.captured(3).toDouble(), m.captured(4).toDouble(),
                             m.captured(5).toDouble(), m.captured(6).toDouble(), text};
    }
    return out;
}

// One page of a PDF file (0-based) as a picture at `dotsPerInch` (pdftoppm); a null picture when it fails.
inline QImage renderPdfPage(const QString& file, int page, int dotsPerInch = 72)
{
    QTemporaryDir pictures;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-f"),
                                         QString::number(page + 1), QStringLiteral("-l"), QString::number(page + 1),
                                         QStringLiteral("-png"), file, pictures.filePath(QStringLiteral("page"))});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QImage();
    const QStringList made = QDir(pictures.path()).entryList({QStringLiteral("page*.png")});
    return made.isEmpty() ? QImage() : QImage(pictures.filePath(made.first()));
}

// Whether anything dark is drawn inside `area` (in points) of a page rendered at `dotsPerInch`.
inline bool darkInside(const QImage& page, const QRectF& area, int dotsPerInch = 72)
{
    const double scale = dotsPerInch / 72.0;
    const QRect dots = QRectF(area.topLeft() * scale, area.size() * scale).toAlignedRect().intersected(page.rect());
    for (int y = dots.top(); y <= dots.bottom(); ++y)
        for (int x = dots.left(); x <= dots.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                return true;
    return false;
}

// No two words of a page overlap (text printed over text): their boxes share at most a sliver.
inline void expectNoWordsOverlap(const PdfPages& pdf)
{
    for (qsizetype i = 0; i < pdf.words.size(); ++i)
        for (qsizetype j = i + 1; j < pdf.words.size(); ++j) {
            const PdfWord& a = pdf.words[i];
            const PdfWord& b = pdf.words[j];
            if (a.page != b.page)
                continue;
            const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double down = std::min(a.yMax, b.yMax) - std::max(a.yMin, b.yMin);
            EXPECT_FALSE(across > 0.5 && down > 1.0)
                << "\"" << a.text.toStdString() << "\" overlaps \"" << b.text.toStdString() << "\" on page " << a.page + 1;
        }
}

// Every word lies at least `margin` points inside each edge of its page (less `slack` for glyph boxes),
// and the text comes up to the margin on the left and the top of each page.
inline void expectWordsInsideMargins(const PdfPages& pdf, double margin, double slack = 1.0)
{
    ASSERT_GT(pdf.count(), 0);
    for (int page = 0; page < pdf.count(); ++page) {
        const QSizeF size = pdf.sizes.at(page);
        double left = 1e9, top = 1e9;
        for (const PdfWord& w : pdf.words) {
            if (w.page != page)
                continue;
            EXPECT_GE(w.xMin, margin - slack) << w.text.toStdString() << " on page " << page + 1;
            EXPECT_GE(w.yMin, margin - slack) << w.text.toStdString() << " on page " << page + 1;
            EXPECT_LE(w.xMax, size.width() - margin + slack) << w.text.toStdString() << " on page " << page + 1;
            EXPECT_LE(w.yMax, size.height() - margin + slack) << w.text.toStdString() << " on page " << page + 1;
            left = std::min(left, w.xMin);
            top = std::min(top, w.yMin);
        }
        EXPECT_LT(left, margin + 4) << "page " << page + 1;
        EXPECT_LT(top, margin + 8) << "page " << page + 1;
    }
}

} // namespace qm::test

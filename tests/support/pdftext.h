// Reading back what a test printed to PDF: the words of each page with their boxes (pdftotext -bbox, in
// points from the paper's top left corner) and the pages' sizes.
#pragma once
#include <gtest/gtest.h>

#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QString>
#include <QStringList>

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

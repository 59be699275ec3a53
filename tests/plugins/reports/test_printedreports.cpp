// Reports printed from the real program on the sample file, read back from the PDF as the paper shows them:
// each list cell stays inside its column (a long text wraps onto further lines of a taller row, nothing runs
// into the next column or past the margins), and a chart wider than the paper is scaled down to fit.
#include "realwindowfixture.h"

#include "pdftext.h"

#include "clsadoaccess.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "settings/appstate.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

using qm::test::PdfPages;
using qm::test::PdfWord;
using qm::test::RealWindowTest;

constexpr double kTwoCentimetres = 72.0 * 2 / 2.54; // the lists' margins, in points

class PrintedReports : public RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            GTEST_SKIP() << "pdftotext or pdftoppm missing";
    }

    // The report of that title opened from the report browser after another section; its control.
    QWidget* openReport(const QString& title) { return openReportFromBrowser(title, QStringLiteral("Tasks")); }
    // A click on the report's print link, the printer dialog answered with a PDF file in the test's folder.
    QString print(QWidget* report, const QString& name)
    {
        const QString pdf = path(name);
        dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
        // The link answers a click on its caption.
        QWidget* link = report->findChild<QWidget*>(QStringLiteral("cmdPrint"));
        EXPECT_NE(link, nullptr);
        QWidget* caption = link ? link->findChild<QLabel*>() : nullptr;
        clickOn(caption ? caption : link);
        EXPECT_TRUE(QFileInfo::exists(pdf)) << name.toStdString();
        return pdf;
    }

    // Every word inside the side margins and on the paper; no two words of a page overlap.
    static void expectInsideMarginsWithoutOverlaps(const PdfPages& pdf, double margin)
    {
        ASSERT_GT(pdf.count(), 0);
        for (const PdfWord& w : pdf.words) {
            const QSizeF size = pdf.sizes.at(w.page);
            EXPECT_GE(w.xMin, margin - 1) << w.text.toStdString();
            EXPECT_LE(w.xMax, size.width() - margin + 1) << w.text.toStdString();
            EXPECT_GE(w.yMin, 0) << w.text.toStdString();
            EXPECT_LE(w.yMax, size.height()) << w.text.toStdString();
        }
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
    // The words of `text` in the PDF's reading order, other words (of the cells beside a wrapped one) allowed
    // between them; empty when the text is not there whole.
    static QList<PdfWord> sequence(const PdfPages& pdf, const QString& text)
    {
        const QStringList wanted = text.split(QLatin1Char(' '));
        for (qsizetype i = 0; i < pdf.words.size(); ++i) {
            if (pdf.words[i].text != wanted.first())
                continue;
            QList<PdfWord> found;
            for (qsizetype j = i; j < pdf.words.size() && found.size() < wanted.size(); ++j)
                if (pdf.words[j].text == wanted[found.size()])
                    found << pdf.words[j];
            if (found.size() == wanted.size())
                return found;
        }
        return {};
    }
    static bool hasWords(const PdfPages& pdf, const QString& text) { return !sequence(pdf, text).isEmpty(); }
};

// The job sheet at 1024x700: a task far longer than its column wraps inside it onto a taller row and never
// runs into the due date beside it; the sample's own tasks print whole.
TEST_F(PrintedReports, TheJobSheetWrapsALongTaskInsideItsColumn)
{
    startProgram({1024, 700});
    const QString longTask = QStringLiteral("Replace the cracked extractor fan cover in the bathroom and reseal around the "
                                            "shower tray before the new tenants move in");
    ASSERT_EQ(gDBAccess->RunCommand(QStringLiteral("INSERT INTO tblTasks (Description, Priority, Status, Completed, PropertyID, "
                                                   "DueDateTime) SELECT ?, 2, 1, 0, PropertyID, 47000 FROM tblProperties "
                                                   "ORDER BY PropertyName LIMIT 1"),
                                    {longTask}),
              0);
    QWidget* sheet = openReport(QStringLiteral("Job Sheet by Property"));
    ASSERT_NE(sheet, nullptr);
    const PdfPages pdf = qm::test::readPdf(print(sheet, QStringLiteral("jobsheet.pdf")));
    expectInsideMarginsWithoutOverlaps(pdf, kTwoCentimetres);
    EXPECT_TRUE(hasWords(pdf, QStringLiteral("Gas safety check due at"))) << pdf.text().toStdString();
    EXPECT_TRUE(hasWords(pdf, longTask));
    // The long task takes several lines, all starting at its column's left edge.
    QList<double> lines;
    QList<double> starts;
    for (const PdfWord& w : sequence(pdf, longTask))
        if (!lines.contains(std::round(w.yMin))) {
            lines << std::round(w.yMin);
            starts << w.xMin;
        }
    EXPECT_GE(lines.size(), 2) << "the long task was not wrapped";
    for (double x : starts)
        EXPECT_NEAR(x, starts.first(), 1.0) << "each line starts at the column's left edge";
}

// Capital gains at 1024x700: "Property deposit account" stays in its column, clear of the amounts beside it.
TEST_F(PrintedReports, CapitalGainsKeepsEachNameInItsColumn)
{
    startProgram({1024, 700});
    QWidget* report = openReport(QStringLiteral("Capital Gains"));
    ASSERT_NE(report, nullptr);
    const PdfPages pdf = qm::test::readPdf(print(report, QStringLiteral("capitalgains.pdf")));
    expectInsideMarginsWithoutOverlaps(pdf, kTwoCentimetres);
    EXPECT_TRUE(hasWords(pdf, QStringLiteral("Property deposit account"))) << pdf.text().toStdString();
}

// Price history in a wide window: the chart, wider than the paper's printable width, is printed scaled down
// between the margins with its proportions kept; the title stays readable above it.
TEST_F(PrintedReports, APriceHistoryChartWiderThanThePaperIsScaledToFit)
{
    startProgram({1900, 1000});
    QWidget* report = openReport(QStringLiteral("Price History"));
    ASSERT_NE(report, nullptr);
    chooseWithMouse(report->findChild<QComboBox*>(QStringLiteral("cmbProperty")), QStringLiteral("27 Station Approach"));
    QWidget* chart = nullptr;
    for (QWidget* w : report->findChildren<QWidget*>())
        if (w->inherits("qm::QmChart") && w->isVisible())
            chart = w;
    ASSERT_NE(chart, nullptr) << "the sample's price history shows no chart";
    const QString pdfFile = print(report, QStringLiteral("pricehistory.pdf"));
    const PdfPages pdf = qm::test::readPdf(pdfFile);
    expectInsideMarginsWithoutOverlaps(pdf, kTwoCentimetres);
    EXPECT_TRUE(pdf.text().contains(QStringLiteral("Price history for"))) << pdf.text().toStdString();

    // The printed picture: its size in points from its pixels and resolution (pdfimages), its proportions as on
    // screen, as wide as the margins leave at most.
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdfFile});
    ASSERT_TRUE(list.waitForFinished(30000));
    const QStringList rows = QString::fromUtf8(list.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(rows.size(), 3) << "no picture in the PDF";
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    const QStringList cells = rows.at(2).simplified().split(QLatin1Char(' '));
    ASSERT_GE(cells.size(), 14);
    const double width = cells.at(3).toDouble() / cells.at(12).toDouble() * 72;
    const double height = cells.at(4).toDouble() / cells.at(13).toDouble() * 72;
    const double room = pdf.sizes.at(0).width() - 2 * kTwoCentimetres;
    EXPECT_LE(width, room + 1) << "the chart runs past the right margin";
    EXPECT_GE(width, room * 0.9) << "the chart is scaled to the width between the margins";
    EXPECT_NEAR(height / width, double(chart->height()) / chart->width(), 0.02);

    // The first page as a picture at 50 dots an inch: nothing of the chart lies in a side margin.
    QTemporaryDir pictures;
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), pdfFile,
                                         pictures.filePath(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QStringList made = QDir(pictures.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(made.size(), 1);
    const QImage page(pictures.filePath(made.first()));
    ASSERT_FALSE(page.isNull());
    const double dotsPerPoint = page.width() / pdf.sizes.at(0).width();
    const int margin = int(kTwoCentimetres * dotsPerPoint) - 2;
    for (int y = 0; y < page.height(); ++y)
        for (int x : {margin - 1, page.width() - margin})
            ASSERT_GE(qGray(page.pixel(x, y)), 245) << "something printed in the margin at " << x << "," << y;
}

} // namespace

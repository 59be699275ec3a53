// Reports printed from the real program on the sample file, read back from the PDF as the paper shows them:
// each list cell stays inside its column (a long text wraps onto further lines of a taller row, nothing runs
// into the next column or past the margins), and a chart wider than the paper is scaled down to fit.
#include "realwindowfixture.h"

#include "pdftext.h"

#include "charts/qmchart.h"
#include "clsadoaccess.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "settings/appstate.h"

#include <QComboBox>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QTextDocument>
#include <QLegendMarker>
#include <QPieLegendMarker>
#include <QPieSeries>
#include <QPieSlice>
#include <QTest>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeView>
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
        qm::test::expectNoWordsOverlap(pdf);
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

    // Dialogs answered as a user answers them: a built-in report's preview shows as its own window, a file
    // dialog gets `file`, any other takes its default.
    void answerDialogs(const QString& file)
    {
        dialogs->setHandler([file](const qm::DialogRequest& r) {
            qm::DialogAnswer a;
            if (r.kind == QLatin1String("print-preview")) {
                a.showWindow = true;
                return a;
            }
            if (r.kind == QLatin1String("save-file")) {
                a.value = file;
                return a;
            }
            a.value = r.defaultAnswer.isValid() ? r.defaultAnswer : QVariant(r.defaultText);
            a.cancelled = !r.defaultAnswer.isValid() && r.defaultText.isNull();
            return a;
        });
    }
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

// The two built-in reports of the sample file whose long texts ran over the next column, saved from their
// preview window with "Save PDF...": each long cell wraps inside its column, no word lies over another.
TEST_F(PrintedReports, TheBuiltInReportsWrapALongCellInsideItsColumn)
{
    startProgram({1024, 700});
    const QString file = path(QStringLiteral("builtin.pdf"));
    answerDialogs(file);
    const struct {
        const char* link;
        QStringList texts;
    } cases[] = {
        {"Contracts expiring soon", {QStringLiteral("Assured shorthold tenancy"), QStringLiteral("Six-month break clause waived")}},
        {"All insurance details", {QStringLiteral("Ridgeway landlord buildings policy"), QStringLiteral("Building Insurance Details")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        QFile::remove(file);
        openReport(QString::fromLatin1(c.link));
        auto* reports = qobject_cast<frmUserReports*>(page());
        ASSERT_NE(reports, nullptr);
        QWidget* preview = reports->InternalReport();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(preview->isVisible()) << "the preview window does not show";
        QPushButton* save = nullptr;
        for (QPushButton* b : preview->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Save PDF..."))
                save = b;
        ASSERT_NE(save, nullptr);
        clickOn(save);
        const PdfPages pdf = qm::test::readPdf(file);
        ASSERT_GT(pdf.count(), 0) << "no PDF saved";
        qm::test::expectNoWordsOverlap(pdf);
        for (const QString& text : c.texts)
            EXPECT_TRUE(hasWords(pdf, text)) << text.toStdString() << " in " << pdf.text().toStdString();
        preview->close();
    }
}

// The loan review of the sample file printed: each caption and each cell of its list reads as words of its own,
// a right-aligned amount or rate never run into the text of the column after it ("Value" and "Fixed Rate",
// "£72,709" and "N").
TEST_F(PrintedReports, TheLoanReviewKeepsAGapBetweenItsColumns)
{
    startProgram({1024, 700});
    QWidget* report = openReport(QStringLiteral("Review your loans"));
    ASSERT_NE(report, nullptr);
    auto* list = report->findChild<QTreeView*>(QStringLiteral("lvwReport"));
    ASSERT_NE(list, nullptr);
    const PdfPages pdf = qm::test::readPdf(print(report, QStringLiteral("loanreview.pdf")));
    expectInsideMarginsWithoutOverlaps(pdf, kTwoCentimetres);
    const QAbstractItemModel* model = list->model();
    ASSERT_GT(model->rowCount(), 0);
    QStringList texts;
    bool rightAligned = false;
    for (int column = 0; column < model->columnCount(); ++column) {
        if (list->isColumnHidden(column) || list->header()->sectionSize(column) <= 0)
            continue;
        texts << model->headerData(column, Qt::Horizontal).toString();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex cell = model->index(row, column);
            texts << cell.data().toString();
            rightAligned = rightAligned || (cell.data().toString().contains(QLatin1Char('%')));
        }
    }
    EXPECT_TRUE(rightAligned) << "the sample's loans show no rate";
    for (QString text : std::as_const(texts)) {
        text.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f]")));
        text = text.simplified();
        if (text.isEmpty())
            continue;
        EXPECT_TRUE(hasWords(pdf, text)) << "\"" << text.toStdString() << "\" does not read as its own words in "
                                         << pdf.text().toStdString();
    }
}

// Asset allocation of the sample file at 1024x700: every slice with a share is named, its label beside the
// slice or, with no room there, listed beside the pie; the sample's 1 % of cash among them. The printed chart
// draws each listed name where the screen shows it.
TEST_F(PrintedReports, EverySliceOfTheAssetAllocationIsNamedOnScreenAndOnPaper)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdfimages")).isEmpty())
        GTEST_SKIP() << "pdfimages missing";
    startProgram({1024, 700});
    QWidget* report = openReport(QStringLiteral("Asset Allocation"));
    ASSERT_NE(report, nullptr);
    auto* chart = report->findChild<qm::QmChart*>(QStringLiteral("chtAllocations"));
    ASSERT_NE(chart, nullptr);
    ASSERT_TRUE(chart->isVisible());
    QTest::qWait(100); // the chart lays itself out
    QPieSeries* pie = nullptr;
    for (QAbstractSeries* s : chart->chart()->series())
        pie = pie ? pie : qobject_cast<QPieSeries*>(s);
    ASSERT_NE(pie, nullptr);
    // The names written beside the pie, where the view shows them.
    QHash<QString, QRect> written;
    for (QGraphicsItem* item : chart->scene()->items())
        if (auto* text = dynamic_cast<QGraphicsSimpleTextItem*>(item); text && text->isVisible())
            written.insert(text->text(), chart->mapFromScene(text->sceneBoundingRect()).boundingRect());
    bool cash = false;
    QList<QRect> names;
    for (QPieSlice* slice : pie->slices()) {
        if (slice->value() <= 0)
            continue;
        cash = cash || slice->label().startsWith(QLatin1String("Cash or Bank Account"));
        if (slice->isLabelVisible())
            continue;
        ASSERT_TRUE(written.contains(slice->label())) << slice->label().toStdString() << " is named nowhere";
        const QRect at = written.value(slice->label());
        EXPECT_TRUE(chart->rect().contains(at)) << slice->label().toStdString() << " is cut by the chart's edge";
        for (const QRect& other : std::as_const(names))
            EXPECT_FALSE(other.intersects(at)) << slice->label().toStdString() << " lies over another name";
        names << at;
    }
    EXPECT_TRUE(cash) << "the sample's cash has no slice";

    // The printed chart: its picture from the PDF, each listed name drawn in it.
    const QString pdf = print(report, QStringLiteral("allocation.pdf"));
    QTemporaryDir pictures;
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, pictures.filePath(QStringLiteral("img"))});
    ASSERT_TRUE(p.waitForFinished(30000));
    QImage printed;
    for (const QString& file : QDir(pictures.path()).entryList({QStringLiteral("img*.png")})) {
        const QImage picture(pictures.filePath(file));
        if (std::abs(double(picture.width()) / picture.height() - double(chart->width()) / chart->height()) < 0.02)
            printed = picture;
    }
    ASSERT_FALSE(printed.isNull()) << "no picture of the chart in the PDF";
    const double scale = double(printed.width()) / chart->width();
    for (const QRect& at : std::as_const(names)) {
        const QRect dots(int(at.left() * scale), int(at.top() * scale), int(at.width() * scale), int(at.height() * scale));
        bool drawn = false;
        for (int y = dots.top(); y <= dots.bottom() && !drawn; ++y)
            for (int x = dots.left(); x <= dots.right() && !drawn; ++x)
                drawn = printed.rect().contains(x, y) && qGray(printed.pixel(x, y)) < 128;
        EXPECT_TRUE(drawn) << "a listed name is missing from the printed chart";
    }
}

// Price history of the sample file at 1024x700: every axis label of the chart shows whole inside it, the last
// row label too, on screen and so on paper.
TEST_F(PrintedReports, EveryAxisLabelOfThePriceHistoryShowsWhole)
{
    startProgram({1024, 700});
    QWidget* report = openReport(QStringLiteral("Price History"));
    ASSERT_NE(report, nullptr);
    chooseWithMouse(report->findChild<QComboBox*>(QStringLiteral("cmbProperty")), QStringLiteral("27 Station Approach"));
    qm::QmChart* chart = nullptr;
    for (auto* c : report->findChildren<qm::QmChart*>())
        if (c->isVisible())
            chart = c;
    ASSERT_NE(chart, nullptr) << "the sample's price history shows no chart";
    QTest::qWait(100);
    const QRectF shown(QPointF(0, 0), QSizeF(chart->viewport()->size()));
    int labels = 0;
    for (QGraphicsItem* item : chart->scene()->items()) {
        auto* text = dynamic_cast<QGraphicsTextItem*>(item);
        if (!text || !text->isVisible() || text->toPlainText().isEmpty())
            continue;
        ++labels;
        const double m = text->document()->documentMargin();
        EXPECT_TRUE(shown.contains(text->sceneBoundingRect().adjusted(m, m, -m, -m))) << text->toPlainText().toStdString() << " is cut";
    }
    EXPECT_GE(labels, 4);
}

} // namespace

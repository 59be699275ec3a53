// The chart printer, printed to PDF: where header, title, chart and footer stand with and without the title,
// the position it leaves for what follows, a chart taller than the page, the clipboard left alone, and a
// failure that cancels the job.
#include "qmtest.h"
#include "charts/qmchart.h"
#include "errorlog.h"
#include "printing/cprintchart.h"
#include "visual.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>

namespace {

// Prints a chart through CPrintChart onto a canvas whose printer writes a PDF, then checks the
// result in two ways. Positions are read from the texts and pictures the canvas records for its
// first page, while pdfText() reads the finished file and so needs EndDoc() first. Each test gets
// a new canvas and a chart of 400 by 250 pixels, which some resize before printing. Lengths on the
// canvas are twips, with 567 to the centimetre. Tests that only look at positions drop the job
// with KillDoc().
class PrintChartTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        canvas = std::make_unique<qm::PrintCanvas>();
        pdf = path(QStringLiteral("chart.pdf"));
        canvas->printer().setOutputFormat(QPrinter::PdfFormat);
        canvas->printer().setOutputFileName(pdf);
        canvas->printer().setPageSize(QPageSize(QPageSize::A4));
        chart.resize(400, 250);
        chart.SetData({QStringLiteral("2002"), QStringLiteral("2003")}, {{100.0}, {110.0}});
    }
    QString pdfText() const
    {
        // The text comes from the external pdftotext program, so that must be installed; the final
        // "-" sends its result to standard output.
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Differs from the fixture's SetUp() only in case and is not run by the framework: a test
    // calls it itself. The test of a missing chart leaves it out, so that its printer has no
    // control set.
    void setUp(CPrintChart& printer)
    {
        printer.setControl(&chart);
        printer.Page().setTopMargin(2);
        printer.Page().setBottomMargin(2);
        printer.Page().setLeftMargin(2);
        printer.Page().setRightMargin(2);
        printer.Page().Header().setText(QStringLiteral("Quillmoor"));
        printer.Page().Footer().setText(QStringLiteral("Page <pag>"));
        printer.Page().Footer().setAlignment(2);
        printer.Title().setText(QStringLiteral("Asset Allocation"));
        printer.Title().setAlignment(2);
    }
    // Looks on the first page for a text that matches exactly and returns its top, or -1 when it
    // was not printed. Tests for absence therefore check for a value below zero.
    double textY(const QString& text) const
    {
        for (const auto& t : canvas->texts(0))
            if (t.text == text)
                return t.at.y();
        return -1;
    }

    std::unique_ptr<qm::PrintCanvas> canvas;
    QString pdf;
    qm::QmChart chart;
};

TEST_F(PrintChartTest, WithTitleTheChartStandsBelowTheTitleAndThePositionBelowTheChart)
{
    // Put there before printing and compared at the end, to show that the chart does not travel
    // through the clipboard.
    QApplication::clipboard()->setText(QStringLiteral("the user's own copy"));
    CPrintChart printer(*canvas);
    setUp(printer);
    ASSERT_TRUE(printer.PrintControl(true, nullptr, true)); // the dialog flag changes nothing

    EXPECT_EQ(textY(QStringLiteral("Quillmoor")), 0);
    // The title starts at the top margin, 2 cm or 1134 twips down, while the header stands at the
    // very top of the page, outside the margin.
    EXPECT_EQ(textY(QStringLiteral("Asset Allocation")), 2 * 567);
    const auto pictures = canvas->pictures(0);
    ASSERT_EQ(pictures.size(), 1);
    const QRectF area = pictures[0].area;
    EXPECT_EQ(area.left(), 2 * 567);
    // A chart that fits keeps its screen size, converted from pixels to twips.
    EXPECT_NEAR(area.height(), qm::pixelsToTwipsY(250), 1);
    EXPECT_GT(area.top(), 2 * 567 + 283); // half a centimetre below the title line
    // The position left behind is two centimetres (1134 twips) below the chart, cut to a whole
    // number, so that later output does not run into it. Without this the position would still be
    // that of the footer, which is printed near the foot of the page.
    EXPECT_NEAR(canvas->CurrentY(), std::trunc(area.bottom() + 1134), 1);
    EXPECT_NEAR(textY(QStringLiteral("Page 1")), canvas->ScaleHeight() - 2 * 567, 1);
    EXPECT_EQ(printer.CurrentPage(), 0);
    EXPECT_EQ(printer.PrintedItems(), 0);

    // What the report prints next stands below the whole chart.
    canvas->Print(QStringLiteral("Total purchase cost: 10"));
    EXPECT_GT(textY(QStringLiteral("Total purchase cost: 10")), area.bottom());
    canvas->EndDoc();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Asset Allocation")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1")));
    EXPECT_TRUE(text.contains(QStringLiteral("Total purchase cost: 10")));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("the user's own copy"));
}

TEST_F(PrintChartTest, WithoutTitleNeitherHeaderNorTitleAndThePositionStaysAtTheFooter)
{
    CPrintChart printer(*canvas);
    setUp(printer);
    canvas->setCurrentY(3000);
    // The last argument is false here, and that alone drops both header and title. The chart then
    // starts from the position the caller had reached, 3000, and not from the top margin.
    ASSERT_TRUE(printer.PrintControl(false, nullptr, false));
    EXPECT_LT(textY(QStringLiteral("Quillmoor")), 0);
    EXPECT_LT(textY(QStringLiteral("Asset Allocation")), 0);
    const auto pictures = canvas->pictures(0);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_GT(pictures[0].area.top(), 3000 + 283); // after the blank's line and half a centimetre
    // The footer line ends where the footer was printed.
    EXPECT_GT(canvas->CurrentY(), canvas->ScaleHeight() - 2 * 567);
    canvas->EndDoc();
    // Ending the job also resets the canvas, so the page count is back at zero.
    EXPECT_EQ(canvas->pageCount(), 0);
}

TEST_F(PrintChartTest, AChartTallerThanThePageIsPrintedWholeOnOnePage)
{
    // At 96 dots per inch 3000 pixels are 45000 twips, far more than the roughly 16800 of an A4
    // page. The height is neither reduced nor split over pages.
    chart.resize(400, 3000);
    CPrintChart printer(*canvas);
    setUp(printer);
    ASSERT_TRUE(printer.PrintControl(false, nullptr, true));
    ASSERT_EQ(canvas->pictures(0).size(), 1);
    EXPECT_NEAR(canvas->pictures(0)[0].area.height(), qm::pixelsToTwipsY(3000), 1);
    EXPECT_EQ(canvas->pageCount(), 1);
    canvas->KillDoc();
}

TEST_F(PrintChartTest, AChartWiderThanTheMarginsLeaveIsScaledDownKeepingItsProportions)
{
    chart.resize(2000, 500);
    CPrintChart printer(*canvas);
    setUp(printer);
    ASSERT_TRUE(printer.PrintControl(false, nullptr, true));
    ASSERT_EQ(canvas->pictures(0).size(), 1);
    const QRectF area = canvas->pictures(0)[0].area;
    EXPECT_EQ(area.left(), 2 * 567);
    // The width left is the printable width less two side margins of 2 cm, hence 4 * 567. The
    // chart's own 2000 pixels would be 30000 twips at 96 dots per inch.
    EXPECT_NEAR(area.width(), canvas->ScaleWidth() - 4 * 567, 1);
    // The height follows the width: a quarter of it before scaling and a quarter after.
    EXPECT_NEAR(area.height() / area.width(), 500.0 / 2000.0, 0.001);
    EXPECT_NEAR(canvas->CurrentY(), std::trunc(area.bottom() + 1134), 1);
    canvas->KillDoc();
}

TEST_F(PrintChartTest, WithoutAChartTheJobIsCancelledAndTheErrorCarried)
{
    CPrintChart printer(*canvas);
    // Something is printed first so that there is a page to lose. The failure must discard it too,
    // which the page count of zero below shows.
    canvas->Print(QStringLiteral("earlier output"));
    clsError error;
    EXPECT_FALSE(printer.PrintControl(false, &error, true));
    // The failure comes back as a false result with its details in the error object, and is also
    // written to the log once; no exception reaches the caller.
    EXPECT_EQ(error.Number(), 91);
    EXPECT_EQ(error.Source(), QStringLiteral("PrintControl"));
    EXPECT_EQ(canvas->pageCount(), 0);
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("in procedure PrintControl of Module CPage"))) << log[0].toStdString();
}

} // namespace

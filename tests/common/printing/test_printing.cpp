// The printing library and list printing, printed to PDF and read back with pdftotext: the house layout, page
// breaks and footers, the printer dialog's cancel, failures that cancel the job, and the small routines.
#include "qmtest.h"
#include "pdftext.h"
#include "printing/cprintlistview.h"
#include "printing/printtextdocument.h"
#include "printing/widgetpicture.h"
#include "visual.h"
#include "clock.h"
#include "errorlog.h"

#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTreeView>

namespace {

using namespace modPrintFunctions;

// Checks the printing routines from small text helpers up to whole lists and text documents. List
// tests mostly go through PrintListView, which asks a host for the printer dialog, prints through
// CPrintListView onto the shared canvas and returns 0, or 4 when cancelled or failed. Exact
// positions come from the canvas's record of texts and pictures, and page contents from the PDF,
// which exists only after the document has ended. Canvas lengths are twips, 567 to the centimetre
// and 1440 to the inch, while words read back from the PDF are measured in points, 72 to the inch.
class PrintingTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        canvas = std::make_unique<qm::PrintCanvas>();
        pdf = path(QStringLiteral("out.pdf"));
        canvas->printer().setOutputFormat(QPrinter::PdfFormat);
        canvas->printer().setOutputFileName(pdf);
        canvas->printer().setPageSize(QPageSize(QPageSize::A4));
        // propertyList() gives its rows this icon name, so the entry must exist for the icons to
        // be found.
        icons.add(QStringLiteral("prop"), solidPixmap());
    }
    static QPixmap solidPixmap()
    {
        QPixmap p(16, 16);
        p.fill(Qt::darkGreen);
        return p;
    }
    // The PDF's text, one entry per page.
    QStringList pages() const
    {
        // A job that was cancelled leaves no file, and then the list is empty instead of pdftotext
        // failing.
        if (!QFileInfo::exists(pdf))
            return {};
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        EXPECT_TRUE(p.waitForFinished(30000));
        QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
        // pdftotext ends each page with a form feed, so the split leaves an empty piece after the
        // last page. Left in, it would make the page count one too high.
        if (!out.isEmpty() && out.last().trimmed().isEmpty())
            out.removeLast();
        return out;
    }
    // Row i reads "Flat i", "Leeds" and a rent of 500 + i, so row 3 has 503.00. The columns take
    // 6500 twips together, and the 1 on the last aligns it right.
    qm::ListViewData propertyList(int rows)
    {
        qm::ListViewData list;
        list.addColumn(QStringLiteral("Property"), 3000);
        list.addColumn(QStringLiteral("Town"), 2000);
        list.addColumn(QStringLiteral("Rent"), 1500, 1);
        for (int i = 1; i <= rows; ++i)
            list.addRow({QStringLiteral("Flat %1").arg(i), QStringLiteral("Leeds"), QStringLiteral("%1.00").arg(500 + i)},
                        QStringLiteral("prop"));
        return list;
    }
    // A host whose printer dialog answers at once (or cancels).
    struct Host : qm::PrintListHost {
        bool cancel = false;
        // Holds the orientation offered to the dialog. It stays -1 until the dialog is shown,
        // which differs from 0, the value passed when no orientation is preset.
        int asked = -1;
        // The orientation the user picks in the dialog; 0 leaves the preset as it came.
        int answer = 0;
        // Runs while the dialog counts as open, so a test can change the printer's settings
        // between the call and the printing.
        std::function<void()> whileShown;
        bool ShowPrinter(qm::PrintCanvas&, int& orientation) override
        {
            // Must come before the answer is applied, since the same variable brings the preset in
            // and carries the choice out.
            asked = orientation;
            if (whileShown)
                whileShown();
            if (answer)
                orientation = answer;
            return !cancel;
        }
    };

    std::unique_ptr<qm::PrintCanvas> canvas;
    QString pdf;
    qm::ImageList icons;
    Host host;
};

TEST_F(PrintingTest, CaptionToTextTrimsAndUndoublesAmpersands)
{
    // Pairs are replaced from the left: in "&&&" the first two become one and the third stays,
    // which gives "&&". A single ampersand is kept.
    const std::vector<std::pair<QString, QString>> cases = {
        {"  Rents && Fees  ", "Rents & Fees"}, {"&&&", "&&"}, {"&Print", "&Print"}, {"", ""}, {"A && B && C", "A & B & C"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CaptionToText(in), out) << in.toStdString();
}

TEST_F(PrintingTest, OnlyTheFirstPagePlaceholderIsReplaced)
{
    // Two new pages bring the canvas to page 3, the number expected in the text.
    canvas->NewPage();
    canvas->NewPage();
    QString t = QStringLiteral("Page <pag> of <pag>");
    ReplacePageNumber(t, *canvas);
    EXPECT_EQ(t, QStringLiteral("Page 3 of <pag>"));
    // The placeholder is matched with its case, so "<PAG>" is left as text.
    QString none = QStringLiteral("Page <PAG>");
    ReplacePageNumber(none, *canvas);
    EXPECT_EQ(none, QStringLiteral("Page <PAG>"));
}

TEST_F(PrintingTest, FitsOnPageIsStrict)
{
    const double limit = canvas->ScaleHeight() - 1134;
    // Placed 300 above the limit, a height of 300 would end exactly on it and is refused, while
    // 299 fits.
    canvas->setCurrentY(limit - 300);
    EXPECT_FALSE(FitsOnPage(300, 1134, *canvas));
    EXPECT_TRUE(FitsOnPage(299, 1134, *canvas));
}

TEST_F(PrintingTest, PrintTextPlacementAndEmptyText)
{
    CText empty;
    canvas->setCurrentX(123);
    canvas->setCurrentY(456);
    const QFont before = canvas->font();
    // An empty text leaves position and font as they were and does not begin a page, so it takes
    // no room in the layout.
    PrintText(empty, 1134, 1134, *canvas);
    EXPECT_EQ(canvas->CurrentX(), 123);
    EXPECT_EQ(canvas->CurrentY(), 456);
    EXPECT_EQ(canvas->font(), before);
    EXPECT_EQ(canvas->pageCount(), 0);

    // Right-aligned by the width of the stored text, placeholder included.
    CText footer;
    footer.setText(QStringLiteral("Page <pag>"));
    footer.setAlignment(1);
    // Widths depend on the canvas's current font, so the text's own font is set before measuring.
    SetPrinterFont(footer.Font(), *canvas);
    const double stored = canvas->TextWidth(QStringLiteral("Page <pag>"));
    canvas->setCurrentY(1000);
    const double lineHeight = canvas->TextHeight(QStringLiteral("A"));
    PrintText(footer, 1134, 1134, *canvas);
    EXPECT_NEAR(canvas->CurrentY(), 1000 + lineHeight, 0.01);
    EXPECT_EQ(canvas->CurrentX(), 0);
    EXPECT_EQ(canvas->pageCount(), 1);

    const auto printed = canvas->texts(0);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_EQ(printed[0].text, QStringLiteral("Page 1"));
    // The start is worked out from "Page <pag>" but "Page 1" is what gets printed. The shorter
    // text therefore ends a little left of the margin.
    EXPECT_NEAR(printed[0].at.x(), canvas->ScaleWidth() - 1134 - stored, 0.01);

    // Centred on the whole printable width, whatever the margins.
    CText centred;
    centred.setText(QStringLiteral("Middle"));
    centred.setAlignment(2);
    SetPrinterFont(centred.Font(), *canvas);
    const double w = canvas->TextWidth(QStringLiteral("Middle"));
    // The margins are uneven on purpose: centring between them would move the text 1500 twips away
    // from the middle of the page.
    PrintText(centred, 3000, 0, *canvas);
    EXPECT_NEAR(canvas->texts(0).last().at.x(), (canvas->ScaleWidth() - w) / 2, 0.01);
    canvas->KillDoc();
}

TEST_F(PrintingTest, CTextCopiesFontsAndPageDefaults)
{
    QFont f(QStringLiteral("Courier"), 12);
    f.setBold(true);
    CText t;
    EXPECT_EQ(t.Font().family(), QStringLiteral("Arial"));
    EXPECT_EQ(t.Font().pointSizeF(), 10);
    t.setFont(f);
    // Changing the source font after handing it over shows whether the text kept its own copy.
    f.setBold(false);
    EXPECT_TRUE(t.Font().bold()) << "the font is copied, not shared";

    CPage page(*canvas);
    EXPECT_EQ(page.TopMargin(), 15);
    EXPECT_EQ(page.PaperSize(), 9);
    EXPECT_EQ(page.Orientation(), 1);
    EXPECT_EQ(page.Header().Text(), QStringLiteral("Quillmoor"));
    EXPECT_EQ(page.Header().Alignment(), 1);
    EXPECT_TRUE(page.Footer().Text().isEmpty());
}

TEST_F(PrintingTest, EmptyListPrintsOnePageWithTitleAndCaptionsButNoFooter)
{
    qm::ListViewData list = propertyList(0);
    CPrintListView printer(*canvas);
    // The title carries the current date, so the clock is fixed to make the expected text known.
    setNow(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    EXPECT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Rents && Fees"), list, &icons, printer, true, true,
                                            true, false, false),
              0);
    EXPECT_EQ(printer.PrintedItems(), 0);
    const QStringList p = pages();
    ASSERT_EQ(p.size(), 1);
    const QString date = QLocale().toString(QDate(2026, 3, 5), QLocale::LongFormat);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Rents & Fees as at ") + date)) << p[0].toStdString();
    EXPECT_TRUE(p[0].contains(QStringLiteral("Quillmoor")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Property")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Rent")));
    // The only page is also the last, and the last page of a list gets no footer.
    EXPECT_FALSE(p[0].contains(QStringLiteral("Page")));
    // The first flag after the printer asks for landscape, which reaches the dialog as 2.
    EXPECT_EQ(host.asked, 2) << "landscape preset";
}

TEST_F(PrintingTest, LongListBreaksPagesWithFootersAndRepeatedCaptions)
{
    qm::ListViewData list = propertyList(150);
    CPrintListView printer(*canvas);
    ASSERT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Properties"), list, &icons, printer, false, true, true,
                                            true, false),
              0);
    EXPECT_EQ(printer.PrintedItems(), 150);
    const QStringList p = pages();
    ASSERT_GE(p.size(), 2);
    const QStringList firstLines = p[0].trimmed().split(QLatin1Char('\n'));
    // The footer must be the lowest text on the page, with no row printed under it.
    EXPECT_EQ(firstLines.last().trimmed(), QStringLiteral("Page 1"));
    EXPECT_TRUE(p[0].contains(QStringLiteral("Properties")));
    // The caption "Property" and the title "Properties" do not contain each other, so finding the
    // one and missing the other are separate proofs.
    EXPECT_TRUE(p[1].contains(QStringLiteral("Property")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Quillmoor")));
    EXPECT_FALSE(p[1].contains(QStringLiteral("Properties"))) << "the title is on the first page only";
    EXPECT_FALSE(p.last().contains(QStringLiteral("Page ")));
    // A second footer exists only when page 2 is not the last page, and that depends on how many
    // rows fit.
    if (p.size() > 2) {
        EXPECT_TRUE(p[1].contains(QStringLiteral("Page 2")));
    }
    // Every row printed once, in order.
    const QString all = p.join(QString());
    EXPECT_TRUE(all.contains(QStringLiteral("Flat 150")));
    // The space after the number keeps "Flat 1 " from matching "Flat 10".
    EXPECT_LT(all.indexOf(QStringLiteral("Flat 1 ")), all.indexOf(QStringLiteral("Flat 2 ")));
    EXPECT_EQ(canvas->printer().pageLayout().orientation(), QPageLayout::Portrait);
}

TEST_F(PrintingTest, CancelInThePrinterDialogPrintsNothing)
{
    qm::ListViewData list = propertyList(3);
    CPrintListView printer(*canvas);
    host.cancel = true;
    EXPECT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Properties"), list, &icons, printer, true, true, true,
                                            false, false),
              4);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(canvas->pageCount(), 0);
}

TEST_F(PrintingTest, StandardDialogCancelledThroughTheSeam)
{
    qm::ListViewData list = propertyList(3);
    CPrintListView printer(*canvas);
    qm::StandardPrintHost standard;
    // Queues a cancel as the next dialog's answer, so the standard host runs its own code without
    // a window on screen.
    dialogs->pushCancel();
    EXPECT_EQ(modFormUtility::PrintListView(standard, QStringLiteral("Properties"), list, &icons, printer, true, true,
                                            true, false, false),
              4);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("printer-dialog"));
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST_F(PrintingTest, MarginOverflowCancelsTheJobAndLogs)
{
    qm::ListViewData list = propertyList(3);
    CPrintListView printer(*canvas);
    printer.setControl(&list);
    printer.setImageList(&icons);
    // The overflow is the list printer's own: a margin above 57 cm.
    printer.Page().setLeftMargin(58);
    clsError err;
    EXPECT_FALSE(printer.PrintControl(false, &err, true, false));
    EXPECT_EQ(err.Number(), 6);
    EXPECT_EQ(err.Source(), QStringLiteral("PrintControl"));
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("Error 6 (Overflow) in procedure PrintControl of Module CPage")))
        << log[0].toStdString();

    // 57 cm still works.
    CPrintListView ok(*canvas);
    ok.setControl(&list);
    ok.setImageList(&icons);
    ok.Page().setLeftMargin(57);
    EXPECT_TRUE(ok.PrintControl(false, nullptr, true, false));
    // Drops the pages of the print that worked, so that they cannot be the document whose absence
    // is checked below.
    canvas->KillDoc();

    // Through PrintListView (a margin changed while the dialog is up): 4, logged, and no document.
    CPrintListView viaList(*canvas);
    // The change is made after PrintListView has begun but before it prints, and it still counts:
    // 60 * 567 = 34020 is over the limit.
    host.whileShown = [&] { viaList.Page().setBottomMargin(60); };
    EXPECT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Properties"), list, &icons, viaList, true, true, true,
                                            false, false),
              4);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    // One line from the direct failure above and one from this run; the print with 57 cm added
    // none.
    EXPECT_EQ(errorLogLines().size(), 2);
}

TEST_F(PrintingTest, PrintListViewReturns4AfterAFailedPrintAndEndsNoDocument)
{
    // No image list anywhere: printing the first column fails inside PrintControl.
    qm::ListViewData list = propertyList(3);
    CPrintListView printer(*canvas);
    EXPECT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Properties"), list, nullptr, printer, true, true, true,
                                            false, false),
              4);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral("Error 91 ("))) << log[0].toStdString();
}

TEST_F(PrintingTest, OnlySelectedRowsAndHiddenColumns)
{
    qm::ListViewData list = propertyList(4);
    // Rows count from 0, so this selects "Flat 3".
    list.row(2).selected = true;
    // A width of zero hides the caption together with the column's cells, so "Leeds" must be
    // missing as well.
    list.setColumnWidth(1, 0); // "Town" hidden
    list.row(0).icon = QStringLiteral("no-such-icon"); // an icon that names no entry prints no icon and no error
    CPrintListView printer(*canvas);
    printer.setPrintOnlySelectedItems(true);
    ASSERT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Properties"), list, &icons, printer, false, true, true,
                                            false, false),
              0);
    EXPECT_EQ(printer.PrintedItems(), 1);
    const QStringList p = pages();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Flat 3")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Flat 1")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Town")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("Leeds")));

    // Without the selected-only setting all four rows print. This run is also the one that meets
    // the unknown icon, since its row was not selected before.
    CPrintListView all(*canvas);
    all.setControl(&list);
    all.setImageList(&icons);
    EXPECT_TRUE(all.PrintControl(false, nullptr, true, false));
    EXPECT_EQ(all.PrintedItems(), 4);
    canvas->KillDoc();
}

// A text wider than its column wraps inside it onto further lines (a word too long for the column breaks inside
// itself), the row grows to hold them and the next row starts below; a caption wider than its column wraps the
// same way. Texts that fit print as before, one line each.
TEST_F(PrintingTest, LongCellTextsWrapInsideTheirColumnAndTheRowGrows)
{
    qm::ListViewData list;
    list.addColumn(QStringLiteral("Task"), 1500);
    list.addColumn(QStringLiteral("Due date of the task"), 1400, 1);
    list.addRow({QStringLiteral("Replace the cracked extractor fan cover and reseal the shower tray"), QStringLiteral("01/05/2026")},
                QStringLiteral("prop"));
    list.addRow({QStringLiteral("Supercalifragilisticexpialidocious"), QStringLiteral("02/05/2026")}, QStringLiteral("prop"));
    list.addRow({QStringLiteral("Fix gutter"), QStringLiteral("03/05/2026")}, QStringLiteral("prop"));
    CPrintListView printer(*canvas);
    printer.setControl(&list);
    printer.setImageList(&icons);
    // Sets the four margins to 2 cm through pointers to the setters, so the left edge used below
    // is 2 * 567 = 1134.
    for (auto set : {&CPage::setLeftMargin, &CPage::setRightMargin, &CPage::setTopMargin, &CPage::setBottomMargin})
        (printer.Page().*set)(2);
    ASSERT_TRUE(printer.PrintControl(false, nullptr, true, false));
    ASSERT_EQ(printer.PrintedItems(), 3);
    ASSERT_EQ(canvas->pageCount(), 1);

    const double left = printer.Page().LeftMargin() * 567;
    // Cell text in the first column starts after the icon and one more pixel. At 15 twips a pixel
    // that is 1134 + 240 + 15 = 1389, in a column that ends at 2634.
    const double textLeft = left + icons.ImageWidth() * qm::pixelsToTwipsX(1) + qm::pixelsToTwipsX(1);
    double firstRowTop = 1e9; // the captions stand between the first caption's top and the first row
    double captionTop = -1;
    // A first pass finds where the captions and the first row begin. The second pass needs both to
    // tell a wrapped caption line from the other texts right of the first column.
    for (const auto& t : canvas->texts(0)) {
        if (t.text.startsWith(QLatin1String("Replace")))
            firstRowTop = t.at.y();
        if (t.text == QLatin1String("Task"))
            captionTop = t.at.y();
    }
    ASSERT_GE(captionTop, 0);
    QStringList dueCaption;
    QStringList lines; // the task column's lines, top down
    QList<double> tops;
    double firstDue = -1;
    for (const auto& t : canvas->texts(0)) {
        // The font is converted to twips so that the measured width has the same unit as the
        // recorded positions.
        const double width = QFontMetricsF(qm::PrintCanvas::twipsFont(t.font)).horizontalAdvance(t.text);
        if (t.at.x() >= textLeft - 1 && t.at.x() < left + 1500) {
            EXPECT_LE(t.at.x() + width, left + 1500) << t.text.toStdString() << " runs out of its column";
            lines << t.text;
            tops << t.at.y();
        } else if (t.text == QLatin1String("01/05/2026")) {
            firstDue = t.at.y();
        } else if (t.at.x() >= left + 1500 && t.at.y() >= captionTop && t.at.y() < firstRowTop) {
            EXPECT_LE(t.at.x() + width, left + 1500 + 1400 + 1) << t.text.toStdString() << " runs out of its column";
            dueCaption << t.text;
        }
    }
    for (int i = 1; i < tops.size(); ++i)
        EXPECT_GT(tops[i], tops[i - 1]) << "each line below the one before";
    const qsizetype second = lines.indexOf(QRegularExpression(QStringLiteral("Super.*")));
    // The first row's text must fill at least three lines, so the long word cannot start before
    // index 3.
    ASSERT_GE(second, 3) << lines.join('|').toStdString();
    ASSERT_EQ(lines.last(), QStringLiteral("Fix gutter"));
    // Joined with spaces the lines give the whole text back: it breaks between words and loses
    // none.
    EXPECT_EQ(lines.mid(0, second).join(QLatin1Char(' ')), list.itemText(0));
    EXPECT_GE(lines.size() - 1 - second, 2) << "the long word breaks inside itself";
    // Joined with nothing between them the pieces give the word back, so no hyphen or space is
    // added where it breaks.
    EXPECT_EQ(lines.mid(second, lines.size() - 1 - second).join(QString()), list.itemText(1));
    // The caption wider than its column wraps inside it too.
    EXPECT_GE(dueCaption.size(), 2);
    EXPECT_EQ(dueCaption.join(QLatin1Char(' ')), QStringLiteral("Due date of the task"));
    // The due date stands in the middle of the grown row.
    EXPECT_GT(firstDue, tops.first());
    EXPECT_LT(firstDue, tops.at(second - 1));
    canvas->KillDoc();
}

TEST_F(PrintingTest, NoPageSetupKeepsThePrintersOrientationAndTwoListsMakeOneDocument)
{
    canvas->setOrientation(2);
    qm::ListViewData first = propertyList(2);
    qm::ListViewData second = propertyList(1);
    CPrintListView p1(*canvas);
    ASSERT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Loans"), first, &icons, p1, true, false, true, true,
                                            true),
              0);
    // Page setup is skipped in this call, so the dialog gets 0 although landscape is asked for,
    // and the canvas keeps the 2 set above.
    EXPECT_EQ(host.asked, 0) << "no orientation preset";
    EXPECT_EQ(canvas->Orientation(), 2);
    // The first list leaves its document open. The new page therefore joins it, and the second
    // list ends up in the same PDF.
    canvas->NewPage();
    CPrintListView p2(*canvas);
    ASSERT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Payments"), second, &icons, p2, true, true, false, true,
                                            true),
              0);
    const QStringList p = pages();
    ASSERT_EQ(p.size(), 2);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Loans")));
    EXPECT_TRUE(p[1].contains(QStringLiteral("Payments")));
    EXPECT_EQ(canvas->Orientation(), 2);
}

TEST_F(PrintingTest, PreviewPrintsOnlyWhenTheUserPrintsFromIt)
{
    qm::ListViewData list = propertyList(2);
    qm::StandardPrintHost standard;
    standard.setPreview(true);
    // Answers are used in the order they are queued, so the printer dialog's must come before the
    // preview's.
    dialogs->push(2);      // the printer dialog: landscape
    dialogs->push(false);  // the preview: closed without printing
    CPrintListView printer(*canvas);
    ASSERT_EQ(modFormUtility::PrintListView(standard, QStringLiteral("Keys"), list, &icons, printer, false, true, true,
                                            false, false),
              0);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("print-preview"));
    EXPECT_FALSE(QFileInfo::exists(pdf));

    dialogs->push(2);
    dialogs->push(true);   // printed from the preview
    CPrintListView again(*canvas);
    ASSERT_EQ(modFormUtility::PrintListView(standard, QStringLiteral("Keys"), list, &icons, again, false, true, true,
                                            false, false),
              0);
    EXPECT_EQ(pages().size(), 1);
}

TEST_F(PrintingTest, PrintsAnItemViewWithItsHeaderAndModel)
{
    QStandardItemModel model(0, 3);
    model.setHorizontalHeaderLabels({QStringLiteral("Contact"), QStringLiteral("Phone"), QStringLiteral("Notes")});
    // The alignment of a printed column is taken from the header: right-aligned there becomes 1 in
    // the list.
    model.setHeaderData(1, Qt::Horizontal, int(Qt::AlignRight), Qt::TextAlignmentRole);
    for (const auto& name : {QStringLiteral("Ada Brook"), QStringLiteral("Ben Carter")})
        model.appendRow({new QStandardItem(name), new QStandardItem(QStringLiteral("0113 496 0000")),
                         new QStandardItem(QStringLiteral("secret note"))});
    QTreeView view;
    view.setModel(&model);
    // A hidden section is reported with width 0, the value that keeps a column off the paper, so
    // the notes must not appear.
    view.header()->hideSection(2);
    view.resize(600, 300);
    qm::ItemViewList list(&view);
    EXPECT_EQ(list.column(1).alignment, 1);
    EXPECT_EQ(list.column(2).width, 0);
    EXPECT_GT(list.itemHeight(0), 0);

    CPrintListView printer(*canvas);
    ASSERT_EQ(modFormUtility::PrintListView(host, QStringLiteral("Contacts"), list, &icons, printer, false, true, true,
                                            false, false),
              0);
    const QStringList p = pages();
    ASSERT_EQ(p.size(), 1);
    EXPECT_TRUE(p[0].contains(QStringLiteral("Ada Brook")));
    EXPECT_TRUE(p[0].contains(QStringLiteral("0113 496 0000")));
    EXPECT_FALSE(p[0].contains(QStringLiteral("secret note")));
}

TEST_F(PrintingTest, TextDocumentPrintsPageAfterPageInsideItsMargins)
{
    QTextDocument doc;
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    QTextCursor c(&doc);
    c.insertText(QStringLiteral("First page"));
    QTextBlockFormat newPage;
    newPage.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    c.insertBlock(newPage);
    c.insertText(QStringLiteral("Second page"));
    // The long part begins with a forced page break too, so Line1 opens the third page. The blocks
    // after it are justified and flow on without breaks.
    c.insertBlock(newPage);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    for (int i = 1; i <= 90; ++i) {
        c.insertText(QStringLiteral("Line%1 of a long part that flows on from one page to the next until its end.").arg(i));
        c.insertBlock(justified);
    }
    c.insertText(QStringLiteral("THE END"));

    qm::PrintTextDocument(*canvas, doc, 1440);
    const int printed = canvas->pageCount();
    // Two pages hold one line each, and 90 lines of 10-point text are too many for a single A4
    // page, so the long part takes at least two more.
    EXPECT_GE(printed, 4);
    canvas->EndDoc();
    const qm::test::PdfPages out = qm::test::readPdf(pdf);
    ASSERT_EQ(out.count(), printed);
    EXPECT_EQ(out.text(0), QStringLiteral("First page"));
    EXPECT_EQ(out.text(1), QStringLiteral("Second page"));
    EXPECT_TRUE(out.text(printed - 1).endsWith(QStringLiteral("THE END")));
    const QString all = out.text();
    qsizetype at = 0;
    for (int i = 1; i <= 90; ++i) {
        // Each search starts at the previous hit, so a line lost, or printed out of order, fails
        // the check. The space after the number keeps "Line1 " from matching "Line10".
        const qsizetype next = all.indexOf(QStringLiteral("Line%1 ").arg(i), at);
        ASSERT_GT(next, at) << "line " << i;
        at = next;
    }
    // The margin of 1440 twips is one inch, which is 72 points in the PDF.
    qm::test::expectWordsInsideMargins(out, 72.0);
}

// A document's lengths are screen pixels: printed, a paragraph indented an inch starts an inch in from the
// margin, a bulleted item keeps its bullet in its indent, and the room under a paragraph is what it is on screen.
TEST_F(PrintingTest, TextDocumentKeepsItsIndentsBulletsAndSpacingInPrint)
{
    // Pixels to an inch on this screen, 96 at 15 twips a pixel. Working from it keeps the expected
    // print sizes the same on screens of other resolutions.
    const double inchPixels = 1440.0 / qm::pixelsToTwipsX(1);
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(10);
    doc.setDefaultFont(font);
    QTextCursor c(&doc);
    QTextBlockFormat spaced;
    spaced.setBottomMargin(inchPixels / 2);
    c.setBlockFormat(spaced);
    c.insertText(QStringLiteral("Plain"));
    QTextBlockFormat indented;
    indented.setLeftMargin(inchPixels);
    c.insertBlock(indented);
    c.insertText(QStringLiteral("Indented"));
    QTextBlockFormat item;
    item.setLeftMargin(inchPixels / 4);
    c.insertBlock(item);
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    // The list's own indent is switched off, so the quarter inch of block margin is the whole
    // indent of the item.
    bullets.setIndent(0);
    c.createList(bullets);
    c.insertText(QStringLiteral("Listed"));

    qm::PrintTextDocument(*canvas, doc, 1440);
    canvas->EndDoc();
    const qm::test::PdfPages out = qm::test::readPdf(pdf);
    ASSERT_EQ(out.count(), 1);
    QHash<QString, qm::test::PdfWord> at;
    for (const qm::test::PdfWord& w : out.words)
        at.insert(w.text, w);
    ASSERT_TRUE(at.contains(QStringLiteral("Plain")) && at.contains(QStringLiteral("Indented")) && at.contains(QStringLiteral("Listed")))
        << out.text().toStdString();
    // In points the paper margin is 72, and the indents of an inch and a quarter inch add 72 and
    // 18 to it.
    EXPECT_NEAR(at[QStringLiteral("Plain")].xMin, 72, 1.5);
    EXPECT_NEAR(at[QStringLiteral("Indented")].xMin, 72 + 72, 1.5) << "an inch of indent";
    EXPECT_NEAR(at[QStringLiteral("Listed")].xMin, 72 + 18, 1.5) << "a quarter inch of indent";
    // The bullet stands on the item's line, on the paper, left of its text.
    bool bullet = false;
    // A written bullet counts when its top is within 4 points of the item's, it ends before the
    // text begins, and it does not stick out into the paper margin.
    for (const qm::test::PdfWord& w : out.words)
        if (w.text == QString(QChar(0x2022)) && std::abs(w.yMin - at[QStringLiteral("Listed")].yMin) < 4 &&
            w.xMax <= at[QStringLiteral("Listed")].xMin && w.xMin >= 72 - 1)
            bullet = true;
    if (!bullet) {
        // A disc is drawn rather than written: then a dark mark stands left of the item's text, on the paper.
        const qm::test::PdfWord& listed = at[QStringLiteral("Listed")];
        bullet = qm::test::darkInside(qm::test::renderPdfPage(pdf, 0),
                                      QRectF(72 - 1, listed.yMin, listed.xMin - 1 - (72 - 1), listed.yMax - listed.yMin));
    }
    EXPECT_TRUE(bullet) << "no bullet before the listed item";
    // Half an inch under "Plain", over and above the line's own height.
    const double gap = at[QStringLiteral("Indented")].yMin - at[QStringLiteral("Plain")].yMax;
    // Half an inch is 36 points. The tolerance leaves room for the difference between a word's box
    // and the height of its line.
    EXPECT_NEAR(gap, 36, 6);
}

TEST_F(PrintingTest, TextDocumentsFollowWhatIsPrintedAndRefuseMarginsWiderThanThePaper)
{
    QTextDocument empty;
    qm::PrintTextDocument(*canvas, empty, 1440);
    // A document without text still takes a page, which shows up as an empty first page in the
    // PDF.
    EXPECT_EQ(canvas->pageCount(), 1);
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Help sheet"));
    qm::PrintTextDocument(*canvas, doc, 1440);
    EXPECT_EQ(canvas->pageCount(), 2);
    try {
        // Seven inches on each side make 20160 twips, while A4 is only about 11900 wide, so no
        // room is left for text. The call must throw before it begins a page, and the count below
        // stays at 2.
        qm::PrintTextDocument(*canvas, doc, 7 * 1440);
        ADD_FAILURE() << "no error";
    } catch (const qm::QmError& e) {
        EXPECT_EQ(e.number(), 5);
    }
    EXPECT_EQ(canvas->pageCount(), 2);
    canvas->EndDoc();
    const qm::test::PdfPages out = qm::test::readPdf(pdf);
    ASSERT_EQ(out.count(), 2);
    EXPECT_EQ(out.text(0), QString());
    EXPECT_EQ(out.text(1), QStringLiteral("Help sheet"));
}

TEST_F(PrintingTest, AWidgetPrintsAsThePictureItRendersItselfEvenWhenHidden)
{
    // A red panel with a child label, never shown: the picture is the widget's own rendering.
    QWidget panel;
    panel.resize(120, 60);
    // Without this the panel would not paint its own background, and the red looked for in the
    // picture would be missing.
    panel.setAutoFillBackground(true);
    QPalette pal = panel.palette();
    pal.setColor(QPalette::Window, Qt::red);
    panel.setPalette(pal);
    auto* label = new QLabel(QStringLiteral("Net worth"), &panel);
    // The label covers the lowest 20 of the 60 pixels, so the spot tested near the top left corner
    // shows plain background.
    label->setGeometry(0, 40, 120, 20);

    const QSizeF size = qm::PrintWidgetPicture(*canvas, &panel, 567, 1134);
    // The size returned is the widget's size on screen in twips, whatever the resolution of the
    // picture.
    EXPECT_DOUBLE_EQ(size.width(), qm::pixelsToTwipsX(120));
    EXPECT_DOUBLE_EQ(size.height(), qm::pixelsToTwipsY(60));
    const auto pictures = canvas->pictures(0);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].area, QRectF(567, 1134, size.width(), size.height()));
    const QImage image = pictures[0].picture.toImage();
    // The panel is 120 pixels wide, so 240 means at least two picture pixels for each screen
    // pixel.
    EXPECT_GE(image.width(), 240); // drawn finer than the screen
    EXPECT_EQ(image.pixelColor(10, 10), QColor(Qt::red));
    EXPECT_EQ(canvas->CurrentY(), 0); // the print position is left alone

    // A widget without an area prints nothing.
    QWidget empty;
    empty.resize(0, 0);
    EXPECT_TRUE(qm::PrintWidgetPicture(*canvas, &empty, 0, 0).isEmpty());
    EXPECT_TRUE(qm::PrintWidgetPicture(*canvas, nullptr, 0, 0).isEmpty());
    // Neither the widget without an area nor the null one added a picture; both gave an empty size
    // and no error.
    EXPECT_EQ(canvas->pictures(0).size(), 1);

    canvas->EndDoc();
    EXPECT_EQ(pages().size(), 1);
}

} // namespace

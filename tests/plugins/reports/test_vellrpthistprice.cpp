// The price history "VellRptHistPrice.HistPrice": opened from the assets side bar's "View price history" and
// from the report browser; the valuations as chart points with their dates, the trend line and its box, the
// date bounds, the tool tip, Navigate, the account look-up and its failure, and its print.
#include "reportpagefixture.h"

#include "charts/qmchart.h"
#include "controls/datepicker.h"
#include "oledate.h"
#include "properties/frmnavbarassets.h"
#include "properties/frmuserassets.h"
#include "settings/appstate.h"
#include "userinput.h"

#include <QAction>
#include <QCheckBox>
#include <QToolBar>
#include <QToolButton>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QRadioButton>
#include <QStandardPaths>
#include <QToolTip>

namespace qm::reports::test {
namespace {

// Follows a holding's price history from stored transactions to points on a chart. Valuations are
// posted to a holding's transaction account, not to its id; the report finds that account for the
// chosen holding, reads the valuations within the date bounds and draws them with a trend line, or
// shows the "no data" label when there are fewer than two. A holding is chosen from the side bar,
// from a list in the report or through Navigate. The global database pointer refers to the test's
// database for the length of each test.
class PriceHistoryTest : public ReportPageTest {
protected:
    void SetUp() override
    {
        // The real holdings page, whose selection the assets side bar reads.
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            return key == QLatin1String("Properties and Assets") ? new frmUserAssets : nullptr;
        };
        ReportPageTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function alone, so it is checked
        // here before the database is used.
        if (HasFatalFailure())
            return;
        // The pointer is global and outlives the test, so its earlier value is kept and put back
        // at the end.
        m_previousAccess = gDBAccess;
        gDBAccess = &db;
        elm = db.AddRecord({"PropertyName", "TransactionAccountID", "Currency"}, {"Elm Cottage", kElmAccount, kPounds},
                           "tblProperties", "PropertyID");
        shares = db.AddRecord({"AssetName", "AssetType", "TransactionAccountID", "Currency"}, {"Tesco shares", 2, kSharesAccount, kPounds},
                              "tblAssets", "AssetID");
    }
    void TearDown() override
    {
        // The base goes first, so code that runs while its objects are taken down still finds the
        // database through the global pointer.
        ReportPageTest::TearDown();
        gDBAccess = m_previousAccess;
    }
    // Type 6 is a valuation and the default; another type makes a transaction that the chart must
    // leave out. The time of day is kept in the stored date number.
    void value(int account, const QDateTime& when, double amount, int type = 6)
    {
        db.AddRecord({"AccountID", "Type", "Amount", "TransactionDate"}, {account, type, amount, qm::toOleDate(when)},
                     "tblTransactions", "TransactionID");
    }
    static QDateTime at(int y, int m, int d, int h = 0) { return QDateTime(QDate(y, m, d), QTime(h, 0)); }
    qm::QmChart* chart() const { return reportChild<qm::QmChart>("chtPrice"); }
    QLabel* noData() const { return reportChild<QLabel>("lblNoData"); }
    QString title() const { return reportChild<QLabel>("lblTitle")->text(); }
    // Both option buttons carry the name optItem1, so they are told apart by their Index property:
    // 0 for properties, 1 for assets. Null means that no button has the index.
    QRadioButton* option(int index) const
    {
        for (QRadioButton* b : report()->findChildren<QRadioButton*>(QStringLiteral("optItem1")))
            if (b->property("Index").toInt() == index)
                return b;
        return nullptr;
    }
    // Calls the report's method by name, as the report is held as a plain QWidget. A failed
    // assertion here ends this helper, not the test that called it.
    void navigate(int id, const QString& type)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(report(), "Navigate", Q_ARG(int, id), Q_ARG(QString, type)));
    }
    // The trend line series drawn over the data (a dotted line).
    QLineSeries* trend() const
    {
        // The dotted pen is what sets the trend apart from the data series. A line that is
        // switched off is still found, since it stays in the chart and is merely hidden; null
        // means that the chart has no such line.
        for (QAbstractSeries* s : chart()->chart()->series())
            if (auto* line = qobject_cast<QLineSeries*>(s); line && line->pen().style() == Qt::DotLine)
                return line;
        return nullptr;
    }

    // The two accounts differ, so valuations of the property cannot turn up in the chart of the
    // asset or the other way round.
    static constexpr int kElmAccount = 41;
    static constexpr int kSharesAccount = 42;
    int elm = 0;
    int shares = 0;
    clsADOAccess* m_previousAccess = nullptr;
};

TEST_F(PriceHistoryTest, ViewPriceHistoryInTheAssetsSideBarDrawsTheValuationsWithATrendLine)
{
    value(kElmAccount, at(2002, 3, 1), 100000);
    value(kElmAccount, at(2003, 3, 1), 110000);
    value(kElmAccount, at(2002, 6, 1), 5000, 1); // a payment, not a valuation
    show("Properties and Assets");
    auto* page = qobject_cast<frmUserAssets*>(window->UserForm(QStringLiteral("Properties and Assets")));
    ASSERT_NE(page, nullptr);
    // The side bar works on the page's selection, so the holding must be selected before its
    // action is clicked.
    page->SetSelectedItem(elm, QStringLiteral("PROP"));
    auto* bar = qobject_cast<frmNavbarAssets*>(window->NavBar(QStringLiteral("Properties and Assets")));
    ASSERT_NE(bar, nullptr);
    // The fifth label, index 4, is "View price history".
    clickWidget(bar->lblSideBarActions()[4]);

    ASSERT_EQ(window->GetActiveUserForm(), "Reports");
    ASSERT_NE(report(), nullptr);
    EXPECT_EQ(title(), "Price History for Elm Cottage");
    EXPECT_TRUE(option(0)->isChecked());
    EXPECT_EQ(reportChild<QComboBox>("cmbProperty")->currentText(), "Elm Cottage");
    ASSERT_TRUE(chart()->isVisible());
    // The payment of June 2002 falls between these two dates and would be a third label if it were
    // taken for a valuation.
    EXPECT_EQ(chart()->RowLabels(), QStringList({"01/03/2002", "01/03/2003"}));
    EXPECT_EQ(chart()->Value(1), 110000.0);
    QLineSeries* line = trend();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    // A straight line fitted to two points runs through both, so its ends must equal the
    // valuations themselves.
    ASSERT_EQ(line->count(), 2);
    EXPECT_DOUBLE_EQ(line->at(0).y(), 100000);
    EXPECT_DOUBLE_EQ(line->at(1).y(), 110000);

    // The box switches the line without reading the file again.
    QCheckBox* box = reportChild<QCheckBox>("chkRegression");
    EXPECT_EQ(box->toolTip(), "Show/hide straight-line trend");
    // With the transactions deleted, a click that read them again would leave the chart without
    // points. The two rows that remain show that the box works on what is already drawn.
    db.RunCommand(QStringLiteral("DELETE FROM tblTransactions"));
    clickWidget(box);
    EXPECT_FALSE(trend()->isVisible());
    EXPECT_EQ(chart()->RowCount(), 2);
    clickWidget(box);
    EXPECT_TRUE(trend()->isVisible());

    // Over a point: its date, ": " and the amount without decimals in the holding's currency.
    const QPoint point = chart()->PointPosition(0, 1);
    // The position asked for is that of the second point, whose date the tip must show. Moving on
    // to the corner, away from the points, must clear the tip again.
    QTest::mouseMove(chart()->viewport(), point);
    EXPECT_EQ(chart()->toolTip(), QStringLiteral("01/03/2003: £110,000"));
    QTest::mouseMove(chart()->viewport(), QPoint(2, 2));
    EXPECT_TRUE(chart()->toolTip().isEmpty());
}

TEST_F(PriceHistoryTest, TheOptionBringsItsListForwardAndOneValuationShowsNoChart)
{
    value(kSharesAccount, at(2003, 1, 1, 12), 10);
    value(kSharesAccount, at(2003, 2, 1), 12);
    value(kSharesAccount, at(2003, 3, 1), 15);
    // Opened from the browser, the report has no holding chosen, so the title names none and the
    // label stands in place of the chart.
    ASSERT_NE(clickBrowserNode(QStringLiteral("VellRptHistPrice")), nullptr);
    EXPECT_EQ(title(), "Price History");
    EXPECT_FALSE(chart()->isVisible());
    EXPECT_TRUE(noData()->isVisible());
    EXPECT_EQ(noData()->text(), "No data to display!");

    // "Asset" only brings its list forward; choosing the entry draws it.
    clickWidget(option(1));
    EXPECT_TRUE(reportChild<QComboBox>("cmbAsset")->isVisible());
    EXPECT_FALSE(reportChild<QComboBox>("cmbProperty")->isVisible());
    EXPECT_FALSE(chart()->isVisible());
    QComboBox* assets = reportChild<QComboBox>("cmbAsset");
    assets->setFocus();
    // The list has the focus and nothing chosen yet, so the down key takes its first entry, here
    // the one asset. The choice alone draws the chart.
    QTest::keyClick(assets, Qt::Key_Down);
    EXPECT_EQ(title(), "Price History for Tesco shares");
    EXPECT_EQ(chart()->RowCount(), 3);

    // A holding with one valuation shows no chart.
    value(kElmAccount, at(2002, 3, 1), 100000);
    // Back to properties after a chart was drawn for the asset: the single valuation must also
    // take that earlier chart off the page, not just leave it standing under a new title.
    clickWidget(option(0));
    QComboBox* properties = reportChild<QComboBox>("cmbProperty");
    properties->setFocus();
    QTest::keyClick(properties, Qt::Key_Down);
    EXPECT_EQ(title(), "Price History for Elm Cottage");
    EXPECT_FALSE(chart()->isVisible());
    EXPECT_TRUE(noData()->isVisible());
}

TEST_F(PriceHistoryTest, NavigateChoosesTheOptionAndTheHoldingAndAnUnknownIdDrawsNothing)
{
    value(kSharesAccount, at(2003, 1, 1), 10);
    value(kSharesAccount, at(2003, 2, 1), 12);
    value(kElmAccount, at(2002, 3, 1), 100000);
    value(kElmAccount, at(2003, 3, 1), 110000);
    ASSERT_NE(clickBrowserNode(QStringLiteral("VellRptHistPrice")), nullptr);
    // The type text picks the option and the list, and the id picks the entry in it; going from
    // asset to property and back has to switch both.
    navigate(shares, "ASSE");
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_EQ(title(), "Price History for Tesco shares");
    navigate(elm, "PROP");
    EXPECT_TRUE(option(0)->isChecked());
    EXPECT_EQ(title(), "Price History for Elm Cottage");
    EXPECT_EQ(chart()->Value(0), 100000.0);
    // A type that is neither of the two ends on the asset option, and an id that the list does not
    // hold leaves it without a choice.
    navigate(999, "XXXX");
    EXPECT_TRUE(option(1)->isChecked());
    EXPECT_EQ(reportChild<QComboBox>("cmbAsset")->currentIndex(), -1);

    // The account look-up by name.
    int account = 0;
    // The types given for the arguments and the result must match the method's own for the call by
    // name to succeed. Type and id are enough to find the account; the four texts are left empty.
    ASSERT_TRUE(QMetaObject::invokeMethod(report(), "GetAssetTransactionAccount", Q_RETURN_ARG(int, account),
                                          Q_ARG(QString, "PROP"), Q_ARG(int, elm), Q_ARG(QString, QString()),
                                          Q_ARG(QString, QString()), Q_ARG(QString, QString()), Q_ARG(QString, QString())));
    EXPECT_EQ(account, kElmAccount);
}

TEST_F(PriceHistoryTest, PrintsTheChartUnderItsTitle)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    value(kElmAccount, at(2002, 3, 1), 100000);
    value(kElmAccount, at(2003, 3, 1), 110000);
    ASSERT_NE(clickBrowserNode(QStringLiteral("VellRptHistPrice")), nullptr);
    navigate(elm, "PROP");
    QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    // The printed title has a small "h" in "history", unlike the one on screen, and a date bound
    // that is not set is printed as "[all dates]".
    EXPECT_TRUE(pages.first().simplified().contains("Price history for Elm Cottage: [all dates] to [all dates]"))
        << pages.first().toStdString();
    EXPECT_TRUE(pages.first().contains("Page 1"));

}

TEST_F(PriceHistoryTest, InTheMainWindowAt1024x700ItShowsWholeAnswersKeysAndPrints)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    value(kSharesAccount, at(2003, 1, 1), 10);
    value(kSharesAccount, at(2003, 2, 1), 12);
    ASSERT_NO_FATAL_FAILURE(openReportsByToolbar());
    QWidget* shown = clickBrowserNode(QStringLiteral("VellRptHistPrice"));
    ASSERT_NE(shown, nullptr);
    QCoreApplication::processEvents();

    // Choosing assets brings cmbAsset forward in place of cmbProperty, which is why the list of
    // controls checked below names cmbAsset alone.
    clickWidget(option(1));
    QComboBox* assets = reportChild<QComboBox>("cmbAsset");
    assets->setFocus();
    QTest::keyClick(assets, Qt::Key_Down);
    ASSERT_TRUE(chart()->isVisible());

    // The widgets have different parents, so their rectangles are turned into screen coordinates
    // before they are compared.
    auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect pageRect = global(reportPage());
    EXPECT_FALSE(pageRect.intersects(global(reportBrowser())));
    for (const char* name : {"lblTitle", "cmbAsset", "dtFrom", "dtTo", "chkRegression", "cmdPrint", "chtPrice"}) {
        QWidget* w = shown->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(pageRect.contains(global(w))) << name;
        // Lying inside the page is not enough for these two kinds: one narrower than its preferred
        // width would cut off its text.
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QComboBox*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << name;
        }
    }
    EXPECT_EQ(report()->findChildren<QRadioButton*>(QStringLiteral("optItem1")).size(), 2);

    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages.first().simplified().contains("Price history for Tesco shares: [all dates] to [all dates]"))
        << pages.first().toStdString();
}

TEST_F(PriceHistoryTest, TypedDatesBoundTheValuationsShownWithBothEndsIncluded)
{
    // The amount encodes its date, so a value shows which valuation it came from: March 2002 gives
    // 100,000 + 3 x 1,000 = 103,000, and January 2003 gives 100,000 + 1,000 + 50,000 = 151,000.
    for (const QDateTime& when : {at(2002, 1, 1), at(2002, 3, 1), at(2002, 6, 1), at(2002, 9, 1), at(2003, 1, 1)})
        value(kElmAccount, when, 100000 + when.date().month() * 1000 + (when.date().year() - 2002) * 50000);
    window->resize(1024, 700);
    // Typed keys go to the widget with the focus, which needs an active window.
    ASSERT_TRUE(qm::test::showActive(window.get()));
    ASSERT_NE(clickBrowserNode(QStringLiteral("VellRptHistPrice")), nullptr);
    QComboBox* properties = reportChild<QComboBox>("cmbProperty");
    properties->setFocus();
    QTest::keyClick(properties, Qt::Key_Down);
    ASSERT_EQ(title(), "Price History for Elm Cottage");
    ASSERT_EQ(chart()->RowCount(), 5);

    // A date typed into a box: a click at the start of its text, then the keys and Return (a typed date is
    // taken when the box is left or on Return).
    auto typeDate = [](QDateTimeEdit* picker, const QString& keys) {
        auto* edit = picker->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        // Clicking near the left edge puts the cursor in the first part of the date, so the typed
        // text fills it from the start. The focus then lies with the picker, for which the inner
        // edit field stands in.
        qm::test::clickOn(edit, QPoint(3, edit->height() / 2));
        ASSERT_EQ(QApplication::focusWidget(), picker) << picker->objectName().toStdString();
        qm::test::typeKeys(keys);
        qm::test::pressKey(Qt::Key_Return);
    };
    auto* from = reportChild<QDateTimeEdit>("dtFrom");
    auto* to = reportChild<QDateTimeEdit>("dtTo");
    typeDate(from, QStringLiteral("01/03/2002"));
    EXPECT_EQ(qm::PickerDate(from), QDate(2002, 3, 1));
    // The valuation dated on the lower bound itself is kept, and the one of January 2002 drops
    // out.
    EXPECT_EQ(chart()->RowLabels(), QStringList({"01/03/2002", "01/06/2002", "01/09/2002", "01/01/2003"}));
    typeDate(to, QStringLiteral("01/09/2002"));
    EXPECT_EQ(qm::PickerDate(to), QDate(2002, 9, 1));
    ASSERT_TRUE(chart()->isVisible());
    // The upper bound is inclusive in the same way: the September valuation stays and January 2003
    // goes.
    EXPECT_EQ(chart()->RowLabels(), QStringList({"01/03/2002", "01/06/2002", "01/09/2002"}));
    EXPECT_EQ(chart()->Value(0), 103000.0);
    EXPECT_EQ(chart()->Value(2), 109000.0);

    // A range holding one valuation shows no chart; widened again, the chart comes back.
    typeDate(from, QStringLiteral("02/06/2002"));
    EXPECT_EQ(qm::PickerDate(from), QDate(2002, 6, 2));
    EXPECT_FALSE(chart()->isVisible());
    EXPECT_TRUE(noData()->isVisible());
    typeDate(from, QStringLiteral("01/06/2002"));
    ASSERT_TRUE(chart()->isVisible());
    EXPECT_EQ(chart()->RowLabels(), QStringList({"01/06/2002", "01/09/2002"}));
}

TEST_F(PriceHistoryTest, AFailedAccountLookUpSaysSoAndDrawsNothing)
{
    value(kElmAccount, at(2002, 3, 1), 100000);
    value(kElmAccount, at(2003, 3, 1), 110000);
    ASSERT_NE(clickBrowserNode(QStringLiteral("VellRptHistPrice")), nullptr);
    // The data file changes under the open report: its property table goes.
    ASSERT_EQ(db.RunCommand(QStringLiteral("ALTER TABLE tblProperties RENAME TO tblPropertiesGone")),
              clsADOAccess::Done)
        << errorLogLines().join(QLatin1Char('\n')).toStdString();
    // Dialogs may have been counted before this point, so the check is for exactly one more.
    const int before = dialogs->count();
    QComboBox* properties = reportChild<QComboBox>("cmbProperty");
    properties->setFocus();
    QTest::keyClick(properties, Qt::Key_Down);

    // The title follows the choice in the list even though the account could not be found.
    EXPECT_EQ(title(), "Price History for Elm Cottage");
    ASSERT_EQ(dialogs->count(), before + 1);
    const QString text = dialogs->last().text;
    EXPECT_TRUE(text.startsWith("Transaction Account lookup failed: ")) << text.toStdString();
    EXPECT_GT(text.size(), QStringLiteral("Transaction Account lookup failed: ").size()) << "the reason follows";
    // The reason passes on the database's own message, recognised here by the name of the table.
    EXPECT_TRUE(text.contains("tblProperties")) << text.toStdString();
    EXPECT_FALSE(chart()->isVisible());
    EXPECT_TRUE(noData()->isVisible());

    // With the table back, the same choice draws the valuations.
    ASSERT_EQ(db.RunCommand(QStringLiteral("ALTER TABLE tblPropertiesGone RENAME TO tblProperties")),
              clsADOAccess::Done);
    // The property is already chosen and is the sole entry, so the down key would change nothing;
    // Navigate makes the report look the account up again. The dialog count must stay where it
    // was.
    navigate(elm, "PROP");
    EXPECT_EQ(dialogs->count(), before + 1);
    ASSERT_TRUE(chart()->isVisible());
    EXPECT_EQ(chart()->RowCount(), 2);
}

} // namespace
} // namespace qm::reports::test

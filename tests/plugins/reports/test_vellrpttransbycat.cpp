// The transactions-by-category report in the real main window at 1024x700, reached from the home side bar's
// "View income & expenses" and from its node in the report browser: every control with its caption and tool
// tip and what its events do, income and expense categories in one sequence by name with one grand total,
// sub-categories in the data file's order, no information, the CSV export of the category lines alone, the
// "Custom..." preset that keeps the end date, a second showing, printing and what a failure leaves usable.
#include "categoryreportpage.h"

#include "clock.h"
#include "controls/datepicker.h"
#include "home/reportpluginloader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QImage>
#include <QDir>
#include <QLabel>
#include <QRegularExpression>

namespace qm::reports::test {
namespace {

// Categories of every new data file.
constexpr int kMaintenance = 2;
// The constant is the CategoryID in the data file and the number in the row keys, so kUtilities is
// looked for as CATTITLE5 and kAdvertising as CATTITLE10.
constexpr int kUtilities = 5;
constexpr int kAdvertising = 10;
// Sub-categories of Maintenance, in the data file's order: Plumbing 1, Decorating 4, Appliances 8.
constexpr int kPlumbing = 1;
// A sub-category row joins both numbers in its key: Decorating under Maintenance is CATESUB2_4.
constexpr int kDecorating = 4;
constexpr int kAppliances = 8;

class TransByCatTest : public CategoryReportTest {
protected:
    // The qualified call is needed because this overload hides the base's openReport; unqualified,
    // the name would find this one, which takes no argument, and would not compile.
    QWidget* openReport() { return CategoryReportTest::openReport(QStringLiteral("VellRptTransByCat")); }
    // The caption a user reads on a control, whatever its kind.
    static QString captionOf(QWidget* w)
    {
        // The order decides which caption wins: the controls' own Caption and ButtonText come
        // before Qt's title of a group box and text of a label or button. The widget must not be
        // null.
        for (const char* property : {"Caption", "ButtonText", "title", "text"}) {
            const QVariant v = w->property(property);
            // An invalid variant means that the control has no such property, and the search goes
            // on. A property that exists but is empty is valid and ends the search with an empty
            // caption.
            if (v.isValid())
                return v.toString();
        }
        return QString();
    }
    QString shownText(const char* name) const { return captionOf(reportChild<QWidget>(name)); }
};

// The untouched state is checked first, because the clicks at the end change it. Counting of
// rebuilds starts only after the report is open, so the opening itself is not counted.
TEST_F(TransByCatTest, TheHomeSideBarOpensItWithEveryControlItsCaptionTipAndDefault)
{
    // Going to another section first makes the click on Home a real change of section, wherever
    // the window stood before.
    clickToolbarButton("Tasks");
    clickToolbarButton("Home");
    ASSERT_EQ(window->GetActiveNavBarForm(), "Home");
    // value() gives a null pointer when there is no entry 6, so the ASSERT ends the test before
    // the link is used.
    QLabel* link = window->NavBar(QStringLiteral("Home"))->lblSideBarActions().value(6);
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->text(), "View income & expenses");
    QTest::mouseClick(link, Qt::LeftButton);
    EXPECT_EQ(window->GetActiveUserForm(), "Reports");
    EXPECT_EQ(window->GetActiveNavBarForm(), "Reports");
    ASSERT_NE(report(), nullptr);
    // Opening the report may ask for dialogs, but none of them may be the failure box; its text is
    // printed if one is found.
    for (const qm::DialogRequest& r : dialogs->requests())
        EXPECT_NE(r.title, "A problem has occurred") << r.text.toStdString();
    QStandardItem* node = reportBrowser()->Node(QStringLiteral("VellRptTransByCat"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Transactions by category");
    EXPECT_EQ(node->parent()->text(), "Financial reports");

    const struct {
        const char* name;
        const char* caption;
        const char* tip; // nullptr: none asked for
    } controls[] = {
        {"lblTitle", "Transactions by category", nullptr},
        {"cmdExport", "Export to Excel...", nullptr},
        {"fraItems", "Items to include", nullptr},
        {"fraFilters", "Filters", nullptr},
        {"Label3", "Owner:", nullptr},
        {"chkIncome", "Income", "Check to include only income items"},
        {"chkExpense", "Expense", "Check to include only expense items"},
        {"chkExcludeNonTax", "Only tax-related", "Check to include only those items related to your tax return"},
        {"chkHideUnused", "Hide unused categories", "Check to hide categories with no transactions"},
        {"vbuRefresh", "Refresh", nullptr},
        {"cmdPrint", "Print", nullptr},
        {"Label1", "Category", nullptr},
        {"Label5", "Subcategory", nullptr},
        {"Label6", "Value", nullptr},
        {"lblTax", "Tax", nullptr},
        {"Label4", "Preset Date Range:", nullptr},
        {"Label30", "From:", nullptr},
        {"Label2", "To:", nullptr},
    };
    // SCOPED_TRACE puts the control's name into each failure message of the loop body, which the
    // expectations themselves don't carry.
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        QWidget* w = reportChild<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(captionOf(w), c.caption);
        if (c.tip) {
            EXPECT_EQ(w->toolTip(), c.tip);
        }
    }
    for (const QString& name : screenControls())
        EXPECT_TRUE(showsWhole(report()->findChild<QWidget*>(name))) << name.toStdString();
    const char* optionCaptions[] = {"Everything", "Asset:", "Portfolio:"};
    const char* optionTips[] = {"Include all assets and properties", "Only show transactions relating to a single property",
                                "Only show transactions relating to items in this portfolio"};
    // The chosen option is also the bold one, so i == 0 answers both questions: "Everything" is
    // checked and bold, "Asset:" and "Portfolio:" are neither.
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(option(i), nullptr) << i;
        EXPECT_EQ(option(i)->text(), optionCaptions[i]);
        EXPECT_EQ(option(i)->toolTip(), optionTips[i]);
        EXPECT_EQ(option(i)->isChecked(), i == 0);
        EXPECT_EQ(option(i)->font().bold(), i == 0);
    }
    // "Everything" needs neither a property nor a portfolio, so both lists stay disabled until
    // their option is chosen.
    EXPECT_FALSE(reportChild<QComboBox>("cmbProperties")->isEnabled());
    EXPECT_FALSE(reportChild<QComboBox>("cmbPortfolio")->isEnabled());
    EXPECT_EQ(reportChild<QComboBox>("cmbContacts")->currentText(), "[Any]");
    EXPECT_EQ(reportChild<QComboBox>("cmbContacts")->toolTip(), "Only show assets relating to this owner");
    for (const char* box : {"chkIncome", "chkExpense", "chkHideUnused"})
        EXPECT_TRUE(reportChild<QCheckBox>(box)->isChecked()) << box;
    EXPECT_FALSE(reportChild<QCheckBox>("chkExcludeNonTax")->isChecked());
    auto* presets = reportChild<QComboBox>("cmbDateRange");
    EXPECT_EQ(presets->count(), 15);
    // No preset is selected at first, which agrees with the two empty dates below. With 15
    // entries, index 14 is the last one, and the End key reaches it in the "Custom..." test.
    EXPECT_EQ(presets->currentIndex(), -1);
    EXPECT_EQ(presets->itemText(14), "Custom...");
    // A QDateTimeEdit holds some date at all times, so whether the user sees one has to be asked
    // through PickerHasDate.
    EXPECT_FALSE(qm::PickerHasDate(reportChild<QDateTimeEdit>("dtFrom")));
    EXPECT_FALSE(qm::PickerHasDate(reportChild<QDateTimeEdit>("dtTo")));
    ASSERT_NE(reportChild<QLabel>("lblWorking"), nullptr);
    EXPECT_FALSE(reportChild<QLabel>("lblWorking")->isVisible());
    EXPECT_TRUE(reportChild<QWidget>("lvwReport")->isVisible());

    // Each filter rebuilds the report once.
    watch(report());
    // Each check box is clicked twice, so it is back at its default before the next is tried.
    // Raising the expected count by one per click catches a lost rebuild as well as a double one;
    // the loop ends at 9.
    int expected = 0;
    for (const char* name : {"chkIncome", "chkIncome", "chkExpense", "chkExpense", "chkExcludeNonTax", "chkExcludeNonTax",
                             "chkHideUnused", "chkHideUnused", "vbuRefresh"}) {
        click(name);
        EXPECT_EQ(rebuilds(), ++expected) << name;
    }
    // The preset fills in dates by itself, and those changes must not add rebuilds of their own:
    // the count goes from 9 to 10.
    chooseWithKeys(presets, QStringLiteral("Last week"));
    EXPECT_EQ(rebuilds(), ++expected);
    auto* dtTo = reportChild<QDateTimeEdit>("dtTo");
    dtTo->setFocus();
    // Down changes the date in the box and Return confirms it. The two keys together make one
    // rebuild, the eleventh.
    QTest::keyClick(dtTo, Qt::Key_Down);
    QTest::keyClick(dtTo, Qt::Key_Return);
    EXPECT_EQ(rebuilds(), ++expected) << "a date changed by the user";
}

// The column captions in the grey band over the list read in the window's text colour, bold, as drawn on
// screen: the band's light grey is its border's, not theirs.
TEST_F(TransByCatTest, TheColumnCaptionsReadInTheWindowsTextColourInBold)
{
    clickToolbarButton("Tasks");
    clickToolbarButton("Home");
    QLabel* link = window->NavBar(QStringLiteral("Home"))->lblSideBarActions().value(6);
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton);
    ASSERT_NE(report(), nullptr);
    QWidget* band = reportChild<QWidget>("Shape1");
    ASSERT_NE(band, nullptr);
    // grab() draws the band with its child widgets. The captions must therefore be descendants of
    // the band, which mapTo(band) requires too.
    const QImage drawn = band->grab().toImage();
    // The reference is taken from the report's palette and not from a fixed black. The measurement
    // assumes text darker than the band behind it.
    const QColor text = report()->palette().color(QPalette::WindowText);
    for (const char* name : {"Label1", "Label5", "Label6", "lblTax"}) {
        SCOPED_TRACE(name);
        QLabel* caption = reportChild<QLabel>(name);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->font().bold());
        // The darkest pixel of the caption as the band draws it is the caption's text colour.
        const QRect at = QRect(caption->mapTo(band, QPoint(0, 0)), caption->size()).intersected(band->rect());
        // With an empty area the loop would read no pixel and darkest would stay at 255, which
        // says nothing about the text.
        ASSERT_FALSE(at.isEmpty());
        // The grabbed image is in device pixels while widget geometry is in logical ones. On a
        // display scaled by 2 a band 400 wide gives an image 800 wide, so logical x 10 is read at
        // pixel 20.
        const double ratio = drawn.width() / double(band->width());
        int darkest = 255;
        // QRect's bottom() and right() are the last row and column inside it, so the strict
        // comparison keeps the scaled coordinates within the image.
        for (int y = int(at.top() * ratio); y < int(at.bottom() * ratio); ++y)
            for (int x = int(at.left() * ratio); x < int(at.right() * ratio); ++x)
                darkest = std::min(darkest, qGray(drawn.pixel(x, y)));
        // Smoothed glyph edges mix with the background, so the darkest pixel may miss the exact
        // colour. For black text a grey up to 40 passes, while a light grey such as 192 fails.
        EXPECT_LE(std::abs(darkest - qGray(text.rgb())), 40) << "the caption's text is drawn in grey " << darkest;
    }
}

// The cells of a line follow its key in the order TITLE, ITEM, VALUE, VAT.
TEST_F(TransByCatTest, IncomeAndExpenseByNameWithSubCategoriesInFileOrderAndOneGrandTotal)
{
    add(100, kAdvertising, 250);
    add(100, kRent, 1000);
    ASSERT_NE(openReport(), nullptr);
    // The expense is booked as a positive 250 and is added to the income, not taken from it: 250 +
    // 1,000 gives £1,250.00.
    EXPECT_EQ(lines(), QStringList({"BLANK", "CATTITLE10|Advertising||£250.00|£0.00", "BLANK", "CATTITLE12|Rent||£1,000.00|£0.00",
                                    "VALUETOTALSEP|||_________|_____", "BLANK", "VALUETOTALTITLE||GRAND TOTAL|£1,250.00|£0.00",
                                    "BLANK"}))
        << lines().join('\n').toStdString();
    for (const char* key : {"CATTITLE10", "CATTITLE12", "VALUETOTALTITLE"}) {
        const int row = rows().Find(QString::fromLatin1(key));
        EXPECT_TRUE(rows().Bold(row, QStringLiteral("TITLE"))) << key;
        EXPECT_EQ(rows().Colour(row, QStringLiteral("TITLE")), QColor(0, 0, 255)) << key;
    }
    const int total = rows().Find(QStringLiteral("VALUETOTALTITLE"));
    for (const char* column : {"ITEM", "VALUE", "VAT"})
        EXPECT_TRUE(rows().Bold(total, QString::fromLatin1(column))) << column;

    // Maintenance on three sub-categories, booked in another order than the file's; a refund of utilities
    // (a negative amount of its own) and $100 of rent on the dollar property (£50).
    add(100, kMaintenance, 30, QDate(2004, 5, 1), 0, kAppliances);
    add(100, kMaintenance, 10, QDate(2004, 5, 1), 0, kPlumbing);
    // This is the one booking with tax, so the £3.50 on its own line must return unchanged in the
    // grand total.
    add(110, kMaintenance, 20, QDate(2004, 5, 1), 3.5, kDecorating);
    add(100, kUtilities, -30);
    add(200, kRent, 100);
    // The bookings went straight into the data file behind an open report, which shows them after
    // its next rebuild.
    click("vbuRefresh");
    // 10, 2, 12, 5 is the order by name: Advertising, Maintenance, Rent, Utilities. By number it
    // would be 2, 5, 10, 12. The sub-categories come as 1, 4, 8, which is neither their booking
    // order 8, 1, 4 nor their order by name.
    EXPECT_EQ(keys(), QStringList({"CATTITLE10", "CATTITLE2", "CATESUB2_1", "CATESUB2_4", "CATESUB2_8", "CATTITLE12", "CATTITLE5",
                                   "VALUETOTALSEP", "VALUETOTALTITLE"}));
    EXPECT_EQ(reportRowCells(QStringLiteral("CATTITLE2"), {"TITLE", "VALUE"}), "Maintenance| ") << "nothing booked on it alone";
    EXPECT_EQ(reportRowCells(QStringLiteral("CATESUB2_4"), {"ITEM", "VALUE", "VAT"}), "Decorating|£20.00|£3.50");
    EXPECT_TRUE(rows().Bold(rows().Find(QStringLiteral("CATESUB2_4")), QStringLiteral("TITLE")));
    EXPECT_EQ(reportRowCells(QStringLiteral("CATTITLE5"), {"TITLE", "VALUE"}), "Utilities|-£30.00");
    EXPECT_EQ(reportRowCells(QStringLiteral("CATTITLE12"), {"VALUE"}), "£1,050.00");
    // The total is 250 for advertising, 10 + 20 + 30 for maintenance, 1,000 + 50 for rent and -30
    // for the refund: 1,330.
    EXPECT_EQ(reportRowCells(QStringLiteral("VALUETOTALTITLE"), {"VALUE", "VAT"}), "£1,330.00|£3.50");

    // Income alone; expenses alone.
    click("chkExpense");
    EXPECT_EQ(keys(), QStringList({"CATTITLE12", "VALUETOTALSEP", "VALUETOTALTITLE"}));
    // Expense is ticked again before Income is cleared; with both cleared the report would have
    // nothing to list.
    click("chkExpense");
    click("chkIncome");
    // Without the rent the expenses remain: 250 + 60 - 30 = 280.
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£280.00");
    EXPECT_EQ(rows().Find(QStringLiteral("CATTITLE12")), -1);
}

// Three ways lead to the same single message: no transactions, none in the range, and neither type
// chosen. Between them, showing unused categories must list them all at zero.
TEST_F(TransByCatTest, NoInformationNoCategoryQueryAndEveryCategoryWhenNothingIsHidden)
{
    // No transaction at all: "Everything" holds no account.
    ASSERT_NE(openReport(), nullptr);
    // The message stands in the ITEM cell of the total's row, between two blank rows. That is why
    // row 1 and column ITEM are tested for bold further down.
    const QStringList noInformation{"BLANK", "VALUETOTALTITLE||No information to display.||", "BLANK"};
    EXPECT_EQ(lines(), noInformation);

    // An account with transactions, none of them in the range, while unused categories are hidden.
    add(100, kRent, 1000, QDate(2001, 1, 10));
    chooseWithKeys(reportChild<QComboBox>("cmbDateRange"), QStringLiteral("Next week"));
    EXPECT_EQ(lines(), noInformation);

    // Nothing hidden: every income and expense category with its sub-categories, and a zero total.
    click("chkHideUnused");
    // The expected numbers are counted in the data file, so the test follows its category list.
    // RunCommand returns 0 on success.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblCategory WHERE CategoryType=2 OR CategoryType=3")), 0);
    // The count is copied out before the next command runs, because both results are read through
    // the same db.RecordSet().
    const int categories = db.RecordSet()->Fields(0).toInt();
    // A loan's capital repayment is never listed.
    ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT COUNT(*) FROM tblSubcategory s INNER JOIN tblCategory c ON s.CategoryID=c.CategoryID "
                                           "WHERE (c.CategoryType=2 OR c.CategoryType=3) AND s.SubcategoryID<>292")),
              0);
    const int subcategories = db.RecordSet()->Fields(0).toInt();
    EXPECT_EQ(keys().filter(QRegularExpression(QStringLiteral("^CATTITLE"))).size(), categories);
    EXPECT_EQ(keys().filter(QRegularExpression(QStringLiteral("^CATESUB"))).size(), subcategories);
    EXPECT_EQ(reportRowCells(QStringLiteral("VALUETOTALTITLE"), {"ITEM", "VALUE", "VAT"}), "GRAND TOTAL|£0.00|£0.00");
    EXPECT_EQ(keys().first(), "CATTITLE10") << "\"Advertising\", an expense, comes first by name";
    // CATESUB430_292 is the repayment left out of the count above; the three category titles must
    // be absent as well.
    for (const char* special : {"CATTITLE414", "CATTITLE435", "CATTITLE436", "CATESUB430_292"})
        EXPECT_EQ(rows().Find(QLatin1String(special)), -1) << special;

    // Neither type: the category table is not even read.
    click("chkIncome");
    click("chkExpense");
    // With the table renamed, a query on it would fail and bring up a box, as the failed-build
    // test shows. An unchanged number of dialogs therefore proves that no such query ran.
    exec("ALTER TABLE tblCategory RENAME TO tblCategoryAway");
    const int asked = dialogs->count();
    click("vbuRefresh");
    EXPECT_EQ(dialogs->count(), asked);
    EXPECT_EQ(lines(), noInformation);
    EXPECT_TRUE(rows().Bold(1, QStringLiteral("ITEM")));
    // The export runs while the table is still away and succeeds with the header line alone; the
    // message row is not written.
    exportTo(QStringLiteral("none.csv"));
    EXPECT_EQ(dialogs->last().title, "Finished");
    EXPECT_EQ(fileBytes("none.csv"), QByteArray("\"Category\",\"Subcategory\",\"Amount\",\"Tax\"\r\n"));
    exec("ALTER TABLE tblCategoryAway RENAME TO tblCategory");
}

// The bookings are added out of name order, and the file must still follow the report's order. The
// blank, separator and total rows are left out.
TEST_F(TransByCatTest, TheExportHoldsTheHeaderAndTheCategoryLinesOnly)
{
    add(100, kRent, 1000);
    add(100, kAdvertising, 250, QDate(2004, 5, 1), 50);
    add(100, kMaintenance, 100, QDate(2004, 5, 1), 17.5, kPlumbing);
    // The new name tests two rules of the file at once, with its leading plus sign and its
    // embedded quotes.
    exec("UPDATE tblCategory SET Display='+Ads \"online\"' WHERE CategoryID=10");
    ASSERT_NE(openReport(), nullptr);
    expectExportFinished(QStringLiteral("bycat.csv"));
    // A leading plus gets an apostrophe, so that a spreadsheet takes the cell as text and not as a
    // formula, and inner quotes are doubled. Amounts are bare numbers, 17.5 and not £17.50, and
    // Maintenance, blank on screen, is written as 0.
    EXPECT_EQ(fileBytes("bycat.csv"), QByteArray("\"Category\",\"Subcategory\",\"Amount\",\"Tax\"\r\n"
                                                 "\"'+Ads \"\"online\"\"\",\"\",\"250\",\"50\"\r\n"
                                                 "\"Maintenance\",\"\",\"0\",\"0\"\r\n"
                                                 "\"\",\"Plumbing\",\"100\",\"17.5\"\r\n"
                                                 "\"Rent\",\"\",\"1000\",\"0\"\r\n"));

    // Cancelled: no file, no message.
    expectCancelledExportWritesNothing(1);

    expectUnwritableExportSaysError();
}

TEST_F(TransByCatTest, CustomMakesTodayTheStartKeepsTheEndAndWaitsForTheUser)
{
    // The clock is set before the report opens, so the presets count from 15 July 2004 and "Last
    // year" means 2003.
    setNow(QDateTime(QDate(2004, 7, 15), QTime(10, 0)));
    add(100, kRent, 1000, QDate(2003, 3, 1));
    add(100, kRent, 300, QDate(2004, 2, 1));
    ASSERT_NE(openReport(), nullptr);
    auto* presets = reportChild<QComboBox>("cmbDateRange");
    auto* dtFrom = reportChild<QDateTimeEdit>("dtFrom");
    auto* dtTo = reportChild<QDateTimeEdit>("dtTo");
    chooseWithKeys(presets, QStringLiteral("Last year"));
    EXPECT_EQ(qm::PickerDate(dtTo), QDate(2003, 12, 31));
    // Only the booking of 1 March 2003 lies in that year; the 300 of February 2004 does not.
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£1,000.00");

    const int before = rebuilds();
    // End selects the last entry. The start then lies after the kept end, so the range is not yet
    // a sensible one, and the report waits for the user to finish it.
    QTest::keyClick(presets, Qt::Key_End);
    EXPECT_EQ(presets->currentText(), "Custom...");
    EXPECT_EQ(qm::PickerDate(dtFrom), QDate(2004, 7, 15));
    EXPECT_EQ(qm::PickerDate(dtTo), QDate(2003, 12, 31));
    EXPECT_TRUE(dtFrom->hasFocus());
    EXPECT_EQ(rebuilds(), before);

    // The user then sets the start back two years in its year part and confirms: the report follows once.
    QTest::keyClick(dtFrom, Qt::Key_End);
    QTest::keyClick(dtFrom, Qt::Key_Down);
    QTest::keyClick(dtFrom, Qt::Key_Down);
    EXPECT_EQ(rebuilds(), before) << "a date being changed in the box waits for Return or the box being left";
    QTest::keyClick(dtFrom, Qt::Key_Return);
    // Two steps down in the year part turn 2004 into 2002; day and month stay.
    EXPECT_EQ(qm::PickerDate(dtFrom), QDate(2002, 7, 15));
    EXPECT_EQ(rebuilds(), before + 1);
    // The range now runs from 15 July 2002 to 31 December 2003, which again holds the 1,000 and
    // not the 300.
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£1,000.00");

    // "No date restriction" opens both ends.
    chooseWithKeys(presets, QStringLiteral("No date restriction"));
    EXPECT_FALSE(qm::PickerHasDate(dtFrom));
    EXPECT_FALSE(qm::PickerHasDate(dtTo));
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£1,300.00");
}

// The selections are first moved away from their defaults, as otherwise a reload that resets them
// could not be told from no reload.
TEST_F(TransByCatTest, ShownAgainItReloadsItsListsAndRebuildsOnce)
{
    add(100, kRent, 1000);
    add(200, kRent, 400);
    ASSERT_NE(openReport(), nullptr);
    clickWidget(option(1));
    auto* holdings = reportChild<QComboBox>("cmbProperties");
    QTest::keyClick(holdings, Qt::Key_Down);
    EXPECT_EQ(holdings->currentText(), "Maple House");
    auto* owner = reportChild<QComboBox>("cmbContacts");
    owner->showPopup();
    // Home goes to "[Any]" at the top of the open list, Down to Bob, and Return takes him. The
    // keys go to the popup's view, which handles them while the list is open.
    QTest::keyClick(owner->view(), Qt::Key_Home);
    QTest::keyClick(owner->view(), Qt::Key_Down);
    QTest::keyClick(owner->view(), Qt::Key_Return);
    EXPECT_EQ(owner->currentText(), "Bob");
    // Maple House has 400 dollars of rent, shown as £200.00 at two dollars to the pound.
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£200.00");

    const int before = rebuilds();
    // Showing the report again refills its lists and resets their selections. These changes must
    // not set off rebuilds of their own beside the one for the showing.
    report()->hide();
    report()->show();
    EXPECT_EQ(rebuilds(), before + 1);
    EXPECT_EQ(owner->currentText(), "[Any]");
    EXPECT_EQ(holdings->currentIndex(), 0);
    EXPECT_EQ(holdings->currentText(), "Elm Cottage");
    EXPECT_EQ(reportChild<QComboBox>("cmbPortfolio")->currentText(), "Lettings");
    // The amount also proves that the "Asset:" option was kept: "Everything" would give 1,000 +
    // 200 = £1,200.00.
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£1,000.00") << "the first holding, any owner";
}

TEST_F(TransByCatTest, PrintsItsTitleAndColumnTitles)
{
    add(100, kRent, 1000);
    add(100, kAdvertising, 250);
    ASSERT_NE(openReport(), nullptr);
    const QStringList pages = printReportToPdf();
    ASSERT_FALSE(pages.isEmpty());
    // The date comes from the application's clock, the same source the report's title must use, in
    // the long format of the current locale.
    const QString title =
        QStringLiteral("Transactions by category as at ") + QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + ':';
    EXPECT_TRUE(pages.first().contains(title)) << pages.first().toStdString();
    // All pages are joined, since the grand total may fall on a later page than the headings.
    const QString text = pages.join('\n');
    // The printed headings differ from those on screen, with Item and VAT where the captions say
    // Subcategory and Tax. fromUtf8 is needed for the pound sign, which takes two bytes in UTF-8.
    for (const char* word : {"Category", "Item", "Value", "VAT", "Advertising", "GRAND TOTAL", "£1,250.00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;
}

// Here both types are chosen, so the renamed table is really queried and the rebuild fails. The
// list is hidden, but the controls needed for another try must stay enabled.
TEST_F(TransByCatTest, AFailedBuildLeavesTheScopeFiltersAndDatesUsable)
{
    add(100, kRent, 1000);
    add(200, kRent, 400);
    ASSERT_NE(openReport(), nullptr);
    exec("ALTER TABLE tblCategory RENAME TO tblCategoryAway");
    click("vbuRefresh");
    EXPECT_EQ(dialogs->last().title, "The request could not be completed");
    EXPECT_TRUE(dialogs->last().text.contains("Otherdata: Sub: Display")) << dialogs->last().text.toStdString();
    EXPECT_FALSE(control()->lvwReport()->isVisible());
    for (const char* name : {"fraItems", "fraFilters", "dtFrom", "dtTo"})
        EXPECT_TRUE(reportChild<QWidget>(name)->isEnabled()) << name;

    // Another scope, once the file is whole again.
    exec("ALTER TABLE tblCategoryAway RENAME TO tblCategory");
    // Choosing a scope is enough to recover, without a click on Refresh: the list returns, and
    // Down moves on to the second property with its £200.00.
    clickWidget(option(1));
    QTest::keyClick(reportChild<QComboBox>("cmbProperties"), Qt::Key_Down);
    EXPECT_TRUE(control()->lvwReport()->isVisible());
    EXPECT_EQ(valueOf(QStringLiteral("VALUETOTALTITLE")), "£200.00");
}

TEST_F(TransByCatTest, NothingRebuildsBeforeTheListsAreFirstLoaded)
{
    // The check boxes named are the four filters whose clicks each caused a rebuild in the first
    // test; before the lists are loaded they must cause none.
    expectNothingRebuildsBeforeTheListsAreLoaded(QStringLiteral("VellRptTransByCat.TransByCat"), {"chkIncome", "chkExpense", "chkExcludeNonTax", "chkHideUnused"});
}

} // namespace
} // namespace qm::reports::test

// The books as a landlord reads them, in the started program (Reports reached by the toolbar, each report by
// its node in the report browser): the staged sample file, a file built through the wizards and the register
// by a new user, and a file of an earlier build read by the profit
// and loss, income tax, transactions by category, capital gains, property summary and performance reports and
// the register's totals. Only money received and paid counts: no information-only deposit, no purchase price,
// no valuation, no transfer between the owner's own accounts as income (the register still counts it: the
// money moved), a mortgage payment once by its interest (its capital repayment is no expense), its parts
// adding up to the payment.
#include "realwindowfixture.h"

#include "bookrules.h"
#include "clsadoaccess.h"
#include "controls/datepicker.h"
#include "controls/vbuflattextbutton.h"
#include "clsexchangerates.h"
#include "convert/conversions.h"
#include "home/datareports.h"
#include "home/frmuserreports.h"
#include "oledate.h"
#include "qmdatatest.h"
#include "qmglobal.h"
#include "registry.h"
#include "reportcontrol.h"
#include "reportrowmodel.h"
#include "settings/appstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QAction>
#include <QPointer>
#include <QRadioButton>
#include <QTest>
#include <QTreeView>

#include <cmath>

namespace {

using qm::reports::ReportControl;
using qm::reports::ReportRowModel;

constexpr int kPounds = 24;

class LandlordBooks : public qm::test::RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        // The staged "Plugins" entries of the installation's store, read before the start as an installed
        // program finds them.
        ASSERT_TRUE(QFile::copy(qm::test::stageDir() + QStringLiteral("/installation-registry.json"),
                                path(QStringLiteral("installation-registry.json"))));
        qm::RegistryStore::instance().reload();
    }
    // The day the staged sample file was written (its rows are dated from it): the value date of its bank
    // account. The clock stands at that day, so no scheduled payment falls due at the start.
    // The program started on the sample at 1024x700, the clock at noon of the sample's day; that day (invalid,
    // after a failure, when it cannot be read).
    QDate startOnSampleDay()
    {
        const QDate today = sampleDay();
        EXPECT_TRUE(today.isValid()) << "the sample's day";
        if (!today.isValid())
            return {};
        setNow(QDateTime(today, QTime(12, 0)));
        startProgram({1024, 700});
        return today;
    }
    QDate sampleDay()
    {
        clsADOAccess staged;
        qm::test::attachDataFile(staged, qm::test::stageDir(), QStringLiteral("sample.mdb"));
        staged.setReadOnly(true);
        QVariant day;
        staged.GetField(QStringLiteral("CurrentValueDate"), day, QStringLiteral("tblAssets"),
                        QStringLiteral("SELECT CurrentValueDate FROM tblAssets WHERE AssetName='Property deposit account'"));
        staged.Disconnect();
        return qm::oleDateToDate(day.toDouble());
    }
    // A query on the staged sample file itself, before the program has opened (and changed) a copy of it.
    QVariant stagedValue(const QString& sql)
    {
        clsADOAccess staged;
        qm::test::attachDataFile(staged, qm::test::stageDir(), QStringLiteral("sample.mdb"));
        staged.setReadOnly(true);
        QVariant v;
        staged.GetField(QStringLiteral("v"), v, QString(), sql);
        staged.Disconnect();
        return v;
    }
    // The register's totals on show: "Total in", "Total out" and "Balance", as "in | out | balance".
    std::string registerTotals() const
    {
        QStringList totals;
        for (const char* name : {"lblTotalIn", "lblTotalOut", "lblTotalAmount"}) {
            auto* label = page() ? page()->findChild<QLabel*>(QLatin1String(name)) : nullptr;
            totals << (label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name)));
        }
        return totals.join(QStringLiteral(" | ")).toStdString();
    }
    std::string totals(double in, double out, double balance) const
    {
        return (pounds(in) + QStringLiteral(" | ") + pounds(out) + QStringLiteral(" | ") + pounds(balance)).toStdString();
    }
    // The row of the performance summary whose item is `item`, as "gross yield|basic return|total return".
    std::string performanceRow(const QString& item) const
    {
        return performanceCells(item).toStdString();
    }
    QString performanceCells(const QString& item) const
    {
        for (int r = 0; r < rows().Count(); ++r)
            if (rows().Text(r, QStringLiteral("ITEM")).trimmed() == item || rows().Text(r, QStringLiteral("TITLE")).trimmed() == item)
                return QStringList{rows().Text(r, QStringLiteral("GYIELD")), rows().Text(r, QStringLiteral("BASICCASHRETURN")),
                                   rows().Text(r, QStringLiteral("TRETURN"))}
                    .join(QLatin1Char('|'));
        return QStringLiteral("<no row %1>").arg(item);
    }
    static QString percent(double ratio) { return QLocale().toString(std::round(ratio * 1000.0) / 10.0, 'f', 1) + QLocale().percent(); }

    // A query on the open data file, as the program's own connection reads it.
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        if (!gDBAccess || gDBAccess->RunCommand(sql, params) != 0 || gDBAccess->RecordSet()->Eof())
            return {};
        return gDBAccess->RecordSet()->Fields(0);
    }

    // Home, then Reports by the toolbar, then the report's node in the browser.
    ReportControl* openReport(const QString& title) { return qobject_cast<ReportControl*>(openReportFromBrowser(title)); }
    ReportControl* shown() const
    {
        auto* reports = qobject_cast<frmUserReports*>(page());
        return reports ? qobject_cast<ReportControl*>(reports->ctlDynamic()) : nullptr;
    }
    template <typename T = QWidget> T* control(const char* name) const
    {
        return shown() ? shown()->findChild<T*>(QLatin1String(name)) : nullptr;
    }
    ReportRowModel& rows() const { return *shown()->Rows(); }
    QString cell(const QString& key, const char* column) const
    {
        const int r = rows().Find(key);
        return r < 0 ? QStringLiteral("<no row %1>").arg(key) : rows().Text(r, QLatin1String(column)).trimmed();
    }
    // The category rows of the report ("CATTITLE..." and "CATESUB...").
    QStringList categoryKeys() const
    {
        QStringList keys;
        for (int r = 0; r < rows().Count(); ++r)
            if (rows().Key(r).startsWith(QLatin1String("CAT")))
                keys << rows().Key(r);
        return keys;
    }
    // The entry of a drop-down list chosen with the arrow keys on the box itself.
    void choose(const char* combo, const QString& text)
    {
        auto* box = control<QComboBox>(combo);
        ASSERT_NE(box, nullptr) << combo;
        const int target = box->findText(text);
        ASSERT_GE(target, 0) << text.toStdString();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        while (box->currentIndex() < target)
            QTest::keyClick(box, Qt::Key_Down);
        settle();
        ASSERT_EQ(box->currentText(), text);
    }
    QString pounds(double amount, int decimals = 2) const
    {
        return qobject_cast<clsExchangeRates*>(gExRate)->FormatInCurrency(amount, kPounds, decimals);
    }
};

// The sample portfolio over its year, every date: three lets, a bank account with its interest and a
// transfer from the owner, a mortgage paid monthly, and the running costs.
TEST_F(LandlordBooks, TheSampleFileReadsAsALandlordsBooks)
{
    const QDate today = startOnSampleDay();
    if (!today.isValid() || HasFatalFailure())
        return;

    // Worked out by hand from the sample's year:
    // income: rent 12 months x (850 + 725 + 950) = 30,300; bank interest 7.45 + 7.55 + ... + 8.55 (12 months)
    //   = 12 x 7.45 + 0.1 x (0 + 1 + ... + 11) = 89.40 + 6.60 = 96.00; the 1,000 top-up is the owner's own money
    //   moved in (a transfer) and the three deposits (980, 835, 1,095) are held, not earned: neither counts.
    //   Income 30,396.00.
    // expenses: insurance 3 x 412.80 = 1,238.40; safety certificates 3 x 78 + 240 = 474.00; maintenance
    //   186.50 + 2,450 + 96 + 820 + 330 = 3,882.50 (the decorator's split counts by its two parts); ground rent
    //   and charges 1,340.00; the agent's 12 % of 725 = 87.00 for each month whose fee fell due (two days after
    //   the rent of the 15th: the last month's not yet on the 15th and 16th); the mortgage interest of the
    //   lender's statement lines. The capital repaid, the purchase prices and the valuations are no expense.
    const int fees = (today.day() == 15 || today.day() == 16) ? 11 : 12;
    const double interest = value(QStringLiteral("SELECT SUM(Amount) FROM tblTransactions WHERE SubcategoryID=291")).toDouble();
    ASSERT_GT(interest, 2000) << "a year of interest at 4.2 % on about 70,000";
    ASSERT_LT(interest, 4000);
    const double income = 30300 + 96;
    const double expenses = 1238.40 + 474 + 3882.50 + 1340 + 87.0 * fees + interest;

    ReportControl* report = openReport(QStringLiteral("Profit & Loss Sheet"));
    ASSERT_NE(report, nullptr);
    // Every date: the pickers start empty.
    EXPECT_EQ(categoryKeys(), QStringList({"CATTITLE14", "CATTITLE12", "CATTITLE7", "CATTITLE3", "CATESUB3_10", "CATTITLE4",
                                           "CATESUB4_14", "CATTITLE430", "CATESUB430_291", "CATTITLE2", "CATESUB2_4", "CATESUB2_2",
                                           "CATESUB2_6", "CATESUB2_3", "CATESUB2_1", "CATTITLE9", "CATESUB9_25", "CATESUB9_24"}))
        << categoryKeys().join(' ').toStdString();
    EXPECT_EQ(cell("CATTITLE12", "VALUE"), pounds(30300));
    EXPECT_EQ(cell("CATESUB430_291", "ITEM"), "Interest");
    EXPECT_EQ(cell("CATESUB430_291", "VALUE"), pounds(interest));
    EXPECT_EQ(cell("CATTITLE430", "VALUE"), "") << "the whole payment counts nowhere";
    EXPECT_EQ(cell("VALUESUBTOTALINCOME", "VALUE"), pounds(income));
    EXPECT_EQ(cell("VALUESUBTOTALEXPENSE", "VALUE"), pounds(expenses));
    EXPECT_EQ(cell("VALUETOTALTITLE", "VALUE"), pounds(income - expenses));

    // The income tax report, every date, only tax-related (as it opens): the rent, the bank interest and every
    // cost above are on the tax return, the mortgage by its interest.
    report = openReport(QStringLiteral("Income Tax Report"));
    ASSERT_NE(report, nullptr);
    EXPECT_TRUE(control<QCheckBox>("chkExcludeNonTax")->isChecked());
    choose("cmbDateRange", QStringLiteral("No date restriction"));
    EXPECT_EQ(cell("CATTITLE12", "VALUE"), pounds(30300));
    EXPECT_EQ(cell("CATESUB430_291", "VALUE"), pounds(interest));
    EXPECT_EQ(cell("VALUETOTALTITLE", "ITEM"), "TOTAL PROFIT/LOSS");
    EXPECT_EQ(cell("VALUETOTALTITLE", "VALUE"), pounds(income - expenses));

    // Transactions by category: one alphabetical list, the grand total the plain sum of every listed
    // category; every cell of the category and sub-category rows bold and blue.
    report = openReport(QStringLiteral("Transactions by category"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(categoryKeys(), QStringList({"CATTITLE7", "CATTITLE3", "CATESUB3_10", "CATTITLE14", "CATTITLE4", "CATESUB4_14",
                                           "CATTITLE430", "CATESUB430_291", "CATTITLE2", "CATESUB2_1", "CATESUB2_2", "CATESUB2_3",
                                           "CATESUB2_4", "CATESUB2_6", "CATTITLE12", "CATTITLE9", "CATESUB9_24", "CATESUB9_25"}))
        << categoryKeys().join(' ').toStdString();
    EXPECT_EQ(cell("VALUETOTALTITLE", "VALUE"), pounds(income + expenses));
    for (const QString& key : categoryKeys()) {
        const int r = rows().Find(key);
        for (const char* column : {"TITLE", "ITEM", "VALUE", "VAT"}) {
            if (key.startsWith(QLatin1String("CATESUB")) && QLatin1String(column) == QLatin1String("TITLE"))
                continue; // empty
            EXPECT_TRUE(rows().Bold(r, QLatin1String(column))) << key.toStdString() << " " << column;
            EXPECT_EQ(rows().Colour(r, QLatin1String(column)), QColor(0, 0, 255)) << key.toStdString() << " " << column;
        }
    }

    // Capital gains: value less purchase cost; no capital spend anywhere (the purchase price is the cost,
    // not spend on top of it): 212,000 - 145,000 = 67,000; 131,500 - 118,000 = 13,500; 201,000 - 189,500 =
    // 11,500; the bank account 4,500 + 96 + 1,000 = 5,596 (bought for nothing); the ISA 23,850 - 20,000 =
    // 3,850. Total 101,446.
    report = openReport(QStringLiteral("Capital Gains"));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(cell("VALUETOTALTITLE", "GAIN"), pounds(101446, 0));
    for (int r = 0; r < rows().Count(); ++r) {
        const QString key = rows().Key(r);
        if ((key.startsWith(QLatin1Char('P')) || key.startsWith(QLatin1Char('A'))) && !key.endsWith(QLatin1String("TITLE"))) {
            EXPECT_EQ(rows().Text(r, QStringLiteral("SPEND")).trimmed(), pounds(0, 0)) << key.toStdString();
        }
    }

    // The property summary of Cherry Tree Road: no qualifying spend, a gain of 67,000.
    report = openReport(QStringLiteral("Property Summary"));
    ASSERT_NE(report, nullptr);
    choose("cmbProperty", QStringLiteral("14 Cherry Tree Road"));
    auto* spend = report->findChild<QLabel*>(QStringLiteral("lblCostBaseSpend"));
    auto* gain = report->findChild<QLabel*>(QStringLiteral("lblCapitalGain"));
    ASSERT_NE(spend, nullptr);
    ASSERT_NE(gain, nullptr);
    EXPECT_EQ(spend->text(), QStringLiteral("Qualifying capital spend: ") + pounds(0, 0));
    EXPECT_EQ(gain->text(), QStringLiteral("Chargeable Capital Gain: ") + pounds(67000, 0));

    // The performance summary over the last twelve months (as it opens). The deposit account is worth its
    // balance, 4,500 + 96 + 1,000 = 5,596; its income is the interest alone, 96 (the 1,000 top-up is the
    // owner's own money): gross yield 96 / 5,596 = 1.7 % (not 1,096 / 5,596 = 19.6 %). Bought for nothing, it
    // has no return on cash.
    ASSERT_NE(openReport(QStringLiteral("Performance Summary")), nullptr);
    EXPECT_EQ(performanceRow(QStringLiteral("Property deposit account")), "1.7%|0.0%|0.0%");
    // Overall: value 212,000 + 131,500 + 201,000 + 5,596 + 23,850 (the ISA) = 573,946; income 30,396 (above);
    // cash spent 145,000 + 118,000 + 189,500 + 20,000 = 472,500. Gross yield 30,396 / 573,946 = 5.3 %, basic
    // return on cash 30,396 / 472,500 = 6.4 %. Total return (value + income ever - costs ever - cash spent -
    // the mortgage still owed) / cash spent, the costs ever being those of the properties' own accounts (the
    // mortgage is paid from its own): 1,238.40 + 474 + 3,882.50 + 1,340 + the agent's fees, every income and
    // cost of the sample lying in its year. With the top-up counted each would be 1,000 more: 5.5 %, 6.6 %.
    const double owed = value(QStringLiteral("SELECT AmountOutstanding FROM tblLoans")).toDouble();
    ASSERT_GT(owed, 60000);
    ASSERT_LT(owed, 80000);
    const double costsEver = 1238.40 + 474 + 3882.50 + 1340 + 87.0 * fees;
    EXPECT_EQ(performanceRow(QStringLiteral("Overall")),
              (QStringLiteral("5.3%|6.4%|") + percent((573946 + income - costsEver - 472500 - owed) / 472500)).toStdString());

    // The deposit account's register still counts the top-up: the money did come into that account. In 96 +
    // 1,000 = 1,096.00, nothing out, balance the opening 4,500 + 1,096 = 5,596.00.
    ASSERT_NE(openRegister(QStringLiteral("Property deposit account")), nullptr);
    EXPECT_EQ(registerTotals(), totals(1096, 0, 5596));
}

// The mortgage's payment falls due while the program is closed; started on that day, the program records it.
// Worked out as the lender does: the month's interest is the balance owed times 4.2 % / 12, in pence; the
// capital repaid is the rest of the scheduled payment, so the parts add up to the payment; the balance falls
// by the capital.
TEST_F(LandlordBooks, TheSamplesMortgagePaymentIsItsPartsAndLowersTheBalanceByItsCapital)
{
    const QDate due = qm::oleDateToDate(stagedValue(QStringLiteral("SELECT TransactionDate AS v FROM tblScheduledItems WHERE Type=9")).toDouble());
    const double scheduled = stagedValue(QStringLiteral("SELECT Amount AS v FROM tblScheduledItems WHERE Type=9")).toDouble();
    const double owed = stagedValue(QStringLiteral("SELECT AmountOutstanding AS v FROM tblLoans")).toDouble();
    ASSERT_TRUE(due.isValid());
    ASSERT_GT(scheduled, 400) << "the sample's mortgage of 108,750 over 25 years at 4.2 %";
    ASSERT_LT(scheduled, 800);
    setNow(QDateTime(due, QTime(9, 0)));
    startProgram({1024, 700});
    if (HasFatalFailure())
        return;

    const double interest = qm::roundHalfEven(owed * 0.042 / 12, 2);
    const double capital = qm::roundHalfEven(scheduled - interest, 2);
    const QString paid = QStringLiteral("SELECT SUM(Amount) FROM tblTransactions WHERE AccountID=(SELECT TransactionAccountID FROM tblLoans) "
                                        "AND TransactionDate=? AND ");
    const QVariantList day{qm::toOleDate(due)};
    EXPECT_DOUBLE_EQ(value(paid + QStringLiteral("SpID=0 AND Type=3"), day).toDouble(), scheduled) << "the payment as scheduled";
    EXPECT_DOUBLE_EQ(value(paid + QStringLiteral("SubcategoryID=291"), day).toDouble(), interest);
    EXPECT_DOUBLE_EQ(value(paid + QStringLiteral("SubcategoryID=292"), day).toDouble(), capital);
    EXPECT_NEAR(value(paid + QStringLiteral("Type=6"), day).toDouble(), owed - capital, 0.001);
    EXPECT_NEAR(value(QStringLiteral("SELECT AmountOutstanding FROM tblLoans")).toDouble(), owed - capital, 0.001);
}

// Dates typed after a preset are taken even when they are the dates typed before the preset: the figures
// are always those of the dates the boxes show.
TEST_F(LandlordBooks, TheProfitAndLossFollowsDatesTypedAfterAPreset)
{
    const QDate today = startOnSampleDay();
    if (!today.isValid() || HasFatalFailure())
        return;
    // From 1 January 2000 to 31 December 2099 holds the sample's whole year (worked out by hand above):
    // rent 12 x (850 + 725 + 950) = 30,300; with the bank interest of 96.00, income 30,396.00. "Next year"
    // (today to a year from today) holds at most the rows of today: not the year's rent.
    ReportControl* report = openReport(QStringLiteral("Profit & Loss Sheet"));
    ASSERT_NE(report, nullptr);
    auto* from = control<QDateTimeEdit>("dtFrom");
    auto* to = control<QDateTimeEdit>("dtTo");
    ASSERT_TRUE(from && to);
    const auto typeDate = [&](QDateTimeEdit* box, const QString& keys) {
        auto* edit = box->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        clickOn(edit, QPoint(3, edit->height() / 2));
        typeKeys(keys);
        pressKey(Qt::Key_Return);
        settle();
    };
    const auto typeRange = [&] {
        typeDate(from, QStringLiteral("01/01/2000"));
        typeDate(to, QStringLiteral("31/12/2099"));
        EXPECT_EQ(qm::PickerDate(from), QDate(2000, 1, 1));
        EXPECT_EQ(qm::PickerDate(to), QDate(2099, 12, 31));
        EXPECT_EQ(cell("CATTITLE12", "VALUE"), pounds(30300));
        EXPECT_EQ(cell("VALUESUBTOTALINCOME", "VALUE"), pounds(30396));
    };
    typeRange();
    choose("cmbDateRange", QStringLiteral("Next year"));
    EXPECT_EQ(qm::PickerDate(from), today);
    EXPECT_EQ(qm::PickerDate(to), today.addYears(1));
    EXPECT_NE(cell("CATTITLE12", "VALUE"), pounds(30300)) << "the preset built nothing";
    EXPECT_NE(cell("VALUESUBTOTALINCOME", "VALUE"), pounds(30396));
    // The dates typed before, typed again: the report is built for them.
    typeRange();
    // "Custom..." sets From to today and builds nothing yet; leaving From as it stands builds the report for
    // the dates the boxes show (from today on: not the year's rent).
    choose("cmbDateRange", QStringLiteral("Custom..."));
    ASSERT_EQ(focused(), from);
    EXPECT_EQ(qm::PickerDate(from), today);
    EXPECT_EQ(cell("CATTITLE12", "VALUE"), pounds(30300)) << "the last preset before it, no restriction, holds every date";
    pressKey(Qt::Key_Tab);
    settle();
    EXPECT_NE(cell("CATTITLE12", "VALUE"), pounds(30300)) << "the boxes and the figures disagree";
}

// A file of an earlier build kept the reserved rows as plain income and expense. Opened, it reads as a new
// file does; the user's own categories keep their flags, and a second opening changes nothing.
TEST_F(LandlordBooks, AFileOfAnEarlierBuildIsMendedWhenOpened)
{
    const QString file = path(QStringLiteral("older.mdb"));
    ASSERT_TRUE(QFile::copy(qm::test::templateFile(), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    {
        clsADOAccess older;
        qm::test::attachDataFile(older, folder(), QStringLiteral("older.mdb"));
        const char* statements[] = {
            "UPDATE tblCategory SET CategoryType=3, PurchaseCostAdj=1 WHERE CategoryID=414",
            "UPDATE tblCategory SET CategoryType=3 WHERE CategoryID=435",
            "UPDATE tblCategory SET CategoryType=2 WHERE CategoryID=436",
            "UPDATE tblCategory SET TaxDeductable=0 WHERE CategoryID IN (430, 12)",
            // The user's own: a capital-spend category and the rent left untaxed.
            "INSERT INTO tblCategory (CategoryID, Display, CategoryType, PurchaseCostAdj) VALUES (900, 'Extension', 3, 1)",
            "INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, PurchaseCost, CurrentValue) "
            "VALUES (1, '12 Mill Lane', 1, 24, 150000, 150000)",
            "INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID, PropertyID, Currency) VALUES (1, 'Mill Lane loan', 2, 1, 24)",
            "UPDATE tblSettings SET NextTranAcc=3",
            // Bought for 150,000 (with its valuation), a month of rent, a repair, a loan payment of 600 as the run
            // writes it (capital 250, interest 350) and the deposit, held for information.
            "INSERT INTO tblTransactions (TransactionID, AccountID, Type, Amount, TransactionDate, CategoryID, SubcategoryID, SpID, "
            "InformationOnly) VALUES (1, 1, 4, 150000, 45000, 414, -1, 0, 0), (2, 1, 6, 150000, 45000, 435, -1, 0, 0), "
            "(3, 1, 2, 950, 45001, 12, -1, 0, 0), (4, 1, 3, 240, 45002, 2, 9, 0, 0), (5, 2, 3, 600, 45003, 430, -1, 0, 0), "
            "(6, 2, 3, 250, 45003, 430, 292, 5, 0), (7, 2, 3, 350, 45003, 430, 291, 5, 0), (8, 1, 2, 1095, 45001, 315, -1, 0, 1)",
        };
        for (const char* sql : statements)
            ASSERT_EQ(older.RunCommand(QString::fromLatin1(sql)), 0) << sql;
        older.Disconnect();
    }
    startProgram({1024, 700}, file);
    if (HasFatalFailure())
        return;

    struct Row { int id; int type; bool tax; bool capital; };
    for (const Row& r : {Row{414, 6, false, false}, Row{435, 6, false, false}, Row{436, 6, false, false}, Row{430, 3, true, false},
                         Row{900, 3, false, true}, Row{12, 2, false, false}}) {
        EXPECT_EQ(value(QStringLiteral("SELECT CategoryType FROM tblCategory WHERE CategoryID=?"), {r.id}).toInt(), r.type) << r.id;
        EXPECT_EQ(value(QStringLiteral("SELECT TaxDeductable FROM tblCategory WHERE CategoryID=?"), {r.id}).toInt() != 0, r.tax) << r.id;
        EXPECT_EQ(value(QStringLiteral("SELECT PurchaseCostAdj FROM tblCategory WHERE CategoryID=?"), {r.id}).toInt() != 0, r.capital)
            << r.id;
    }

    // Rent 950 less the repair 240 and the interest 350: 360. Not the purchase, the valuation, the capital
    // repaid, the whole payment a second time or the deposit.
    ASSERT_NE(openReport(QStringLiteral("Profit & Loss Sheet")), nullptr);
    EXPECT_EQ(categoryKeys(), QStringList({"CATTITLE12", "CATTITLE430", "CATESUB430_291", "CATTITLE2", "CATESUB2_9"}))
        << categoryKeys().join(' ').toStdString();
    EXPECT_EQ(cell("VALUESUBTOTALINCOME", "VALUE"), pounds(950));
    EXPECT_EQ(cell("VALUESUBTOTALEXPENSE", "VALUE"), pounds(590));
    EXPECT_EQ(cell("VALUETOTALTITLE", "VALUE"), pounds(360));
    // No capital spend: value 150,000 less cost 150,000.
    ASSERT_NE(openReport(QStringLiteral("Capital Gains")), nullptr);
    EXPECT_EQ(cell("P1", "SPEND"), pounds(0, 0));
    EXPECT_EQ(cell("P1", "GAIN"), pounds(0, 0));

    // Once only: the user who later makes the loan payment not tax-related keeps that.
    ASSERT_EQ(gDBAccess->RunCommand(QStringLiteral("UPDATE tblCategory SET TaxDeductable=0 WHERE CategoryID=430")), 0);
    EXPECT_TRUE(qm::books::MendReservedCategories(*gDBAccess));
    EXPECT_EQ(value(QStringLiteral("SELECT TaxDeductable FROM tblCategory WHERE CategoryID=430")).toInt(), 0);
}

// A new user's books: a new data file, a property added with the add-property wizard (bought for 150,000,
// valued at 160,000, 150,000 of cash spent), then in its register a month of two rents and a repair, and a
// deposit taken for information only. Worked out by hand: rent 950 + 950 = 1,900 less the repair 240 is
// +1,660. The purchase cash the wizard books, the valuation and the held deposit are no income or expense.
TEST_F(LandlordBooks, AFileBuiltThroughTheWizardsReadsAsALandlordsBooks)
{
    startProgram({1024, 700}, qm::test::templateFile());
    if (HasFatalFailure())
        return;
    clickToolbar(QStringLiteral("Home"));
    clickToolbar(QStringLiteral("Assets"));
    QAction* add = main()->MenuAction(QStringLiteral("mnuWizardsAddProperty"));
    ASSERT_NE(add, nullptr);
    add->trigger();
    settle();
    QPointer<QWidget> wizard;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmWizardAddProperty") && w->isVisible())
            wizard = w;
    ASSERT_NE(wizard, nullptr);
    // The wizard sets itself on top again after each step, which leaves no window active offscreen; a desktop
    // keeps it active, so the test does.
    const auto activate = [&] {
        wizard->activateWindow();
        QApplication::setActiveWindow(wizard);
        settle();
    };
    const auto in = [&](const char* name, int index = -1) -> QWidget* {
        for (QWidget* w : wizard->findChildren<QWidget*>(QLatin1String(name)))
            if (index < 0 || w->property("Index").toInt() == index)
                return w;
        return nullptr;
    };
    const auto next = [&](int button = 3) {
        auto* b = qobject_cast<vbuFlatTextButton*>(in("cmdNav", button));
        ASSERT_TRUE(b && b->isEnabled()) << "navigation button " << button;
        clickOn(b);
        if (wizard && wizard->isVisible())
            activate();
    };
    const auto type = [&](const char* name, const QString& text) {
        clickOn(in(name));
        pressKey(Qt::Key_A, Qt::ControlModifier);
        typeKeys(text);
    };
    activate();
    next(); // the name
    type("txtInputName", QStringLiteral("12 Mill Lane"));
    for (int step = 0; step < 6; ++step) // acquisition, address, details, due dates, insurance, values
        next();
    type("txtInputPurchaseCost", QStringLiteral("150000"));
    type("txtInputCurrentValue", QStringLiteral("160000"));
    type("txtInputCashCost", QStringLiteral("150000"));
    for (int step = 0; step < 4; ++step) // income and expenses, notes, ready, added
        next();
    QWidget* later = in("optInputAgreements", 2);
    clickOn(later, QPoint(8, later->height() / 2));
    ASSERT_TRUE(qobject_cast<QRadioButton*>(later)->isChecked());
    next();
    next(4); // Finish
    ASSERT_FALSE(wizard && wizard->isVisible());
    main()->activateWindow();
    QApplication::setActiveWindow(main());
    settle();
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblProperties WHERE PropertyName='12 Mill Lane'")).toInt(), 1);
    // The wizard booked the cash spent on the purchase and the valuation in the property's account.
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM tblTransactions WHERE CategoryID=414")).toDouble(), 150000);
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM tblTransactions WHERE CategoryID=435")).toDouble(), 160000);

    // The register of the property, each record entered by keys: Insert in the list, the inputs by Tab.
    QAbstractItemView* grid = openRegister();
    ASSERT_NE(grid, nullptr);
    const auto tabTo = [](const char* name) {
        for (int i = 0; i < 40 && !(focused() && focused()->objectName() == QLatin1String(name)); ++i)
            pressKey(Qt::Key_Tab);
        return focused() && focused()->objectName() == QLatin1String(name);
    };
    const auto enter = [&](const QString& category, const QString& subcategory, const QString& amount, const QString& date,
                           bool received, bool informationOnly) {
        grid->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Insert);
        settle();
        ASSERT_TRUE(tabTo("cmbInputCategory"));
        typeKeys(category);
        if (!subcategory.isEmpty()) {
            ASSERT_TRUE(tabTo("cmbInputSubcategory"));
            typeKeys(subcategory);
        }
        ASSERT_TRUE(tabTo("txtInputAmount"));
        typeKeys(amount);
        ASSERT_TRUE(tabTo("txtInputDate"));
        typeKeys(date);
        pressKey(Qt::Key_Tab);
        // "Received" or "Paid out": the arrow keys along the options, Space on the one wanted.
        ASSERT_TRUE(tabTo("optDirection"));
        const int direction = received ? 0 : 1;
        for (int i = 0; i < 3 && focused()->property("Index").toInt() > direction; ++i)
            pressKey(Qt::Key_Left);
        for (int i = 0; i < 3 && focused()->property("Index").toInt() < direction; ++i)
            pressKey(Qt::Key_Right);
        pressKey(Qt::Key_Space);
        ASSERT_TRUE(qobject_cast<QRadioButton*>(focused()) && qobject_cast<QRadioButton*>(focused())->isChecked() &&
                    focused()->property("Index").toInt() == direction);
        if (informationOnly) {
            ASSERT_TRUE(tabTo("chkMonitoringOnly"));
            pressKey(Qt::Key_Space);
        }
        ASSERT_TRUE(tabTo("cmdEnter"));
        pressKey(Qt::Key_Return);
        settle();
    };
    const int before = value(QStringLiteral("SELECT COUNT(*) FROM tblTransactions")).toInt();
    enter(QStringLiteral("Rent"), QString(), QStringLiteral("950"), QStringLiteral("01/03/2025"), true, false);
    enter(QStringLiteral("Rent"), QString(), QStringLiteral("950"), QStringLiteral("15/03/2025"), true, false);
    enter(QStringLiteral("Maintenance"), QStringLiteral("General repairs"), QStringLiteral("240"), QStringLiteral("20/03/2025"), false,
          false);
    enter(QStringLiteral("Refundable deposit"), QString(), QStringLiteral("1100"), QStringLiteral("01/03/2025"), true, true);
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblTransactions")).toInt(), before + 4);

    // Every date: the pickers start empty. Only the rent and the maintenance are listed.
    ASSERT_NE(openReport(QStringLiteral("Profit & Loss Sheet")), nullptr);
    EXPECT_EQ(categoryKeys(), QStringList({"CATTITLE12", "CATTITLE2", "CATESUB2_9"})) << categoryKeys().join(' ').toStdString();
    EXPECT_EQ(cell("VALUESUBTOTALINCOME", "VALUE"), pounds(1900));
    EXPECT_EQ(cell("VALUESUBTOTALEXPENSE", "VALUE"), pounds(240));
    EXPECT_EQ(cell("VALUETOTALTITLE", "VALUE"), pounds(1660));

    // The register's own totals read the same: in the two rents, 1,900.00; out the repair, 240.00; balance
    // 1,660.00 (the wizard's property opens at 0). The deposit ticked "Info" is listed but counts in none of
    // them (not 3,000.00 in and 2,760.00).
    grid = openRegister();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(registerTotals(), totals(1900, 240, 1660));
    // A builder's quote for an extension, noted for information in a capital-spend category: no money moved, so
    // the totals stay as they were and there is no capital spend. Capital gains: value 160,000 less the cost
    // 150,000 = 10,000 (not 2,000 with 8,000 of spend).
    enter(QStringLiteral("Improvements"), QString(), QStringLiteral("8000"), QStringLiteral("25/03/2025"), false, true);
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM tblTransactions WHERE CategoryID=21 AND InformationOnly<>0")).toInt(), 1);
    EXPECT_EQ(registerTotals(), totals(1900, 240, 1660));
    const int property = value(QStringLiteral("SELECT PropertyID FROM tblProperties WHERE PropertyName='12 Mill Lane'")).toInt();
    ASSERT_NE(openReport(QStringLiteral("Capital Gains")), nullptr);
    EXPECT_EQ(cell(QStringLiteral("P%1").arg(property), "SPEND"), pounds(0, 0));
    EXPECT_EQ(cell(QStringLiteral("P%1").arg(property), "GAIN"), pounds(10000, 0));
}

} // namespace

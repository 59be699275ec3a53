// The currency and rate list: rows and the home currency, the rate editor, rates refused and stored, "Set as
// home".
#include "optionsfixture.h"

#include "options/ratelist.h"

#include "clsexchangerates.h"

using namespace qm::options;

namespace {

// Drives RateList through a RateSource made of lambdas, so the list works on this fixture's own
// table, home currency and provider name while its writes go to a real test data file. A rate
// change follows one path: a row is selected, a text is typed, ChangeRate checks it, writes the
// data file and then calls setDollarRate. The fixture records those calls and the reported errors,
// which lets a test tell a refused rate from a failed write. The last test swaps in real exchange
// rates to see the effect on a conversion.
class RateListTest : public OptionsDataTest {
protected:
    void SetUp() override
    {
        OptionsDataTest::SetUp();
        // The rows' order matters, since the tests select by position: 0 is sterling, 1 the
        // dollar, and 2 a currency whose write must fail because the data file has no such row.
        table = {{24, QStringLiteral("Pound sterling"), QStringLiteral("£"), 0.79},
                 {68, QStringLiteral("US dollar"), QStringLiteral("$"), 1.0},
                 {9999, QStringLiteral("Gone"), QStringLiteral("G"), 2.0}}; // not in the data file
        source.currencies = [this] { return table; };
        // Stands in for the currency object: it notes the call and changes the table, so that a
        // reload of the list would read the new rate. The 0 it returns means success.
        source.setDollarRate = [this](int id, double rate) {
            setCalls << qMakePair(id, rate);
            for (RateCurrency& c : table)
                if (c.id == id)
                    c.rate = rate;
            return 0;
        };
        source.homeCurrency = [this] { return home; };
        source.setHomeCurrency = [this](int id) { home = id; };
        source.providerName = [this] { return provider; };
        source.reportError = [this](const QString& text) { reports << text; };
    }
    // Reads the rate by SQL and not through the list, so a test sees what was really written.
    double storedRate(int id) { return value(QStringLiteral("SELECT DollarRate FROM lutISOCurrency WHERE Value=?"), {id}).toDouble(); }

    QList<RateCurrency> table;
    RateSource source;
    int home = 24;
    QString provider;
    QStringList reports;
    QList<QPair<int, double>> setCalls;
};

TEST_F(RateListTest, RowsShowTheHomeCurrencyInBoldAndTheDollarFixed)
{
    RateList list(&db, source, nullptr);
    list.LoadRateList();
    ASSERT_EQ(list.rows().size(), 3);
    EXPECT_EQ(list.rows()[0].key, "R24");
    EXPECT_EQ(list.rows()[0].rateText, "0.79");
    EXPECT_TRUE(list.rows()[0].bold);
    EXPECT_FALSE(list.rows()[1].bold);
    EXPECT_EQ(list.providerText(), "<no downloaded rates>");
    // The dollar is what the other rates are measured against, so its rate stays at 1 and its
    // editor is locked. Selecting sterling afterwards must unlock the editor again.
    list.selectRow(1);
    EXPECT_EQ(list.rateText(), "1");
    EXPECT_FALSE(list.rateEditable());
    EXPECT_EQ(list.currencyLabel(), "US dollar");
    list.selectRow(0);
    EXPECT_TRUE(list.rateEditable());
    EXPECT_EQ(list.rateText(), "0.79");

    // The provider's name is read when the list loads, so the change shows after another
    // LoadRateList.
    provider = QStringLiteral("Rates Ltd");
    list.LoadRateList();
    EXPECT_EQ(list.providerText(), "Rates Ltd");
}

TEST_F(RateListTest, RatesThatAreNoNumberOrNotAbove0AreRefused)
{
    RateList list(&db, source, nullptr);
    list.LoadRateList();
    list.selectRow(0);
    // These cover a text that is no number, zero, a negative number and an empty text. Each must
    // give the same message and leave the data file, the currency object and the shown row
    // untouched.
    for (const char* typed : {"abc", "0", "-2", ""}) {
        list.setRateText(QLatin1String(typed));
        EXPECT_FALSE(list.ChangeRate()) << typed;
        EXPECT_EQ(dialogs->last().title, kInvalidRateTitle);
        EXPECT_EQ(dialogs->last().text, kInvalidRateMessage);
    }
    EXPECT_DOUBLE_EQ(storedRate(24), 0.79);
    EXPECT_TRUE(setCalls.isEmpty());
    EXPECT_EQ(list.rows()[0].rateText, "0.79");
}

TEST_F(RateListTest, ARateWithoutACurrencyAsksForTheCurrencyFirst)
{
    RateList list(&db, source, nullptr);
    list.LoadRateList();
    // The rate itself is valid, so the refusal can come just from the missing selection.
    list.setRateText(QStringLiteral("1.5"));
    EXPECT_FALSE(list.ChangeRate());
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Choose the currency in the list first, then type its rate."));
    EXPECT_TRUE(setCalls.isEmpty());
    EXPECT_DOUBLE_EQ(storedRate(24), 0.79);
}

TEST_F(RateListTest, ARateGoesToTheDataFileAndTheCurrencyObject)
{
    RateList list(&db, source, nullptr);
    list.LoadRateList();
    list.selectRow(0);
    // The trailing zero is deliberate: the number stored is 0.8, while the row keeps the text
    // "0.80" until it is built anew.
    list.setRateText(QStringLiteral("0.80"));
    EXPECT_TRUE(list.ChangeRate());
    EXPECT_DOUBLE_EQ(storedRate(24), 0.8);
    ASSERT_EQ(setCalls.size(), 1);
    EXPECT_EQ(setCalls[0].first, 24);
    EXPECT_DOUBLE_EQ(setCalls[0].second, 0.8);
    EXPECT_EQ(list.rows()[0].rateText, "0.80"); // as typed
    EXPECT_TRUE(reports.isEmpty());
}

TEST_F(RateListTest, AFailedWriteIsReportedAndKeepsTheOldRate)
{
    RateList list(&db, source, nullptr);
    list.LoadRateList();
    list.setRateText(QStringLiteral("1.5"));
    EXPECT_FALSE(list.ChangeRate()); // no row selected: asks for the currency, reports no failed write
    EXPECT_TRUE(reports.isEmpty());
    // Currency 9999 has no row in the data file, so the write fails. The currency object must then
    // not be told, or memory and file would hold different rates; the row goes on showing "2".
    list.selectRow(2);
    list.setRateText(QStringLiteral("1.5"));
    EXPECT_FALSE(list.ChangeRate());
    EXPECT_EQ(reports, QStringList{kChangeRateError});
    EXPECT_TRUE(setCalls.isEmpty());
    EXPECT_EQ(list.rows()[2].rateText, "2");
}

TEST_F(RateListTest, SetAsHomeNeedsARowAndMovesTheBoldRow)
{
    RateList list(&db, source, nullptr);
    list.LoadRateList();
    // Without a selected row a message is shown and the home currency stays 24.
    list.SetAsBase();
    EXPECT_EQ(dialogs->last().title, kSelectItemTitle);
    EXPECT_EQ(dialogs->last().text, kSelectItemMessage);
    EXPECT_EQ(home, 24);
    list.selectRow(1);
    list.SetAsBase();
    EXPECT_EQ(home, 68);
    EXPECT_TRUE(list.rows()[1].bold);
    EXPECT_FALSE(list.rows()[0].bold);
    // Moving the bold mark must not lose the selection.
    EXPECT_EQ(list.selectedRow(), 1);
}

TEST_F(RateListTest, ATypedRateChangesConversions)
{
    clsExchangeRates rates;
    rates.setWrkConn(&db);
    rates.LoadExchangeRates();
    // Both lambdas now lead to the real exchange rates, so ChangeRate alters the object that does
    // the conversion below. They hold a reference, and so rates must outlive the list.
    source.currencies = [&rates] {
        QList<RateCurrency> list;
        for (const CurrencyItemPtr& c : rates.mvarCurrency())
            list.push_back({c->ID(), c->CurrencyName(), c->CurrencySymbol(), c->DollarRate()});
        return list;
    };
    source.setDollarRate = [&rates](int id, double rate) { return rates.SetDollarRate(id, rate); };
    RateList list(&db, source, nullptr);
    list.LoadRateList();
    // The data file sets the order of the rows here, so sterling is looked up by its ID. The -1
    // makes the assertion below stop the test if it is not found.
    int gbp = -1;
    for (int i = 0; i < list.rows().size(); ++i)
        if (list.rows()[i].id == 24)
            gbp = i;
    ASSERT_GE(gbp, 0);
    list.selectRow(gbp);
    list.setRateText(QStringLiteral("0.8"));
    ASSERT_TRUE(list.ChangeRate());
    // With 0.8 pounds to the dollar, 100 pounds are 100 / 0.8 = 125 dollars.
    EXPECT_NEAR(rates.ConvertToCurrency(100, 24, 68), 125.0, 1e-9);
}

} // namespace

// The currency object over a data file: loading lutISOCurrency and the currency updates of the
// exchange-rate download.
#include "qmtest.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "errorlog.h"
#include "qmglobal.h"

using qm::test::QmTest;

// Gives each test its own data file with three known currencies and a currency object connected to
// it. Nothing is loaded yet: a test calls LoadExchangeRates itself, after adding any rows it
// needs. The tests compare the file, through stored and rowCount, with the memory, through the
// object's own getters.
class CurrencyFile : public QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        const QString file = freshDataFile();
        ASSERT_FALSE(file.isEmpty());
        db.setFilePath(folder() + QLatin1Char('/'));
        db.setFileName(QStringLiteral("qm.mdb"));
        db.setPassword(qm::dataFilePassword());
        // The rows that came with the file must go, because the tests count on exactly three
        // currencies and on 68 being the highest id.
        ASSERT_EQ(db.RunCommand(QStringLiteral("DELETE FROM lutISOCurrency")), 0);
        // The rows go in as GBP, USD, EUR, which is neither id order nor description order, so a
        // load that forgot to sort would be noticed.
        row(24, "GBP", "Pound Sterling", "\u00a3", 0.8);
        row(68, "USD", "US Dollar", "$", 1.0);
        row(5, "EUR", "Euro", "\u20ac", 0.9);
        rates.setWrkConn(&db);
    }
    // The rate is a variant so that a test can also store Null. An ASSERT here leaves only this
    // helper: the test is marked as failed but its remaining lines still run.
    void row(int id, const char* iso, const char* name, const char* symbol, const QVariant& rate)
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO lutISOCurrency (Value, Display, Description, Symbol, DollarRate) "
                                               "VALUES (?, ?, ?, ?, ?)"),
                                {id, QString::fromUtf8(iso), QString::fromUtf8(name), QString::fromUtf8(symbol), rate}),
                  0);
    }
    // The stored row of a currency id: Display, Description, Symbol, DollarRate; empty when none.
    QVariantList stored(int id)
    {
        // A failed query and an id without a row both give the empty list, so a comparison with
        // expected values fails in either case.
        if (db.RunCommand(QStringLiteral("SELECT Display, Description, Symbol, DollarRate FROM lutISOCurrency WHERE Value=?"),
                          {id}) != 0 ||
            db.RecordSet()->Eof())
            return {};
        clsRecordset* rs = db.RecordSet();
        return {rs->Fields(0), rs->Fields(1), rs->Fields(2), rs->Fields(3)};
    }
    // Counts the rows in the file, whereas CountCurrencies counts the items in memory. A refused
    // update must leave both unchanged.
    int rowCount()
    {
        QVariant n;
        db.GetField(QStringLiteral("n"), n, QString(), QStringLiteral("SELECT COUNT(*) AS n FROM lutISOCurrency"));
        return n.toInt();
    }
    // Keeps the order of the table in memory, so it shows the sorting of a load as well as its
    // contents.
    QStringList loadedCodes() const
    {
        QStringList codes;
        for (const auto& item : rates.mvarCurrency())
            codes << item->ISOCode();
        return codes;
    }

    clsADOAccess db;
    clsExchangeRates rates;
};

TEST_F(CurrencyFile, LoadsEveryRowOrderedByDescriptionOnce)
{
    rates.LoadExchangeRates();
    // A second load must replace the first: adding again would give six items or fail on ids
    // already taken.
    rates.LoadExchangeRates();
    EXPECT_EQ(rates.CountCurrencies(), 3);
    EXPECT_EQ(loadedCodes(), (QStringList{"EUR", "GBP", "USD"}));
    EXPECT_EQ(rates.GetSymbol(5), QStringLiteral("\u20ac"));
    // Rates are units per dollar, so 9 euros at 0.9 are 10 dollars, and 10 dollars at 0.8 are 8
    // pounds.
    EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(9, 5, 24), 8.0);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(CurrencyFile, TheTemplatesCurrenciesLoad)
{
    // The fixture's file had its currencies replaced, so a second copy is needed to see the ones
    // the template brings along.
    const QString other = qm::test::copyTemplate(folder(), QStringLiteral("template-copy.mdb"));
    clsADOAccess fresh;
    fresh.setFilePath(folder() + QLatin1Char('/'));
    fresh.setFileName(QStringLiteral("template-copy.mdb"));
    fresh.setPassword(qm::dataFilePassword());
    // The other connection has to be set before the load, which reads from whichever one the
    // object holds at that moment.
    rates.setWrkConn(&fresh);
    rates.LoadExchangeRates();
    EXPECT_GT(rates.CountCurrencies(), 2);
    EXPECT_DOUBLE_EQ(rates.GetDollarRate(68), 1.0) << "id 68 is the US dollar";
    EXPECT_NO_THROW(rates.GetSymbol(24));
    EXPECT_EQ(dialogs->count(), 0);
}

TEST_F(CurrencyFile, MissingOrUnusableRatesLoadAsOne)
{
    // The three descriptions start with A, B and C, which fixes the order in which the load meets
    // them and so the order of the log lines checked below.
    row(7, "AAA", "A null rate", "A", QVariant::fromValue(nullptr));
    row(8, "BBB", "B zero rate", "B", 0.0);
    row(9, "CCC", "C negative rate", "C", -3.0);
    rates.LoadExchangeRates();
    EXPECT_EQ(rates.CountCurrencies(), 6);
    for (int id : {7, 8, 9})
        EXPECT_DOUBLE_EQ(rates.GetDollarRate(id), 1.0) << id;
    // With the zero rate replaced by 1, 10 units convert to 10 dollars.
    EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(10, 8, 68), 10.0) << "never the amount's negative";
    const QStringList log = errorLogLines();
    ASSERT_EQ(log.size(), 2) << "the zero and the negative rate leave a line; a missing one does not";
    EXPECT_TRUE(log.at(0).contains(QStringLiteral("BBB"))) << log.at(0).toStdString();
}

TEST_F(CurrencyFile, ARowThatCannotBeReadStopsTheLoadWithAMessage)
{
    // A Null symbol, sorted after "Euro" and before "Pound Sterling".
    if (db.RunCommand(QStringLiteral("INSERT INTO lutISOCurrency (Value, Display, Description, Symbol, DollarRate) "
                                     "VALUES (40, 'JPY', 'Japanese Yen', NULL, 150)")) != 0)
        GTEST_SKIP() << "the schema refuses a Null symbol";
    // Rows are taken in order of description, so the euro is already in memory when the Null is
    // met, and the pound and the dollar are not reached. The failure is shown in a message and not
    // thrown, and what was loaded up to then stays.
    rates.LoadExchangeRates();
    EXPECT_EQ(loadedCodes(), (QStringList{"EUR"}));
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("A problem has occured that prevents Quillmoor from starting properly - "
                                                   "the error was 'Invalid use of Null' in section LoadExchangeRates"));
    row(41, "ZZZ", "Zed", "", 2.0);
    // Once the Null is gone, the next load has to start afresh from the partial table. It finds
    // the three fixture rows plus ids 40 and 41, which makes 5.
    EXPECT_EQ(db.RunCommand(QStringLiteral("UPDATE lutISOCurrency SET Symbol='' WHERE Value=40")), 0);
    rates.LoadExchangeRates();
    EXPECT_EQ(rates.CountCurrencies(), 5);
    EXPECT_EQ(rates.GetSymbol(40), QString()) << "an empty symbol loads as empty";
}

TEST_F(CurrencyFile, LoadingWithoutADataAccessObjectIsAnError)
{
    // This object was given no connection. That is a mistake of the caller, so it is thrown,
    // unlike an unreadable row, which ends in a message.
    clsExchangeRates bare;
    EXPECT_THROW(bare.LoadExchangeRates(), qm::QmError);
    EXPECT_THROW(bare.UpdateCurrency(QStringLiteral("GBP")), qm::QmError);
}

TEST_F(CurrencyFile, SetDollarRateLeavesTheFileAlone)
{
    rates.LoadExchangeRates();
    // The new rate is used at once, 1 dollar giving 0.5 pounds, but it lives in memory only. The
    // next load brings back the 0.8 of the file.
    rates.SetDollarRate(24, 0.5);
    EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(1, 68, 24), 0.5);
    rates.LoadExchangeRates();
    EXPECT_DOUBLE_EQ(rates.GetDollarRate(24), 0.8);
}

TEST_F(CurrencyFile, UpdateCurrencyAddsANewCode)
{
    rates.LoadExchangeRates();
    // An id of 0 asks for a new one, and the variable receives the id that was chosen: 68 is the
    // highest here, so 69.
    int id = 0;
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("CHF"), QStringLiteral("Swiss Franc"), 0.88, QString(), &id), 0);
    EXPECT_EQ(id, 69) << "highest value + 1";
    EXPECT_EQ(stored(69), (QVariantList{"CHF", "Swiss Franc", "CHF", 0.88}));
    EXPECT_EQ(rates.GetSymbol(69), QStringLiteral("CHF")) << "the ISO code stands for a missing symbol";
    // "Swiss Franc" would sort before "US Dollar", so the table in memory is in order of
    // description only after a load, not after an addition.
    EXPECT_EQ(loadedCodes().last(), QStringLiteral("CHF")) << "added at the end";

    // An id other than 0 is taken as the wanted one and stays as given, provided no other currency
    // has it.
    int given = 200;
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("NOK"), QStringLiteral("Krone"), 10.5, QStringLiteral("kr"), &given), 0);
    EXPECT_EQ(given, 200);
    EXPECT_EQ(stored(200), (QVariantList{"NOK", "Krone", "kr", 10.5}));
    // 21 kroner at 10.5 to the dollar are 2 dollars, so the added currency can be converted
    // without loading again.
    EXPECT_DOUBLE_EQ(rates.ConvertToCurrency(21, 200, 68), 2.0);
}

TEST_F(CurrencyFile, UpdateCurrencyRefusesWhatWouldStoreABadRate)
{
    rates.LoadExchangeRates();
    // Every refusal below has to leave the file and the memory as they were, so the state is
    // compared after the whole series.
    const int before = rowCount();
    EXPECT_EQ(rates.UpdateCurrency(QString(), QStringLiteral("x"), 2.0), clsExchangeRates::NoISOCode);
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("CHF"), QStringLiteral("Swiss Franc")), clsExchangeRates::RateRefused)
        << "a new code needs a rate";
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("CHF"), QString(), -1.0), clsExchangeRates::RateRefused);
    // A negative rate is refused for a known code too, and does not count as "keep the old rate",
    // which is what 0 means there.
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("GBP"), QString(), -0.5), clsExchangeRates::RateRefused);
    EXPECT_EQ(rowCount(), before);
    EXPECT_EQ(stored(24), (QVariantList{"GBP", "Pound Sterling", "\u00a3", 0.8}));
    EXPECT_DOUBLE_EQ(rates.GetDollarRate(24), 0.8);
    EXPECT_EQ(rates.CountCurrencies(), 3);

    // An id already in use throws, while a missing code or a bad rate is told by the return value.
    // Callers have to be ready for both.
    int taken = 5; // already the euro's id
    EXPECT_THROW(rates.UpdateCurrency(QStringLiteral("CHF"), QString(), 0.9, QString(), &taken), qm::QmError);
    EXPECT_EQ(rowCount(), before) << "nothing is written before the clash is found";
}

TEST_F(CurrencyFile, UpdateCurrencyChangesAKnownCode)
{
    rates.LoadExchangeRates();
    int id = 999;
    // The code is matched without regard to letter case. The empty description, the rate 0 and the
    // empty symbol each mean that the stored value is kept, and the variable's 999 is overwritten
    // with the id found.
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("gbp"), QString(), 0, QString(), &id), 0);
    EXPECT_EQ(id, 24) << "the stored id wins";
    EXPECT_EQ(stored(24), (QVariantList{"gbp", "Pound Sterling", "\u00a3", 0.8})) << "only the letter case changes";
    EXPECT_EQ(rates.mvarCurrency().Item(24)->ISOCode(), QStringLiteral("gbp"));

    // Values that are given replace the old ones, in the file and in memory alike, and no second
    // item is added under the code.
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("GBP"), QStringLiteral("Sterling"), 0.75, QStringLiteral("GB\u00a3")), 0);
    EXPECT_EQ(stored(24), (QVariantList{"GBP", "Sterling", "GB\u00a3", 0.75}));
    EXPECT_EQ(rates.GetDescription(24), QStringLiteral("Sterling"));
    EXPECT_EQ(rates.GetSymbol(24), QStringLiteral("GB\u00a3"));
    EXPECT_DOUBLE_EQ(rates.GetDollarRate(24), 0.75);
    EXPECT_EQ(rates.CountCurrencies(), 3);
}

TEST_F(CurrencyFile, AFailedWriteIsReportedAndMemoryKeepsTheOldValues)
{
    rates.LoadExchangeRates();
    // The triggers let reads through but abort each change of a row, so the update and the insert
    // fail inside the database, after the arguments were accepted.
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER refuse_update BEFORE UPDATE ON lutISOCurrency "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              0);
    ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TRIGGER refuse_insert BEFORE INSERT ON lutISOCurrency "
                                           "BEGIN SELECT RAISE(ABORT, 'refused'); END")),
              0);
    // The file has to be written before the memory is changed. In the other order the object would
    // go on converting with 0.7 while the file still says 0.8.
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("GBP"), QStringLiteral("Sterling"), 0.7), clsExchangeRates::WriteFailed);
    EXPECT_DOUBLE_EQ(rates.GetDollarRate(24), 0.8);
    EXPECT_EQ(rates.GetDescription(24), QStringLiteral("Pound Sterling"));
    // The same holds for a new code: no item may be added to the table for a row that was not
    // stored.
    EXPECT_EQ(rates.UpdateCurrency(QStringLiteral("CHF"), QString(), 0.9), clsExchangeRates::WriteFailed);
    EXPECT_EQ(rates.CountCurrencies(), 3);
    EXPECT_EQ(stored(24), (QVariantList{"GBP", "Pound Sterling", "\u00a3", 0.8}));
}

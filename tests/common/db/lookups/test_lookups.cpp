// Lookup lists from the data file (GetLUT and its fillers) and SetControlFromField.
#include "qmdatatest.h"

#include "lookups.h"
#include "lists/listroutines.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>

namespace {

// Runs lookup queries against a small table and checks what reaches item lists, combo boxes, list
// widgets and single controls. The fixture creates tblSample with three rows and then installs
// scripted dialogs, so error boxes can be counted and their texts read. The GetLUT and filler
// tests pass their own SQL and compare texts with ids, both when the load works and when it fails.
// The SetControlFromField test calls row() first, because that function reads its fields from the
// current record of db.
class Lookups : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        // A fatal assertion in the base SetUp returns only from that function, so this stops
        // before db is used half prepared.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(db.RunCommand(QStringLiteral("CREATE TABLE tblSample (ID INTEGER, Txt VARCHAR(50), Amount DOUBLE, Rate FLOAT, "
                                               "Flag BOOLEAN, Due DATETIME REAL)")),
                  0);
        // Row 1 has a value in each column, row 2 a null text and zeros, row 3 a flag of -1 and a
        // null date. Due is a day number: 45366 is 15/03/2024, as SetControlFromFieldByKind
        // expects.
        const QList<QVariantList> rows = {
            {1, QStringLiteral("Rose Cottage"), 1250.5, 0.055, 1, 45366.0},
            {2, QVariant(), 0.0, 0.0, 0, 0.0},
            {3, QStringLiteral("Mill House"), 980.0, 0.1, -1, QVariant()},
        };
        for (const QVariantList& r : rows)
            ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblSample VALUES (?,?,?,?,?,?)"), r), 0);
        dialogs = std::make_unique<qm::test::ScriptedDialogs>();
    }
    // Moves slot 0 to the row with that id.
    void row(int id)
    {
        // The record stays current in db after the query, and SetControlFromField reads its fields
        // from there; Eof would mean there is no such id.
        ASSERT_EQ(db.RunCommand(QStringLiteral("SELECT * FROM tblSample WHERE ID=?"), {id}), 0);
        ASSERT_FALSE(db.RecordSet()->Eof());
    }
};

TEST_F(Lookups, GetLUTMakesOneItemPerRow)
{
    clsComboBoxItems items;
    EXPECT_EQ(GetLUT(&db, items, QStringLiteral("SELECT Value, Display FROM lutSelectionLookup WHERE Type=? ORDER BY Value"),
                     QStringLiteral("Display"), QStringLiteral("Value"), QString(), QString(), QString(), QString(), {1}),
              0);
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items.at(0).ItemNumber(), 1);
    EXPECT_EQ(items.at(0).ItemText(), QStringLiteral("Variable rate"));

    // No rows adds nothing; a null text gives an empty text.
    clsComboBoxItems none;
    EXPECT_EQ(GetLUT(&db, none, QStringLiteral("SELECT ID, Txt FROM tblSample WHERE ID > 99"), QStringLiteral("Txt"),
                     QStringLiteral("ID")),
              0);
    EXPECT_TRUE(none.isEmpty());
    clsComboBoxItems sample;
    EXPECT_EQ(GetLUT(&db, sample, QStringLiteral("SELECT ID, Txt FROM tblSample ORDER BY ID"), QStringLiteral("Txt"), QStringLiteral("ID")), 0);
    // Row 2 has no text but still gets its item, so three rows give three items and index 1 keeps
    // id 2.
    ASSERT_EQ(sample.size(), 3);
    EXPECT_EQ(sample.at(1).ItemText(), QString());
    EXPECT_EQ(sample.at(1).ItemNumber(), 2);
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(Lookups, AFailingQueryLeavesTheComboAndReports)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("Kept"), 7);
    const QString sql = QStringLiteral("SELECT Value, Display FROM lutNoSuchTable");
    EXPECT_NE(FillComboFromLUT(&db, &combo, sql, QStringLiteral("Display"), QStringLiteral("Value")), 0);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Kept"));

    const QStringList log = errorLogLines();
    ASSERT_FALSE(log.isEmpty());
    EXPECT_TRUE(log.last().contains(QStringLiteral("A problem occurred getting LUT. Item was: ") + sql)) << log.last().toStdString();
    ASSERT_EQ(dialogs->count(), 1);
    const qm::DialogRequest box = dialogs->last();
    EXPECT_EQ(box.title, qm::kProductTitle);
    EXPECT_EQ(box.text, QStringLiteral("A problem occurred getting LUT. Select was: ") + sql + QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(box.extra.value(QStringLiteral("icon")).toInt(), 3);
}

TEST_F(Lookups, PassOnFillersReturnTheErrorQuietlyAndKeepTheEntries)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("Kept"), 7);
    struct Case {
        const char* sql;
        const char* textField;
        bool append;
    };
    // The first and third queries fail on a missing table, once for filling and once for
    // appending. The second query can run, but its result has no field Nope, so the failure comes
    // from the field and not from the SQL.
    const Case failing[] = {
        {"SELECT Value, Display FROM lutNoSuchTable", "Display", false},
        {"SELECT ID, Txt FROM tblSample ORDER BY ID", "Nope", false},
        {"SELECT Value, Display FROM lutNoSuchTable", "Display", true},
    };
    for (const Case& c : failing) {
        // Clears the error of the previous case, so a description found below belongs to this
        // call.
        ClearCurrentError();
        const int rc = c.append ? AppendComboFromLUTPassOn(&db, &combo, QString::fromLatin1(c.sql), QString::fromLatin1(c.textField),
                                                           QStringLiteral("ID"))
                                : FillComboFromLUTPassOn(&db, &combo, QString::fromLatin1(c.sql), QString::fromLatin1(c.textField),
                                                         QStringLiteral("ID"));
        EXPECT_NE(rc, 0) << c.sql;
        EXPECT_FALSE(CurrentError().description.isEmpty()) << c.sql;
        // The combo is shared by the three cases, so a count of 1 also shows that no earlier case
        // left anything behind.
        ASSERT_EQ(combo.count(), 1) << c.sql;
        EXPECT_EQ(combo.itemText(0), QStringLiteral("Kept"));
    }
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_FALSE(errorLogLines().join('\n').contains(QStringLiteral("A problem occurred getting LUT")));

    // Done: the same entries as the reporting fillers, ids bound.
    const QString sql = QStringLiteral("SELECT ID, Txt FROM tblSample WHERE ID<>? ORDER BY ID");
    // Leaving out id 2 gives ids 1 and 3, and Kept goes. The append then leaves out id 1 and adds
    // ids 2 and 3 behind them, so index 3 holds id 3.
    EXPECT_EQ(FillComboFromLUTPassOn(&db, &combo, sql, QStringLiteral("Txt"), QStringLiteral("ID"), {2}), 0);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("Mill House"));
    EXPECT_EQ(combo.itemData(1, kItemDataRole).toInt(), 3);
    EXPECT_EQ(AppendComboFromLUTPassOn(&db, &combo, sql, QStringLiteral("Txt"), QStringLiteral("ID"), {1}), 0);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemData(3, kItemDataRole).toInt(), 3);
}

TEST_F(Lookups, AMissingFieldOrNullIdFailsAndKeepsWhatWasLoaded)
{
    clsComboBoxItems items;
    EXPECT_NE(GetLUT(&db, items, QStringLiteral("SELECT ID, Txt FROM tblSample"), QStringLiteral("Nope"), QStringLiteral("ID")), 0);
    EXPECT_TRUE(items.isEmpty());
    items.clear();
    // Txt in falling order gives Rose Cottage (1), Mill House (3) and last the row with the null
    // text, whose id the CASE turns into null. The load stops there with an error, and the two
    // items already added stay in the list.
    EXPECT_NE(GetLUT(&db, items,
                     QStringLiteral("SELECT CASE WHEN ID = 2 THEN NULL ELSE ID END AS ID, Txt FROM tblSample ORDER BY 2 DESC, ID"),
                     QStringLiteral("Txt"), QStringLiteral("ID")),
              0);
    EXPECT_EQ(items.size(), 2); // the two rows before the null id
    EXPECT_EQ(dialogs->count(), 2);
}

TEST_F(Lookups, FillersKeepIdsWithTheirTexts)
{
    QComboBox combo;
    combo.addItem(QStringLiteral("Old"), 99);
    // Sorted by text, id 3 comes before id 1, so an id taken from the position or the table order
    // would show up as wrong.
    const QString sql = QStringLiteral("SELECT ID, Txt, Amount, Rate FROM tblSample WHERE Txt IS NOT NULL ORDER BY Txt");
    EXPECT_EQ(FillComboFromLUT(&db, &combo, sql, QStringLiteral("Txt"), QStringLiteral("ID")), 0);
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Mill House"));
    EXPECT_EQ(combo.itemData(0, kItemDataRole).toInt(), 3);
    EXPECT_EQ(AppendComboFromLUT(&db, &combo, sql, QStringLiteral("Txt"), QStringLiteral("ID")), 0);
    EXPECT_EQ(combo.count(), 4);

    QListWidget list;
    // This formatter writes out its arguments, so the item text shows what the filler passed: c44
    // d0 means currency 44 with 0 decimals.
    const CurrencyFormatter money = [](double amount, int currency, int decimals) {
        return QStringLiteral("£%1 c%2 d%3").arg(amount).arg(currency).arg(decimals);
    };
    EXPECT_EQ(FillListFromLUT(&db, money, 44, &list, sql, QStringLiteral("Txt"), QStringLiteral("ID"), QString(), QString(),
                              QString(), QString(), QStringLiteral("Amount"), QString(), true),
              0);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), QStringLiteral("Rose Cottage (£1250.5 c44 d0)"));
    EXPECT_EQ(list.item(1)->data(kItemDataRole).toInt(), 1);
    EXPECT_EQ(FillListFromLUT(&db, money, 44, &list, sql, QStringLiteral("Txt"), QStringLiteral("ID"), QString(), QString(),
                              QString(), QString(), QStringLiteral("Rate"), QStringLiteral("0.00%"), false),
              0);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Mill House (10.00%)"));
    // With neither a format nor the last argument true, the number alone is the item text, without
    // Mill House.
    EXPECT_EQ(FillListFromLUT(&db, money, 44, &list, sql, QStringLiteral("Txt"), QStringLiteral("ID"), QString(), QString(),
                              QString(), QString(), QStringLiteral("Amount"), QString(), false),
              0);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("980"));
    EXPECT_EQ(FillListFromLUT(&db, money, 44, &list, sql, QStringLiteral("Txt"), QStringLiteral("ID"), QString(), QString(),
                              QString(), QString(), QString(), QString(), false),
              0);
    EXPECT_EQ(list.item(0)->text(), QStringLiteral("Mill House"));
}

TEST_F(Lookups, SetControlFromFieldByKind)
{
    QLineEdit text;
    row(2);
    // Amount is 0 in row 2: with the last argument false a zero leaves the box empty, with true it
    // is written as 0. A null text stays empty even with true.
    SetControlFromField(&db, QStringLiteral("Amount"), &text, CtlText, false);
    EXPECT_EQ(text.text(), QString());
    SetControlFromField(&db, QStringLiteral("Amount"), &text, CtlText, true);
    EXPECT_EQ(text.text(), QStringLiteral("0"));
    SetControlFromField(&db, QStringLiteral("Txt"), &text, CtlText, true);
    EXPECT_EQ(text.text(), QString());

    row(1);
    // The last argument multiplies the value: a Rate of 0.055 times 100 shows as 5.5.
    SetControlFromField(&db, QStringLiteral("Rate"), &text, CtlText, false, 100);
    EXPECT_EQ(text.text(), QStringLiteral("5.5"));
    SetControlFromField(&db, QStringLiteral("Amount"), &text, CtlText);
    EXPECT_EQ(text.text(), QStringLiteral("1250.5"));
    SetControlFromField(&db, QStringLiteral("Due"), &text, CtlText);
    EXPECT_EQ(text.text(), QStringLiteral("15/03/2024"));
    // A text box throws on an unknown field, while the combo below takes the same name quietly and
    // only loses its selection.
    EXPECT_THROW(SetControlFromField(&db, QStringLiteral("NoSuchField"), &text, CtlText), qm::QmError);

    QComboBox combo;
    combo.addItem(QStringLiteral("One"), 1);
    combo.addItem(QStringLiteral("Mill"), 3);
    SetControlFromField(&db, QStringLiteral("ID"), &combo, CtlCombo);
    EXPECT_EQ(combo.currentIndex(), 0);
    SetControlFromField(&db, QStringLiteral("Txt"), &combo, CtlCombo); // not a number any entry carries
    EXPECT_EQ(combo.currentIndex(), -1);
    combo.setCurrentIndex(1);
    SetControlFromField(&db, QStringLiteral("NoSuchField"), &combo, CtlCombo);
    EXPECT_EQ(combo.currentIndex(), -1);

    QCheckBox check;
    SetControlFromField(&db, QStringLiteral("Flag"), &check, CtlCheck);
    EXPECT_EQ(check.checkState(), Qt::Checked);
    row(3); // -1 from an older file is True as well
    SetControlFromField(&db, QStringLiteral("Flag"), &check, CtlCheck);
    EXPECT_EQ(check.checkState(), Qt::Checked);
    row(2);
    SetControlFromField(&db, QStringLiteral("Flag"), &check, CtlCheck);
    EXPECT_EQ(check.checkState(), Qt::Unchecked);

    // Fixes the clock, because row 2 is still current and its Due of 0 counts as no date, for
    // which CtlDate falls back to today.
    setNow(QDateTime(QDate(2025, 6, 15), QTime(9, 0)));
    QDateEdit date;
    SetControlFromField(&db, QStringLiteral("Due"), &date, CtlDate);
    EXPECT_EQ(date.date(), QDate(2025, 6, 15));
    // An optional date shows the same 0 as blank: the edit goes to its minimum, where Qt displays
    // the special value text.
    SetControlFromField(&db, QStringLiteral("Due"), &date, CtlOptionalDate);
    EXPECT_EQ(date.dateTime(), date.minimumDateTime());
    EXPECT_EQ(date.text(), date.specialValueText());
    row(1);
    SetControlFromField(&db, QStringLiteral("Due"), &date, CtlOptionalDate);
    EXPECT_EQ(date.date(), QDate(2024, 3, 15));
}

} // namespace

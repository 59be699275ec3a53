// The register's entry frame by keys alone, in the started program on the sample file: the direction options
// are one Tab stop on the chosen option, a chosen category sets the direction until the user sets it, a typed
// unknown category is asked about, and a typed date that is no date stops Enter and Update with nothing stored.
#include "realwindowfixture.h"

#include "clsadoaccess.h"
#include "oledate.h"
#include "settings/appstate.h"
#include "userinput.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QTreeView>

namespace {

class RegisterByKeys : public qm::test::RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        startProgram({1024, 700});
        grid = openRegister();
        ASSERT_NE(grid, nullptr);
        date = page()->findChild<QDateTimeEdit*>(QStringLiteral("txtInputDate"));
        ASSERT_NE(date, nullptr);
        askedBefore = dialogs->count(); // the tip of the day at the start
    }

    // Insert in the list opens a new entry.
    void newEntry()
    {
        grid->setFocus(Qt::OtherFocusReason);
        pressKey(Qt::Key_Insert);
    }
    static std::string focusName() { return focused() ? focused()->objectName().toStdString() : std::string(); }
    static int focusIndex() { return focused() ? focused()->property("Index").toInt() : -1; }
    // Presses Tab (Shift+Tab with back) until the widget of that name has the focus.
    static bool tabTo(const std::string& name, bool back = false)
    {
        for (int i = 0; i < 40 && focusName() != name; ++i)
            pressKey(back ? Qt::Key_Backtab : Qt::Key_Tab);
        return focusName() == name;
    }
    QRadioButton* direction(int index) const
    {
        for (auto* option : page()->findChildren<QRadioButton*>(QStringLiteral("optDirection")))
            if (option->property("Index").toInt() == index)
                return option;
        return nullptr;
    }
    static QVariant value(const QString& sql, const QVariantList& params = {})
    {
        QVariant v;
        gDBAccess->GetField(QStringLiteral("v"), v, QString(), sql, params);
        return v;
    }
    static int rowsOf(double amount) { return value(QStringLiteral("SELECT COUNT(*) AS v FROM tblTransactions WHERE Amount=?"), {amount}).toInt(); }
    // The list's row of the transaction of that amount (by its "[Ref]" cell), scrolled into view.
    QModelIndex rowOf(double amount) const
    {
        const QString id = value(QStringLiteral("SELECT TransactionID AS v FROM tblTransactions WHERE Amount=?"), {amount}).toString();
        QAbstractItemModel* model = grid->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, model->columnCount() - 1).data().toString() == id) {
                grid->scrollTo(model->index(r, 1));
                settle();
                return model->index(r, 1);
            }
        return {};
    }
    // The titles of the questions and messages shown since the register opened, one a line.
    std::string titlesAsked() const
    {
        QStringList titles;
        for (const qm::DialogRequest& r : dialogs->requests().mid(askedBefore))
            titles << r.title;
        return titles.join(QLatin1Char('\n')).toStdString();
    }

    QAbstractItemView* grid = nullptr;
    QDateTimeEdit* date = nullptr;
    qsizetype askedBefore = 0;
};

// Tab reaches the chosen option of the direction group and leaves the group with the next Tab, both ways;
// the arrows choose within the group.
TEST_F(RegisterByKeys, TheDirectionIsOneTabStopOnTheChosenOption)
{
    newEntry();
    ASSERT_TRUE(direction(1)->isChecked()) << "a new entry starts on \"Paid out\"";
    ASSERT_TRUE(tabTo("optDirection"));
    EXPECT_EQ(focusIndex(), 1) << "Tab lands on the chosen option";
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "chkMonitoringOnly");
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(focusName(), "optDirection");
    EXPECT_EQ(focusIndex(), 1);
    pressKey(Qt::Key_Left);
    EXPECT_TRUE(direction(0)->isChecked());
    pressKey(Qt::Key_Backtab);
    EXPECT_NE(focusName(), "optDirection") << "Shift+Tab leaves the group";
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(focusName(), "optDirection");
    EXPECT_EQ(focusIndex(), 0) << "Tab comes back to \"Received\", now chosen";
}

// Choosing a category (typed and completed, or picked from the list) chooses "Received" for an income
// category and "Paid out" for an expense; once the user has chosen the direction, it stays.
TEST_F(RegisterByKeys, TheCategoryChoosesTheDirectionUntilTheUserDoes)
{
    struct Case {
        const char* category;
        int userDirection; // -1: left as the entry opened
        int stored;        // the row's type
        double amount;
    };
    const Case cases[] = {{"Rent", -1, 2, 611.11}, {"Maintenance", -1, 3, 622.22}, {"Maintenance", 0, 2, 633.33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        newEntry();
        if (c.userDirection >= 0) {
            ASSERT_TRUE(tabTo("optDirection"));
            pressKey(c.userDirection == 0 ? Qt::Key_Left : Qt::Key_Right);
            ASSERT_TRUE(direction(c.userDirection)->isChecked());
        }
        ASSERT_TRUE(tabTo("cmbInputCategory", c.userDirection >= 0));
        typeKeys(QString::fromLatin1(c.category));
        ASSERT_EQ(qobject_cast<QComboBox*>(focused())->currentText(), QString::fromLatin1(c.category));
        EXPECT_TRUE(direction(c.stored == 2 ? 0 : 1)->isChecked());
        ASSERT_TRUE(tabTo("txtInputAmount"));
        typeKeys(QString::number(c.amount, 'f', 2));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(value(QStringLiteral("SELECT Type AS v FROM tblTransactions WHERE Amount=?"), {c.amount}).toInt(), c.stored);
    }
    // A stored row loads with its own direction, whatever its category.
    const QModelIndex received = rowOf(633.33);
    ASSERT_TRUE(received.isValid());
    clickOn(grid->viewport(), grid->visualRect(received).center());
    EXPECT_TRUE(direction(0)->isChecked());
}

// A category typed that is not in the list is asked about when the box is left; Yes adds it (of the type the
// direction gives) and the row stores it.
TEST_F(RegisterByKeys, ATypedUnknownCategoryIsAskedAbout)
{
    dialogs->setHandler([](const qm::DialogRequest& request) {
        qm::DialogAnswer answer;
        answer.value = request.title == QLatin1String("New category?") ? QVariant(6) : request.defaultAnswer;
        return answer;
    });
    newEntry();
    ASSERT_TRUE(tabTo("cmbInputCategory"));
    typeKeys(QStringLiteral("Gutter clearing"));
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(titlesAsked(), "New category?");
    const int added = value(QStringLiteral("SELECT CategoryID AS v FROM tblCategory WHERE Display='Gutter clearing' AND CategoryType=3")).toInt();
    ASSERT_GT(added, 0);
    ASSERT_TRUE(tabTo("txtInputAmount"));
    typeKeys(QStringLiteral("64.10"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT CategoryID AS v FROM tblTransactions WHERE Amount=?"), {64.1}).toInt(), added);
}

// A typed name the file already holds never makes a second category of that name. "Account Adjustment" (the
// program's own, for balance corrections) and "Tenant" (a contact type) cannot be chosen for a transaction:
// Return refuses them with a message, empties the box and stores nothing. "account transfer", the sample's
// transfer category in another letter case, is that category.
TEST_F(RegisterByKeys, ATypedNameOfAStoredCategoryIsThatCategoryOrRefused)
{
    const int transfer = value(QStringLiteral("SELECT CategoryID AS v FROM tblCategory WHERE Display='Account Transfer'")).toInt();
    ASSERT_GT(transfer, 0);
    struct Case {
        const char* typed;
        const char* stored;
        double amount;
        int category; // 0: refused
    };
    for (const Case& c : {Case{"Account Adjustment", "Account Adjustment", 71.25, 0}, Case{"Tenant", "Tenant", 72.25, 0},
                          Case{"account transfer", "Account Transfer", 73.25, transfer}}) {
        SCOPED_TRACE(c.typed);
        askedBefore = dialogs->count();
        newEntry();
        ASSERT_TRUE(tabTo("txtInputAmount"));
        typeKeys(QString::number(c.amount));
        ASSERT_TRUE(tabTo("cmbInputCategory", true));
        typeKeys(QString::fromLatin1(c.typed));
        pressKey(Qt::Key_Return);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) AS v FROM tblCategory WHERE Display=?"), {QString::fromLatin1(c.stored)}).toInt(), 1);
        auto* category = page()->findChild<QComboBox*>(QStringLiteral("cmbInputCategory"));
        if (c.category == 0) {
            EXPECT_EQ(titlesAsked(), "Invalid input");
            EXPECT_EQ(rowsOf(c.amount), 0);
            EXPECT_EQ(category->currentText(), QString());
            EXPECT_EQ(focusName(), "cmbInputCategory") << "the box keeps the focus to be put right";
            pressKey(Qt::Key_Escape);
        } else {
            EXPECT_EQ(titlesAsked(), "");
            EXPECT_EQ(value(QStringLiteral("SELECT CategoryID AS v FROM tblTransactions WHERE Amount=?"), {c.amount}).toInt(), c.category);
        }
    }
}

// A typed date that is no date is refused, and Return or a click on Enter then stores nothing; put right, the
// same Return stores the date typed. Update likewise keeps the row's date.
TEST_F(RegisterByKeys, ARefusedDateStopsEnterAndUpdate)
{
    newEntry();
    ASSERT_TRUE(tabTo("txtInputAmount"));
    typeKeys(QStringLiteral("71.30"));
    ASSERT_TRUE(tabTo("txtInputDate"));
    typeKeys(QStringLiteral("31/02/2024"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(titlesAsked(), "Invalid value entered");
    EXPECT_EQ(rowsOf(71.3), 0) << "nothing stored with another date";
    EXPECT_EQ(focused(), date);

    // The mouse on Enter while the box holds a refused text: refused again, nothing stored.
    typeKeys(QStringLiteral("30/02/2024"));
    clickOn(page()->findChild<QWidget*>(QStringLiteral("cmdEnter")));
    EXPECT_EQ(titlesAsked(), "Invalid value entered\nInvalid value entered");
    EXPECT_EQ(rowsOf(71.3), 0);

    typeKeys(QStringLiteral("29/02/2024"));
    pressKey(Qt::Key_Return);
    ASSERT_EQ(rowsOf(71.3), 1);
    EXPECT_EQ(qm::dateFromField(value(QStringLiteral("SELECT TransactionDate AS v FROM tblTransactions WHERE Amount=?"), {71.3})).date(),
              QDate(2024, 2, 29));

    // The stored row loaded again and a refused date typed: Update stores nothing.
    const int id = value(QStringLiteral("SELECT TransactionID AS v FROM tblTransactions WHERE Amount=?"), {71.3}).toInt();
    const QString before = value(QStringLiteral("SELECT TransactionDate AS v FROM tblTransactions WHERE TransactionID=?"), {id}).toString();
    const QModelIndex stored = rowOf(71.3);
    ASSERT_TRUE(stored.isValid());
    clickOn(grid->viewport(), grid->visualRect(stored).center());
    ASSERT_EQ(focusName(), "cmdUpdate");
    ASSERT_TRUE(tabTo("txtInputAmount", true));
    QTest::keyClick(focused(), Qt::Key_A, Qt::ControlModifier);
    typeKeys(QStringLiteral("72.40"));
    ASSERT_TRUE(tabTo("txtInputDate"));
    typeKeys(QStringLiteral("not a date"));
    pressKey(Qt::Key_Return);
    EXPECT_EQ(value(QStringLiteral("SELECT Amount AS v FROM tblTransactions WHERE TransactionID=?"), {id}).toDouble(), 71.3);
    EXPECT_EQ(value(QStringLiteral("SELECT TransactionDate AS v FROM tblTransactions WHERE TransactionID=?"), {id}).toString(), before);
}

} // namespace

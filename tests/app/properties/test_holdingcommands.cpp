// The register's tenancy commands (expire, renew, the history), the revaluation dialog and deleting a
// holding with everything that hangs on it.
#include "registerfixture.h"

#include "sections/sectionfactory.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTreeView>

using namespace qm::properties::test;

namespace {

// The inventory page as the register sees it: it deletes the item it is asked to and says so.
class InventoryStandIn : public RecordingPage {
    Q_OBJECT
public:
    InventoryStandIn() : RecordingPage(QStringLiteral("Inventory")) {}
    // Found by name through the meta-object system, so the name, argument types and int result
    // must stay as they are. The call is recorded before the row is touched, so even a delete that
    // fails shows up in calls(). A non-zero result from RunCommand becomes 2, and a deleted row
    // gives 0.
    Q_INVOKABLE int DeleteInventory(int InventoryID, bool Silent)
    {
        calls() << QStringLiteral("Inventory:DeleteInventory(%1,%2)").arg(InventoryID).arg(Silent ? 1 : 0);
        if (gDBAccess->RunCommand(QStringLiteral("DELETE FROM tblInventory WHERE InventoryID=?"), {InventoryID}) != 0)
            return 2;
        // Sent after the row has gone, once per deleted item.
        // APropertyGoesWithEverythingThatHangsOnIt relies on this: three INVE notices are raised
        // here, yet codes must end up holding PROP alone.
        frmMain::instance()->NotifyOfUpdate(QStringLiteral("INVE"));
        return 0;
    }
};

class HoldingCommands : public RegisterTest {
protected:
    void SetUp() override
    {
        // Set before the base SetUp runs, because a page factory is taken up when the window is
        // made; one assigned later would need a new window.
        makeInventory = [] { return new InventoryStandIn; };
        RegisterTest::SetUp();
    }
    // Property 5 "51 The Avenue" (account 50) with its current agreement 1 January to 30 June 2023, rent 500,
    // tenant contact 1.
    void addTenancy()
    {
        run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, PropertyID) VALUES (1, 'Tom Tenant', 5)"));
        // The link runs both ways: the property names its current agreement in AgreementID, and
        // the agreement names its property in PropertyID. The two must agree, since the tests read
        // the current agreement from the property row.
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, Currency, CurrentValue, PurchaseCost, AgreementID, "
                           "TransactionAccountID, AquisitionDate) VALUES (5, '51 The Avenue', 24, 100000, 100000, 1, 50, ?)"),
            {ole(QDate(2020, 1, 1))});
        run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Filed, AgreementActive, StartDate, EndDate, RentalAmount, "
                           "PaymentsPerYear, Signatory1ContactID, AgreementType) VALUES (1, 5, 0, 1, ?, ?, 500, 12, 1, 2)"),
            {ole(QDate(2023, 1, 1)), ole(QDate(2023, 6, 30))});
        // The rows were written by SQL behind the page's back, so it is told to refresh before
        // property 5 is selected. Selecting comes last because it fills the input boxes that the
        // commands work from.
        page()->SignalRefreshRequired(true);
        page()->SetSelectedItem(5, QStringLiteral("PROP"));
    }
    // Reads the link stored on the property rather than looking for an unfiled agreement, so a new
    // agreement that was inserted but not linked would be noticed. A Null link reads as 0.
    int currentAgreement(int property = 5)
    {
        return scalar(QStringLiteral("SELECT AgreementID FROM tblProperties WHERE PropertyID=?"), {property}).toInt();
    }
    // The cast gives null for any other kind of model, so the view has to hold the
    // QStandardItemModel itself and not a proxy around it.
    QStandardItemModel* history() { return qobject_cast<QStandardItemModel*>(ctl<QTreeView>("lstTenantHistory")->model()); }
    // Emits the button's signal directly instead of sending mouse events, so whether the button is
    // visible or enabled plays no part in these tests.
    void click(const char* name) { emit ctl<vbuFlatTextButton>(name)->Click(); }
    // Counts every recorded entry containing this text since the list was last cleared. Callers
    // therefore take the number before and after an action and compare the difference.
    int overviewSignals() { return int(calls().filter(QStringLiteral("Property Overview:Signal")).size()); }

    // Opens the revaluation dialog by name as its callers do.
    QString revalue(int id, const QString& type, int account, const QString& name)
    {
        std::unique_ptr<QWidget> form(SectionFactory::createForm(QStringLiteral("frmRevaluation")));
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // here and the null form is then left alone by the early return.
        EXPECT_TRUE(form);
        if (!form)
            return {};
        // The arguments are matched by type against Display, and a changed signature makes the
        // call return false. The title is read once Display has returned, so the scripted answer
        // has to be queued before revalue is called.
        EXPECT_TRUE(QMetaObject::invokeMethod(form.get(), "Display", Q_ARG(int, id), Q_ARG(QString, type), Q_ARG(int, account),
                                              Q_ARG(QString, name)));
        return form->windowTitle();
    }
};

} // namespace

// ---- Tenancy ----

TEST_F(HoldingCommands, RenewFilesTheAgreementAndStartsOneOfTheSameLengthAfterIt)
{
    addTenancy();
    // Two answers for two questions: the first agrees to file the record, the second to commit. In
    // these tests 6 goes ahead and 7 declines.
    dialogs->push(6);
    dialogs->push(6);
    click("cmdRenewTenancy");
    // Fatal on a mismatch, because the next two lines index the first and second request.
    ASSERT_EQ(dialogs->count(), 2);
    EXPECT_EQ(dialogs->requests()[0].title, QStringLiteral("File tenant record"));
    EXPECT_EQ(dialogs->requests()[1].title, QStringLiteral("Commit now?"));

    EXPECT_EQ(scalar(QStringLiteral("SELECT Filed FROM tblAgreements WHERE AgreementID=1")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AgreementActive FROM tblAgreements WHERE AgreementID=1")).toInt(), 0);
    // The property must now point to another agreement. Agreement 1 is kept as a filed, inactive
    // row, so the old terms stay in the history.
    const int renewed = currentAgreement();
    ASSERT_NE(renewed, 1);
    run(QStringLiteral("SELECT StartDate, EndDate, RentalAmount, Signatory1ContactID, Filed FROM tblAgreements WHERE AgreementID=?"), {renewed});
    clsRecordset* rs = db.RecordSet();
    ASSERT_FALSE(rs->Eof());
    // The length is carried over in days, not months. 1 January to 30 June 2023 is 180 days apart;
    // the new agreement starts the day after, on 1 July, and 180 days later is 28 December, not 31
    // December.
    EXPECT_EQ(rs->Fields(0).toDouble(), ole(QDate(2023, 7, 1)));
    EXPECT_EQ(rs->Fields(1).toDouble(), ole(QDate(2023, 12, 28)));
    EXPECT_EQ(rs->Fields(2).toDouble(), 500);
    EXPECT_EQ(rs->Fields(3).toInt(), 1);
    EXPECT_EQ(rs->Fields(4).toInt(), 0);

    // Without an end date nothing is filed.
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    // An invalid QDate empties the box. Without an end date there is no length to repeat, so the
    // command must stop at a message and leave both the number of agreements and the link
    // unchanged.
    date("txtInputEndDate", QDate());
    const int before = count(QStringLiteral("tblAgreements"));
    click("cmdRenewTenancy");
    EXPECT_EQ(count(QStringLiteral("tblAgreements")), before);
    EXPECT_EQ(currentAgreement(), renewed);
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("frmMessageOK"));
}

// Filing the old agreement must clear what belongs to the departing tenant and keep what belongs
// to the property. The boxes are checked first, then the rows, then the history after a fresh
// selection.
TEST_F(HoldingCommands, ExpireStartsAnEmptyTenancyAndTheFiledOneIsListed)
{
    addTenancy();
    // Typed but not saved with an update, so the two boxes show what the command does to text on
    // screen: the meter reading must survive and the notes must go.
    text("txtInputStartGasReading", QStringLiteral("1234"));
    text("txtAgreementNotes", QStringLiteral("old notes"));
    dialogs->push(6);
    click("cmdExpireTenancy");
    // Today is 1 April 2024 for these tests. The new tenancy starts tomorrow, on 2 April, and ends
    // six months later on 2 October, whatever the dates of the old one were.
    EXPECT_EQ(ctl<QDateTimeEdit>("txtInputStartDate")->date(), QDate(2024, 4, 2));
    EXPECT_EQ(ctl<QDateTimeEdit>("txtInputEndDate")->date(), QDate(2024, 10, 2));
    // The old agreement had type 2, so a 1 here shows the type being reset rather than carried
    // over.
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputAgreementType")), 1);
    for (const char* name : {"cmbInputSignatory1ContactID", "cmbInputSignatory2ContactID", "cmbReferee1", "cmbReferee2"})
        EXPECT_EQ(ctl<QComboBox>(name)->currentIndex(), -1) << name;
    EXPECT_TRUE(ctl<QLineEdit>("txtAgreementNotes")->text().isEmpty());
    // Rent, meter reading and payments per year stay as they were for the next tenant.
    EXPECT_EQ(ctl<QLineEdit>("txtInputRentalAmount")->text(), QStringLiteral("500"));
    EXPECT_EQ(ctl<QLineEdit>("txtInputStartGasReading")->text(), QStringLiteral("1234"));
    EXPECT_EQ(GetComboItemData(ctl<QComboBox>("cmbInputPaymentsPerYear")), 12);

    EXPECT_NE(currentAgreement(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Filed FROM tblAgreements WHERE AgreementID=1")).toInt(), 1);
    // Selecting the property again reloads the history. Its key is T followed by the agreement
    // number, so agreement 1 appears as T1, while the new unfiled one is not listed.
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    ASSERT_EQ(history()->rowCount(), 1);
    EXPECT_EQ(history()->item(0, 0)->data(Qt::UserRole).toString(), QStringLiteral("T1"));

    // A property with no current agreement still gets one.
    run(QStringLiteral("DELETE FROM tblAgreements WHERE PropertyID=5 AND Filed=0"));
    // The property row still names the agreement just deleted, so this selection starts from a
    // link that leads nowhere. Expiring must create one unfiled agreement and point the link at
    // it.
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    dialogs->push(6);
    click("cmdExpireTenancy");
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("PropertyID=5 AND Filed=0")), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT PropertyID FROM tblAgreements WHERE AgreementID=?"), {currentAgreement()}).toInt(), 5);
}

TEST_F(HoldingCommands, AFiledAgreementIsDeletedOnlyWhenConfirmed)
{
    addTenancy();
    // Agreement 7 is filed and agreement 1 is current, so the history has a single row and the
    // final counts can tell a delete of the chosen row from one that takes all of the property's
    // agreements.
    run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, PropertyID, Filed, StartDate, EndDate) VALUES (7, 5, 1, ?, ?)"),
        {ole(QDate(2022, 1, 1)), ole(QDate(2022, 12, 31))});
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    auto* view = ctl<QTreeView>("lstTenantHistory");
    ASSERT_EQ(history()->rowCount(), 1);
    // The command works on the selected row, so the row is selected through the selection model,
    // as a click in the list would do.
    view->selectionModel()->select(history()->index(0, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    dialogs->push(7);
    click("cmdDeleteHistoryItem");
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Delete tenant record"));
    EXPECT_EQ(history()->rowCount(), 1);
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("AgreementID=7")), 1);
    // The row is not selected again: declining must leave the selection in place, or this second
    // click would have nothing to delete.
    dialogs->push(6);
    click("cmdDeleteHistoryItem");
    EXPECT_EQ(history()->rowCount(), 0);
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("AgreementID=7")), 0);
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("AgreementID=1")), 1);
}

TEST_F(HoldingCommands, TheHistoryPrintsLandscapeWithItsTitleOrSaysThereIsNone)
{
    addTenancy();
    // Called directly rather than through click, because the result code is wanted. The only
    // agreement is the current one, which does not count as history, so the list is empty and 2
    // comes back with a message.
    EXPECT_EQ(page()->cmdPrintHistory_Click(), 2);
    EXPECT_EQ(dialogs->last().title, QStringLiteral("No data to display"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("There is no data in the tenant history to print!"));

    // The empty case above has been checked by now. Skipping ends the test here on a machine
    // without the tool, before any rows are added for printing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    // Enough filed agreements for two pages: the first ends with its page number.
    for (int year = 1950; year < 2020; ++year)
        run(QStringLiteral("INSERT INTO tblAgreements (PropertyID, Filed, StartDate, EndDate) VALUES (5, 1, ?, ?)"),
            {ole(QDate(year, 1, 1)), ole(QDate(year, 12, 31))});
    page()->SetSelectedItem(5, QStringLiteral("PROP"));
    const QString pdf = path(QStringLiteral("history.pdf"));
    // The answer for the print dialog is a map naming the output file, so the report goes to a PDF
    // that can be read back.
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    click("cmdPrintHistory");
    ASSERT_TRUE(QFile::exists(pdf));
    QProcess p;
    // The dash sends the text to standard output, and -layout keeps the words of a line together,
    // so the title can be found as one string.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // The date is spelled by the default locale, so the expected text is built with the same
    // QLocale call instead of being written out.
    EXPECT_TRUE(out.contains(QStringLiteral("Tenant history for '51 The Avenue' as at ") + QLocale().toString(QDate(2024, 4, 1), QLocale::LongFormat)))
        << qPrintable(out);
    EXPECT_TRUE(out.contains(QStringLiteral("Page 1"))) << qPrintable(out);
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {pdf});
        ASSERT_TRUE(info.waitForFinished(30000));
        const QString text = QString::fromUtf8(info.readAllStandardOutput());
        // Takes width and height from a line such as "Page size: 842 x 595"; landscape means that
        // the first number is the larger.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+)")).match(text);
        ASSERT_TRUE(m.hasMatch()) << qPrintable(text);
        EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble()) << "landscape";
    }
}

// ---- Revaluation ----

TEST_F(HoldingCommands, RevaluingAPropertyFollowsTheNewestValuation)
{
    addTenancy();
    run(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount, TransactionDate, CategoryID) VALUES (50, 6, 100000, ?, 435)"),
        {ole(QDate(2024, 1, 1))});
    const int before = overviewSignals();
    // The map fills the dialog's boxes by their object names. The date 15 March is later than the
    // valuation of 1 January already stored, so this one becomes the newest and sets the
    // property's value.
    dialogs->push(QVariantMap{{QStringLiteral("txtInputValue"), QStringLiteral("150000")}, {QStringLiteral("txtDate"), QDate(2024, 3, 15)}});
    EXPECT_EQ(revalue(5, QStringLiteral("PROP"), 50, QStringLiteral("51 The Avenue")), QStringLiteral("Revalue '51 The Avenue'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblProperties WHERE PropertyID=5")).toDouble(), 150000);
    // The chosen day is stored together with the current time of day, 9:30 on the test clock, so a
    // comparison with the bare date would fail.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValueDate FROM tblProperties WHERE PropertyID=5")).toDouble(),
              qm::toOleDate(QDateTime(QDate(2024, 3, 15), QTime(9, 30))));
    EXPECT_EQ(overviewSignals() - before, 1) << "one TRAN";

    // Dated before the newest one: the row is added, the value stays.
    dialogs->push(QVariantMap{{QStringLiteral("txtInputValue"), QStringLiteral("120000")}, {QStringLiteral("txtDate"), QDate(2023, 12, 1)}});
    revalue(5, QStringLiteral("PROP"), 50, QString());
    // Three rows: the one inserted at the start and one from each revaluation. The value stays at
    // 150000 because 1 December 2023 lies before 15 March 2024.
    EXPECT_EQ(count(QStringLiteral("tblTransactions"), QStringLiteral("AccountID=50 AND Type=6")), 3);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblProperties WHERE PropertyID=5")).toDouble(), 150000);
}

TEST_F(HoldingCommands, RevaluingACashAccountAdjustsAndALoanOwesTheNewAmount)
{
    run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, AssetType, TransactionAccountID, Currency, CurrentValue) "
                       "VALUES (3, 'Current account', 4, 60, 24, 1000)"));
    // A cash account is corrected by the difference rather than given a valuation: 800 wanted less
    // 1000 held gives a transaction of -200.
    dialogs->push(QVariantMap{{QStringLiteral("txtInputValue"), QStringLiteral("800")}});
    revalue(3, QStringLiteral("ASSE"), 60, QStringLiteral("Current account"));
    run(QStringLiteral("SELECT t.Amount, c.Display FROM tblTransactions t JOIN tblCategory c ON c.CategoryID = t.CategoryID WHERE t.AccountID=60"));
    ASSERT_EQ(db.RecordSet()->RecordCount(), 1);
    EXPECT_EQ(db.RecordSet()->Fields(0).toDouble(), -200);
    EXPECT_EQ(db.RecordSet()->Fields(1).toString(), QStringLiteral("Account Adjustment"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblAssets WHERE AssetID=3")).toDouble(), 800);
    // An exact comparison of two times, which holds because the clock gives the same instant in
    // the dialog and here. No date was entered, so the current moment is stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValueDate FROM tblAssets WHERE AssetID=3")).toDouble(), qm::toOleDate(qm::Clock::now()));

    run(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID, Currency, AmountOutstanding) "
                       "VALUES (1, 'Mortgage 1', 70, 24, 100000)"));
    dialogs->push(QVariantMap{{QStringLiteral("txtInputValue"), QStringLiteral("95000")}});
    // For a loan the entered figure is what is still owed. It goes to AmountOutstanding, and the
    // dialog carries a different title.
    EXPECT_EQ(revalue(1, QStringLiteral("LOAN"), 70, QStringLiteral("Mortgage 1")), QStringLiteral("Current amount owed for 'Mortgage 1'"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT AmountOutstanding FROM tblLoans WHERE LoanID=1")).toDouble(), 95000);
}

// The keys are sent while the dialog is open, from inside the handler that stands in for the user.
// Any row or changed value afterwards would mean that Enter had accepted the dialog.
TEST_F(HoldingCommands, TheRevaluationDialogsKeysCancelWithoutWriting)
{
    addTenancy();
    // Tab puts the mark on Cancel; Enter then cancels.
    dialogs->setHandler([](const qm::DialogRequest& request) {
        // revalue passes an empty name below, so the dialog keeps its plain title instead of
        // quoting a holding.
        EXPECT_EQ(request.title, QStringLiteral("Revalue an item"));
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmRevaluation")) {
                // With an amount filled in, accepting would have something to write, so the
                // unchanged tables really do show a cancel.
                if (auto* value = w->findChild<QLineEdit*>(QStringLiteral("txtInputValue")))
                    value->setText(QStringLiteral("1"));
                for (int key : {Qt::Key_Tab, Qt::Key_Return}) {
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
                    // Both events go to the form itself and not to a focused box, so it is the
                    // form's own key handling that moves the mark and acts on it.
                    QApplication::sendEvent(w, &press);
                }
            }
        return qm::DialogAnswer{QVariant(), false};
    });
    revalue(5, QStringLiteral("PROP"), 50, QString());
    EXPECT_EQ(count(QStringLiteral("tblTransactions")), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT CurrentValue FROM tblProperties WHERE PropertyID=5")).toDouble(), 100000);
}

// ---- Deleting ----

TEST_F(HoldingCommands, DeleteAsksFirstAndNeedsAHolding)
{
    // The popup menu and the side bar call it by name without arguments.
    int result = -1;
    // Calling without arguments by name works because moc also registers the shorter forms of a
    // method with default arguments. The result starts at -1 so that the 2 must have come from the
    // call.
    ASSERT_TRUE(QMetaObject::invokeMethod(page(), "DeleteProperty", Q_RETURN_ARG(int, result)));
    EXPECT_EQ(result, 2);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Select the asset to delete first."));
    EXPECT_EQ(dialogs->last().title, QStringLiteral("The request could not be completed"));
    addTenancy();
    dialogs->push(7);
    // Declining gives 4, which callers can tell from 2 for a delete that could not be carried out
    // and 0 for one that was.
    EXPECT_EQ(page()->DeleteProperty(), 4);
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("\r\n\r\n Are you sure you want to delete this asset?")));
    EXPECT_EQ(count(QStringLiteral("tblProperties")), 1);
    EXPECT_EQ(count(QStringLiteral("tblAgreements")), 1);
}

// The rows come in two groups, those tied to property 5 and those that must survive. The numbers
// expected by the tests are counted from these inserts, so a row added here changes them.
class HoldingDeletion : public HoldingCommands {
protected:
    // Property 5 with two loans (scheduled items and transactions each), a filed agreement, a portfolio row,
    // tasks, journal entries, its tenant, three inventory items and two pictures; property 6 and general
    // entries beside it.
    void addEverything()
    {
        addTenancy();
        run(QStringLiteral("INSERT INTO tblAgreements (PropertyID, Filed) VALUES (5, 1)"));
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, AgreementID) VALUES (6, 'Mill Cottage', 51, 0)"));
        // Loans 1 and 2 hang on property 5 with accounts 71 and 72; loan 3 with account 73 belongs
        // to property 6. Scheduled items and transactions reach the property through these account
        // numbers, not through its id.
        run(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, TransactionAccountID, PropertyID) VALUES (1, 'Mortgage 1', 71, 5), "
                           "(2, 'Mortgage 2', 72, 5), (3, 'Other', 73, 6)"));
        run(QStringLiteral("INSERT INTO tblScheduledItems (AccountID, Amount) VALUES (71, 1), (72, 2), (50, 3), (73, 4), (51, 5)"));
        run(QStringLiteral("INSERT INTO tblTransactions (AccountID, Type, Amount) VALUES (71, 3, 1), (72, 3, 2), (50, 2, 3), (50, 6, 4), "
                           "(73, 3, 5), (51, 2, 6)"));
        run(QStringLiteral("INSERT INTO tblPortfolioList (PortfolioID, PortfolioName) VALUES (1, 'Main')"));
        // The second row names loan 1 and no property. It has to go as well, so the delete must
        // look for the loans of the property and not just for its own id.
        run(QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID, LoanID) VALUES (1, 5, 0), (1, 0, 1), (1, 6, 0)"));
        run(QStringLiteral("INSERT INTO tblTasks (Description, PropertyID) VALUES ('Fix roof', 5), ('Paint', 6)"));
        // The general entry has PropertyID 0, the value that also stands for no property, so it
        // must not be swept up with the entries of a deleted one.
        run(QStringLiteral("INSERT INTO tblJournal (Notes, PropertyID) VALUES ('Called', 5), ('Other', 6), ('General', 0)"));
        run(QStringLiteral("INSERT INTO tblInventory (InventoryID, PropertyID, Description) VALUES (1, 5, 'Sofa'), (2, 5, 'Bed'), "
                           "(3, 5, 'Fridge'), (4, 6, 'Lamp')"));
        QDir(folder()).mkpath(QStringLiteral("Images"));
        for (const char* name : {"front.jpg", "back.jpg", "other.jpg"}) {
            // Real files are needed because deleting the property also removes its pictures from
            // the Images folder. The content does not matter, only that each file exists.
            QFile f(folder() + QStringLiteral("/Images/") + QLatin1String(name));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        run(QStringLiteral("INSERT INTO tblImages (ImageName, AssociationType, AssociationID, ImageItemPath) VALUES "
                           "('a', 1, 5, 'front.jpg'), ('b', 1, 5, 'back.jpg'), ('c', 1, 6, 'other.jpg')"));
        page()->SetSelectedItem(5, QStringLiteral("PROP"));
    }
    bool picture(const char* name) const { return QFile::exists(folder() + QStringLiteral("/Images/") + QLatin1String(name)); }
};

TEST_F(HoldingDeletion, APropertyGoesWithEverythingThatHangsOnIt)
{
    addEverything();
    // Preparing the data already caused signals, so both lists are emptied to leave what the
    // delete itself sends.
    calls().clear();
    codes.clear();
    dialogs->push(6);
    dialogs->push(6);
    EXPECT_EQ(page()->DeleteProperty(), 0);
    EXPECT_EQ(dialogs->last().text, QStringLiteral("Do you want to delete all inventory items at this address?"));

    EXPECT_EQ(count(QStringLiteral("tblProperties"), QStringLiteral("PropertyID=5")), 0);
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("PropertyID=5")), 0);
    EXPECT_EQ(count(QStringLiteral("tblLoans")), 1);
    // Of five scheduled items, those on accounts 71, 72 and 50 go, leaving 73 and 51. Of six
    // transactions, the four on 71, 72 and 50 go, again leaving two.
    EXPECT_EQ(count(QStringLiteral("tblScheduledItems")), 2);
    EXPECT_EQ(count(QStringLiteral("tblTransactions")), 2);
    EXPECT_EQ(count(QStringLiteral("tblPortfolioContents")), 1);
    EXPECT_EQ(count(QStringLiteral("tblTasks")), 1);
    EXPECT_EQ(count(QStringLiteral("tblJournal")), 2);
    // Still one, so the deleted property's entry was removed and not turned into a general one.
    EXPECT_EQ(count(QStringLiteral("tblJournal"), QStringLiteral("PropertyID=0")), 1);
    // The tenant remains as a contact and merely loses the link to the property.
    EXPECT_EQ(scalar(QStringLiteral("SELECT PropertyID FROM tblContacts WHERE ContactID=1")).toInt(), 0);
    EXPECT_EQ(count(QStringLiteral("tblInventory")), 1);
    EXPECT_EQ(count(QStringLiteral("tblImages")), 1);
    EXPECT_FALSE(picture("front.jpg"));
    EXPECT_FALSE(picture("back.jpg"));
    EXPECT_TRUE(picture("other.jpg"));

    EXPECT_EQ(calls().filter(QStringLiteral("Inventory:DeleteInventory")).size(), 3);
    // The second argument is the silent flag: the user has answered for all items together, so the
    // inventory page must not ask about each.
    EXPECT_TRUE(calls().contains(QStringLiteral("Inventory:DeleteInventory(1,1)")));
    EXPECT_EQ(codes, QStringList{QStringLiteral("PROP")});
    EXPECT_TRUE(calls().contains(QStringLiteral("Schedule:Signal(0)"))) << qPrintable(calls().join(QLatin1Char(',')));
    NavBarForm* bar = window->NavBar(QStringLiteral("Properties and Assets"));
    for (int link : {1, 6, 9})
        EXPECT_FALSE(bar->lblSideBarActions()[link]->isEnabled()) << link;
    // The holding has left the list and nothing is selected, so the side bar links that need a
    // selection are disabled above.
    EXPECT_FALSE(page()->ShownKeys().contains(QStringLiteral("P5")));
    EXPECT_EQ(page()->GetActiveSelection(), 0);
}

// The second answer, 7, declines the inventory question but not the delete. The three items stay
// with PropertyID 0, the lamp of property 6 is untouched, and the inventory page is not called.
TEST_F(HoldingDeletion, KeepingTheInventoryDetachesIt)
{
    addEverything();
    dialogs->push(6);
    dialogs->push(7);
    EXPECT_EQ(page()->DeleteProperty(), 0);
    EXPECT_EQ(count(QStringLiteral("tblInventory"), QStringLiteral("PropertyID=0")), 3);
    EXPECT_EQ(count(QStringLiteral("tblInventory"), QStringLiteral("PropertyID=6")), 1);
    EXPECT_EQ(calls().filter(QStringLiteral("Inventory:DeleteInventory")).size(), 0);
}

TEST_F(HoldingDeletion, AFailingStatementKeepsEveryRowAndFile)
{
    addEverything();
    // The trigger fires for the journal row of property 5 and makes that statement fail. ABORT
    // undoes just the one statement, so the other tables stay whole only if DeleteProperty rolls
    // back the work around it.
    run(QStringLiteral("CREATE TRIGGER keepJournal BEFORE DELETE ON tblJournal BEGIN SELECT RAISE(ABORT, 'journal is kept'); END"));
    dialogs->push(6);
    dialogs->push(6);
    EXPECT_EQ(page()->DeleteProperty(), 2);
    EXPECT_TRUE(dialogs->last().text.startsWith(QStringLiteral("Failed in delete function in form frmUserAssets")));
    EXPECT_EQ(count(QStringLiteral("tblProperties")), 2);
    EXPECT_EQ(count(QStringLiteral("tblLoans")), 3);
    EXPECT_EQ(count(QStringLiteral("tblTransactions")), 6);
    EXPECT_EQ(count(QStringLiteral("tblAgreements"), QStringLiteral("PropertyID=5")), 2);
    EXPECT_EQ(count(QStringLiteral("tblImages")), 3);
    // A rollback cannot bring back a file, so pictures may be removed only once the database work
    // has succeeded.
    EXPECT_TRUE(picture("front.jpg"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT PropertyID FROM tblContacts WHERE ContactID=1")).toInt(), 5);
}

// Short and long codes are accepted for both kinds. A property and an asset share each id, so a
// delete aimed at the wrong table takes the wrong row and is noticed.
TEST_F(HoldingDeletion, TheKindCodeChoosesTheTable)
{
    const struct {
        QString kind;
        const char* table;
        int result;
    } cases[] = {
        {QStringLiteral("P"), "tblProperties", 0},   {QStringLiteral("PROP"), "tblProperties", 0},
        {QStringLiteral("A"), "tblAssets", 0},       {QStringLiteral("ASSE"), "tblAssets", 0},
        {QStringLiteral("LOAN"), "tblProperties", 2},
    };
    int id = 20;
    for (const auto& c : cases) {
        ++id;
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, AgreementID) VALUES (?, 'House', 0)"), {id});
        run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName, AssetType) VALUES (?, 'Fund', 2)"), {id});
        // The question, then for a property the inventory question; a refused kind asks nothing.
        dialogs = std::make_unique<qm::test::ScriptedDialogs>();
        dialogs->push(6);
        dialogs->push(7);
        EXPECT_EQ(page()->DeleteProperty(id, c.kind), c.result) << qPrintable(c.kind);
        EXPECT_EQ(dialogs->count(), c.result != 0 ? 0 : (QLatin1String(c.table) == QLatin1String("tblProperties") ? 2 : 1));
        const bool property = QLatin1String(c.table) == QLatin1String("tblProperties") && c.result == 0;
        // The refused case names tblProperties but has result 2, so both flags are false and both
        // rows must still be there.
        const bool asset = QLatin1String(c.table) == QLatin1String("tblAssets");
        EXPECT_EQ(count(QStringLiteral("tblProperties"), QStringLiteral("PropertyID=?"), {id}), property ? 0 : 1) << qPrintable(c.kind);
        EXPECT_EQ(count(QStringLiteral("tblAssets"), QStringLiteral("AssetID=?"), {id}), asset ? 0 : 1) << qPrintable(c.kind);
    }
}

// Other code and the scripted answers reach these controls by object name, so a renamed one would
// still compile and fail at run time. The form is created without being displayed, which shows its
// limits and title before Display changes them.
TEST_F(HoldingCommands, TheTenancyControlsAreFoundByName)
{
    for (const char* name : {"cmdExpireTenancy", "cmdRenewTenancy", "cmdDeleteHistoryItem", "cmdPrintHistory"})
        EXPECT_TRUE(ctl<vbuFlatTextButton>(name)) << name;
    std::unique_ptr<QWidget> form(SectionFactory::createForm(QStringLiteral("frmRevaluation")));
    ASSERT_TRUE(form);
    for (const char* name : {"lblPaymentDirection", "Label4"})
        EXPECT_TRUE(form->findChild<QLabel*>(QLatin1String(name))) << name;
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtInputValue"))->property("Tag").toString(), QStringLiteral("#CURRENCYINPUT"));
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtInputValue"))->maxLength(), 15);
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("txtNotes"))->maxLength(), 50);
    EXPECT_TRUE(form->findChild<QDateTimeEdit*>(QStringLiteral("txtDate")));
    for (const char* name : {"vbuFlatTextButtonOK", "vbuFlatTextButtonCancel"})
        EXPECT_TRUE(form->findChild<vbuFlatTextButton*>(QLatin1String(name))) << name;
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Revalue an item"));
}

#include "test_holdingcommands.moc"

// The asset register in a loaded main window with the real transaction, task and contact pages, on a fresh
// data file, the clock at 1 April 2024: for the commands that write holdings.
#pragma once
#include "mainwindowfixture.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "datafilefixture.h"
#include "clsexchangerates.h"
#include "contacts/frmusercontacts.h"
#include "contacts/frmusertasks.h"
#include "controls/vbuflattextbutton.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "oledate.h"
#include "properties/frmuserassets.h"
#include "qmdatatest.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "transactions/frmusertransactions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace qm::properties::test {

using namespace qm::shell;
using namespace qm::shell::test;

// Runs the register page inside a main window against a real data file, so that a test can fill in
// its boxes, press its commands and read the written rows back with SQL. Setup decides which page
// each section gets, points the program's global data access and exchange rates at this fixture's
// own objects, and only then shows the register. Codes the page sends are recorded and passed on
// to the window, so the other pages react as they do in the program. The remaining helpers find
// controls by name and run queries; a failed query reads as an empty value.
class RegisterTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Set before the base class builds the window. The hooks are looked up when a page is
        // asked for, and a null from extraPages falls through to the pages below.
        pageMaker = [this](const QString& key) -> SectionPage* {
            if (extraPages)
                if (SectionPage* page = extraPages(key))
                    return page;
            if (key == QLatin1String("Properties and Assets"))
                return new frmUserAssets;
            if (key == QLatin1String("Transactions"))
                return new qm::transactions::frmUserTransactions;
            if (key == QLatin1String("Tasks"))
                return makeTasks ? makeTasks() : new qm::tasks::frmUserTasks;
            if (key == QLatin1String("Contacts"))
                return new qm::contacts::frmUserContacts;
            // Without a maker this section gets no page at all, unlike the tasks, which fall back
            // to the real one.
            if (key == QLatin1String("Inventory") && makeInventory)
                return makeInventory();
            return nullptr;
        };
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        // Has to come before the register is shown, since from here on the globals point at this
        // test's database and rates.
        qm::properties::test::UseDataFile(db, rates, folder());
        gDefaultAutoRemindInterval = -30;
        gDefaultCurrency = 24;
        gDefaultAutoInvoiceNumber = false;
        setNow(QDateTime(QDate(2024, 4, 1), QTime(9, 30)));
        show(QStringLiteral("Properties and Assets"));
        // Replaces the page's notifier, so the code must be forwarded by hand or the window would
        // no longer hear of changes.
        page()->setNotifier([this](const QString& code) {
            codes << code;
            window->NotifyOfUpdate(code);
        });
    }
    // The globals point at members of this object and would dangle after the test, so they are
    // cleared. The database is disconnected last, after the base class has finished its own
    // teardown.
    void TearDown() override
    {
        gExRate = nullptr;
        gDBAccess = nullptr;
        MainWindowTest::TearDown();
        db.Disconnect();
    }

    frmUserAssets* page() const { return qobject_cast<frmUserAssets*>(window->UserForm(QStringLiteral("Properties and Assets"))); }
    // The index picks one control out of several with the same name, and -1 is for a name without
    // one. The result is null when the control is missing or of another type.
    template <typename T = QWidget> T* ctl(const char* name, int index = -1) const
    {
        return qobject_cast<T*>(FindControl(QString::fromLatin1(name), page(), index));
    }
    void text(const char* name, const QString& value, int index = -1)
    {
        QWidget* w = ctl(name, index);
        if (auto* e = qobject_cast<QLineEdit*>(w))
            e->setText(value);
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setPlainText(value);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            c->setEditText(value);
        else
            ADD_FAILURE() << "no text control " << name;
    }
    // An invalid date sets the control to its minimum. The assertions here and in the helpers
    // below leave only the helper; the test itself runs on.
    void date(const char* name, const QDate& day)
    {
        auto* d = ctl<QDateTimeEdit>(name);
        ASSERT_TRUE(d) << name;
        d->setDateTime(day.isValid() ? day.startOfDay() : d->minimumDateTime());
    }
    void choose(const char* name, int itemData)
    {
        auto* c = ctl<QComboBox>(name);
        ASSERT_TRUE(c) << name;
        c->setCurrentIndex(FindComboItemData(c, itemData));
    }
    void chooseType(const QString& typeText)
    {
        auto* c = ctl<QComboBox>("cmbInputAssetType");
        c->setCurrentIndex(c->findText(typeText));
        // Setting the index from code does not emit the signal of a user's choice, so the handler
        // is called directly.
        page()->cmbInputAssetType_Click();
    }
    void reminder(int index, bool ticked) { ctl<QCheckBox>("chkSetReminder", index)->setChecked(ticked); }

    void run(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_EQ(db.RunCommand(sql, params), 0) << qPrintable(sql);
    }
    // A failed command and a result without rows both give an invalid value, which toInt() turns
    // into 0.
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        if (db.RunCommand(sql, params) != 0 || !db.RecordSet()->isOpen() || db.RecordSet()->Eof())
            return QVariant();
        return db.RecordSet()->Fields(0);
    }
    // The table and the condition go into the SQL as they are; only the params are bound. The
    // default condition keeps the WHERE valid.
    int count(const QString& table, const QString& where = QStringLiteral("1=1"), const QVariantList& params = {})
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE ") + where, params).toInt();
    }
    int nextAccount() { return scalar(QStringLiteral("SELECT NextTranAcc FROM tblSettings")).toInt(); }
    static double ole(const QDate& d) { return qm::toOleDate(d); }

    // Starts an add and fills the name and the price.
    void startAdd(const QString& name, const QString& price)
    {
        page()->PrepareForAdd();
        text("txtInputName", name);
        text("txtInputPurchaseCost", price);
    }
    // Adds a property by the register's own command; its new id.
    int addProperty(const QString& name, const QString& price = QStringLiteral("150000"))
    {
        startAdd(name, price);
        page()->cmdEnter_Click(0);
        return page()->LastItemIDAdded();
    }

    // Pages a test puts in place of the real ones (nullptr: the fixture's page for that key).
    std::function<SectionPage*(const QString& key)> extraPages;
    std::function<SectionPage*()> makeTasks;
    std::function<SectionPage*()> makeInventory;
    QStringList codes;
    // Declared before the rates, which hold a pointer to it: members are destroyed in reverse
    // order, so the database outlives them.
    clsADOAccess db;
    clsExchangeRates rates;
};

} // namespace qm::properties::test

// A loaded main window on a fresh data file for the wizards: the task page records its reminder timer, the
// contacts page adds typed names as contacts, and the clock stands at 10 June 2024.
#pragma once
#include "mainwindowfixture.h"

#include "clsadoaccess.h"
#include "datafilefixture.h"
#include "clsexchangerates.h"
#include "contacts/contactstore.h"
#include "qmdatatest.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "wizard/wizardframe.h"

#include <QAction>
#include <QCoreApplication>

namespace qm::properties::test {

using namespace qm::shell;
using namespace qm::shell::test;

// Replaces the tasks and contacts pages with recording ones and gives wizard tests a main window
// bound to a database of their own. SetUp installs the page maker and localisation before the base
// fixture runs, then attaches the data file, sets the clock and empties the call record. A test
// opens a form with fromMenu(), moves it with next() and checks rows with value(). TearDown
// releases the window before the database it uses.
class TasksStandIn : public RecordingPage {
    Q_OBJECT
public:
    TasksStandIn() : RecordingPage(QStringLiteral("Tasks")) {}
    Q_INVOKABLE void TimerEnabled(bool on) { calls() << QStringLiteral("Tasks:TimerEnabled(%1)").arg(on ? 1 : 0); }
};

class ContactsStandIn : public RecordingPage {
    Q_OBJECT
public:
    ContactsStandIn() : RecordingPage(QStringLiteral("Contacts")) {}
    Q_INVOKABLE int AddContactRecord(const QString& strContactName, clsError* ErrorObj = nullptr, const QString& ContactType = QString())
    {
        // Dereferences gDBAccess, which TearDown sets to null, so it may only be called while the
        // fixture's data file is attached.
        return qm::contacts::AddContactRecord(*gDBAccess, strContactName, ErrorObj, ContactType);
    }
    Q_INVOKABLE int AddCheckContact(const QString& Name, bool FuzzyMatching = false)
    {
        return qm::contacts::AddCheckContact(*gDBAccess, Name, FuzzyMatching);
    }
};

class WizardTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        auto extra = pageMaker;
        pageMaker = [extra](const QString& key) -> SectionPage* {
            if (extra)
                if (SectionPage* page = extra(key))
                    return page;
            if (key == QLatin1String("Tasks"))
                return new TasksStandIn;
            if (key == QLatin1String("Contacts"))
                return new ContactsStandIn;
            return nullptr;
        };
        // This global outlives the test, so its value is saved here and put back in TearDown.
        m_localisation = gDefaultLocalisation;
        gDefaultLocalisation = QStringLiteral("UK");
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::properties::test::UseDataFile(db, rates, folder());
        setNow(QDateTime(QDate(2024, 6, 10), QTime(9, 0)));
        // Drops the calls recorded during setup, so tests see only those they cause.
        calls().clear();
    }
    void TearDown() override
    {
        // The window goes first, while the database is still connected; then the globals are
        // cleared so they do not outlive this fixture's members.
        MainWindowTest::TearDown();
        gExRate = nullptr;
        gDBAccess = nullptr;
        db.Disconnect();
        gDefaultLocalisation = m_localisation;
    }
    void run(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_EQ(db.RunCommand(sql, params), 0) << qPrintable(sql);
    }
    QVariant value(const QString& sql, const QVariantList& params = {})
    {
        QVariant v;
        // Reads the field called v, so a query should name its result accordingly, as in SELECT
        // COUNT(*) AS v.
        db.GetField(QStringLiteral("v"), v, QString(), sql, params);
        return v;
    }
    // Opens a form from the Wizards menu and lets its first activation run.
    template <typename T> T* fromMenu(const char* action, const char* form)
    {
        window->MenuAction(QString::fromLatin1(action))->trigger();
        QCoreApplication::processEvents();
        // Null when the form is not open or is not a T.
        return qobject_cast<T*>(window->NamedForm(QString::fromLatin1(form)));
    }
    // Calls the handler directly, without a button click.
    static void next(WizardFrame* w) { w->cmdNav_Click(WizardFrame::NavNext); }

    clsADOAccess db;
    clsExchangeRates rates;
    QString m_localisation;
};

} // namespace qm::properties::test

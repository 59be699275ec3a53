// The loaded main window with the real contact page and side bar on a fresh data file, a reports page that
// records what the side bar asks of it, and a recording invoice register.
#pragma once
#include "mainwindowfixture.h"
#include "qmdatatest.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "contacts/frmnavbarcontacts.h"
#include "contacts/frmnavbarjournal.h"
#include "contacts/frmusercontacts.h"
#include "contacts/frmuserjournal.h"
#include "contacts/frmnavbartasks.h"
#include "contacts/frmusertasks.h"
#include "documentservices.h"
#include "settings/appstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace qm::contacts::test {

using qm::shell::test::calls;

// Gives the contact, journal and task tests a main window with those real pages, while reports,
// property overview, invoices and calendar are replaced by classes that record or return set
// values. SetUp hands over the page maker, runs the base set-up, attaches a fresh data file and
// points gDBAccess at it before it looks up pages and side bars. What the window asks of the
// reports page ends up as text in calls(). The invoice and calendar recorders keep their last
// input in static members, which outlast both the object and the test.
class RecordingReports : public qm::shell::test::RecordingPage {
    Q_OBJECT
public:
    using RecordingPage::RecordingPage;
    Q_INVOKABLE void OpenInternalReport(const QString& report, const QVariantMap& parameters, const QString& title)
    {
        QStringList p;
        // QVariantMap iterates in key order, so the recorded text is the same however the caller
        // filled the map, as in "ContactID=12&DirectionID=2".
        for (auto it = parameters.begin(); it != parameters.end(); ++it)
            p << it.key() + QLatin1Char('=') + it.value().toString();
        calls() << QStringLiteral("Reports:OpenInternalReport(%1,%2,%3)").arg(report, p.join(QLatin1Char('&')), title);
    }
};

// The property overview as far as the journal's "View Journal" needs it.
class OverviewPage : public qm::shell::test::RecordingPage {
    Q_OBJECT
public:
    using RecordingPage::RecordingPage;
    Q_INVOKABLE int GetSelectedItem(const QString&) { return 0; }
    Q_INVOKABLE int GetSelectedRootPropertyID() { return rootProperty; }
    // Static, so a test can set the answer without a pointer to the page. The value stays until
    // something changes it again.
    static inline int rootProperty = 0;
};

// Created by component name, so the caller knows it through the InvoiceService interface and hands
// over its database and rates through the two named properties.
class RecordingInvoice : public QObject, public qm::InvoiceService {
    Q_OBJECT
    Q_INTERFACES(qm::InvoiceService)
    Q_PROPERTY(QObject* DBAccess MEMBER m_db)
    Q_PROPERTY(QObject* ExRate MEMBER m_exRate)
public:
    bool Display(int DefaultHomeCurrency, int ContactID, const QString& DefaultInvoiceTemplate, bool DefaultCopyLettersToDatastore,
                 const QString& DataStorePath, double DefaultVATRate, int DefaultPaymentTerms, int& ErrRetVal, QString& ErrRetSrc,
                 QString& ErrRetDesc, double Amount, const QString& InvType, int InvCurrency, bool AutoAddNew) override
    {
        // Values are kept in parameter order, so a test can compare the whole call with one list.
        // The three error arguments are recorded as they came in and left unchanged.
        received = {DefaultHomeCurrency, ContactID, DefaultInvoiceTemplate, DefaultCopyLettersToDatastore, DataStorePath,
                    DefaultVATRate, DefaultPaymentTerms, ErrRetVal, ErrRetSrc, ErrRetDesc, Amount, InvType, InvCurrency, AutoAddNew};
        dataAccess = m_db;
        return false;
    }
    // Static because the instance is made by the code under test, out of the test's reach. Clear
    // it before a call when an older record could pass for the new one.
    static inline QVariantList received;
    static inline QObject* dataAccess = nullptr;

private:
    QObject* m_db = nullptr;
    QObject* m_exRate = nullptr;
};

// The month calendar as far as the task page drives it.
class RecordingCalendar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString SQLCall MEMBER sqlCall)
    Q_PROPERTY(QVariantList SQLParams MEMBER sqlParams)
    Q_PROPERTY(QString SQLDisplayField MEMBER displayField)
    Q_PROPERTY(QString SQLImportanceField MEMBER importanceField)
    Q_PROPERTY(QString SQLDateField MEMBER dateField)
    Q_PROPERTY(QString SQLCurrencyField MEMBER currencyField)
public:
    Q_INVOKABLE void SetDBConnection(QObject* New_Connection) { db = New_Connection; }
    Q_INVOKABLE void SetExRateConnection(QObject*) {}
    // Copies the query as it stands at this moment, so lastCall shows what a refill would have
    // used, and a query set without a refill leaves it unchanged.
    Q_INVOKABLE void RefreshBlobData() { lastCall = sqlCall, lastParams = sqlParams; ++refills; }
    Q_INVOKABLE void Refresh() {}
    Q_INVOKABLE void ReleaseDB() { db = nullptr; }
    QString sqlCall, displayField, importanceField, dateField, currencyField;
    QVariantList sqlParams;
    // Borrowed from the caller; ReleaseDB() merely forgets it.
    QObject* db = nullptr;
    int refills = 0;
    static inline QString lastCall;
    static inline QVariantList lastParams;
};

class ContactsTest : public qm::shell::test::MainWindowTest {
protected:
    void SetUp() override
    {
        // Assigned before the base SetUp so that the window gets its pages from here. A new
        // section under test needs its key in this list.
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Contacts"))
                return new frmUserContacts;
            if (key == QLatin1String("Tasks"))
                return new qm::tasks::frmUserTasks;
            if (key == QLatin1String("Journal"))
                return new qm::journal::frmUserJournal;
            if (key == QLatin1String("Reports"))
                return new RecordingReports(key);
            if (key == QLatin1String("Property Overview"))
                return new OverviewPage(key);
            return nullptr;
        };
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::test::attachDataFile(db, folder());
        // The global is swapped before the pages are fetched, so code that goes through gDBAccess
        // works on the same file as the test's own queries.
        m_previousDb = gDBAccess;
        gDBAccess = &db;
        // The casts give null when a page or bar has another class; the assertions that follow
        // stop the test before such a pointer is used.
        page = qobject_cast<frmUserContacts*>(window->UserForm(QStringLiteral("Contacts")));
        journal = qobject_cast<qm::journal::frmUserJournal*>(window->UserForm(QStringLiteral("Journal")));
        journalBar = qobject_cast<qm::journal::frmNavbarJournal*>(window->NavBar(QStringLiteral("Journal")));
        tasks = qobject_cast<qm::tasks::frmUserTasks*>(window->UserForm(QStringLiteral("Tasks")));
        tasksBar = qobject_cast<qm::tasks::frmNavbarTasks*>(window->NavBar(QStringLiteral("Tasks")));
        ASSERT_TRUE(tasks);
        ASSERT_TRUE(tasksBar);
        ASSERT_TRUE(journal);
        ASSERT_TRUE(journalBar);
        bar = qobject_cast<frmNavbarContacts*>(window->NavBar(QStringLiteral("Contacts")));
        ASSERT_TRUE(page);
        ASSERT_TRUE(bar);
        show(startSection());
        // Showing the first section may itself be recorded, so the log is emptied and tests see
        // just the calls they cause.
        calls().clear();
    }
    // Override this to have a derived fixture open on another section.
    virtual QString startSection() const { return QStringLiteral("Contacts"); }
    void TearDown() override
    {
        // Restored before the disconnect, so the global does not point at a closed connection
        // while the base takes the window down.
        gDBAccess = m_previousDb;
        db.Disconnect();
        MainWindowTest::TearDown();
    }

    // A contact written straight into the data file.
    int addContact(const QString& name, int type = 0, bool contractor = false)
    {
        // This bypasses the page, so the list shows the new contact after its next reload.
        return db.AddRecord({QStringLiteral("DisplayName"), QStringLiteral("ContactType"), QStringLiteral("ContractorFlag")},
                            {name, type, contractor ? 1 : 0}, QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
    }
    // The first row of a query, column by column.
    QVariantList firstRow(const QString& sql, const QVariantList& params = {})
    {
        QVariantList values;
        // A failed command, a missing record set and a query without rows all give an empty list.
        if (db.RunCommand(sql, params) != 0 || !db.RecordSet() || db.RecordSet()->Eof())
            return values;
        for (int i = 0; i < db.RecordSet()->FieldCount(); ++i)
            values << db.RecordSet()->Fields(i);
        return values;
    }
    // An empty result turns into 0 here, so a count of 0 can also mean that the query failed.
    int count(const QString& sql, const QVariantList& params = {}) { return firstRow(sql, params).value(0).toInt(); }
    QStringList listedNames() const
    {
        // Read from the model in row order, so comparing these names checks the sorting too.
        QStringList names;
        for (int r = 0; r < page->Model()->rowCount(); ++r)
            names << page->Model()->row(r).displayName;
        return names;
    }
    // Null when no child has both this name and this type; most callers use the result unchecked.
    template <typename T> T* ctl(const QString& name) const { return page->findChild<T*>(name); }
    QStringList requestTexts() const
    {
        // Holds the requests in the order they were made, so last() is the newest.
        QStringList texts;
        for (const auto& r : dialogs->requests())
            texts << r.title + QLatin1Char('|') + r.text;
        return texts;
    }

    clsADOAccess db;
    frmUserContacts* page = nullptr;
    frmNavbarContacts* bar = nullptr;
    qm::journal::frmUserJournal* journal = nullptr;
    qm::journal::frmNavbarJournal* journalBar = nullptr;
    qm::tasks::frmUserTasks* tasks = nullptr;
    qm::tasks::frmNavbarTasks* tasksBar = nullptr;

private:
    clsADOAccess* m_previousDb = nullptr;
};

} // namespace qm::contacts::test

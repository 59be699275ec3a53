// Section pages that offer, by name, the operations the shared routines and context menus call, each
// recording its calls; the overview's selection and the pages' answers are set by the test.
#pragma once
#include "mainwindowfixture.h"

#include "clsadoaccess.h"
#include "qmglobal.h"

#include <QComboBox>
#include <QDateTime>

namespace qm::shell::test {

class ServicePage : public RecordingPage {
    Q_OBJECT
public:
    explicit ServicePage(const QString& key)
        : RecordingPage(key)
    {
        // The item data holds the property ids, so id 11 sits at index 0 and id 12 at index 1.
        if (key == QLatin1String("Journal")) {
            auto* filter = new QComboBox(this);
            filter->setObjectName(QStringLiteral("cmbFilterProperty"));
            filter->addItem(QStringLiteral("Mill House"), 11);
            filter->addItem(QStringLiteral("Flat 2"), 12);
        }
    }

    // Contacts.
    Q_INVOKABLE int AddContactRecord(const QString& strContactName, clsError* ErrorObj, const QString& ContactType)
    {
        // Logged before any write, so a failing call shows up too; the slot is the recordset that
        // was current when the call arrived, or -1 with no data object.
        calls() << QStringLiteral("Contacts:AddContactRecord(%1,%2) slot %3").arg(strContactName, ContactType).arg(db ? db->CurrentRecordset() : -1);
        if (failWrites || !db) {
            if (ErrorObj) {
                ErrorObj->setSource(QStringLiteral("AddContactRecord"));
                ErrorObj->setNumber(102);
                ErrorObj->setDescription(QStringLiteral("The contact could not be saved"));
            }
            return 0;
        }
        // The saved name is trimmed, while the log above keeps it exactly as passed.
        return db->AddRecord({QStringLiteral("DisplayName")}, {strContactName.trimmed()}, QStringLiteral("tblContacts"),
                             QStringLiteral("ContactID"));
    }
    Q_INVOKABLE int DeleteContact(int ContactID = 0) { return record(QStringLiteral("DeleteContact(%1)").arg(ContactID)); }
    // Tasks.
    Q_INVOKABLE int SetTaskCompleteValue(int newValue) { return record(QStringLiteral("SetTaskCompleteValue(%1)").arg(newValue)); }
    Q_INVOKABLE int SetReminderDateTime(const QDateTime& newValue)
    {
        // An invalid date is logged as "none", which is how removing a reminder appears in the
        // log.
        return record(QStringLiteral("SetReminderDateTime(%1)").arg(newValue.isValid() ? newValue.toString() : QStringLiteral("none")));
    }
    Q_INVOKABLE int DeleteTask() { return record(QStringLiteral("DeleteTask")); }
    // Assets.
    Q_INVOKABLE int GetActiveSelectionTransactionAccount() { return record(QStringLiteral("GetActiveSelectionTransactionAccount"), 41); }
    Q_INVOKABLE int DeleteProperty() { return record(QStringLiteral("DeleteProperty"), deleteResult); }
    // Transactions.
    Q_INVOKABLE void SetDisplayedAccount(int AccountID) { record(QStringLiteral("SetDisplayedAccount(%1)").arg(AccountID)); }
    Q_INVOKABLE int UpdateReconciledStatus(const QString& newStatus) { return record(QStringLiteral("UpdateReconciledStatus(%1)").arg(newStatus)); }
    Q_INVOKABLE int DeleteTransaction() { return record(QStringLiteral("DeleteTransaction")); }
    // Journal, loans, inventory.
    Q_INVOKABLE int DeleteEntry() { return record(QStringLiteral("DeleteEntry")); }
    Q_INVOKABLE int DeleteLoan() { return record(QStringLiteral("DeleteLoan")); }
    Q_INVOKABLE int DeleteInventory() { return record(QStringLiteral("DeleteInventory")); }
    // Schedule.
    Q_INVOKABLE void OpenAutoItemEdit(int AutoItemID, int AutoItemType) { record(QStringLiteral("OpenAutoItemEdit(%1,%2)").arg(AutoItemID).arg(AutoItemType)); }
    Q_INVOKABLE void AddNewScheduledItem(int TypeID) { record(QStringLiteral("AddNewScheduledItem(%1)").arg(TypeID)); }
    // Property overview: the selected node is `selectedKind` + `selectedId`, under the property `rootProperty`.
    Q_INVOKABLE int GetSelectedItem(const QString& ItemType) { return ItemType == selectedKind ? selectedId : 0; }
    // The two selection queries log nothing, so lists of expected calls hold only actions.
    Q_INVOKABLE int GetSelectedRootPropertyID() { return rootProperty; }

    // Not owned: SupportTest keeps the object and clears this pointer before destroying it.
    static inline clsADOAccess* db = nullptr;
    static inline bool failWrites = false;
    static inline int deleteResult = 0;
    static inline QString selectedKind;
    static inline int selectedId = 0;
    static inline int rootProperty = 0;

private:
    // Prefixes the call with the page's key, as in "Tasks:DeleteTask", and hands back the answer
    // the caller chose, 0 by default.
    int record(const QString& call, int result = 0)
    {
        calls() << SectionKey() + QLatin1Char(':') + call;
        return result;
    }
};

// A side bar with three action links that records its clicks.
class ServiceNavBar : public NavBarForm {
    Q_OBJECT
public:
    explicit ServiceNavBar(const QString& key)
        : NavBarForm(key)
    {
        resize(180, 400);
        // Links are numbered from 0 to 5 and stacked 30 pixels apart, so link 2 starts at y = 70.
        for (int i = 0; i < 6; ++i)
            AddActionLink(QStringLiteral("Action %1").arg(i))->setGeometry(10, 10 + 30 * i, 120, 20);
    }
    void lblSideBarActions_Click(int Index) override { calls() << NavBarKey() + QStringLiteral(":lblSideBarActions_Click(%1)").arg(Index); }
};

class SupportTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        // Statics outlive a single test, so each test must start from cleared answers.
        ServicePage::db = nullptr;
        ServicePage::failWrites = false;
        ServicePage::deleteResult = 0;
        ServicePage::selectedKind.clear();
        ServicePage::selectedId = 0;
        ServicePage::rootProperty = 0;
        pageMaker = [](const QString& key) -> SectionPage* { return new ServicePage(key); };
        // Saved before the loop below replaces the factories, since TearDown restores from this
        // snapshot.
        m_navBars = SectionFactory::save();
        for (const QString& key : NavBarKeys())
            SectionFactory::registerNavBar(key, [key] { return new ServiceNavBar(key); });
        MainWindowTest::SetUp();
    }
    void TearDown() override
    {
        // The hook holds a raw pointer to the data object, so it is cleared before m_db is
        // released.
        mainWindowHooks().dataAccess = nullptr;
        ServicePage::db = nullptr;
        if (m_db)
            m_db->Disconnect();
        m_db.reset();
        MainWindowTest::TearDown();
        SectionFactory::restore(m_navBars);
    }

    // A data-access object on a fresh data file, also the program's open file.
    clsADOAccess& openDataFile()
    {
        const QString file = freshDataFile();
        // An ASSERT cannot be used here, because it returns without a value and this function
        // returns a reference.
        EXPECT_FALSE(file.isEmpty());
        m_db = std::make_unique<clsADOAccess>();
        m_db->setFilePath(folder() + QLatin1Char('/'));
        m_db->setFileName(QStringLiteral("qm.mdb"));
        m_db->setPassword(qm::dataFilePassword());
        EXPECT_EQ(m_db->Connect(), 0);
        ServicePage::db = m_db.get();
        clsADOAccess* db = m_db.get();
        mainWindowHooks().dataAccess = [db] { return db; };
        return *m_db;
    }

    std::unique_ptr<clsADOAccess> m_db;

private:
    std::shared_ptr<SectionFactory::Snapshot> m_navBars;
};

} // namespace qm::shell::test

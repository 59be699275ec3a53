// The "Journal" section page: dated notes about properties and contacts with a category and a priority,
// listed under a category and a property filter, sorted, printed, and added by other sections
// (AddJournalEntry, used by the text-message form to log each message it sends).
//
// The data work lives in journalstore.h and the list's rows in journallistmodel.h.
#pragma once
#include "journallistmodel.h"
#include "printing/printablelist.h"
#include "sections/sectionpage.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QTextEdit;
class QTreeView;
class clsADOAccess;

namespace qm::journal {

class frmUserJournal : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserJournal(QWidget* parent = nullptr);

    void Form_Activate() override;
    void SetSelectedItem(int ItemID, const QString& ItemType = QString()) override;
    int PrintUserForm() override;
    void RefreshData() override;
    void InputFrameClear() override;

    Q_INVOKABLE void RefreshData(const QString& OrderBy, bool Ascending = false);
    Q_INVOKABLE void SortEntries(const QString& ColumnKey);
    Q_INVOKABLE int DeleteEntry();
    // Asks the text-message service for the delivery status of the current entry's message and shows its
    // meaning (the set-up guide first while the account is incomplete).
    Q_INVOKABLE void CheckActiveSMSStatus();
    Q_INVOKABLE int AddJournalEntry(const QString& EntryText, int PropertyID = 0, int CategoryID = 0, int SubcategoryID = 0,
                                    const QDateTime& Timestamp = QDateTime(), int Importance = 0, int ContactID = 0,
                                    const QString& Reference = QString(), const QString& FindCatCode = QString());

    Q_INVOKABLE void cmdEnter_Click();
    Q_INVOKABLE void cmdUpdate_Click();
    Q_INVOKABLE void cmdCancel_Click() { InputFrameClear(); }
    Q_INVOKABLE void FillDropdowns();
    void lstJournal_ItemClick(int row);
    void cmbInputCategory_Validate();
    void cmbFilterCategory_Click();
    void cmbFilterProperty_Click();
    // The side bar's "Add new item".
    void StartNewEntry();

    JournalListModel* Model() const { return m_model; }
    QTreeView* List() const { return m_list; }
    int CurrentEntry() const { return m_currentId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPage();
    void notifyChanged();
    int chosenFilter(const QComboBox* combo) const;
    QHash<int, QString> namesOf(const QComboBox* combo) const;
    void normaliseFilterText(QComboBox* combo, bool dropChoice);
    // A filter box changed: its text tidied, the list reloaded when the filters apply at once.
    void filterChanged(QComboBox* combo, bool dropChoice);
    void writeFields(clsADOAccess& db);
    // Adds a contact typed in the contact box (throws without a data file); false when it could not be added
    // (the failure is reported).
    bool addTypedContact(clsADOAccess* db);
    // Reloads the list, tells the other pages and clears the panel after a save.
    void afterSave();

    int m_currentId = 0;
    int m_rememberedProperty = 0;
    bool m_sortAscending = false;
    bool m_inFilter = false;
    QSize m_lastSize;

    JournalListModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
    qm::ImageList m_imlTasks;
    QFrame* m_holder = nullptr;
    QWidget* m_panelArea = nullptr;
    QTextEdit* m_notes = nullptr;
    QComboBox* m_property = nullptr;
    QComboBox* m_category = nullptr;
    QComboBox* m_priority = nullptr;
    QComboBox* m_contact = nullptr;
    QDateTimeEdit* m_timestamp = nullptr;
    QComboBox* m_filterCategory = nullptr;
    QComboBox* m_filterProperty = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
};

} // namespace qm::journal

// The "Inventory" section page: every inventory item of every property in one list with its location,
// condition, safety compliance and value, the total of the listed items in the home currency, a property
// filter and a search, sorting and printing; the five-tab input panel of one item with its depreciation
// inputs and its pictures; and the operations other sections call by name (DeleteInventory, silent for the
// asset register, and AddInventoryRecord).
//
// The data work lives in inventorystore.h and the list's rows in inventorylistmodel.h.
#pragma once
#include "errorlog.h"
#include "inventorylistmodel.h"
#include "printing/printablelist.h"
#include "sections/sectionpage.h"

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTextEdit;
class QTreeView;
class clsADOAccess;

namespace qm::inventory {

class frmUserInventory : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserInventory(QWidget* parent = nullptr);

    void Form_Activate() override;
    int PrintUserForm() override;
    void RefreshData() override;
    void InputFrameClear() override;

    Q_INVOKABLE void RefreshData(const QString& OrderBy, bool Ascending = false, const QString& srchString = QString());
    Q_INVOKABLE void FillDropdowns();
    Q_INVOKABLE void SortInventory(const QString& ColumnKey);
    Q_INVOKABLE int Search(const QString& strSearchText);

    // Deletes one item (0: the current one) with its pictures; Silent asks nothing. Runs on the caller's
    // recordset slot, inside a transaction the caller holds. 0 deleted, 2 nothing to delete or the delete
    // failed, 4 declined.
    Q_INVOKABLE int DeleteInventory(int InventoryID = 0, bool Silent = false);
    // Adds an item that has only a description; its id, or 0 (the failure described in ErrorObj).
    Q_INVOKABLE int AddInventoryRecord(const QString& strDescription, clsError* ErrorObj = nullptr);

    Q_INVOKABLE void cmdEnter_Click();
    Q_INVOKABLE void cmdUpdate_Click();
    Q_INVOKABLE void cmdCancel_Click();
    Q_INVOKABLE void cmdSetPicture_Click();
    void lstInventory_ItemClick(int row);
    void cmbInputDepreciationType_Click();
    void cmbFilterProperty_Click();
    // The side bar's "Add new item".
    void StartNewItem();

    InventoryListModel* Model() const { return m_model; }
    QTreeView* List() const { return m_list; }
    int CurrentItem() const { return m_currentId; }
    QString TotalText() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildBasicsTab();
    QWidget* buildDetailsTab();
    QWidget* buildDepreciationTab();
    QWidget* buildWarrantyTab();
    QWidget* buildNotesTab();
    void setEditing(bool enabled, bool update);
    void notifyChanged();
    // The columns the panel writes and their values, in the record's order.
    void collectFields(QStringList& names, QVariantList& values);
    // The panel's checks before a save; false when one failed (and was shown).
    bool inputAccepted();
    // Adds the seller and warranty provider typed in their boxes as contacts; throws without a data file.
    void addTypedContacts(clsADOAccess* db);
    // Reloads the list, tells the other pages (the filter kept) and clears the panel after a save.
    void afterSave();
    int chosenFilter() const;
    QHash<int, QString> namesOf(const QComboBox* c) const;

    int m_currentId = 0;
    bool m_keepFilter = false;
    bool m_inFilter = false;
    bool m_sortAscending = true;

    InventoryListModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
    QLabel* m_total = nullptr;
    QWidget* m_panelArea = nullptr;
    QFrame* m_holder = nullptr;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_filterProperty = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    QDateTimeEdit* m_purchaseDate = nullptr;
    QDateTimeEdit* m_warrantyExpires = nullptr;
    QTextEdit* m_notes = nullptr;
    QCheckBox* m_compliant = nullptr;
    QList<QWidget*> m_rateInputs;
    QList<QWidget*> m_lifeInputs;
};

} // namespace qm::inventory

// frmUserAssets: the asset register page ("Properties and Assets"). The holdings list (lstProperties, over
// HoldingsModel) above the tabbed input area; the list's reading lives in holdingsregister.h. Other sections
// and the side bar reach the page by name through the main window's registry.
#pragma once
#include <QVariantMap>

#include "holdingsregister.h"
#include "sections/sectionpage.h"

class QFrame;
class QLabel;
class QSortFilterProxyModel;
class QTabWidget;
class QTreeView;
class vbuFlatTextButton;
class vbuTransTextBox;

class frmUserAssets : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserAssets(QWidget* parent = nullptr);
    ~frmUserAssets() override;

    // Public members, called by name.
    Q_INVOKABLE int GetActiveSelection() const { return m_activeSelectionID; }
    Q_INVOKABLE int GetActiveSelectionTransactionAccount() const { return m_activeSelectionTransactionAccount; }
    // Selects and shows a holding ("PROP" or "ASSE"); reloads a stale page first. Raises qm::QmError for any
    // other type or an id the list does not hold, and keeps the selection then.
    void SetSelectedItem(int ItemID, const QString& ItemType = QString()) override;
    void SignalRefreshRequired(bool ForceImmediate = false) override;
    Q_INVOKABLE int GetAssetCount() const;
    void Form_Activate() override;
    Q_INVOKABLE void cmdEnter_Click(int Index);
    Q_INVOKABLE void cmdUpdate_Click(int Index);
    Q_INVOKABLE void cmdCancel_Click(int Index);
    Q_INVOKABLE QString GetSelectedItemType() const;
    Q_INVOKABLE int DeleteProperty(int PropID = 0, const QString& SelectionType = QString());
    Q_INVOKABLE void RefreshDropdowns();
    Q_INVOKABLE void Form_Resize();
    void RefreshData() override;
    // Reloads the list: ordered by OrderBy (a column of the fixed list, see ReadHoldings), and with a search
    // (PropertySearch::toMap) only the properties it finds, in the filtered mode.
    Q_INVOKABLE void RefreshData(const QString& OrderBy, bool Ascending = false, bool RefreshGridOnly = false,
                                 const QVariantMap& SQLPropertySearch = QVariantMap());
    Q_INVOKABLE void SortProperties(const QString& ColumnKey);
    void InputFrameClear() override { InputFrameClear(false); }
    Q_INVOKABLE void InputFrameClear(bool ClearOnly);
    Q_INVOKABLE QString GetSelectedAssetDisplayName();
    Q_INVOKABLE void PrepareForAdd();
    int PrintUserForm() override;

    // The item click of the holdings list: shows the holding of that row.
    void lstProperties_ItemClick(const QString& key);

    // Field behaviours of the input area.
    void cmbInputAssetType_Click();
    void ShowCashAccountFields(bool Visible);
    void chkInputContainerProperty_Click();
    void cmbInputLeaseType_Click();
    void txtInputRentalAmount_LostFocus();
    void txtInputRefAccepted_Validate(int which);
    void txtInputStartDate_Change();
    void RecalculateEstimates();

    // What the page shows, for its host and tests.
    QTreeView* HoldingsView() const { return m_list; }
    qm::properties::HoldingsModel* Holdings() const { return m_model; }
    // The row keys in the order the list shows them.
    QStringList ShownKeys() const;
    QString SelectedKey() const;
    bool CoversShown() const;
    QString PageTitle() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildInputControls();
    void showHolding(const QString& key);
    void fillHistory(int propertyId);
    void setTabAvailable(int tab, bool available);
    template <typename T = QWidget> T* ctl(const char* name, int index = -1) const;
    void showCovers(bool shown);
    void selectRow(const QString& key);
    void openTransactions();
    qm::shell::NavBarForm* navBar() const;

    int m_activeSelectionID = 0;
    int m_activeSelectionTransactionAccount = 0;
    int m_lastWidth = 0;
    int m_lastHeight = 0;
    bool m_listSorted = false;        // the list sorts itself by a column's values
    Qt::SortOrder m_sortOrder = Qt::DescendingOrder;
    QHash<int, QString> m_assetTypes; // asset type code -> text (the entries of cmbInputAssetType)

    QLabel* lblPageTitle = nullptr;
    QLabel* lblExplanation = nullptr;
    vbuTransTextBox* cmdRemoveFilter = nullptr;
    QFrame* frmPictureBrowser = nullptr;
    QTreeView* m_list = nullptr;
    qm::properties::HoldingsModel* m_model = nullptr;
    QSortFilterProxyModel* m_proxy = nullptr;
    QTabWidget* tabInputSelection = nullptr;
    QList<QFrame*> m_holders;  // fraInputHolder(0..5)
    QList<QFrame*> m_covers;   // fraInputObscurer by tab index (null where a tab has none)
    QList<vbuFlatTextButton*> m_enter, m_update, m_cancel;
};

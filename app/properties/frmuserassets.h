// frmUserAssets: the asset register page ("Properties and Assets"). The holdings list (lstProperties, over
// HoldingsModel) above the tabbed input area; the list's reading lives in holdingsregister.h. Other sections
// and the side bar reach the page by name through the main window's registry.
#pragma once
#include <QDateTime>
#include <QVariantMap>
#include <functional>

#include "holdingsregister.h"
#include "lists/controlroutines.h"
#include "sections/sectionpage.h"

class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QSortFilterProxyModel;
class QTabWidget;
class QTreeView;
class vbuFlatTextButton;
class vbuTransTextBox;

class frmUserAssets : public qm::shell::SectionPage {
    Q_OBJECT
    // The PropertyID or AssetID of the holding added last (0 while an add runs and after a failed one).
    Q_PROPERTY(int LastItemIDAdded READ LastItemIDAdded)
    Q_PROPERTY(bool RefreshRequired READ IsStale WRITE setRefreshRequired)
    Q_PROPERTY(bool RefreshInhibit READ RefreshInhibit WRITE SetRefreshInhibit)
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
    // Adds the holding the input tabs describe (the add-property wizard fills the same-named controls and
    // calls this with -1, then reads LastItemIDAdded).
    Q_INVOKABLE void cmdEnter_Click(int Index);
    // Writes the shown holding back.
    Q_INVOKABLE void cmdUpdate_Click(int Index);
    int LastItemIDAdded() const { return m_lastItemIDAdded; }
    void setRefreshRequired(bool value) { setStale(value); }
    // Copies the input controls into the holding's row: SQL (with its bound Params) opens the row on the
    // data-access object's current slot, or the empty text writes into the row already current there. The
    // caller saves the row. Contacts typed into the contact combos are added first. Raises qm::QmError when
    // a contact or a column cannot be written (the caller's transaction then undoes everything).
    Q_INVOKABLE void WriteInputFields(const QString& SQL = QString(), const QVariantList& Params = QVariantList());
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
    // The reminder box of a date: ticked beside an empty date, the date becomes today plus one year.
    void chkSetReminder_Click(int Index);

    // Tenancy commands of the "Current Tenant" and "Tenant History" tabs.
    void cmdExpireTenancy_Click();
    void cmdRenewTenancy_Click();
    void cmdDeleteHistoryItem_Click();
    int cmdPrintHistory_Click();

    // Register commands: the tools above the tabs and the buttons on them.
    void cmdRemoveFilter_Click();
    void cmdSendStandingOrder_Click();
    void cmdTenantMatcher_Click();
    void cmdKeys_Click(int Index);
    // Pictures (cmdSetPicture, cmdLaunchImageBrowser and picPictures).
    void cmdLaunchImageBrowser_Click();
    void cmdRevalue_Click();
    int cmdPrintCorrespondence_Click();

    // Where change codes go (the main window's NotifyOfUpdate unless replaced, as tests do).
    void setNotifier(std::function<void(const QString&)> notifier) { m_notifier = std::move(notifier); }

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
    // The post code and county captions of the chosen country.
    void showAddressCaptions();
    void buildInputControls();
    void showHolding(const QString& key);
    void fillHistory(int propertyId);
    void setTabAvailable(int tab, bool available);
    template <typename T = QWidget> T* ctl(const char* name, int index = -1) const
    {
        return qobject_cast<T*>(FindControl(QString::fromLatin1(name), this, index));
    }
    void showCovers(bool shown);
    void selectRow(const QString& key);
    void openTransactions();
    qm::shell::NavBarForm* navBar() const;
    void connectCommands();
    void connectToolCommands();
    void notify(const QString& code);
    void disableSelectionLinks();
    void addHolding();
    void updateHolding();
    void ResetTenancyInput();
    // Keeps the reminder task of one date in step with the date (see holdingwriter.cpp).
    int UpdateTask(int PropertyID, const QString& ReminderColumn, const QString& TaskText, const QDateTime& ReminderDate,
                   const QDateTime& DueDate, bool ForceUpdate);
    bool fileCurrentAgreement(const QString& failureText);

    int m_activeSelectionID = 0;
    bool m_activeSelectionIsProperty = false;
    int m_lastItemIDAdded = 0;
    bool m_writingUpdate = false; // the update command is writing (the writer moves scheduled items then)
    std::function<void(const QString&)> m_notifier;
    int m_activeSelectionTransactionAccount = 0;
    int m_lastWidth = 0; // the list's width its columns were last shared out for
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
    QList<QGridLayout*> m_holderInputs;  // the grid of each holder's inputs
    QList<QHBoxLayout*> m_holderButtons; // the row of each holder's buttons (Enter, Update, Cancel)
    QList<QFrame*> m_covers;   // fraInputObscurer by tab index (null where a tab has none)
    QList<vbuFlatTextButton*> m_enter, m_update, m_cancel;
};

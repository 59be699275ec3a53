// The "Contacts" section page: the contact list with its type, contractor and letter filters, name search and
// sorting, the five input tabs of one contact, the contact actions (e-mail, text message, letter, invoice,
// web site) and the operations other sections call by name to find, add and delete contacts.
//
// The data work lives in contactstore.h and the list's rows in contactlistmodel.h; this form holds the
// controls and the page's state (the contact loaded, the stale mark, the letter filter).
#pragma once
#include "contactlistmodel.h"
#include "errorlog.h"
#include "sections/sectionpage.h"

#include <QList>
#include <QStringList>

class QAbstractButton;
class QActionGroup;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QTabBar;
class QTabWidget;
class QTextEdit;
class QToolBar;
class QToolButton;
class QTreeView;
class clsADOAccess;

class vbuTransTextBox;

namespace qm::contacts {

class frmUserContacts : public qm::shell::SectionPage {
    Q_OBJECT
public:
    explicit frmUserContacts(QWidget* parent = nullptr);

    // Section interface.
    void Form_Activate() override;
    void SetSelectedItem(int ItemID, const QString& ItemType = QString()) override;
    int PrintUserForm() override;
    void RefreshData() override;
    void InputFrameClear() override;

    // The list with the filters in force; OrderBy names a list column key (anything else keeps the
    // display-name order), srchString a part of the display name.
    Q_INVOKABLE void RefreshData(const QString& OrderBy, bool Ascending = false, const QString& srchString = QString());
    Q_INVOKABLE void SortContacts(const QString& ColumnKey);
    Q_INVOKABLE int Search(const QString& strSearchText);

    // Operations other sections call by name.
    Q_INVOKABLE int DeleteContact(int ContactID = 0);
    Q_INVOKABLE int AddContactRecord(const QString& strContactName, clsError* ErrorObj = nullptr,
                                     const QString& ContactType = QString());
    Q_INVOKABLE int AddCheckContact(const QString& Name, bool FuzzyMatching = false);

    // Contact actions.
    Q_INVOKABLE void SendEmail();
    Q_INVOKABLE void GoWeb();
    Q_INVOKABLE void SendLetter();
    Q_INVOKABLE void SendInvoice(int ContactID = 0, double Amount = 0, const QString& InvType = QString(), int InvCurrency = 0);

    // Selection.
    Q_INVOKABLE QString GetActiveContactIDs() const;
    Q_INVOKABLE QString GetActiveContactName(bool AllowMultiSelect = false) const;
    Q_INVOKABLE int GetActiveSelection() const { return m_currentId; }
    // The mobile numbers of the selected rows (or of the selected row alone) in international form, joined by
    // ";" in list order, an empty one included, so they line up with GetActiveContactIDs.
    Q_INVOKABLE QString GetActiveSMSNumber(bool AllowMultiSelect = false) const;
    // Opens the text-message form, handed the selected contacts while this page is the one shown.
    Q_INVOKABLE void SendSMS();

    // Record side.
    Q_INVOKABLE void cmdEnter_Click();
    Q_INVOKABLE void cmdUpdate_Click();
    Q_INVOKABLE void cmdCancel_Click();
    Q_INVOKABLE void FillDropdowns();
    // The list row click: loads the row's contact into the input tabs.
    void lstContacts_ItemClick(int row);
    // Leaving the last-name box and the contact-type box.
    void txtInputLastName_Validate();
    void cmbContactType_Validate();
    void chkPropertyAssociation_Click();
    void cmbFilterType_Click();
    void chkContractorFilter_Click();
    void tabLetterFilter_Click(int index);
    // Toolbars: buttons 1 to 3, and the trade menus of button 3.
    void toolQuickTypeSel_ButtonClick(int button);
    void toolQuickTypeSel_ButtonMenuClick(const QString& trade);
    void toolViewSelector_ButtonClick(int button);
    void toolViewSelector_ButtonMenuClick(const QString& trade);
    void cmdContactAction_Click(int Index);
    // The side bar's "Add new contact".
    void StartNewContact();
    // The post code and county captions of the chosen country.
    void showAddressCaptions();
    void Form_Resize();

    // State the tests and the side bar read.
    ContactListModel* Model() const { return m_model; }
    QTreeView* List() const { return m_list; }
    const QStringList& LetterFilter() const { return m_letters; }
    // The pressed button of a toolbar (1 to 3), 0 when none.
    int PressedViewButton() const;
    int PressedQuickTypeButton() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    QWidget* buildDetailsTab();
    QWidget* buildAdditionalTab();
    QWidget* buildTenancyTab();
    QWidget* buildFinancialTab();
    QWidget* buildNotesTab();
    QWidget* makeInputTab(int index, QWidget* inputs);
    void buildFilterFrame(QWidget* parent);
    void buildToolbars(QWidget* parent);
    void buildActionPanel(QWidget* parent);

    bool WriteContactRecord(clsADOAccess& db);
    // False, after saying so, when the bank name is longer than the data file's column keeps.
    bool bankNameFits();
    int selectedTypeFilter() const;
    QHash<int, QString> typeNames() const;
    void pressButton(const QList<QAbstractButton*>& buttons, int button);
    void notifyContactsChanged();
    void runReportAction(int action);
    void callSendSms();

    int m_currentId = 0;
    bool m_viewSyncGuard = false;
    bool m_sortAscending = false;
    QStringList m_letters;
    QSize m_lastSize;

    ContactListModel* m_model = nullptr;
    QTreeView* m_list = nullptr;
    QTabBar* m_letterTabs = nullptr;
    QTabWidget* m_tabs = nullptr;
    QFrame* m_filterFrame = nullptr;
    QComboBox* m_filterType = nullptr;
    QCheckBox* m_contractorFilter = nullptr;
    QCheckBox* m_autoUpdate = nullptr;
    QFrame* m_actionPanel = nullptr;
    QToolBar* m_quickType = nullptr;
    QToolBar* m_viewSelector = nullptr;
    QList<QAbstractButton*> m_quickButtons;
    QList<QAbstractButton*> m_viewButtons;

    // Inputs.
    QComboBox* m_title = nullptr;
    QLineEdit* m_firstName = nullptr;
    QLineEdit* m_lastName = nullptr;
    QLineEdit* m_displayName = nullptr;
    QLineEdit* m_salutation = nullptr;
    QLineEdit* m_email = nullptr;
    QLineEdit* m_webSite = nullptr;
    QComboBox* m_contactType = nullptr;
    QComboBox* m_tenantStatus = nullptr;
    QComboBox* m_country = nullptr;
    QComboBox* m_property = nullptr;
    QComboBox* m_quality = nullptr;
    QCheckBox* m_propertyAssociation = nullptr;
    QCheckBox* m_contractor = nullptr;
    QList<QCheckBox*> m_tenancyTicks;
};

} // namespace qm::contacts

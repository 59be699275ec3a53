// The scope of the category reports: whose transactions count. Every holding ("Everything"), one property or
// asset with its loans ("Asset:"), or one portfolio ("Portfolio:"), optionally narrowed to the holdings of one
// owner. ReportScope makes the controls of that choice (the frame "Items to include" with the option array
// optPortORProp, indexes 0-2, and the lists cmbProperties and cmbPortfolio; the owner box cmbContacts, which
// the report places in its own filters), fills their lists, and turns the choice into transaction accounts
// (GetTransAcc). ScopeAccounts is the same without widgets.
//
// A report shows fraItems() and cmbContacts(), calls LoadLists each time it is shown, and rebuilds on
// rebuildRequested() unless its filter events are ignored at that moment.
#pragma once
#include <QList>
#include <QObject>
#include <QString>

class QComboBox;
class QGroupBox;
class QRadioButton;
class QWidget;
class clsADOAccess;

namespace qm::reports {

// The owner box's text for "every owner".
inline const QString kAnyOwner = QStringLiteral("[Any]");

// Scope indexes (the option chosen).
enum ScopeIndex { ScopeEverything = 0, ScopeHolding = 1, ScopePortfolio = 2 };

// What the controls hold.
struct ScopeChoice {
    int optIndex = ScopeEverything;
    int holdingAccount = -1; // item data of the chosen cmbProperties entry: the holding's account; -1 none
    int portfolioId = -1;    // item data of the chosen cmbPortfolio entry; -1 none
    bool anyOwner = true;    // the owner text is "[Any]"
    int ownerId = -1;        // the chosen owner's ContactID; -1 when the text matches no entry
};

// Appends the transaction accounts of the scope to `accounts`:
//  - Everything: every account with at least one transaction; with an owner only the accounts of that owner's
//    properties and assets (loans and accounts without a holding drop out). The list is replaced when there
//    are rows and left as it came when there are none.
//  - Asset: the holding's account, then its loans' accounts in row order (the owner does not apply).
//  - Portfolio: per content row the property's account, else the asset's, else the portfolio loan's (with an
//    owner only rows of that owner's properties and assets), then the loans of each property and asset found;
//    no account twice.
// Runs in DB's current slot. Throws qm::QmError on a failed query, a scope without its chosen entry, or an
// owner text that matches no entry; what was appended by then stays.
void ScopeAccounts(clsADOAccess& DB, const ScopeChoice& choice, QList<int>& accounts);

class ReportScope : public QObject {
    Q_OBJECT
public:
    // Makes fraItems (in `itemsParent`) and cmbContacts (in `ownerParent`): "Everything" chosen and bold, the
    // two lists empty and disabled, the owner text "[Any]".
    ReportScope(QWidget* itemsParent, QWidget* ownerParent, QObject* parent = nullptr);

    QGroupBox* fraItems() const { return m_items; }
    QRadioButton* optPortORProp(int index) const;
    QComboBox* cmbProperties() const { return m_properties; }
    QComboBox* cmbPortfolio() const { return m_portfolio; }
    QComboBox* cmbContacts() const { return m_contacts; }

    // Fills the three lists again: the portfolios (first chosen; none disables "Portfolio:"), the contacts
    // with "[Any]" at the end (nothing chosen, text "[Any]"), the properties then the assets (first chosen;
    // none disables "Asset:"). The lists keep the data file's order. rebuildRequested is not emitted.
    // Throws qm::QmError when a list cannot be read (the lists read so far stay).
    void LoadLists(clsADOAccess& DB);

    // The option chosen (0 when none is).
    int ScopeIndex() const;
    ScopeChoice Choice() const;

    // The report's GetTransAcc: fills TransAccList for the scope optIndex with the other choices as the controls
    // hold them. DB's current slot is kept: the queries run in slot 1 and the slot is set back on every way
    // out. A failure shows "Error in TGet 0" and leaves the list as it stood then.
    void GetTransAcc(clsADOAccess& DB, QList<int>& TransAccList, int optIndex);

signals:
    // The user changed the scope in a way that rebuilds the report: "Everything" chosen, an entry chosen in
    // either list or the owner box, Enter on an owner text the list does not hold, the owner text emptied
    // (set back to "[Any]").
    void rebuildRequested();

private:
    void optionChosen(int index);

    QGroupBox* m_items = nullptr;
    QList<QRadioButton*> m_options;
    QComboBox* m_properties = nullptr;
    QComboBox* m_portfolio = nullptr;
    QComboBox* m_contacts = nullptr;
    bool m_loading = false;
};

} // namespace qm::reports

// Pieces the transaction-entry forms share: the typing limit of their text boxes, the making of their
// tagged boxes, and the filling of the category, payee and account lists of the two schedule dialogs.
#pragma once
#include <QString>
#include <QValidator>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QWidget;
class clsADOAccess;

namespace qm::transactions {

// Limits what is typed into a box; a value the program puts there is never cut.
class TypingLimit : public QValidator {
public:
    TypingLimit(int limit, QObject* parent)
        : QValidator(parent)
        , m_limit(limit)
    {
    }
    State validate(QString& input, int&) const override { return input.size() <= m_limit ? Acceptable : Invalid; }

private:
    int m_limit;
};

// A text box with its validation tag ("" for none), typing limit (0 for none) and tool tip.
QLineEdit* MakeEntryLine(QWidget* parent, const QString& name, const QString& tag, int maxLength, const QString& toolTip = QString());
// A combo box with its validation tag; an editable one adds nothing typed to its list.
QComboBox* MakeEntryCombo(QWidget* parent, const QString& name, const QString& tag, bool editable, const QString& toolTip = QString());

// The ticks of an entry dialog, with their tool tips: "Unconfirmed" (chkToBeConfirmed), "Flagged" (chkFlagged)
// and "Info" (chkMonitoringOnly), made in that order; returns the row that holds them, for the dialog's layout.
QHBoxLayout* MakeEntryTicks(QWidget* parent, QCheckBox*& toBeConfirmed, QCheckBox*& flagged, QCheckBox*& monitoringOnly);
// The entry dialogs' "Money received" heading (lblPaymentDirection, Tahoma 14.25 bold in #404000).
QLabel* MakePaymentDirectionLabel(QWidget* parent);

// The lists of the scheduled-item and record-payment dialogs, each failure passed over: the income and
// expense categories by name, every contact by name, and the accounts of the properties, assets and loans
// not hidden, sorted by name (item data: the holding's TransactionAccountID). None is left selected.
void FillScheduleDropdowns(clsADOAccess* db, QComboBox* category, QComboBox* payee, QComboBox* account, bool HideProperty,
                           bool HideAssets, bool HideLoans);

// Selects a stored row's category in a category list that holds only the income and expense categories. A
// category the list leaves out (a special one the program writes itself, or an imported transfer) is added
// under its own name for this row only, so that storing the row keeps it; the entry added for an earlier row
// goes first (ForgetStoredCategory does that alone, for a cleared frame). No category (0 or less): nothing
// selected.
void SelectStoredCategory(clsADOAccess* db, QComboBox* category, int categoryId);
void ForgetStoredCategory(QComboBox* category);

} // namespace qm::transactions

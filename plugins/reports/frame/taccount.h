// The transaction accounts of a report's scope: one clsTAccount per account with its owner (a property,
// asset or loan) and the owner's currency. The account list is a plain list in the order the report adds
// the accounts; emptying it (clear()) is what the reports do before each rebuild. The category model counts a
// transaction only when its account is in the list with a currency, converting from that currency.
#pragma once
#include <QHash>
#include <QList>
#include <QString>

class clsADOAccess;

namespace qm::reports {

class clsTAccount {
public:
    QString HostType;     // "PROP", "ASSE" or "LOAN"; empty when no holding owns the account
    int HostID = 0;       // PropertyID, AssetID or LoanID
    int CurrencyID = -1;  // the owner's Currency; -1 when none was found
    int TAccountID = 0;   // AccountID of the account's tblTransactions rows
};

using AccountList = QList<clsTAccount>;

// The CurrencyID of the first record of the list for AccountID; -1 when none.
int FindAccountCurrency(const AccountList& TAccountList, int AccountID);

// The currency of each account of the list (the first record's where an account is there twice), for
// look-ups row by row.
QHash<int, int> AccountCurrencies(const AccountList& list);

// The account objects of the accounts `accounts` (in that order): each account's owner as GetAccountHost
// finds it (a property before an asset before a loan) and its currency as GetHostCurrency gives it; an
// account that no holding owns keeps an empty HostType and currency -1, so it counts nowhere. Three queries
// in all, run in DB's current slot. Throws qm::QmError when one cannot be read.
AccountList MakeAccountCollection(clsADOAccess& DB, const QList<int>& accounts);

} // namespace qm::reports

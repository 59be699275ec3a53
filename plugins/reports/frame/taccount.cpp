// Transaction accounts of a report's scope (see taccount.h).
#include "taccount.h"

#include "accounts.h"
#include "clsadoaccess.h"
#include "errorlog.h"

namespace qm::reports {

// Turns a list of account numbers into records that carry each account's owner and currency, and
// answers currency look-ups on such records. MakeAccountCollection reads the holdings tables
// through ownersOf into one hash per table, then resolves the numbers in memory, so a longer list
// costs no further queries. A caller can scan the records with FindAccountCurrency or build a hash
// once with AccountCurrencies; in both the first record of a repeated account wins, so they agree.
int FindAccountCurrency(const AccountList& TAccountList, int AccountID)
{
    for (const clsTAccount& account : TAccountList)
        if (account.TAccountID == AccountID)
            return account.CurrencyID;
    return -1;
}

QHash<int, int> AccountCurrencies(const AccountList& list)
{
    // An account missing from the list gets no entry, so a plain value() on this hash gives 0
    // where FindAccountCurrency gives -1.
    QHash<int, int> currencies;
    currencies.reserve(list.size());
    for (const clsTAccount& account : list)
        if (!currencies.contains(account.TAccountID))
            currencies.insert(account.TAccountID, account.CurrencyID);
    return currencies;
}

namespace {

struct Owner {
    int id = 0;
    int currency = -1;
};

// Every holding of one table by its account number (the first row of an account wins, as a look-up by
// account finds it).
QHash<int, Owner> ownersOf(clsADOAccess& DB, const QString& sql)
{
    if (DB.RunCommand(sql) != 0)
        qm::RaiseError(102, CurrentError().description.isEmpty() ? QStringLiteral("The holdings could not be read")
                                                                  : CurrentError().description,
                       QStringLiteral("MakeAccountCollection"));
    QHash<int, Owner> owners;
    clsRecordset* rs = DB.RecordSet();
    for (; !rs->Eof(); rs->MoveNext()) {
        const QVariant account = rs->Fields(0);
        // A null would become 0 in toInt and file the holding under account 0.
        if (account.isNull())
            continue;
        const int number = account.toInt();
        if (owners.contains(number))
            continue;
        // A null Currency is stored as -1, the mark for none found, because toInt would give 0.
        const QVariant currency = rs->Fields(2);
        owners.insert(number, {rs->Fields(1).toInt(), currency.isNull() ? -1 : currency.toInt()});
    }
    return owners;
}

} // namespace

AccountList MakeAccountCollection(clsADOAccess& DB, const QList<int>& accounts)
{
    AccountList list;
    if (accounts.isEmpty())
        return list;
    list.reserve(accounts.size());
    // Lowest id first, as the one-account look-ups meet them.
    const QHash<int, Owner> properties =
        ownersOf(DB, QStringLiteral("SELECT TransactionAccountID, PropertyID, Currency FROM tblProperties ORDER BY PropertyID"));
    const QHash<int, Owner> assets =
        ownersOf(DB, QStringLiteral("SELECT TransactionAccountID, AssetID, Currency FROM tblAssets ORDER BY AssetID"));
    const QHash<int, Owner> loans =
        ownersOf(DB, QStringLiteral("SELECT TransactionAccountID, LoanID, Currency FROM tblLoans ORDER BY LoanID"));
    for (const int number : accounts) {
        clsTAccount account;
        account.TAccountID = number;
        // 0 and below mean "no account": holdings without an account would match them.
        if (number > 0) {
            // The order is the precedence: for a number in both properties and loans the property
            // is taken and the break skips the loan, even when the property's currency is -1.
            const std::pair<const QHash<int, Owner>*, const QString*> tables[] = {
                {&properties, &kHostProperty}, {&assets, &kHostAsset}, {&loans, &kHostLoan}};
            for (const auto& [owners, type] : tables) {
                const auto found = owners->constFind(number);
                if (found == owners->cend())
                    continue;
                account.HostType = *type;
                account.HostID = found->id;
                account.CurrencyID = found->currency;
                break;
            }
        }
        list.append(account);
    }
    return list;
}

} // namespace qm::reports

// Account lookups and record chores shared by the transaction pages, the schedule, the analysis sums and the
// category reports: the owner of a transaction account (a property, a financial asset or a loan), its
// currency and asset type, category ids by name, and deleting a record's pictures.
//
// Every routine runs its statements in DB's current recordset slot, so the slot holds the routine's last
// query afterwards; a caller still reading rows in that slot switches slots first. Values go in as bound
// parameters.
#pragma once

#include <QString>

class clsADOAccess;

// Owner codes of a transaction account.
inline const QString kHostProperty = QStringLiteral("PROP"); // tblProperties, key PropertyID
inline const QString kHostAsset = QStringLiteral("ASSE");    // tblAssets, key AssetID
inline const QString kHostLoan = QStringLiteral("LOAN");     // tblLoans, key LoanID

// Finds the owner of AccountID, looking at properties, then assets, then loans, and stops at the first
// table that has one: HostType "PROP"/"ASSE"/"LOAN", HostID its key, AssetType (assets only) its asset
// type. Without an owner (or for an id of 0 or below, "no account") the three keep what the caller passed;
// callers pass an empty HostType and test it. Throws qm::QmError when a query cannot be read.
void GetAccountHost(clsADOAccess& DB, int AccountID, QString& HostType, int& HostID, int& AssetType);

// The Currency (lutISOCurrency id) of the account's owner. Throws qm::QmError 3021 when the account has
// no owner, or when a query cannot be read.
int GetAccountCurrency(clsADOAccess& DB, int AccountID);

// The Currency of a property ("PROP"), asset ("ASSE") or loan ("LOAN") by its id, in one look-up; -1 for
// any other code (no query is run), a missing row or a Null currency. Throws qm::QmError when the query
// cannot be read.
int GetHostCurrency(clsADOAccess& DB, const QString& HostType, int HostID);

// The TransactionAccountID of a property ("PROP"), asset ("ASSE") or loan ("LOAN"); 0 for any other code
// (no query is run), a missing row or a failed read.
int GetHostTransactionAccount(clsADOAccess& DB, const QString& HostType, int HostID);

// The AssetType of the account's owner; -1 when the owner is no asset, 0 when the read fails.
int GetAccountAssetType(clsADOAccess& DB, int AccountID);

// The CategoryID of the tblCategory row named Display (matched as written, apostrophes included; letter
// case does not count); 0 when there is none.
int GetCategoryID(clsADOAccess& DB, const QString& Display);

// As GetCategoryID, but a missing category throws qm::QmError 3021.
int FindCategoryID(clsADOAccess& DB, const QString& Display);

// Deletes the pictures of a record: its tblImages rows (AssociationType 1 property, 2 asset, 3 inventory
// item), then, once that deletion is committed (clsADOAccess::RunAfterCommit: at once outside a
// transaction, never after a rollback), the files they name. Files are read through qm::picturePath, so
// only files inside the data file's "Images" folder go; a file that is missing or cannot be deleted is
// skipped. When the rows cannot be read or deleted nothing is deleted. Always 0.
int DeleteImages(clsADOAccess& DB, int AssociationType, int AssociationID);

// Lookup lists from the data file: GetLUT turns the rows of a query into lookup items (the row's id and its
// text), and the fillers put them into combo boxes and list boxes with the id as each entry's item data.
// SetControlFromField shows a field of the current row in a control.
//
// Every routine runs its query in the data-access object's current recordset slot, so it replaces the
// query the caller had open there. The four trailing texts of the loaders are accepted and not used; a
// query that filters by a user's value takes it as a bound parameter (params), never inside the SQL text.
#pragma once
#include "lists/comboboxitem.h"

#include <QString>
#include <QVariantList>
#include <functional>

class clsADOAccess;
class QComboBox;
class QListWidget;
class QWidget;

// Appends one item per row of sql to items (ItemNumber from idField, ItemText from textField, null as an
// empty text). 0 when done. On a failure (the query fails, a field is missing, an id is null) it logs
// "A problem occurred getting LUT. Item was: " and the SQL, shows a box, and returns the error's number
// (never 0); items keeps what was appended before.
int GetLUT(clsADOAccess* DB, clsComboBoxItems& items, const QString& sql, const QString& textField, const QString& idField,
           const QString& unused1 = QString(), const QString& unused2 = QString(), const QString& unused3 = QString(),
           const QString& unused4 = QString(), const QVariantList& params = QVariantList());

// Clears the combo and fills it from the query; on a failure the combo keeps its entries. 0 or GetLUT's result.
int FillComboFromLUT(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField, const QString& idField,
                     const QString& unused1 = QString(), const QString& unused2 = QString(), const QString& unused3 = QString(),
                     const QString& unused4 = QString(), const QVariantList& params = QVariantList());
// As FillComboFromLUT, without clearing the combo first.
int AppendComboFromLUT(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField, const QString& idField,
                       const QString& unused1 = QString(), const QString& unused2 = QString(), const QString& unused3 = QString(),
                       const QString& unused4 = QString(), const QVariantList& params = QVariantList());

// The fillers that pass a failure on to their caller (the report plug-ins): the same entries as
// FillComboFromLUT / AppendComboFromLUT, but a failure shows no box and writes no log line of its own. 0 when
// done; otherwise a number that is never 0 (the data layer's status of a failed query, or the error's number),
// with the error's description in the current error record, and the combo keeps the entries it had.
int FillComboFromLUTPassOn(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField,
                           const QString& idField, const QVariantList& params = QVariantList());
int AppendComboFromLUTPassOn(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField,
                             const QString& idField, const QVariantList& params = QVariantList());

// The currency object's FormatInCurrency(amount, currencyId, numDecimals), handed in by the caller.
using CurrencyFormatter = std::function<QString(double amount, int currencyId, int numDecimals)>;

// Fills a list box from the query. With a valueField each line also shows that column of the same row: in
// the currency (inCurrency, "Text (£1,250)"), through formatString ("Text (12.50%)"), or alone.
int FillListFromLUT(clsADOAccess* DB, const CurrencyFormatter& exRate, int currencyId, QListWidget* list, const QString& sql,
                    const QString& textField, const QString& idField, const QString& unused1, const QString& unused2,
                    const QString& unused3, const QString& unused4, const QString& valueField, const QString& formatString,
                    bool inCurrency, const QVariantList& params = QVariantList());

// Control kinds of SetControlFromField.
enum ControlKind : int {
    CtlText = 0,          // a text box
    CtlOptionalDate = 1,  // a date picker that may be empty
    CtlDate = 2,          // a date picker (no date shows today)
    CtlCombo = 3,         // a combo box: the entry whose item data is the value
    CtlCheck = 4,         // a check box
};

// Shows field fieldName of the current row of DB's current recordset in ctl. A field that cannot be read
// (unknown name, no current row) throws qm::QmError for the text, date and check kinds; a combo is left
// without a selection. Result 0.
int SetControlFromField(clsADOAccess* DB, const QString& fieldName, QWidget* ctl, int controlKind, bool showZero = false,
                        int multiplier = 0);

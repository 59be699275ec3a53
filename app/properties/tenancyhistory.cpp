// The tenancy commands of the register: expiring and renewing the current agreement (each files it into the
// history and starts a new current one, in one transaction), the new-tenancy defaults, deleting a filed
// agreement and printing the history.
#include "frmuserassets.h"

#include "agreementwizard.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "settings/appstate.h"
#include "printing/cprintlistview.h"
#include "printing/printablelist.h"
#include "support/modqmspecific.h"
#include "transactionguard.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

const QString kFileTitle = QStringLiteral("File tenant record");

// A picker standing at its minimum counts as empty, since a date picker cannot hold "no date". A
// missing picker counts as empty too.
bool pickerHasDate(const QDateTimeEdit* d)
{
    return d && d->dateTime() != d->minimumDateTime();
}

} // namespace

// Files the property's current agreement and adds a new, empty current one named by the property row, in one
// transaction. False (reported with failureText) when anything failed: the property keeps its agreement.
bool frmUserAssets::fileCurrentAgreement(const QString& failureText)
{
    clsADOAccess* db = gDBAccess;
    const int id = m_activeSelectionID;
    // This refusal is silent: without a database or a selection the failure text is not shown, and
    // the calling command simply stops.
    if (!db || id <= 0)
        return false;
    try {
        qm::properties::FileCurrentAgreement(*db, id);
    } catch (const qm::QmError& e) {
        // The log keeps the error's own number and description, while the user sees the caller's
        // text, which names the command that failed.
        LogError(e.number(), e.description());
        qm::shell::ReportError(failureText, -1, true);
        return false;
    }
    return true;
}

// Only the answer 6 goes on. The filing comes before the clearing, so when it fails the tenant
// details are still on the page.
void frmUserAssets::cmdExpireTenancy_Click()
{
    const QString text = QStringLiteral("This action will expire this tenancy and file the information into the historical list. ")
        + QStringLiteral("This tab will be cleared, ready to input the new tenant details.") + QStringLiteral("\r\n\r\nContinue?");
    if (qm::MessageYesNo(text, kFileTitle, 0, 0) != 6)
        return;
    if (!fileCurrentAgreement(QStringLiteral("Failed in expire tenancy in form frmUserAssets")))
        return;
    ResetTenancyInput();
    RefreshData(QString(), false, false, QVariantMap());
}

// Files the current agreement, then moves the dates on the page to the period that follows it. The
// other boxes are left alone, which is how the new tenancy keeps the same details. The dates are
// checked before the question because without both of them there is no length to carry over, and
// by then the old agreement would already be filed.
void frmUserAssets::cmdRenewTenancy_Click()
{
    auto* start = ctl<QDateTimeEdit>("txtInputStartDate");
    auto* end = ctl<QDateTimeEdit>("txtInputEndDate");
    if (!pickerHasDate(start) || !pickerHasDate(end)) {
        qm::MessageOK(QStringLiteral("The request could not be completed"),
                      QStringLiteral("Enter the start and end dates of the current agreement before renewing it."));
        return;
    }
    const QString text = QStringLiteral("This will file this tenancy into the historical list and create a new tenancy with identical features. ")
        + QStringLiteral("You should check, amend and then click on the Update button to commit the information.")
        + QStringLiteral("\r\n\r\nContinue?");
    if (qm::MessageYesNo(text, kFileTitle, 0, 0) != 6)
        return;
    if (!fileCurrentAgreement(QStringLiteral("Failed to renew tenancy agreement in form frmUserAssets")))
        return;
    const QDate oldStart = start->date();
    const QDate oldEnd = end->date();
    // The length is carried over in days, not months. For 1 January to 30 June 2024 it is 181, so
    // the new agreement starts on 1 July and ends 181 days later, on 29 December 2024, not at the
    // end of the month.
    const qint64 length = oldStart.daysTo(oldEnd);
    const QDate newStart = oldEnd.addDays(1);
    start->setDateTime(newStart.startOfDay());
    end->setDateTime(newStart.addDays(length).startOfDay());
    const QString commit = QStringLiteral("The old agreement has now been filed and a new agreement created with the same length and basic details. ")
        + QStringLiteral("\r\n\r\n")
        + QStringLiteral("Do you want to commit this information now? Choose 'No' to edit/confirm the details first.");
    // Answering no does not undo the filing: the new agreement is already in the database, and the
    // details on the page reach it only through a later update.
    if (qm::MessageYesNo(commit, QStringLiteral("Commit now?"), 0, 0) == 6)
        cmdUpdate_Click(0);
}

// Changes only the boxes on the page; nothing is written to the database. The new tenancy starts
// tomorrow and ends on the same day of the month six months later, or on that month's last day
// when it is shorter: run on 30 August 2024 it gives 31 August 2024 to 28 February 2025.
void frmUserAssets::ResetTenancyInput()
{
    const QDate start = qm::Clock::today().addDays(1);
    ctl<QDateTimeEdit>("txtInputStartDate")->setDateTime(start.startOfDay());
    ctl<QDateTimeEdit>("txtInputEndDate")->setDateTime(start.addMonths(6).startOfDay());
    auto* type = ctl<QComboBox>("cmbInputAgreementType");
    // The type is chosen by its stored number 1, not by its place in the list, so reordering the
    // entries does not change the default.
    type->setCurrentIndex(FindComboItemData(type, 1));
    // Index -1 leaves a box with nothing selected, so the previous tenant's signatories and
    // referees do not carry over.
    for (const char* name : {"cmbInputSignatory1ContactID", "cmbInputSignatory2ContactID", "cmbReferee1", "cmbReferee2"})
        ctl<QComboBox>(name)->setCurrentIndex(-1);
    ctl<QLineEdit>("txtAgreementNotes")->setText(QString());
}

// Deletes one filed agreement, the first selected row, after a confirmation.
void frmUserAssets::cmdDeleteHistoryItem_Click()
{
    auto* view = ctl<QTreeView>("lstTenantHistory");
    auto* model = qobject_cast<QStandardItemModel*>(view->model());
    // A view that has never been given a model has no selection model either, so that is tested
    // before asking for the rows.
    const QModelIndexList rows = view->selectionModel() ? view->selectionModel()->selectedRows() : QModelIndexList();
    if (!model || rows.isEmpty())
        return;
    const int row = rows.first().row();
    // The row's key sits in the first column as one leading character followed by the agreement
    // number; dropping that character turns a key ending in 40 into the number 40.
    const int agreementId = model->item(row, 0)->data(Qt::UserRole).toString().mid(1).toInt();
    const QString text = QStringLiteral("This will permanently delete this archived item from the database. ") + QStringLiteral("\r\n\r\nContinue?");
    if (qm::MessageYesNo(text, QStringLiteral("Delete tenant record"), 0, 0) != 6)
        return;
    clsADOAccess* db = gDBAccess;
    // The condition on Filed keeps the property's current agreement out of reach: even if its
    // number turned up here, the statement would not delete it.
    if (!db || db->RunCommand(QStringLiteral("DELETE FROM tblAgreements WHERE AgreementID=? AND Filed<>0"), {agreementId}) != 0) {
        qm::shell::ReportError(QStringLiteral("Failed to delete the tenant record in form frmUserAssets"), -1, true);
        return;
    }
    // The row leaves the list only after the database command has succeeded, so a failed delete
    // keeps it visible.
    model->removeRow(row);
}

// Returns 2 after telling the user that the history is empty, otherwise the print routine's
// result, which is passed on without a message of its own.
int frmUserAssets::cmdPrintHistory_Click()
{
    auto* view = ctl<QTreeView>("lstTenantHistory");
    if (!view->model() || view->model()->rowCount() == 0) {
        qm::MessageOK(QStringLiteral("No data to display"), QStringLiteral("There is no data in the tenant history to print!"));
        return 2;
    }
    CPrintListView printer;
    qm::ItemViewList list(view);
    return modFormUtility::PrintListView(qm::shell::MainPrintHost(), ctl<QLabel>("lblHistoryLabel")->text(), list, nullptr, printer, true,
                                         true, true, false, false);
}

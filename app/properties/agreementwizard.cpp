// The tenancy agreement wizard's reads, rules and commit (see agreementwizard.h).
#include "agreementwizard.h"

#include "clsadoaccess.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "oledate.h"
#include "transactionguard.h"
#include "transactions/transactionservices.h"

#include <QStringList>
#include <QVariantList>

namespace qm::properties {

namespace {

const QString kSource = QStringLiteral("frmWizardAddAgreement");

// An invalid date becomes a null value, so an agreement without an end date or a next rent date is
// written with no date at all.
QVariant dateValue(const QDate& day)
{
    return day.isValid() ? QVariant(qm::toOleDate(day)) : QVariant::fromValue(nullptr);
}

} // namespace

// A failed read also gives 0, so a caller cannot tell it from a data file without active
// properties.
int CountActiveProperties(clsADOAccess& db)
{
    QVariant count;
    if (db.GetField(QStringLiteral("CountOfPropertyID"), count, QString(),
                    QStringLiteral("SELECT Count(PropertyID) AS CountOfPropertyID FROM tblProperties WHERE Active<>0"))
        != 0)
        return 0;
    return count.toInt();
}

QDate AgreementEndDate(const QDate& start, int lengthMonths, bool noEndDate)
{
    if (noEndDate || !start.isValid())
        return {};
    // The end falls on the same day of the month as the start, not the day before: 1 March 2024
    // plus 12 months gives 1 March 2025. Where the month is too short, addMonths takes its last
    // day, so 31 January plus 1 month ends on 28 or 29 February.
    return start.addMonths(lengthMonths);
}

bool AgreementHasExpired(const QDate& start, int lengthMonths, const QDate& today)
{
    // The comparison is strict: 6 months from 15 January end on 15 July, and the agreement counts
    // as expired from 16 July on.
    return lengthMonths != 0 && start.isValid() && start.addMonths(lengthMonths) < today;
}

QString CurrentTenantName(clsADOAccess& db, int propertyId)
{
    // The caller may be reading a recordset of its own, so its slot is noted here and made current
    // again after the query, whether or not a name was found.
    const int slot = db.CurrentRecordset();
    QString name;
    // COALESCE makes a Null first signatory count as 0, so the CASE then takes the second. The
    // inner join drops an agreement whose signatory has no contact row. Only the first row is
    // read, so the lowest AgreementID wins, the order CommitAgreement also uses.
    if (db.RunCommand(QStringLiteral("SELECT c.DisplayName FROM tblAgreements a JOIN tblContacts c ON c.ContactID = "
                                     "CASE WHEN COALESCE(a.Signatory1ContactID,0)>0 THEN a.Signatory1ContactID ELSE a.Signatory2ContactID END "
                                     "WHERE a.PropertyID=? AND a.Filed=0 ORDER BY a.AgreementID"),
                      {propertyId})
            == 0
        && !db.RecordSet()->Eof())
        name = db.RecordSet()->Fields(0).toString().trimmed();
    db.setCurrentRecordset(slot);
    return name;
}

void FileCurrentAgreement(clsADOAccess& db, int propertyId)
{
    const QString source = QStringLiteral("FileCurrentAgreement");
    qm::TransactionGuard transaction(&db, source);
    // With no current row nothing is filed; the property still gets its new current agreement.
    db.UpdateField({QStringLiteral("AgreementActive"), QStringLiteral("Filed")}, {0, 1}, QStringLiteral("tblAgreements"),
                   QStringLiteral("SELECT * FROM tblAgreements WHERE PropertyID=? AND Filed=0"), {propertyId});
    // Only PropertyID is set here. CommitAgreement then looks for a row with Filed=0, so it
    // depends on the value the table itself gives Filed in a new row.
    const int newId = db.AddRecord({QStringLiteral("PropertyID")}, {propertyId}, QStringLiteral("tblAgreements"), QStringLiteral("AgreementID"));
    // The property is pointed at the new agreement only when the insert gave a positive id. A
    // failure of either step raises before the commit below.
    if (newId <= 0
        || db.UpdateField({QStringLiteral("AgreementID")}, {newId}, QStringLiteral("tblProperties"),
                          QStringLiteral("SELECT * FROM tblProperties WHERE PropertyID=?"), {propertyId})
            != 0)
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102, QStringLiteral("The new agreement could not be added."), source);
    transaction.commit(QStringLiteral("The agreements could not be saved."));
}

void CommitAgreement(clsADOAccess& db, const AgreementValues& v, const std::function<void(const QString&)>& notify)
{
    // Collected inside the block but sent after it, so a receiver that reads the data again finds
    // the finished write, and an error sends nothing.
    QStringList codes;
    {
        qm::TransactionGuard transaction(&db, kSource);
        // Filing comes before the lookup below. The old tenancy is then no longer Filed=0, and the
        // values go into the new row instead of over the history.
        if (v.fileCurrentTenancy)
            FileCurrentAgreement(db, v.propertyId);

        QVariant agreementId;
        if (db.GetField(QStringLiteral("AgreementID"), agreementId, QString(),
                        QStringLiteral("SELECT AgreementID FROM tblAgreements WHERE PropertyID=? AND Filed=0 ORDER BY AgreementID"),
                        {v.propertyId})
                != 0
            || agreementId.toInt() <= 0)
            qm::RaiseError(3021, QStringLiteral("The property has no current agreement."), kSource);

        // Columns and values are paired by position, so an entry added, removed or moved in one
        // list needs the same change in the other.
        const QStringList columns{
            QStringLiteral("AgreementType"),     QStringLiteral("StartDate"),         QStringLiteral("EndDate"),
            QStringLiteral("Signatory1ContactID"), QStringLiteral("Signatory2ContactID"), QStringLiteral("RentInAdvanceFlag"),
            QStringLiteral("PaymentsPerYear"),   QStringLiteral("NextRentDue"),       QStringLiteral("StartGasReading"),
            QStringLiteral("StartElectricityReading"), QStringLiteral("OtherReading"), QStringLiteral("AgreementNotes"),
            QStringLiteral("RentalAmount"),      QStringLiteral("AgreementActive"),
        };
        const QVariantList values{
            v.agreementType,
            dateValue(v.startDate),
            dateValue(AgreementEndDate(v.startDate, v.lengthMonths, v.noEndDate)),
            v.signatory1,
            v.signatory2,
            v.rentInAdvance ? 1 : 0,
            v.paymentsPerYear,
            dateValue(v.nextRentDue),
            v.gasReading,
            v.electricityReading,
            v.otherReading,
            v.notes,
            v.rentalAmount,
            1,
        };
        if (db.UpdateField(columns, values, QString(), QStringLiteral("SELECT * FROM tblAgreements WHERE AgreementID=?"),
                           {agreementId.toInt()})
            != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102,
                           QStringLiteral("The agreement could not be written."), kSource);

        // The yearly rent is the rental income part of the estimate; a frequency without a yearly count
        // ("One-off", none) leaves the estimate as it was.
        const int perYear = ::PaymentsPerYear(v.paymentsPerYear);
        // The agreement row keeps the frequency code, while the estimate needs the number of
        // payments it stands for. A rent of 500 with 12 payments a year gives 6000.
        if (perYear > 0) {
            const double yearly = v.rentalAmount * perYear;
            // The yearly rent is bound twice because RentalIncome on the right-hand side would
            // still give the old value. IFNULL keeps one empty part from making the whole sum
            // Null: 6000 with no dividends, 200 interest and 50 other income gives 6250.
            if (db.RunCommand(QStringLiteral("UPDATE tblProperties SET RentalIncome=?, EstimatedIncome=? + IFNULL(DividendIncome,0) "
                                             "+ IFNULL(InterestIncome,0) + IFNULL(OtherIncome,0) WHERE PropertyID=?"),
                              {yearly, yearly, v.propertyId})
                != 0)
                qm::RaiseError(102, QStringLiteral("The estimated income could not be written."), kSource);
        }

        if (v.deposit > 0) {
            QVariant account;
            if (db.GetField(QStringLiteral("TransactionAccountID"), account, QString(),
                            QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?"), {v.propertyId})
                != 0)
                qm::RaiseError(3021, QStringLiteral("The property's account could not be read."), kSource);
            qm::transactions::TransactionServices services(&db);
            // The transaction is dated at the start of the agreement's first day. An id of 0 means
            // it was not recorded, and the error raised below then undoes the agreement and the
            // income as well.
            const int id = services.AddTransaction(account.toInt(), v.deposit, v.startDate.startOfDay(), QString(), v.signatory1,
                                                   kDepositCategory, -1, qm::transactions::kTypeReceived, kDepositNotes,
                                                   true, true);
            if (id == 0)
                qm::RaiseError(102, QStringLiteral("The deposit could not be recorded."), kSource);
            codes << QStringLiteral("TRAN");
        }
        // Each error raised above leaves the block before this line, so the guard goes out of
        // scope uncommitted and the filing, agreement, income and deposit are undone together.
        transaction.commit(QStringLiteral("The agreement could not be saved."));
    }
    // The parameter defaults to an empty function, and calling an empty std::function would throw
    // after the write is already kept.
    if (notify)
        for (const QString& code : std::as_const(codes))
            notify(code);
}

} // namespace qm::properties

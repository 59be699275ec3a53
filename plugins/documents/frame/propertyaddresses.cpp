// Property addresses of the tenancy documents (see propertyaddresses.h).
#include "propertyaddresses.h"

#include "clsadoaccess.h"
#include "errorlog.h"

namespace qm::documents {

namespace {
// Reads one row per property and turns it into a single line of text. ReadPropertyAddresses hands
// the columns to JoinAddress in SELECT order, so the order here is the order within the address.
// The inner join leaves out properties whose country has no match in lutISOCountry.
const QString kAddressQuery = QStringLiteral(
    "SELECT tblProperties.Address1, tblProperties.Address2, tblProperties.City, tblProperties.County, "
    "tblProperties.Postcode, lutISOCountry.Display FROM tblProperties INNER JOIN lutISOCountry ON "
    "tblProperties.Country = lutISOCountry.Value");
} // namespace

QString JoinAddress(const QVariantList& values)
{
    QString text = values.isEmpty() || values.first().isNull() ? QString() : values.first().toString();
    // Null and empty parts take their separator with them: "1 High St", null, "Leeds" gives "1
    // High St, Leeds".
    for (qsizetype i = 1; i < values.size(); ++i) {
        const QString part = values.at(i).isNull() ? QString() : values.at(i).toString();
        if (!part.isEmpty())
            text += QStringLiteral(", ") + part;
    }
    return text;
}

QStringList ReadPropertyAddresses(clsADOAccess& db)
{
    db.setCommandString(kAddressQuery);
    const int status = db.Execute();
    if (status != 0)
        qm::RaiseError(status, QStringLiteral("The property addresses could not be read"), QStringLiteral("ReadPropertyAddresses"));
    QStringList addresses;
    clsRecordset* rows = db.RecordSet();
    for (; !rows->Eof(); rows->MoveNext()) {
        QVariantList values;
        // Takes however many columns the query returns, so a column added there also appears in
        // the address.
        for (int i = 0; i < rows->FieldCount(); ++i)
            values << rows->Fields(i);
        addresses << JoinAddress(values);
    }
    rows->Close(); // nothing stays open between the plug-in's events
    return addresses;
}

} // namespace qm::documents

// The letter tests' fixture: a fresh data file with its currency object, contacts and agreements written
// straight into it, a templates folder and the documents the merge wrote.
#pragma once
#include "packagefiles.h"
#include "qmdatatest.h"

#include "clsexchangerates.h"
#include "clsrecordset.h"
#include "oledate.h"

#include <QDir>
#include <QFileInfo>

namespace qm::letters::test {

class LetterTest : public qm::test::QmDataTest {
protected:
    void SetUp() override
    {
        QmDataTest::SetUp();
        rates.setWrkConn(&db);
        rates.LoadExchangeRates();
        rates.setHomeCurrency(kGBP);
        QDir().mkpath(templates());
    }

    static constexpr int kGBP = 24;

    // A contact with the given columns, under its own id.
    void addContact(int id, const QVariantMap& columns)
    {
        QStringList names = {QStringLiteral("ContactID")};
        QStringList marks = {QStringLiteral("?")};
        QVariantList values = {id};
        for (auto it = columns.begin(); it != columns.end(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblContacts (%1) VALUES (%2)").arg(names.join(','), marks.join(',')), values), 0);
    }
    // An agreement of which `contact` is first signatory, the current agreement of a property in `currency`.
    void addAgreement(int contact, const QDate& start, int frequency, double rent, bool active = true, int currency = kGBP)
    {
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblAgreements (Signatory1ContactID, AgreementActive, StartDate, PaymentsPerYear, "
                                               "RentalAmount) VALUES (?, ?, ?, ?, ?)"),
                                {contact, active ? 1 : 0, qm::toOleDate(start), frequency, rent}),
                  0);
        ASSERT_EQ(db.RunCommand(QStringLiteral("INSERT INTO tblProperties (PropertyName, Currency, AgreementID) "
                                               "SELECT 'Flat', ?, MAX(AgreementID) FROM tblAgreements"),
                                {currency}),
                  0);
    }
    void setDefaultOwner(int id) { ASSERT_EQ(db.RunCommand(QStringLiteral("UPDATE tblSettings SET DefaultOwnerID=?"), {id}), 0); }

    QString templates() const { return path(QStringLiteral("Templates")); }
    QString documentsFolder() const { return path(QStringLiteral("Documents")); }
    QStringList documents() const { return QDir(documentsFolder()).entryList(QDir::Files, QDir::Name); }
    QStringList opened() const
    {
        QStringList paths;
        for (const auto& r : dialogs->requests())
            if (r.kind == QLatin1String("open-document"))
                paths << r.text;
        return paths;
    }
    QStringList messages() const
    {
        QStringList texts;
        for (const auto& r : dialogs->requests())
            if (r.kind == QLatin1String("message") || r.kind == QLatin1String("frmMessageOK"))
                texts << r.title + QLatin1Char('|') + r.text;
        return texts;
    }

    clsExchangeRates rates;
};

} // namespace qm::letters::test

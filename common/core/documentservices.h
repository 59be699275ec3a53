// The calls the program makes on the letter and invoice components. Both are created by class identifier
// ("QMWordMerge.clsQMWordMerge", "invoice.clsInvoice") through qm::ComponentFactory; the host sets their
// "DBAccess" (the data-access object) and "ExRate" (the currency object) properties by name, then reaches
// the operation through the interface (qobject_cast), since the invoice register's Display takes more
// arguments than a call by name can carry.
#pragma once
#include <QObject>
#include <QString>

class clsADOAccess;

namespace qm {

class LetterMergeService {
public:
    virtual ~LetterMergeService() = default;
    // Lets the user pick a template in TEMPLATEPATH (or takes SpecifyTemplate), fills its bookmarks with the
    // contact's and the landlord's details (LandlordID, else the default owner) into a new document and shows
    // it. 0 when done or when the user chose nothing; otherwise the error's number (reported to the user).
    virtual int OpenWordDoc(clsADOAccess* db, QObject* ExRate, int ContactID, const QString& DBPath,
                            const QString& TEMPLATEPATH, QString& ErrDescription,
                            const QString& SpecifyTemplate = QString(), int LandlordID = 0) = 0;
};

class InvoiceService {
public:
    virtual ~InvoiceService() = default;
    // Opens the invoice register modally, ready for a new invoice (for ContactID when above 0, with Amount,
    // InvType and InvCurrency when given); true when data was changed.
    virtual bool Display(int DefaultHomeCurrency, int ContactID, const QString& DefaultInvoiceTemplate,
                         bool DefaultCopyLettersToDatastore, const QString& DataStorePath, double DefaultVATRate,
                         int DefaultPaymentTerms, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc,
                         double Amount, const QString& InvType, int InvCurrency, bool AutoAddNew) = 0;
};

} // namespace qm

Q_DECLARE_INTERFACE(qm::LetterMergeService, "org.quillmoor.LetterMergeService/1")
Q_DECLARE_INTERFACE(qm::InvoiceService, "org.quillmoor.InvoiceService/1")

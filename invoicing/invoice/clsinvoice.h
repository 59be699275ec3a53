// clsInvoice ("invoice.clsInvoice"): the invoice service. One Display opens the invoice register (frmInvoices)
// modally, optionally filtered to one contact and with a new invoice already started, and returns when the
// user closes it.
//
// API (qm::InvoiceService, common/core/documentservices.h; the host sets the properties by name first)
//   DBAccess  (QObject*, a clsADOAccess) the open data file; the register's queries run on its current slot
//   ExRate    (QObject*, the currency object) money texts, conversion of the total into the home currency
//   bool Display(DefaultHomeCurrency, ContactID, DefaultInvoiceTemplate, DefaultCopyLettersToDatastore,
//                DataStorePath, DefaultVATRate, DefaultPaymentTerms, ErrRetVal, ErrRetSrc, ErrRetDesc,
//                Amount, InvType, InvCurrency, AutoAddNew)
//     ContactID > 0 filters the list to that recipient; AutoAddNew starts a new invoice with the total Amount,
//     the currency InvCurrency (when > 0) and the type InvType (when not empty). DataStorePath (the folder
//     of invoice documents and letter templates) gets a closing "/" when it has none. The error trio is
//     accepted and never written. True when an invoice was added, changed, marked paid or deleted.
//   Shutdown()  hides and releases the register window while one is held.
#pragma once
#include "documentservices.h"

#include <QObject>
#include <QPointer>

class frmInvoices;

class clsInvoice : public QObject, public qm::InvoiceService {
    Q_OBJECT
    Q_INTERFACES(qm::InvoiceService)
    Q_PROPERTY(QObject* DBAccess READ DBAccess WRITE setDBAccess)
    Q_PROPERTY(QObject* ExRate READ ExRate WRITE setExRate)
public:
    explicit clsInvoice(QObject* parent = nullptr);
    ~clsInvoice() override;

    QObject* DBAccess() const { return m_db; }
    void setDBAccess(QObject* db) { m_db = db; }
    QObject* ExRate() const { return m_exRate; }
    void setExRate(QObject* rates) { m_exRate = rates; }

    bool Display(int DefaultHomeCurrency, int ContactID, const QString& DefaultInvoiceTemplate,
                 bool DefaultCopyLettersToDatastore, const QString& DataStorePath, double DefaultVATRate,
                 int DefaultPaymentTerms, int& ErrRetVal, QString& ErrRetSrc, QString& ErrRetDesc, double Amount,
                 const QString& InvType, int InvCurrency, bool AutoAddNew) override;
    Q_INVOKABLE void Shutdown();

    // The register window while Display runs (tests reach it through the dialog seam instead).
    frmInvoices* Window() const { return m_window; }

private:
    QPointer<QObject> m_db;
    QPointer<QObject> m_exRate;
    QPointer<frmInvoices> m_window;
};

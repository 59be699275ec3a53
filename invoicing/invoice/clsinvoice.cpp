// clsInvoice: the invoice service.
#include "clsinvoice.h"

#include "factory.h"
#include "frminvoices.h"
#include "lists/listroutines.h"

#include <QComboBox>
#include <QLineEdit>

// Runs the invoice register as one modal call: Display builds a fresh frmInvoices, passes it the
// data and currency objects and the defaults, fills its lists, applies the presets and blocks
// until the window closes. The defaults have to be set before the first refresh reads them, and
// the presets follow it because a refresh resets the lists and empties the input area.
QM_REGISTER_COMPONENT("invoice.clsInvoice", clsInvoice)

clsInvoice::clsInvoice(QObject* parent) : QObject(parent) {}

clsInvoice::~clsInvoice()
{
    // Deleting the null pointer of a register that has already been released does nothing.
    delete m_window.data();
}

bool clsInvoice::Display(int DefaultHomeCurrency, int ContactID, const QString& DefaultInvoiceTemplate,
                         bool DefaultCopyLettersToDatastore, const QString& DataStorePath, double DefaultVATRate,
                         int DefaultPaymentTerms, int& /*ErrRetVal*/, QString& /*ErrRetSrc*/, QString& /*ErrRetDesc*/,
                         double Amount, const QString& InvType, int InvCurrency, bool AutoAddNew)
{
    QString store = DataStorePath;
    // "C:/Data" becomes "C:/Data/"; an empty path stays empty, which the register takes as having
    // no document folder.
    if (!store.isEmpty() && !store.endsWith(QLatin1Char('/')) && !store.endsWith(QLatin1Char('\\')))
        store += QLatin1Char('/');

    delete m_window.data();
    auto* form = new frmInvoices;
    m_window = form;
    form->setDbObject(m_db);
    form->setExRate(m_exRate);
    form->setProperty("DefaultVATRate", DefaultVATRate);
    form->setProperty("DefaultCopyLettersToDatastore", DefaultCopyLettersToDatastore);
    form->setProperty("DataStorePath", store);
    form->setProperty("DefaultPaymentTerms", DefaultPaymentTerms);
    form->setProperty("DefaultHomeCurrency", DefaultHomeCurrency);
    form->setProperty("DefaultInvoiceTemplate", DefaultInvoiceTemplate);

    form->RefreshDropdowns();
    form->RefreshData();
    if (ContactID > 0) {
        auto* filter = form->findChild<QComboBox*>(QStringLiteral("cmbFilterContact"));
        const int entry = FindComboItemData(filter, ContactID);
        if (entry >= 0)
            filter->setCurrentIndex(entry); // refreshes the list for that contact
    }
    // PrepForAdd empties the input boxes, so the amount, currency and type are filled in after it.
    if (AutoAddNew)
        form->PrepForAdd();
    form->findChild<QLineEdit*>(QStringLiteral("txtInputTotal"))->setText(QString::number(Amount, 'g', 15));
    if (InvCurrency > 0) {
        auto* currency = form->findChild<QComboBox*>(QStringLiteral("cmbInputCurrency"));
        const int entry = FindComboItemData(currency, InvCurrency);
        if (entry >= 0)
            currency->setCurrentIndex(entry);
    }
    if (!InvType.isEmpty())
        form->findChild<QComboBox*>(QStringLiteral("cmbInvoiceType"))->setEditText(InvType);

    form->RunModal();
    // Read before Shutdown, which hands the form over for deletion.
    const bool dirty = form->DataDirty();
    Shutdown();
    return dirty;
}

void clsInvoice::Shutdown()
{
    if (!m_window)
        return;
    m_window->hide();
    // The deletion waits for the event loop, so events still being handled for the window can
    // finish.
    m_window->deleteLater();
    m_window = nullptr;
}

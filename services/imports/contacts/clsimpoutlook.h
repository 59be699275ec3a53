// The contact import: reads the contact cards of a vCard file (as address books, mail clients and phones
// export them) and writes one new contact row per card, in one pass. Nothing is matched against existing
// contacts. The run happens in one transaction of the data file, so a failure keeps nothing.
#pragma once
#include <QObject>
#include <QString>

#include "progress/frmprocessing.h"

class clsADOAccess;

class clsImpOutlook : public QObject {
    Q_OBJECT
public:
    explicit clsImpOutlook(QObject* parent = nullptr) : QObject(parent) {}

    // Asks for the contacts file, then imports it. 0 when every card was written or no file was chosen (the
    // out values are then untouched); 1 when the import failed (`rstNumImported` 0, `ErrDescription` why,
    // nothing written).
    Q_INVOKABLE int StartImport(clsADOAccess* db, int& rstNumImported, QString& ErrDescription);
    // The same for a file chosen by the caller, behind a progress window whose Cancel stops the run.
    int importFile(clsADOAccess* db, const QString& fileName, int& rstNumImported, QString& ErrDescription);
    // The same run reporting to `progress` (0 to 100; answering false stops the run: nothing is written, 0 is
    // returned with the out values untouched and Cancelled() true).
    int importFile(clsADOAccess* db, const QString& fileName, const qm::ProgressCallback& progress,
                   int& rstNumImported, QString& ErrDescription);
    // True when the last import ended because the user chose no file or stopped the run.
    bool Cancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

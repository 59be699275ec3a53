// The inventory import: asks for a comma-separated text file and writes one inventory item per non-empty
// line, attached to a property by its name. The run happens in one transaction of the data file, so a
// failure keeps nothing.
#pragma once
#include <QObject>
#include <QString>

#include "progress/frmprocessing.h"

class clsADOAccess;

class clsImpInv : public QObject {
    Q_OBJECT
public:
    explicit clsImpInv(QObject* parent = nullptr) : QObject(parent) {}

    // Asks for the file, then imports it. 0 when the file was read to its end or no file was chosen (the out
    // values are then untouched); 1 when the import stopped on a failure (`rstNumImported` 0, `ErrDescription`
    // the error's description, nothing written).
    Q_INVOKABLE int StartImport(clsADOAccess* db, int DefCurrency, int& rstNumImported, QString& ErrDescription);
    // The same for a file chosen by the caller, behind a progress window whose Cancel stops the run.
    int importFile(clsADOAccess* db, const QString& fileName, int DefCurrency, int& rstNumImported,
                   QString& ErrDescription);
    // The same run reporting to `progress` (0 to 100; answering false stops the run: nothing is written, 0 is
    // returned with the out values untouched and Cancelled() true).
    int importFile(clsADOAccess* db, const QString& fileName, int DefCurrency, const qm::ProgressCallback& progress,
                   int& rstNumImported, QString& ErrDescription);
    // True when the user stopped the last import: no file chosen, or Cancel in its progress window.
    bool Cancelled() const { return m_cancelled; }

private:
    bool m_cancelled = false;
};

// The id of the property of that name (letter case not counting), -1 when the name is blank or no property
// has it. Raises qm::QmError when the query fails.
int LookupPropertyID(clsADOAccess* db, const QString& PropertyName);

// The QIF import of the services library: reads a QIF bank file and appends one transaction row for each
// valid transaction record to one transaction account, matching each payee to a contact and each category
// text to a category and subcategory (adding those that are missing). The run happens in one transaction of
// the data file: a cancel keeps the rows written before it, a failure keeps nothing.
//
// Also the export class, which has properties only.
#pragma once
#include <QHash>
#include <QObject>
#include <QString>

#include "progress/frmprocessing.h"
#include "qifreader.h"

class clsADOAccess;
class clsError;

class clsImportQIF : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool PermitLooseQIF READ PermitLooseQIF WRITE setPermitLooseQIF)
    Q_PROPERTY(bool CreateCategoriesAsRequired READ CreateCategoriesAsRequired WRITE setCreateCategoriesAsRequired)
    Q_PROPERTY(bool AllowSubcategories READ AllowSubcategories WRITE setAllowSubcategories)
    Q_PROPERTY(bool FuzzyContactMatching READ FuzzyContactMatching WRITE setFuzzyContactMatching)
    Q_PROPERTY(bool FuzzyCategoryMatching READ FuzzyCategoryMatching WRITE setFuzzyCategoryMatching)
    Q_PROPERTY(QString DatabasePath READ DatabasePath WRITE setDatabasePath)
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)
    Q_PROPERTY(int RecordsImported READ RecordsImported)
    Q_PROPERTY(int RecordsIgnored READ RecordsIgnored)
    Q_PROPERTY(int RecordsCorrupt READ RecordsCorrupt WRITE setRecordsCorrupt)
    Q_PROPERTY(int RecordsOtherAccounts READ RecordsOtherAccounts)

public:
    enum Result { Finished = 0, Failed = 1, Cancelled = 4 };

    explicit clsImportQIF(QObject* parent = nullptr);
    ~clsImportQIF() override;

    // The data-access object; `db` and `wrkConn` are the same reference.
    clsADOAccess* db() const { return m_db; }
    void setDb(clsADOAccess* value) { m_db = value; }
    clsADOAccess* wrkConn() const { return m_db; }
    void setWrkConn(clsADOAccess* value) { m_db = value; }

    bool PermitLooseQIF() const { return m_permitLoose; }
    void setPermitLooseQIF(bool v) { m_permitLoose = v; }
    bool CreateCategoriesAsRequired() const { return m_createCategories; }
    void setCreateCategoriesAsRequired(bool v) { m_createCategories = v; }
    bool AllowSubcategories() const { return m_allowSubcategories; }
    void setAllowSubcategories(bool v) { m_allowSubcategories = v; }
    bool FuzzyContactMatching() const { return m_fuzzyContacts; }
    void setFuzzyContactMatching(bool v) { m_fuzzyContacts = v; }
    bool FuzzyCategoryMatching() const { return m_fuzzyCategories; }
    void setFuzzyCategoryMatching(bool v) { m_fuzzyCategories = v; }
    QString DatabasePath() const { return m_databasePath; }
    void setDatabasePath(const QString& v) { m_databasePath = v; }
    QString DatabaseName() const { return m_databaseName; }
    void setDatabaseName(const QString& v) { m_databaseName = v; }

    int RecordsImported() const { return m_imported; }
    int RecordsIgnored() const { return m_ignored; }
    int RecordsCorrupt() const { return m_corrupt; }
    void setRecordsCorrupt(int v) { m_corrupt = v; }
    // Transactions of the file's later accounts, which the run leaves out (it imports the first account).
    int RecordsOtherAccounts() const { return m_otherAccounts; }

    // Imports `TargetFile` into the account behind the progress window. 0 finished (also when nothing was
    // imported), 1 failed (the error trio filled; nothing of the run is kept), 4 cancelled by the user (the
    // rows before the cancel are kept). The counters hold this run's values after every result.
    Q_INVOKABLE int StartImport(const QString& TargetFile, int TransactionAccountID, int* ErrRetVal = nullptr,
                                QString* ErrRetSrc = nullptr, QString* ErrRetDesc = nullptr);

    // The same run without a window: progress goes to `progress` (which may stop the run), a failure to `error`.
    int importFile(const QString& TargetFile, int TransactionAccountID, const qm::ProgressCallback& progress,
                   clsError* error);

private:
    struct Run;
    int contactFor(Run& run, const QString& payee);
    int categoryFor(Run& run, const QString& name, int type);
    int subcategoryFor(Run& run, const QString& category, const QString& subcategory, int type);
    void importRecord(Run& run, const qm::qif::QifRecord& record);

    clsADOAccess* m_db = nullptr;
    bool m_permitLoose = true;
    bool m_createCategories = true;
    bool m_allowSubcategories = true;
    bool m_fuzzyContacts = false;
    bool m_fuzzyCategories = false;
    QString m_databasePath;
    QString m_databaseName;
    int m_imported = 0;
    int m_ignored = 0;
    int m_corrupt = 0;
    int m_otherAccounts = 0;
};

class clsExportQIF : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool UseLooseQIF READ UseLooseQIF WRITE setUseLooseQIF)
    Q_PROPERTY(QString DatabasePath READ DatabasePath WRITE setDatabasePath)
    Q_PROPERTY(QString DatabaseName READ DatabaseName WRITE setDatabaseName)

public:
    explicit clsExportQIF(QObject* parent = nullptr) : QObject(parent) {}
    bool UseLooseQIF() const { return m_loose; }
    void setUseLooseQIF(bool v) { m_loose = v; }
    QString DatabasePath() const { return m_path; }
    void setDatabasePath(const QString& v) { m_path = v; }
    QString DatabaseName() const { return m_name; }
    void setDatabaseName(const QString& v) { m_name = v; }
    // Writes nothing and answers 0: no part of the program exports QIF.
    Q_INVOKABLE int StartExport(int TransactionAccountID, const QString& OutputFile);

private:
    bool m_loose = true;
    QString m_path;
    QString m_name;
};

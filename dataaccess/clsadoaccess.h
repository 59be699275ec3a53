// clsADOAccess: the one road to the data file. One SQLCipher connection, opened on demand by the first
// statement, and a pool of recordset slots (0 to 5), each with its own command text, bound parameters and
// recordset. Members answer with a status instead of throwing:
//
//   0   done
//   1   a record operation failed (GetField, UpdateField, DeleteRecord)
//   2   GetFormattedField could not hand the value over
//   100 no connection: opening the data file failed (Connect, and every member that connects on demand),
//       or closing it failed (Disconnect)
//   102 the statement or assignment failed (Execute, RunCommand, SetField, CompressDB, transactions)
//
// Typical use:
//
//   clsADOAccess db;
//   db.setFilePath(folder);                  // ends with "/"
//   db.setFileName(QStringLiteral("qm.mdb"));
//   db.setPassword(qm::dataFilePassword());
//   if (db.RunCommand(QStringLiteral("SELECT * FROM tblContacts WHERE DisplayName=?"), {name}) == 0) {
//       clsRecordset* rs = db.RecordSet();
//       while (!rs->Eof()) { ... rs->Fields("ContactID") ...; rs->MoveNext(); }
//   }
//
// Every value that comes from a user, a file or a server goes in as a bound parameter (positional "?" or
// "?NNN"); never build SQL text from such values. Nested queries use another slot and set the previous one
// back (save CurrentRecordset, select e.g. slot 1, run and read, restore).
//
// Multi-step writes run inside BeginTrans/CommitTrans (RollbackTrans on failure). Transactions nest: an inner
// BeginTrans opens a savepoint, so a service that joins its caller's transaction is undone by the caller's
// rollback.
//
// The object is used from one thread. Every connection holds a shared lock on the data file from Connect to
// Disconnect; CompressDB needs the file to itself and answers 102 while any other connection holds it.
#pragma once
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

#include "clsrecordset.h"
#include "dbconnection.h"
#include "errorlog.h"

class clsADOAccess : public QObject {
    Q_OBJECT
    Q_PROPERTY(int CurrentRecordset READ CurrentRecordset WRITE setCurrentRecordset)
    Q_PROPERTY(QString ODBCConnectString READ ODBCConnectString WRITE setODBCConnectString)
    Q_PROPERTY(QString CommandString READ CommandString WRITE setCommandString)
    Q_PROPERTY(QString FileName READ FileName WRITE setFileName)
    Q_PROPERTY(QString FilePath READ FilePath WRITE setFilePath)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)
    Q_PROPERTY(bool EncryptData READ EncryptData WRITE setEncryptData)

public:
    enum Status { Done = 0, RecordFailed = 1, FormatFailed = 2, NoConnection = 100, StatementFailed = 102 };

    // A new object: unconnected, slots 0 to 5 closed, slot 0 current.
    explicit clsADOAccess(QObject* parent = nullptr);
    ~clsADOAccess() override;

    // ---- Properties ----

    // The current slot. Writing a value outside 0..GetRecordsetSize() leaves the slot unchanged and sets the
    // current error (-1, "Let CurrentRecordset"; see LastError()) without throwing.
    int CurrentRecordset() const { return m_current; }
    void setCurrentRecordset(int slot);

    // Connection-string prefix; stored only.
    QString ODBCConnectString() const { return m_connectPrefix; }
    void setODBCConnectString(const QString& v) { m_connectPrefix = v; }

    // The command text of the current slot. Setting it also clears the slot's bound parameters.
    QString CommandString() const;
    void setCommandString(const QString& sql);
    // The bound parameters of the current slot's command (set after CommandString, before Execute).
    QVariantList CommandParameters() const;
    void setCommandParameters(const QVariantList& params);

    // The current slot's recordset (never null; closed when the slot's last statement returned no rows or
    // failed). Valid until the next statement in that slot; the object keeps ownership.
    clsRecordset* RecordSet() const;
    std::shared_ptr<clsRecordset> RecordSetShared() const;
    // Replaces the current slot's recordset (null puts a new closed one there).
    void setRecordSet(std::shared_ptr<clsRecordset> rs);

    // The data file's name ("qm.mdb") and folder (ends with "/"; one is added when missing).
    QString FileName() const { return m_fileName; }
    void setFileName(const QString& v) { m_fileName = v; }
    QString FilePath() const { return m_filePath; }
    void setFilePath(const QString& v) { m_filePath = v; }
    // The data-file password (write only): set it to qm::dataFilePassword() before the first statement.
    void setPassword(const QString& v) { m_password = v; }
    // Stored only.
    void setUserID(const QString& v) { m_userId = v; }
    bool ReadOnly() const { return m_readOnly; }
    void setReadOnly(bool v) { m_readOnly = v; }
    bool EncryptData() const { return m_encrypt; }
    void setEncryptData(bool v) { m_encrypt = v; }

    // The object's own record of its last refused CurrentRecordset write (the program-wide current error
    // is set as well).
    const CurrentErrorRecord& LastError() const { return m_lastError; }

    // ---- Connection and statements ----

    // Opens the connection (closing an open one first). Given, non-empty texts replace the stored file name,
    // folder, user and password; ReadOnly is stored always and a read-only connection refuses every write. 0, or 100 when the file is missing, the password
    // is wrong or the file is locked for compaction. Nothing is logged.
    Q_INVOKABLE int Connect(const QString& FileName = QString(), const QString& FilePath = QString(),
                            bool ReadOnly = false, const QString& UserID = QString(),
                            const QString& Password = QString());
    // Closes every slot's recordset and the connection (an open transaction is rolled back). 0, or 100 when
    // there was no open connection.
    Q_INVOKABLE int Disconnect();
    bool isConnected() const;

    // Runs the current slot's command text with its bound parameters, connecting first when needed. A
    // statement that returns rows leaves them in the slot's recordset; any other leaves it closed. A bare
    // table name means SELECT * from it. 0, 100 (no connection) or 102 (the statement failed: one line
    // "QM DB connector error: <description>" is logged). Non-empty DName / dPath replace the file name /
    // folder for the next connection.
    Q_INVOKABLE int Execute(const QString& DName = QString(), const QString& dPath = QString());
    // Stores the text and parameters as the current slot's command and runs Execute.
    Q_INVOKABLE int RunCommand(const QString& SQLCommandString, const QVariantList& params = QVariantList(),
                               const QString& DName = QString(), const QString& dPath = QString());

    // Recreates the pool with slots 0..NumRecordsets (all closed, texts empty) and selects CurrentRecordset.
    void ResizeRecordsetArray(int NumRecordsets, int CurrentRecordset = 0);
    // The highest slot index (5 on a new object).
    int GetRecordsetSize() const { return int(m_slots.size()) - 1; }

    // ---- Record and field operations (all work in the current slot) ----

    // Writes one field of the current row of the current slot's recordset (the caller saves the row with
    // RecordSet()->Update()). A text longer than the column's size is trimmed of spaces and cut to the size;
    // other values are converted as the column's type allows. 0, or 102 (no such column, no current row,
    // a value the column refuses); nothing logged, a pending change stays.
    int SetField(const QString& FieldName, const QVariant& Data);
    // Reads column FieldName of the first row of SQLselect (with params) or, when SQLselect is empty, of
    // "SELECT FieldName FROM TableName". 0, or 1 (no row, no such column, statement failed) leaving
    // ResultFieldValue unchanged.
    int GetField(const QString& FieldName, QVariant& ResultFieldValue, const QString& TableName,
                 const QString& SQLselect = QString(), const QVariantList& params = QVariantList(),
                 const QString& DName = QString(), const QString& dPath = QString());
    // Sets the named fields of the first row of SQLselect (with params; select one row by its key) or, when
    // SQLselect is empty, of the first row of TableName, and saves it. 0; 1 at the first field that fails
    // (no row, no such column, a refused value; nothing saved). A refused save or a value list shorter than
    // the name list throws qm::QmError.
    int UpdateField(const QStringList& FieldNameArray, const QVariantList& FieldValueArray,
                    const QString& TableName, const QString& SQLselect = QString(),
                    const QVariantList& params = QVariantList(), const QString& DName = QString(),
                    const QString& dPath = QString());
    // Deletes the rows of TableName whose RecordIndexName equals RecordID, or runs SQLselect (a DELETE, with
    // params) when given. 0, or 1 when the statement failed (logged once).
    int DeleteRecord(const QString& RecordIndexName, int RecordID, const QString& TableName,
                     const QString& SQLselect = QString(), const QVariantList& params = QVariantList(),
                     const QString& DName = QString(), const QString& dPath = QString());
    // Inserts one row: each named column gets its value (converted as SetField does; a column that does not
    // exist or refuses its value is skipped and keeps its default). Returns the new row's KeyFieldName value
    // (its AutoNumber key), or 0 when KeyFieldName is empty. Runs one INSERT (the table is not read); the
    // slot's recordset is closed afterwards. A missing table (logged once), a refused insert, no connection
    // or a value list shorter than the name list throws qm::QmError.
    int AddRecord(const QStringList& FieldNameArray, const QVariantList& FieldValueArray,
                  const QString& TableName, const QString& KeyFieldName, const QString& DName = QString(),
                  const QString& dPath = QString());
    // Reads one field of the current row without running a statement: null and dates unchanged, texts
    // trimmed, bools as 1/0. 0, or 2. A missing field, closed recordset or missing row throws qm::QmError.
    int GetFormattedField(const QString& FieldName, QVariant& Data);
    // The text as an SQL literal between double quotes (enclosing quotes removed, inner double quotes
    // doubled). Kept for old callers; new code binds parameters instead.
    static QString WrapClause(const QString& str);

    // ---- Transactions ----

    // Begins a transaction, or a savepoint inside an open one. 0, 100 (no connection) or 102.
    int BeginTrans();
    // Commits the innermost level (the outermost commits to the file). 0, or 102 (none open, or failed).
    int CommitTrans();
    // Undoes the innermost level. 0, or 102 (none open, or failed).
    int RollbackTrans();
    // The number of open levels (0 when no transaction is open).
    int TransactionLevel() const;
    // Work that must wait until the data file holds the writes around it (deleting picture files): run at
    // once when no transaction is open, else after the outermost commit, in the order queued. A rollback
    // drops the work queued inside the levels it undoes, so a file is never gone while its row stays.
    // Work that throws is logged and the rest still runs.
    void RunAfterCommit(std::function<void()> work);

    // ---- Compaction, temporary names and schema statements ----

    // Compacts the closed data file FilePath + FileName with this object's Password: copy into a temporary
    // file in the same folder, sync, rename over the original. The file name never lacks a whole file.
    // 0, or 102 (logged "Error <n> (<description>) in procedure CompressDB of Class Module clsADOAccess")
    // when the file is missing, the password is wrong or another connection holds the file.
    int CompressDB(QString FileName, QString FilePath);
    // Creates a new empty file "~QMxxxx.TMP" in sPath (the temporary folder when empty) and returns its full
    // name; empty when none could be made.
    static QString GenTempName(const QString& sPath);
    // Removes the copies ("~QM*.TMP") that compactions killed before their rename left in `folder`, except
    // one that a running compaction holds. Returns how many files went.
    static int RemoveCompactionLeftovers(const QString& folder);
    // Schema statements: "DROP type name", "CREATE type name params", "ALTER TABLE table action params".
    // 0 (also when the statement fails), or 100 without a connection.
    int DeleteObject(const QString& ObjectName, const QString& ObjectType, const QString& DName = QString(),
                     const QString& dPath = QString());
    int CreateDBObject(const QString& ObjectName, const QString& ObjectType, const QString& ObjectParams,
                       const QString& DName = QString(), const QString& dPath = QString());
    int AlterDBObject(const QString& TableName, const QString& ObjectAction, const QString& ObjectParams,
                      const QString& DName = QString(), const QString& dPath = QString());

    // ---- Column catalogue ----

    // The declared columns of a table (sizes and types, as SetField uses them). Connects on demand; empty
    // for an unknown table or without a connection.
    QList<qm::dcu::ColumnInfo> ColumnCatalogue(const QString& TableName);

    // ---- Change stamps and the statement hook ----

    // A number that grows whenever a row of `table` is inserted, updated or deleted through any connection of
    // this process, and whenever a connection opens (another file may be behind it). A list built from the
    // table keeps the stamp it was built at and is out of date once the stamp differs.
    static quint64 TableChangeStamp(const QString& table);
    // Called with the text of every statement this object prepares or runs from now on, also after a
    // reconnection (empty: none). Tests count with it what a step asks of the data file.
    using StatementHook = std::function<void(const QString&)>;
    void setStatementHook(StatementHook hook);

    // ---- Helpers ----

    // Creates a new, empty data file keyed with `password` (fails when the file exists). 0 or 100.
    static int CreateEmptyDataFile(const QString& fullName, const QString& password);

    // Steps of CompressDB, reported to a hook: Exporting comes repeatedly while rows are copied, so a caller
    // can keep its window responsive; tests kill the process at each step.
    enum class CompactionStep { Locked, TempCreated, Exporting, Exported, Synced, Renamed };
    using CompactionHook = std::function<void(CompactionStep)>;
    static void setCompactionHook(CompactionHook hook);

private:
    struct Slot {
        QString command;
        QVariantList params;
        std::shared_ptr<clsRecordset> recordset;
    };
    Slot& slot();
    const Slot& slot() const;
    bool ensureConnected();
    void cleanUp();
    void applyNames(const QString& DName, const QString& dPath);
    QString fullFileName() const;
    int schemaStatement(const QString& sql, const QString& DName, const QString& dPath);
    int addRecordRow(const QStringList& names, const QVariantList& values, const QString& table,
                     const QString& key);
    void dropAfterCommit();
    void runAfterCommit();

    QString m_fileName;
    QString m_filePath;
    QString m_password;
    QString m_userId;
    QString m_connectPrefix;
    bool m_readOnly = false;
    bool m_encrypt = false;
    int m_current = 0;
    std::vector<Slot> m_slots;
    std::shared_ptr<qm::dcu::Connection> m_connection;
    StatementHook m_statementHook;
    CurrentErrorRecord m_lastError;
    // The after-commit queue, and for each open transaction level the queue's length when it began.
    std::vector<std::function<void()>> m_afterCommit;
    std::vector<size_t> m_afterCommitMarks;
};

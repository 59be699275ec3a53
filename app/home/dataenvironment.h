// The data behind the built-in reports: one read-only connection to the open data file (ReportConnection)
// and one named command per report. A command's rows stay in the row set "rs" + its name until the command
// is run again or the connection is reopened; grouped commands also give their parent rows (one per value of
// the grouping field, in order of first appearance) with the source rows of each value as its children.
#pragma once
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class clsADOAccess;
class clsRecordset;

namespace qm::home {

// One parent row of a grouped command: the grouping value (empty text for rows without one) and the
// indexes of its child rows in the source rows, in the source's order.
struct ReportGroup {
    QVariant value;
    QList<int> rows;
};

class DataEnvironment1 {
public:
    DataEnvironment1();
    ~DataEnvironment1();
    DataEnvironment1(const DataEnvironment1&) = delete;
    DataEnvironment1& operator=(const DataEnvironment1&) = delete;

    // The one data environment of the program.
    static DataEnvironment1& instance();

    // ---- ReportConnection ----
    // The read-only data-access object the reports read through.
    clsADOAccess& ReportConnection();
    bool IsOpen() const;
    // The full name of the file the connection was opened on (empty when closed).
    QString OpenFile() const { return m_openFile; }
    // Makes sure the connection is open, read only, on folder + name (reopening it on another file). 0, or
    // the data layer's status (100 when the file cannot be opened).
    int EnsureOpen(const QString& folder, const QString& name);
    // Opens it on the program's open data file (gDataFilePath + gDataFileName).
    int EnsureOpenOnCurrentFile();
    void Close();
    // Closes the connection but keeps the rows already read (they are snapshots); the next EnsureOpen opens
    // it again.
    void Disconnect();

    // ---- Commands ----
    static const QStringList& CommandNames();
    // The command's parameter names, in order (empty for commands without parameters).
    static QStringList ParameterNames(const QString& command);
    static bool IsGrouped(const QString& command);
    // The command's SQL text (empty for an unknown name).
    static QString CommandText(const QString& command);

    // Runs the command with its parameters in order; its rows replace the row set "rs" + command. 0, 5 for an
    // unknown command or a missing parameter, or the data layer's status (the connection must be open).
    int Run(const QString& command, const QVariantList& params = {});
    // The same with the parameters by name (ContactID, DirectionID, ...).
    int RunNamed(const QString& command, const QVariantMap& params);

    // The named commands with parameters, as the reports' callers run them.
    int SQL_PropAvailSoon(const QDate& AvailableFromDate) { return Run(QStringLiteral("SQL_PropAvailSoon"), {AvailableFromDate}); }
    int SQL_AgreeExpire10Wk(const QDate& ExpiresDate) { return Run(QStringLiteral("SQL_AgreeExpire10Wk"), {ExpiresDate}); }
    int SQL_TenStat_Income(int ContactID, int DirectionID)
    {
        return Run(QStringLiteral("SQL_TenStat_Income"), {ContactID, DirectionID});
    }
    int SQL_Maint_Trans(int TransAccountID) { return Run(QStringLiteral("SQL_Maint_Trans"), {TransAccountID}); }
    int SQL_CommsWithContact(int ContactID) { return Run(QStringLiteral("SQL_CommsWithContact"), {ContactID}); }

    // The row set "rs" + command name: its rows (null when the command has not run since the connection
    // opened, or was closed).
    std::shared_ptr<clsRecordset> Rowset(const QString& rowsetName) const;
    bool IsRowsetOpen(const QString& rowsetName) const;
    void CloseRowset(const QString& rowsetName);
    // The parent rows of a grouped command's last run.
    QList<ReportGroup> Groups(const QString& command) const;

private:
    std::unique_ptr<clsADOAccess> m_connection;
    QString m_openFile;
    QMap<QString, std::shared_ptr<clsRecordset>> m_rowsets;
    QMap<QString, QList<ReportGroup>> m_groups;
};

} // namespace qm::home

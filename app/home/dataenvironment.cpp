// The report data environment (see dataenvironment.h).
#include "home/dataenvironment.h"

#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "qmglobal.h"
#include "settings/appstate.h"

#include <QDir>
#include <QHash>

namespace qm::home {

namespace {

// One report query. The members are filled by position in the table below, so their order here
// matters to every entry.
struct CommandDef {
    QString sql;
    // Names in the order of the question marks in the SQL. Run takes the length of this list as
    // the number of values needed, and RunNamed uses the names to put values in order.
    // SQL_TenStat_Income, for one, binds ContactID first and DirectionID second.
    QStringList parameters;
    // The column's name as the query outputs it, so an alias where there is one: ContactDisplay,
    // not DisplayName. Empty means that Run builds no groups.
    QString groupField; // grouped commands only
};

// SQL of every command. Same-named columns of joined tables get aliases of their own; user values are bound.
const QHash<QString, CommandDef>& commands()
{
    // Built once, on the first call, and constant afterwards, so the iterators that Run and
    // RunNamed hold into it stay valid.
    static const QHash<QString, CommandDef> defs = {
        // A property is untenanted when its current agreement is missing or not active; agreements filed
        // away for a property that is let do not count.
        {QStringLiteral("SQL_UntenantedProperties"),
         {QStringLiteral("SELECT tblProperties.*, tblAgreements.AgreementActive AS AgreementActive FROM tblProperties "
                         "LEFT JOIN tblAgreements ON tblAgreements.AgreementID = tblProperties.AgreementID "
                         "WHERE tblAgreements.AgreementID IS NULL OR IFNULL(tblAgreements.AgreementActive, 0) = 0"),
          {}, {}}},
        {QStringLiteral("SQL_TenantedProperties"),
         {QStringLiteral("SELECT tblProperties.PropertyName, tblProperties.Address1, tblProperties.City, "
                         "tblAgreements.AgreementActive, tblAgreements.AgreementNotes, tblAgreements.EndDate, "
                         "tblAgreements.RentalAmount, tblAgreements.PaymentsPerYear FROM tblAgreements, tblProperties "
                         "WHERE tblAgreements.AgreementID = tblProperties.AgreementID AND (tblAgreements.AgreementActive <> 0)"),
          {}, {}}},
        // A date of 0 is no date, as Null is.
        {QStringLiteral("SQL_PropAvailSoon"),
         {QStringLiteral("SELECT tblProperties.* FROM tblProperties WHERE (tblProperties.AvailableToRentFrom < ?) "
                         "AND (tblProperties.AvailableToRentFrom IS NOT NULL) AND (tblProperties.AvailableToRentFrom <> 0) "
                         "ORDER BY tblProperties.AvailableToRentFrom DESC"),
          {QStringLiteral("AvailableFromDate")}, {}}},
        {QStringLiteral("SQL_AgreeExpire10Wk"),
         {QStringLiteral("SELECT tblAgreements.AgreementNotes, tblAgreements.AgreementType, tblAgreements.EndDate, "
                         "tblAgreements.Filed, tblAgreements.PaymentsPerYear, tblAgreements.PropertyID, "
                         "tblAgreements.RentalAmount, tblAgreements.StartDate, tblAgreements.StartElectricityReading, "
                         "tblAgreements.StartGasReading, tblAgreements.OtherReading, tblAgreements.NextRentDue, "
                         "tblAgreements.AgreementActive, tblProperties.PropertyName, tblProperties.ProviderID, "
                         "lutSelectionLookup.Display AS AgreeTypeDisplay, lutSelectionLookup.Type, lutSelectionLookup.Value "
                         "FROM tblAgreements, tblProperties, lutSelectionLookup "
                         "WHERE tblAgreements.AgreementID = tblProperties.AgreementID "
                         "AND tblAgreements.AgreementType = lutSelectionLookup.Value AND (tblAgreements.EndDate < ?) "
                         "AND (tblAgreements.EndDate IS NOT NULL) AND (tblAgreements.EndDate <> 0) "
                         "AND (IFNULL(tblAgreements.Filed, 0) = 0) AND (tblAgreements.AgreementActive <> 0) "
                         "AND (lutSelectionLookup.Type = 4) ORDER BY tblAgreements.EndDate DESC"),
          {QStringLiteral("ExpiresDate")}, {}}},
        // A reference is taken up when it has a date (0 and Null are no date) and outstanding until it has an
        // acceptance date.
        {QStringLiteral("SQL_ReferencesOutstanding"),
         {QStringLiteral("SELECT tblProperties.PropertyName, Sig1.DisplayName AS Sig1DisplayName, "
                         "Sig2.DisplayName AS Sig2DisplayName, Ref1.DisplayName AS Ref1DisplayName, "
                         "Ref2.DisplayName AS Ref2DisplayName, tblAgreements.* "
                         "FROM tblAgreements INNER JOIN tblProperties ON tblAgreements.PropertyID = tblProperties.PropertyID "
                         "LEFT JOIN tblContacts AS Ref1 ON tblAgreements.Referee1ContactID = Ref1.ContactID "
                         "LEFT JOIN tblContacts AS Ref2 ON tblAgreements.Referee2ContactID = Ref2.ContactID "
                         "LEFT JOIN tblContacts AS Sig1 ON tblAgreements.Signatory1ContactID = Sig1.ContactID "
                         "LEFT JOIN tblContacts AS Sig2 ON tblAgreements.Signatory2ContactID = Sig2.ContactID "
                         "WHERE tblAgreements.AgreementActive <> 0 AND ("
                         "(IFNULL(tblAgreements.Reference1TakenUp, 0) <> 0 AND IFNULL(tblAgreements.Reference1Accepted, 0) = 0) OR "
                         "(IFNULL(tblAgreements.Reference2TakenUp, 0) <> 0 AND IFNULL(tblAgreements.Reference2Accepted, 0) = 0))"),
          {}, {}}},
        {QStringLiteral("SQL_ProjectSummary_Grouping"),
         {QStringLiteral("SELECT tblTasks.*, tblProjects.ProjectName, tblProjects.Currency AS ProjectCurrency, "
                         "tblProjects.ProjectType, tblProjects.Archived, tblProjects.Milestone AS ProjectMilestone, "
                         "tblTasks.Completed AS TaskCompleted, tblTasks.DueDateTime AS TaskDueDateTime "
                         "FROM tblTasks INNER JOIN tblProjects ON tblTasks.ProjectID = tblProjects.ProjectID "
                         "ORDER BY tblTasks.DueDateTime DESC, tblTasks.Completed"),
          {}, QStringLiteral("ProjectName")}},
        {QStringLiteral("SQL_AllInsurance"),
         {QStringLiteral("SELECT Building.DisplayName AS BuildingDisplayName, Contents.DisplayName AS ContentsDisplayName, "
                         "tblProperties.* FROM tblProperties "
                         "LEFT JOIN tblContacts AS Building ON tblProperties.BuildingInsuranceContactID = Building.ContactID "
                         "LEFT JOIN tblContacts AS Contents ON tblProperties.ContentsInsuranceContactID = Contents.ContactID "
                         "ORDER BY tblProperties.PropertyName"),
          {}, {}}},
        {QStringLiteral("SQL_WhoOwnsWhichProperty_Grouping"),
         {QStringLiteral("SELECT tblProperties.*, tblContacts.DisplayName AS ContactDisplay FROM tblProperties "
                         "LEFT OUTER JOIN tblContacts ON tblProperties.OwnerID = tblContacts.ContactID "
                         "ORDER BY tblProperties.CurrentValue DESC"),
          {}, QStringLiteral("ContactDisplay")}},
        {QStringLiteral("SQL_WhoOwnsWhichAsset_Grouping"),
         {QStringLiteral("SELECT tblAssets.*, tblContacts.DisplayName AS ContactDisplay FROM tblAssets "
                         "LEFT OUTER JOIN tblContacts ON tblAssets.OwnerID = tblContacts.ContactID "
                         "ORDER BY tblAssets.CurrentValue DESC"),
          {}, QStringLiteral("ContactDisplay")}},
        {QStringLiteral("SQL_KeysByProperty_Grouping"),
         {QStringLiteral("SELECT tblKeys.*, tblProperties.PropertyName AS PropertyName FROM tblKeys "
                         "LEFT OUTER JOIN tblProperties ON tblKeys.PropertyID = tblProperties.PropertyID "
                         "ORDER BY tblKeys.KeyID"),
          {}, QStringLiteral("PropertyName")}},
        {QStringLiteral("SQL_TenStat_Income"),
         {QStringLiteral("SELECT tblTransactions.TransactionDate, tblTransactions.Amount, tblTransactions.VAT, "
                         "tblTransactions.PaymentType, tblCategory.Display AS Category, tblTransactions.Notes, "
                         "tblTransactions.Invoice, tblTransactions.UnConfirmed, tblTransactions.InformationOnly, "
                         "tblTransactions.Flagged, tblTransactions.Type, tblTransactions.CounterpartyID, "
                         "tblContacts.DisplayName AS ContactName FROM tblTransactions, tblContacts, tblCategory "
                         "WHERE tblTransactions.CounterpartyID = tblContacts.ContactID "
                         "AND tblTransactions.CategoryID = tblCategory.CategoryID AND (tblTransactions.CounterpartyID = ?) "
                         "AND (tblTransactions.Type = ?) ORDER BY tblTransactions.TransactionDate DESC"),
          {QStringLiteral("ContactID"), QStringLiteral("DirectionID")}, {}}},
        {QStringLiteral("SQL_Maint_Trans"),
         {QStringLiteral("SELECT tblTransactions.TransactionDate, tblTransactions.Amount, tblTransactions.VAT, "
                         "tblTransactions.Invoice, tblTransactions.PaymentType, tblContacts.DisplayName, "
                         "tblTransactions.Notes, tblTransactions.InformationOnly, tblTransactions.Flagged, "
                         "tblTransactions.UnConfirmed, tblTransactions.SpID, tblSubcategory.Display AS SubCatDisplay "
                         "FROM tblTransactions, tblContacts, tblSubcategory "
                         "WHERE tblTransactions.CounterpartyID = tblContacts.ContactID "
                         "AND tblTransactions.SubcategoryID = tblSubcategory.SubcategoryID "
                         "AND (tblTransactions.AccountID = ?) AND (tblTransactions.Type = 3) "
                         "AND (tblTransactions.UnConfirmed <= 0) "
                         "ORDER BY tblTransactions.TransactionDate DESC, tblContacts.DisplayName"),
          {QStringLiteral("TransAccountID")}, {}}},
        // The priority's lookup type belongs to the join: an entry without a priority is still listed.
        {QStringLiteral("SQL_CommsWithContact"),
         {QStringLiteral("SELECT tblContacts.DisplayName, lutSelectionLookup.Display AS PriorityDisplay, "
                         "tblJournal.Timestamp AS TIMESTAMP, tblCategory.Display AS CategoryDisplay, "
                         "tblProperties.PropertyName, tblJournal.Notes FROM tblJournal "
                         "INNER JOIN tblContacts ON tblJournal.ContactID = tblContacts.ContactID "
                         "LEFT JOIN lutSelectionLookup ON tblJournal.Importance = lutSelectionLookup.Value "
                         "AND lutSelectionLookup.Type = 7 "
                         "LEFT JOIN tblCategory ON tblJournal.CategoryID = tblCategory.CategoryID "
                         "LEFT JOIN tblProperties ON tblJournal.PropertyID = tblProperties.PropertyID "
                         "WHERE tblContacts.ContactID = ? ORDER BY tblJournal.Timestamp DESC"),
          {QStringLiteral("ContactID")}, {}}},
    };
    return defs;
}

// Lets callers use a command's name or its rowset name: "SQL_AllInsurance" and
// "rsSQL_AllInsurance" both give "rsSQL_AllInsurance". The check is case-sensitive, and a command
// whose own name began with "rs" would not get the prefix, which would also upset the cut in
// CloseRowset.
QString rowsetKey(const QString& name)
{
    return name.startsWith(QLatin1String("rs")) ? name : QStringLiteral("rs") + name;
}

} // namespace

DataEnvironment1::DataEnvironment1()
    : m_connection(std::make_unique<clsADOAccess>())
{
    // Set before the first Connect, so the reports' connection is marked read-only from the start.
    m_connection->setReadOnly(true);
}

// Defined here and not left to the header, because destroying the unique_ptr needs the complete
// clsADOAccess type.
DataEnvironment1::~DataEnvironment1() = default;

// The one shared environment, made on first use. Its connection, rowsets and groups are therefore
// common to every caller of instance(), and one caller's Run of a command replaces the result
// another got from the same command.
DataEnvironment1& DataEnvironment1::instance()
{
    static DataEnvironment1 env;
    return env;
}

// Close and Disconnect end the connection but keep the object, so the reference outlasts both.
clsADOAccess& DataEnvironment1::ReportConnection()
{
    return *m_connection;
}

bool DataEnvironment1::IsOpen() const
{
    return m_connection->isConnected();
}

// Makes the given file the open one and returns 0 on success, otherwise the status from Connect. A
// call for the file that is already open returns at once and keeps the rowsets; any other call
// drops them, even if the new file then fails to open.
int DataEnvironment1::EnsureOpen(const QString& folder, const QString& name)
{
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    // The full, cleaned path is what identifies the file: "/data", "/data/" and "/data/old/.."
    // with the same name all compare equal. An empty folder stands for the current directory.
    const QString full = QDir::cleanPath(QDir(path.isEmpty() ? QStringLiteral(".") : path).absoluteFilePath(name));
    // Both tests are needed. After Disconnect m_openFile still names the file although the
    // connection is closed, and an open connection may belong to a different file.
    if (IsOpen() && m_openFile == full)
        return 0;
    Close();
    // Goes before Connect, which is not passed the password. It is fetched anew at each opening,
    // so a change since the last one is picked up.
    m_connection->setPassword(qm::dataFilePassword());
    const int status = m_connection->Connect(name, path.isEmpty() ? QStringLiteral("./") : path, true);
    // Recorded only on success. After a failure the name stays empty from Close, so the next call
    // tries again.
    if (status == 0)
        m_openFile = full;
    return status;
}

// Reads the global path and name at each call, so it follows a switch to another data file: the
// path no longer matches and EnsureOpen reopens.
int DataEnvironment1::EnsureOpenOnCurrentFile()
{
    return EnsureOpen(gDataFilePath, gDataFileName);
}

// Forgets every result along with the connection. A caller that still holds a pointer from Rowset
// keeps that object alive, since only this class's share is dropped here.
void DataEnvironment1::Close()
{
    m_rowsets.clear();
    m_groups.clear();
    if (m_connection->isConnected())
        m_connection->Disconnect();
    m_openFile.clear();
}

// Ends the connection alone: the rowsets, groups and remembered file name stay. The next
// EnsureOpen finds the connection closed and clears them through Close before connecting again.
void DataEnvironment1::Disconnect()
{
    if (m_connection->isConnected())
        m_connection->Disconnect();
}

// The table of commands is a hash without a dependable order, so this list gives the names a fixed
// one. A command added to the table must be added here too, or it can be run but is not listed.
const QStringList& DataEnvironment1::CommandNames()
{
    static const QStringList names = {
        QStringLiteral("SQL_UntenantedProperties"), QStringLiteral("SQL_TenantedProperties"),
        QStringLiteral("SQL_PropAvailSoon"), QStringLiteral("SQL_AgreeExpire10Wk"),
        QStringLiteral("SQL_ReferencesOutstanding"), QStringLiteral("SQL_ProjectSummary_Grouping"),
        QStringLiteral("SQL_AllInsurance"), QStringLiteral("SQL_WhoOwnsWhichProperty_Grouping"),
        QStringLiteral("SQL_WhoOwnsWhichAsset_Grouping"), QStringLiteral("SQL_KeysByProperty_Grouping"),
        QStringLiteral("SQL_TenStat_Income"), QStringLiteral("SQL_Maint_Trans"), QStringLiteral("SQL_CommsWithContact")};
    return names;
}

// An unknown command gives an empty list, the same as a command that takes no parameters; only Run
// and RunNamed tell the two apart.
QStringList DataEnvironment1::ParameterNames(const QString& command)
{
    return commands().value(command).parameters;
}

// False for an unknown command as well, since the lookup then yields an empty definition.
bool DataEnvironment1::IsGrouped(const QString& command)
{
    return !commands().value(command).groupField.isEmpty();
}

QString DataEnvironment1::CommandText(const QString& command)
{
    return commands().value(command).sql;
}

// Runs a command and keeps its rows under the rowset name, with groups where the command has a
// group field. Returns 0 on success, 5 when the command is unknown or has too few values, and
// otherwise the status of the connection. Values must come in the order of ParameterNames.
int DataEnvironment1::Run(const QString& command, const QVariantList& params)
{
    const auto it = commands().constFind(command);
    // Checked before anything is closed, so a refused call leaves the previous result in place.
    // SQL_TenStat_Income with a single value stops here, as it needs two.
    if (it == commands().cend() || params.size() < it->parameters.size())
        return 5;
    // The old result goes before the query runs. If the query then fails, Rowset returns null and
    // Groups an empty list, not data from the earlier run.
    CloseRowset(command);
    // Surplus values are cut off, so the number bound equals the number of placeholders.
    const int status = m_connection->RunCommand(it->sql, params.mid(0, it->parameters.size()));
    if (status != 0)
        return status;
    // The rows leave the slot, so the next command does not close them.
    std::shared_ptr<clsRecordset> rows = m_connection->RecordSetShared();
    // The shared pointer has to be taken before the slot is emptied; from here on it is what keeps
    // the rows alive.
    m_connection->setRecordSet(nullptr);
    m_rowsets.insert(rowsetKey(command), rows);
    if (!it->groupField.isEmpty()) {
        QList<ReportGroup> groups;
        // Maps a group's text to its position in `groups`. Positions are kept and not pointers,
        // because appending may move the list's elements.
        QHash<QString, int> byValue;
        // If the field is not in the result, every row falls into one group with an empty value.
        const int field = rows->FieldIndex(it->groupField);
        // Groups come out in the order in which their values first appear, and rows keep the
        // query's order inside each. Values B, A, B in rows 0 to 2 give group B with rows 0 and 2,
        // then group A with row 1. Equal values need not be adjacent, which matters because the
        // grouped queries sort by other columns, such as the current value or the due date.
        for (int r = 0; r < rows->RecordCount(); ++r) {
            QVariant v = field >= 0 ? rows->value(r, field) : QVariant();
            // Null becomes empty text, so rows without an owner, property or project name share
            // one group with those whose name is empty.
            if (v.isNull())
                v = QString();
            const QString key = v.toString();
            auto g = byValue.constFind(key);
            if (g == byValue.cend()) {
                // The size is read before the append, so it is the position the new group is about
                // to take.
                g = byValue.insert(key, int(groups.size()));
                groups.append(ReportGroup{v, {}});
            }
            groups[*g].rows.append(r);
        }
        // Stored under the plain command name, unlike the rowset, whose key has "rs" in front.
        m_groups.insert(command, groups);
    }
    return 0;
}

// Puts named values into the order of the SQL and hands them to Run. A missing name gives 5 before
// any earlier result is touched. Names the command does not know are ignored, and a Null value
// passes as long as its name is present.
int DataEnvironment1::RunNamed(const QString& command, const QVariantMap& params)
{
    const auto it = commands().constFind(command);
    if (it == commands().cend())
        return 5;
    QVariantList ordered;
    for (const QString& name : it->parameters) {
        if (!params.contains(name))
            return 5;
        ordered.append(params.value(name));
    }
    return Run(command, ordered);
}

// Null when the command has not run, failed on its last run or was closed. The caller shares
// ownership, but a later CloseRowset or a new Run of the command still closes the rows in its
// hands.
std::shared_ptr<clsRecordset> DataEnvironment1::Rowset(const QString& rowsetName) const
{
    return m_rowsets.value(rowsetKey(rowsetName));
}

bool DataEnvironment1::IsRowsetOpen(const QString& rowsetName) const
{
    const auto rs = Rowset(rowsetName);
    // A stored rowset can have been closed by another holder of the pointer, so being in the map
    // is not enough.
    return rs && rs->isOpen();
}

void DataEnvironment1::CloseRowset(const QString& rowsetName)
{
    const QString key = rowsetKey(rowsetName);
    // Taken out of the map before closing, so a second call for the same name finds nothing and
    // does no harm.
    if (auto rs = m_rowsets.take(key))
        rs->Close();
    // Cuts the "rs" off again to reach the groups' key: "rsSQL_KeysByProperty_Grouping" becomes
    // "SQL_KeysByProperty_Grouping". The groups must go with the rows, since they hold row numbers
    // that fit this one result only.
    m_groups.remove(key.mid(2));
}

// Expects the plain command name, without the "rs" that Rowset also accepts. The list is empty for
// a command that is not grouped or has no current result; the row numbers in it index the rowset
// of the same run.
QList<ReportGroup> DataEnvironment1::Groups(const QString& command) const
{
    return m_groups.value(command);
}

} // namespace qm::home

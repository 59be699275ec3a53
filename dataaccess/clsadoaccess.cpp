// clsADOAccess: the connection, the recordset slots, the statement members, record operations and
// transactions of the data-access object. Compaction lives in compaction.cpp.
#include "clsadoaccess.h"
#include "factory.h"

#include <sqlite3.h>

#include <QRegularExpression>
#include <cmath>

// Runs SQL on one SQLite connection through a pool of recordset slots: a command is stored in the
// current slot, run there, and its rows are read back from that slot. Execute is the common path,
// which the field and delete members reach after building their command; new rows and schema
// statements go to the connection directly. The selected slot is shared state, so a member acts on
// whichever slot was chosen last. Transactions nest as savepoints inside one real transaction, and
// work queued meanwhile waits for the outermost commit. A missing connection is opened on demand.
QM_REGISTER_COMPONENT("qm_dcu.clsADOAccess", clsADOAccess)

using qm::dcu::ColumnInfo;
using qm::dcu::DbError;

namespace {

const QString kConnectorError = QStringLiteral("QM DB connector error: ");
const QString kSource = QStringLiteral("qm_dcu.clsADOAccess");

// Leading and trailing blanks only, as the data file's own trim did (tabs and line breaks stay).
QString trimSpaces(const QString& s)
{
    // The end index is one past the last kept character. A text of blanks alone makes both indexes
    // meet and gives an empty string.
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b) == QLatin1Char(' '))
        ++b;
    while (e > b && s.at(e - 1) == QLatin1Char(' '))
        --e;
    return s.mid(b, e - b);
}

// True when `value` goes into `column` unchanged by the conversion a field assignment makes: a 32-bit whole
// number into a Long or 64-bit column, a finite double into a Double, Currency or Date column, a bool into
// a Yes/No column, a text that fits into a text column. Such a value is bound as it stands
// (bindAsItStands), which gives the data file what converting and binding it would.
bool takenAsItStands(const ColumnInfo& column, const QVariant& value)
{
    // The switch goes by the exact stored type, which is what allows the direct casts of the
    // value's storage here and in bindAsItStands.
    switch (value.typeId()) {
    case QMetaType::Int:
        return column.kind == ColumnInfo::Kind::Integer || column.kind == ColumnInfo::Kind::BigInt;
    case QMetaType::Double:
        // NaN and the infinities are turned away here and take the ordinary conversion in
        // addRecordRow.
        return (column.kind == ColumnInfo::Kind::Real || column.kind == ColumnInfo::Kind::Currency
                || column.kind == ColumnInfo::Kind::Date)
            && std::isfinite(*static_cast<const double*>(value.constData()));
    case QMetaType::Bool:
        return column.kind == ColumnInfo::Kind::YesNo;
    case QMetaType::QString:
        // A size of 0 or less means that the text column has no length limit.
        return column.kind == ColumnInfo::Kind::Memo
            || (column.kind == ColumnInfo::Kind::Text
                && (column.size <= 0 || static_cast<const QString*>(value.constData())->size() <= column.size));
    default:
        return false;
    }
}

int bindAsItStands(sqlite3_stmt* st, int index, const ColumnInfo& column, const QVariant& value)
{
    // The value must have passed takenAsItStands for this same column: the default branch reads
    // the storage as a QString without asking.
    switch (value.typeId()) {
    case QMetaType::Int:
        return sqlite3_bind_int64(st, index, *static_cast<const int*>(value.constData()));
    case QMetaType::Double: {
        const double d = *static_cast<const double*>(value.constData());
        // Currency is rounded to four decimals before it is stored: 2.71828 becomes 27182.8, then
        // 27183, then 2.7183.
        return sqlite3_bind_double(st, index,
                                   column.kind == ColumnInfo::Kind::Currency ? std::round(d * 10000.0) / 10000.0 : d);
    }
    case QMetaType::Bool:
        return sqlite3_bind_int64(st, index, *static_cast<const bool*>(value.constData()) ? 1 : 0);
    default: {
        const QByteArray text = static_cast<const QString*>(value.constData())->toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the byte
        // array ends with this block, before the statement runs.
        return sqlite3_bind_text(st, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
    }
    }
}

// The words of an SQL text outside quotes, brackets and comments, upper-cased, with their nesting depth.
struct Token {
    QString word;
    // An opening parenthesis carries the depth outside it and the words within carry one more, so
    // depth 0 means the outermost statement.
    int depth;
};

QList<Token> topTokens(const QString& sql)
{
    // For "SELECT a, (SELECT COUNT(*) FROM t) FROM u" the words SELECT, A, FROM and U come out at
    // depth 0, and the inner SELECT, COUNT, FROM and T at depth 1.
    QList<Token> out;
    int depth = 0;
    const int n = int(sql.size());
    for (int i = 0; i < n;) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            ++i;
            // A doubled quote needs no case of its own: 'it''s' is read as two neighbouring texts,
            // so nothing inside leaks out as a word. An unclosed quote runs to the end of the
            // text.
            while (i < n && sql.at(i) != close)
                ++i;
            ++i;
            // The placeholder stands in for the quoted text, so a column written as [Group] cannot
            // be taken for the keyword.
            out.append({QStringLiteral("\"\""), depth});
        } else if (c == QLatin1Char('-') && i + 1 < n && sql.at(i + 1) == QLatin1Char('-')) {
            while (i < n && sql.at(i) != QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql.at(i + 1) == QLatin1Char('*')) {
            const int end = int(sql.indexOf(QLatin1String("*/"), i + 2));
            // A comment without an end swallows the rest of the text; otherwise reading goes on
            // behind the two closing characters.
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('(')) {
            out.append({QStringLiteral("("), depth});
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            const int start = i;
            while (i < n && (sql.at(i).isLetterOrNumber() || sql.at(i) == QLatin1Char('_') || sql.at(i) == QLatin1Char('$')))
                ++i;
            out.append({sql.mid(start, i - start).toUpper(), depth});
        } else {
            ++i;
        }
    }
    return out;
}

// A SELECT whose rows are rows of one table: the layer may add the rowid in front of its columns.
// Grouping, DISTINCT, compound selects and aggregates make rows that are not table rows.
bool mayAddRowid(const QString& sql, QString* withRowid)
{
    // The new text is written to the output only when the answer is true. A text that begins with
    // another word, such as WITH, is refused.
    const QList<Token> tokens = topTokens(sql);
    if (tokens.isEmpty() || tokens.first().word != QLatin1String("SELECT"))
        return false;
    static const QStringList refused = {QStringLiteral("DISTINCT"), QStringLiteral("GROUP"),
                                        QStringLiteral("UNION"),    QStringLiteral("INTERSECT"),
                                        QStringLiteral("EXCEPT"),   QStringLiteral("HAVING"),
                                        QStringLiteral("ALL")};
    static const QStringList aggregates = {QStringLiteral("COUNT"), QStringLiteral("SUM"),
                                           QStringLiteral("MIN"),   QStringLiteral("MAX"),
                                           QStringLiteral("AVG"),   QStringLiteral("TOTAL"),
                                           QStringLiteral("GROUP_CONCAT")};
    // Set from ORDER until LIMIT, so that "ORDER BY Name LIMIT 10" is not refused because of its
    // 10.
    bool inOrderBy = false;
    for (int i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        // Words inside parentheses belong to subselects or arguments and do not change what a row
        // of the outer select is.
        if (t.depth != 0)
            continue;
        if (refused.contains(t.word))
            return false;
        // ORDER BY 2 names a column by its place, which an added column would move.
        if (t.word == QLatin1String("ORDER"))
            inOrderBy = true;
        else if (t.word == QLatin1String("LIMIT"))
            inOrderBy = false;
        else if (inOrderBy && !t.word.isEmpty() && t.word.at(0).isDigit())
            return false;
        // The name counts as an aggregate only with a parenthesis right after it, so a plain
        // column called Total or Count passes.
        if (aggregates.contains(t.word) && i + 1 < tokens.size() && tokens[i + 1].word == QLatin1String("("))
            return false;
    }
    // Insert after the leading SELECT keyword (skipping any comments before it).
    static const QRegularExpression select(QStringLiteral("\\bselect\\b"), QRegularExpression::CaseInsensitiveOption);
    // "SELECT Name FROM t" becomes "SELECT _rowid_ AS qm_rowid_, Name FROM t". Whether the data
    // file accepts that text is left for Execute to find out.
    const auto m = select.match(sql);
    if (!m.hasMatch())
        return false;
    *withRowid = sql.left(m.capturedEnd()) + QStringLiteral(" _rowid_ AS qm_rowid_,") + sql.mid(m.capturedEnd());
    return true;
}

// A command text that is only a name (optionally bracketed or quoted).
bool bareName(const QString& sql, QString* name)
{
    // Just one of the three groups can match, so joining them gives the name without its brackets
    // or quotes: "[Task Types];" gives Task Types.
    static const QRegularExpression re(QStringLiteral("^\\s*(?:\\[([^\\]]+)\\]|\"([^\"]+)\"|([A-Za-z_][A-Za-z0-9_]*))\\s*;?\\s*$"));
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return false;
    *name = m.captured(1) + m.captured(2) + m.captured(3);
    return true;
}

// True when a transaction level is open. A transaction that the data file ended itself (a failed statement
// rolled it back) counts as none, and the depth follows.
bool levelOpen(qm::dcu::Connection* c)
{
    if (!c || !c->isOpen() || c->transactionDepth == 0)
        return false;
    // SQLite switches autocommit off from BEGIN until the transaction ends, so a non-zero answer
    // at a depth above 0 means that it has ended. Without the reset TransactionLevel would go on
    // reporting the old depth.
    if (sqlite3_get_autocommit(c->handle())) {
        c->transactionDepth = 0;
        return false;
    }
    return true;
}

// A failed statement: the current error, one log line, and status 102.
int connectorFailure(const DbError& error)
{
    SetCurrentError(error.number, error.description, kSource, 0);
    LogError(error.number, kConnectorError + error.description);
    return clsADOAccess::StatementFailed;
}

bool isSchemaChange(const QString& sql)
{
    const QList<Token> tokens = topTokens(sql);
    if (tokens.isEmpty())
        return false;
    // The first word decides, and topTokens has already passed over any comment in front of it.
    const QString& w = tokens.first().word;
    return w == QLatin1String("CREATE") || w == QLatin1String("ALTER") || w == QLatin1String("DROP");
}

} // namespace

clsADOAccess::clsADOAccess(QObject* parent)
    : QObject(parent)
    , m_connectPrefix(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;Data Source="))
{
    // Asking for 5 gives the slots 0 to 5, so there is a current slot with a closed recordset
    // before anything is connected.
    ResizeRecordsetArray(5, 0);
}

clsADOAccess::~clsADOAccess()
{
    // The recordsets are closed before the connection because their rows come from its statements.
    // One that a caller still shares is closed too.
    for (Slot& s : m_slots)
        if (s.recordset)
            s.recordset->Close();
    if (m_connection)
        m_connection->close();
}

// ---- Properties ----

void clsADOAccess::setCurrentRecordset(int slotIndex)
{
    // The index may equal the pool size, as the pool has one slot more than was asked for. A bad
    // index does not throw: the error is recorded and the earlier slot stays selected, so later
    // commands go there.
    if (slotIndex > GetRecordsetSize() || slotIndex < 0) {
        const QString source = QStringLiteral("Let CurrentRecordset");
        const QString text = QStringLiteral("Cannot set current recordset to index larger than recordset pool.");
        SetCurrentError(-1, text, source, 0);
        m_lastError = CurrentError();
        return;
    }
    m_current = slotIndex;
}

clsADOAccess::Slot& clsADOAccess::slot()
{
    return m_slots[size_t(m_current)];
}

const clsADOAccess::Slot& clsADOAccess::slot() const
{
    // No range check is needed here, as setCurrentRecordset and ResizeRecordsetArray both keep the
    // index within the pool.
    return m_slots[size_t(m_current)];
}

QString clsADOAccess::CommandString() const
{
    return slot().command;
}

void clsADOAccess::setCommandString(const QString& sql)
{
    slot().command = sql;
    // Values belong to the text they were given for, so a new text drops them. Set the command
    // first and its parameters after it.
    slot().params.clear();
}

QVariantList clsADOAccess::CommandParameters() const
{
    return slot().params;
}

void clsADOAccess::setCommandParameters(const QVariantList& params)
{
    slot().params = params;
}

clsRecordset* clsADOAccess::RecordSet() const
{
    // The slot keeps ownership. The pointer may dangle after setRecordSet or ResizeRecordsetArray
    // unless someone holds a shared one.
    return slot().recordset.get();
}

std::shared_ptr<clsRecordset> clsADOAccess::RecordSetShared() const
{
    // Sharing keeps the object alive but does not freeze its rows: the next Execute on this slot
    // closes and refills the same object.
    return slot().recordset;
}

void clsADOAccess::setRecordSet(std::shared_ptr<clsRecordset> rs)
{
    // A null is replaced by a new recordset, because Execute and schemaStatement use the slot's
    // pointer without testing it.
    slot().recordset = rs ? std::move(rs) : std::make_shared<clsRecordset>();
}

void clsADOAccess::ResizeRecordsetArray(int NumRecordsets, int CurrentRecordset)
{
    // Closed explicitly, since a caller may still share a recordset that the pool is about to let
    // go.
    for (Slot& s : m_slots)
        if (s.recordset)
            s.recordset->Close();
    // Asking for 5 makes six slots, and a negative number still makes one, so slot 0 exists in any
    // case.
    m_slots.assign(size_t(std::max(NumRecordsets, 0)) + 1, Slot());
    // The recordsets are made one by one; one placed in the Slot handed to assign would be shared
    // by the whole pool.
    for (Slot& s : m_slots)
        s.recordset = std::make_shared<clsRecordset>();
    // A slot outside the new pool would leave no current slot at all: start at 0 instead.
    m_current = (CurrentRecordset >= 0 && CurrentRecordset <= GetRecordsetSize()) ? CurrentRecordset : 0;
}

// ---- Connection ----

QString clsADOAccess::fullFileName() const
{
    QString folder = m_filePath;
    // Folder "data" and name "a.db" give "data/a.db", as does "data/". An empty folder adds no
    // slash, so the name stays relative.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + m_fileName;
}

void clsADOAccess::cleanUp()
{
    // A failed member discards a half-made new row or edit of the current slot, quietly.
    if (clsRecordset* rs = slot().recordset.get())
        rs->CancelUpdate();
}

void clsADOAccess::applyNames(const QString& DName, const QString& dPath)
{
    // An empty argument keeps the remembered name. A connection already open is not touched: new
    // names take effect when the next one is opened.
    if (!DName.isEmpty())
        m_fileName = DName;
    if (!dPath.isEmpty())
        m_filePath = dPath;
}

bool clsADOAccess::isConnected() const
{
    return m_connection && m_connection->isOpen();
}

// With a connection open this does nothing. Otherwise the two empty names make Connect use the
// remembered file, folder and password.
bool clsADOAccess::ensureConnected()
{
    // A connection opened on demand keeps the mode the object was given.
    return isConnected() || Connect(QString(), QString(), m_readOnly) == Done;
}

int clsADOAccess::Connect(const QString& FileName, const QString& FilePath, bool ReadOnly, const QString& UserID,
                          const QString& Password)
{
    // The old connection goes first, so a failed open leaves the object unconnected and not on the
    // earlier file.
    if (m_connection)
        m_connection->close();
    m_connection.reset();
    if (!FileName.isEmpty())
        m_fileName = FileName;
    if (!FilePath.isEmpty())
        m_filePath = FilePath;
    if (!UserID.isEmpty())
        m_userId = UserID;
    if (!Password.isEmpty())
        m_password = Password;
    m_readOnly = ReadOnly;
    auto connection = std::make_shared<qm::dcu::Connection>();
    DbError error;
    if (!connection->open(fullFileName(), m_password, &error, m_readOnly)) {
        cleanUp();
        return NoConnection;
    }
    // A hook set before connecting is handed over here; setStatementHook itself serves a
    // connection that is already open.
    connection->statementHook = m_statementHook;
    // The member is set only after a successful open, so isConnected does not see a half-opened
    // connection.
    m_connection = std::move(connection);
    return Done;
}

quint64 clsADOAccess::TableChangeStamp(const QString& table)
{
    // The stamp is asked for by table name alone; this object's connection plays no part.
    return qm::dcu::tableChangeStamp(table);
}

void clsADOAccess::setStatementHook(StatementHook hook)
{
    m_statementHook = std::move(hook);
    if (m_connection)
        m_connection->statementHook = m_statementHook;
}

int clsADOAccess::Disconnect()
{
    dropAfterCommit(); // closing rolls an open transaction back
    // Done before the test for a connection, so the recordsets end up closed whichever status is
    // returned.
    for (Slot& s : m_slots)
        if (s.recordset)
            s.recordset->Close();
    if (!isConnected()) {
        cleanUp();
        return NoConnection;
    }
    m_connection->close();
    m_connection.reset();
    return Done;
}

// ---- Statements ----

int clsADOAccess::Execute(const QString& DName, const QString& dPath)
{
    applyNames(DName, dPath);
    if (!ensureConnected()) {
        cleanUp();
        return NoConnection;
    }
    Slot& s = slot();
    if (s.recordset->isOpen())
        s.recordset->Close();

    // Changes are made to a copy. The slot keeps the caller's text, which is also what the
    // recordset is given on opening.
    QString sql = s.command;
    QString name;
    // The name must also be a table of the data file. COMMIT alone looks like a name too, and
    // without this check it would be turned into a SELECT.
    if (bareName(sql, &name) && m_connection->table(name))
        sql = QStringLiteral("SELECT * FROM ") + qm::dcu::quoteIdentifier(name);

    DbError error;
    sqlite3_stmt* stmt = nullptr;
    bool injected = false;
    QString withRowid;
    // The connection remembers the texts for which the added rowid did not work, so a repeated
    // query is not prepared twice each time.
    if (!m_connection->noRowid.contains(sql) && mayAddRowid(sql, &withRowid)) {
        // An error of this trial is dropped on purpose: the plain text is prepared next, and its
        // error is the one to report.
        DbError ignored;
        stmt = m_connection->statement(withRowid, &ignored);
        // The trial counts only if a column follows the added one and the first column really
        // comes from a table. SQLite gives no table name for a computed column.
        if (stmt && sqlite3_column_count(stmt) > 1 && sqlite3_column_table_name(stmt, 0)) {
            injected = true;
        } else {
            // The pointer is let go without finalizing, unlike the statement from prepareOnce in
            // schemaStatement, which its user must finalize.
            stmt = nullptr;
            // Keeps the set from growing without end. Emptying it costs one more trial for a text
            // that comes back.
            if (m_connection->noRowid.size() > 1000)
                m_connection->noRowid.clear();
            m_connection->noRowid.insert(sql);
        }
    }
    if (!stmt)
        stmt = m_connection->statement(sql, &error);
    // The added column brings no question mark with it, so the same parameters fit both texts.
    bool ok = stmt && qm::dcu::bindAll(stmt, s.params, &error);
    if (ok) {
        // The column count separates statements that give rows from those that do not, without
        // looking at the SQL. An INSERT or UPDATE without RETURNING has none and is run to its end
        // right here.
        if (sqlite3_column_count(stmt) > 0) {
            ok = s.recordset->openFrom(m_connection, stmt, injected, s.command, &error);
        } else {
            int rc;
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc != SQLITE_DONE) {
                // Read before the reset, while the connection's last error is still that of the
                // failed step.
                error = m_connection->lastError();
                ok = false;
            }
            sqlite3_reset(stmt);
            // Remembered table descriptions no longer hold after a change of schema, so the
            // catalogue is emptied and read again when needed.
            if (ok && isSchemaChange(sql))
                m_connection->clearCatalogue();
        }
    }
    if (!ok) {
        // The half-made edit is dropped first and the error recorded after it, so the current
        // error on return is that of the statement.
        cleanUp();
        return connectorFailure(error);
    }
    return Done;
}

int clsADOAccess::RunCommand(const QString& SQLCommandString, const QVariantList& params, const QString& DName,
                             const QString& dPath)
{
    // Text and parameters of the slot are both replaced, so no value of an earlier command is
    // bound to this one.
    slot().command = SQLCommandString;
    slot().params = params;
    return Execute(DName, dPath);
}

// ---- Record and field operations ----

int clsADOAccess::SetField(const QString& FieldName, const QVariant& Data)
{
    clsRecordset* rs = RecordSet();
    try {
        if (!rs->isOpen())
            return StatementFailed;
        const int index = rs->FieldIndex(FieldName);
        // An unknown field is answered with a status and no exception, which lets UpdateField undo
        // its edit.
        if (index < 0)
            return StatementFailed;
        QVariant value = Data;
        const ColumnInfo* column = rs->FieldColumn(index);
        // Only a text that is too long is changed: with size 5, "  abcdefg " is trimmed to
        // "abcdefg" and cut to "abcde". A text that fits keeps its blanks.
        if (column && column->kind == ColumnInfo::Kind::Text && column->size > 0
            && Data.typeId() == QMetaType::QString) {
            const QString text = Data.toString();
            if (text.size() > column->size)
                value = trimSpaces(text).left(column->size);
        }
        rs->setFields(index, value);
        return Done;
    } catch (const qm::QmError&) {
        return StatementFailed;
    }
}

int clsADOAccess::GetField(const QString& FieldName, QVariant& ResultFieldValue, const QString& TableName,
                           const QString& SQLselect, const QVariantList& params, const QString& DName,
                           const QString& dPath)
{
    // A given SELECT takes precedence and the table name is then unused, but FieldName must still
    // be among its columns. Otherwise both names go into the text as they stand, so a name with
    // blanks must arrive in brackets.
    if (!SQLselect.isEmpty()) {
        slot().command = SQLselect;
        slot().params = params;
    } else {
        // Only the first row is read.
        slot().command = QStringLiteral("SELECT ") + FieldName + QStringLiteral(" FROM ") + TableName + QStringLiteral(" LIMIT 1");
        slot().params = params;
    }
    Execute(DName, dPath);
    try {
        clsRecordset* rs = RecordSet();
        // The caller's variable is assigned only after the read has succeeded, so on RecordFailed
        // it keeps its earlier value.
        ResultFieldValue = rs->Fields(FieldName);
        return Done;
    } catch (const qm::QmError&) {
        cleanUp();
        return RecordFailed;
    }
}

int clsADOAccess::UpdateField(const QStringList& FieldNameArray, const QVariantList& FieldValueArray,
                              const QString& TableName, const QString& SQLselect, const QVariantList& params,
                              const QString& DName, const QString& dPath)
{
    if (!SQLselect.isEmpty()) {
        slot().command = SQLselect;
        slot().params = params;
    } else {
        // Only the first row is changed: do not read the whole table for it.
        slot().command = QStringLiteral("SELECT * FROM ") + TableName + QStringLiteral(" LIMIT 1");
        slot().params = params;
    }
    Execute(DName, dPath);
    // Checked before the first field is set, so a list of values that is too short changes nothing
    // in the row.
    if (FieldValueArray.size() < FieldNameArray.size())
        qm::RaiseError(9, QStringLiteral("Subscript out of range"), kSource);
    for (int i = 0; i < FieldNameArray.size(); ++i) {
        // The first refused field cancels the edits made so far, so a refusal never saves part of
        // the list.
        if (SetField(FieldNameArray[i], FieldValueArray[i]) != Done) {
            cleanUp();
            return RecordFailed;
        }
    }
    RecordSet()->Update();
    return Done;
}

int clsADOAccess::DeleteRecord(const QString& RecordIndexName, int RecordID, const QString& TableName,
                               const QString& SQLselect, const QVariantList& params, const QString& DName,
                               const QString& dPath)
{
    // With a given statement the index name, RecordID and table are not used. Otherwise the number
    // is bound as a parameter while the names become part of the text. Deleting no row at all
    // still counts as Done.
    if (!SQLselect.isEmpty()) {
        slot().command = SQLselect;
        slot().params = params;
    } else {
        slot().command = QStringLiteral("DELETE FROM ") + TableName + QStringLiteral(" WHERE ") + RecordIndexName
            + QStringLiteral("=?");
        slot().params = {RecordID};
    }
    // A DELETE that failed is a failure, not a success.
    return Execute(DName, dPath) == Done ? Done : RecordFailed;
}

int clsADOAccess::AddRecord(const QStringList& FieldNameArray, const QVariantList& FieldValueArray,
                            const QString& TableName, const QString& KeyFieldName, const QString& DName,
                            const QString& dPath)
{
    applyNames(DName, dPath);
    Slot& s = slot();
    if (s.recordset->isOpen())
        s.recordset->Close();
    // The slot shows this text afterwards, but it is not run here: the row goes in through
    // addRecordRow.
    s.command = QStringLiteral("SELECT * FROM ") + TableName;
    s.params.clear();
    if (!ensureConnected()) {
        cleanUp();
        // Raised as an error because the return value is the key of the new row, where a status
        // code would look like a key.
        qm::RaiseError(qm::dcu::kErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                       kSource);
    }
    return addRecordRow(FieldNameArray, FieldValueArray, TableName, KeyFieldName);
}

int clsADOAccess::addRecordRow(const QStringList& names, const QVariantList& values, const QString& table,
                               const QString& key)
{
    using Plan = qm::dcu::Connection::InsertPlan;
    // The connection keeps one plan, so a run of rows for one table is quick, while switching
    // between two tables works the plan out again at every switch.
    Plan& plan = m_connection->insertPlan;
    // The table's catalogue and the column of each name, worked out once while table, names and key repeat.
    if (!plan.info || plan.table != table || plan.names != names || plan.key != key) {
        // The plan is emptied first, and its table, names and key are filled in last. If the table
        // is missing, the plan stays without its info and the next call starts afresh.
        plan = Plan();
        const auto info = m_connection->table(table);
        if (!info) {
            const QString text = QStringLiteral("no such table: ") + table;
            SetCurrentError(-SQLITE_ERROR, text, kSource, 0);
            LogError(-SQLITE_ERROR, kConnectorError + text);
            qm::RaiseError(-SQLITE_ERROR, text, kSource);
        }
        plan.info = info;
        plan.columnOfName.reserve(size_t(names.size()));
        for (const QString& name : names) {
            const ColumnInfo* column = info->column(name);
            // The distance from the first column gives the index. An unknown name gets -1 and is
            // passed over when the values are taken.
            plan.columnOfName.push_back(column ? int(column - info->columns.constData()) : -1);
        }
        if (!key.isEmpty()) {
            if (const ColumnInfo* keyColumn = info->column(key)) {
                plan.keyColumn = int(keyColumn - info->columns.constData());
                // When the key column is the rowid itself, the new rowid is the answer and no
                // second query is needed.
                plan.keyIsRowid = info->rowidAlias >= 0 && info->rowidAlias == plan.keyColumn;
                plan.keySql = QStringLiteral("SELECT %1 FROM %2 WHERE _rowid_=?")
                                  .arg(qm::dcu::quoteIdentifier(keyColumn->name), qm::dcu::quoteIdentifier(info->name));
            }
        }
        plan.table = table;
        plan.names = names;
        plan.key = key;
    }
    const qm::dcu::TableInfo& info = *plan.info;
    // Tested for every row, because a matching plan says nothing about the number of values.
    // Surplus values are ignored.
    if (values.size() < names.size())
        qm::RaiseError(9, QStringLiteral("Subscript out of range"), kSource);
    // One value per column; a column named twice takes its last value, as two assignments would.
    const size_t columnCount = size_t(info.columns.size());
    // The list is reused between rows and can still hold old values. An entry is read only where
    // the column is set and its source is -1, which means that it was converted for this row.
    std::vector<QVariant>& converted = plan.rowValues;
    if (converted.size() != columnCount)
        converted.assign(columnCount, QVariant());
    std::vector<int>& source = plan.rowSource;
    // For each column, the index of the caller's value to bind directly, or -1 when the converted
    // copy is to be used.
    source.assign(columnCount, -1);
    std::vector<char>& set = plan.rowSet;
    set.assign(columnCount, 0);
    for (int i = 0; i < names.size(); ++i) {
        const int c = plan.columnOfName[size_t(i)];
        if (c < 0)
            continue;
        const ColumnInfo& column = info.columns[c];
        const QVariant& given = values[i];
        if (takenAsItStands(column, given)) {
            source[size_t(c)] = i;
            set[size_t(c)] = 1;
            continue;
        }
        QVariant value = given;
        if (column.kind == ColumnInfo::Kind::Text && column.size > 0 && value.typeId() == QMetaType::QString
            && value.toString().size() > column.size)
            value = trimSpaces(value.toString()).left(column.size);
        DbError ignored;
        // A value that cannot be converted leaves its column as it was: out of the INSERT, so that
        // the table's default applies, or with the value an earlier use of the same name gave it.
        if (!qm::dcu::convertForColumn(column, value, &converted[size_t(c)], &ignored))
            continue;
        source[size_t(c)] = -1;
        set[size_t(c)] = 1;
    }
    // The INSERT text follows the columns that took a value; it is made again only when they differ.
    if (plan.sql.isEmpty() || plan.columnsSet != set) {
        QString columns, marks;
        for (size_t c = 0; c < columnCount; ++c) {
            if (!set[c])
                continue;
            if (!columns.isEmpty()) {
                columns += QLatin1Char(',');
                marks += QLatin1Char(',');
            }
            columns += qm::dcu::quoteIdentifier(info.columns[int(c)].name);
            marks += QLatin1Char('?');
        }
        const QString quotedTable = qm::dcu::quoteIdentifier(info.name);
        // SQL does not allow an empty column list, so a row without any value needs the DEFAULT
        // VALUES form.
        plan.sql = columns.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quotedTable)
                                     : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(quotedTable, columns, marks);
        plan.columnsSet = set;
        // The kept statement belongs to the old text and must not be used with the new one.
        plan.statement = nullptr;
    }
    // The prepared INSERT is kept with the plan while the statement cache holds it: a run of rows neither
    // looks it up by its text nor clears bindings that every row sets again.
    DbError error;
    sqlite3_stmt* st = plan.statement;
    if (st) {
        // The kept statement bypasses the connection's lookup, so the hook is told about this row
        // here.
        if (m_connection->statementHook)
            m_connection->statementHook(plan.sql);
        // SQLite refuses to bind to a statement that has been stepped and not reset.
        sqlite3_reset(st);
    } else {
        st = m_connection->statement(plan.sql, &error);
        if (!st) {
            cleanUp();
            qm::RaiseError(error.number, error.description, kSource);
        }
        plan.statement = st;
    }
    int parameter = 0;
    for (size_t c = 0; c < columnCount; ++c) {
        if (!set[c])
            continue;
        // SQLite numbers parameters from 1. This loop passes over the same unset columns as the
        // one that built the text, so the numbers meet the right question marks.
        ++parameter;
        const int rc = source[c] >= 0 ? bindAsItStands(st, parameter, info.columns[int(c)], values[source[c]])
                                      : qm::dcu::bindValue(st, parameter, converted[c]);
        if (rc != SQLITE_OK) {
            error = m_connection->lastError();
            cleanUp();
            qm::RaiseError(error.number, error.description, kSource);
        }
    }
    if (!m_connection->run(st, &error)) {
        cleanUp();
        qm::RaiseError(error.number, error.description, kSource);
    }
    // Read straight after the insert, since a later insert on this connection would replace it.
    const qint64 rowid = sqlite3_last_insert_rowid(m_connection->handle());
    if (key.isEmpty())
        return 0;
    if (plan.keyIsRowid)
        return int(rowid);
    if (plan.keyColumn < 0)
        qm::RaiseError(qm::dcu::kErrItemNotFound,
                       QStringLiteral("Item cannot be found in the collection corresponding to the requested name or ordinal."),
                       kSource);
    sqlite3_stmt* keyStatement = m_connection->statement(plan.keySql, &error);
    if (!keyStatement)
        qm::RaiseError(error.number, error.description, kSource);
    sqlite3_bind_int64(keyStatement, 1, rowid);
    int result = 0;
    // The result stays 0 when no row comes back, and a null key also reads as 0.
    if (sqlite3_step(keyStatement) == SQLITE_ROW)
        result = sqlite3_column_int(keyStatement, 0);
    // Ends the read, so the statement does not hold its row open until the next use.
    sqlite3_reset(keyStatement);
    return result;
}

int clsADOAccess::GetFormattedField(const QString& FieldName, QVariant& Data)
{
    // Text loses its outer blanks and a bool becomes 1 or 0; nulls, dates and numbers pass
    // unchanged.
    const QVariant v = RecordSet()->Fields(FieldName);
    if (v.isNull() || v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime)
        Data = v;
    else if (v.typeId() == QMetaType::QString)
        Data = trimSpaces(v.toString());
    else if (v.typeId() == QMetaType::Bool)
        Data = v.toBool() ? 1 : 0;
    else
        Data = v;
    return Done;
}

QString clsADOAccess::WrapClause(const QString& str)
{
    if (str.isEmpty())
        return QStringLiteral("''");
    QString s = str;
    // The length test keeps a single quote character from counting as both the opening and the
    // closing one.
    if (s.size() >= 2
        && ((s.front() == QLatin1Char('\'') && s.back() == QLatin1Char('\''))
            || (s.front() == QLatin1Char('"') && s.back() == QLatin1Char('"'))))
        s = s.mid(1, s.size() - 2);
    // Done after the outer pair is off, or that pair would be doubled as well. The text 'big
    // "one"' in single quotes comes out as "big ""one""".
    s.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

// ---- Transactions ----

int clsADOAccess::TransactionLevel() const
{
    return isConnected() ? m_connection->transactionDepth : 0;
}

int clsADOAccess::BeginTrans()
{
    if (!ensureConnected())
        return NoConnection;
    auto& depth = m_connection->transactionDepth;
    if (depth > 0 && sqlite3_get_autocommit(m_connection->handle()))
        depth = 0; // the data file ended the transaction itself (a failed statement rolled it back)
    // A new outermost level starts with an empty queue, so work left from a transaction that has
    // ended cannot run with this commit.
    if (depth == 0)
        dropAfterCommit();
    // Depth 0 gives BEGIN IMMEDIATE, which asks for the write lock at once, so a busy file shows
    // here and not at the first write. Depth 1 gives the savepoint qm_level_1, depth 2 gives
    // qm_level_2.
    const QString sql = depth == 0 ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("SAVEPOINT qm_level_%1").arg(depth);
    DbError error;
    if (!m_connection->exec(sql, {}, &error))
        return connectorFailure(error);
    ++depth;
    // The mark is the length of the queue at the start of this level, which tells RollbackTrans
    // which work was added inside it.
    m_afterCommitMarks.push_back(m_afterCommit.size());
    return Done;
}

int clsADOAccess::CommitTrans()
{
    if (!levelOpen(m_connection.get())) {
        dropAfterCommit();
        return StatementFailed;
    }
    auto& depth = m_connection->transactionDepth;
    // The savepoint was named before the depth went up, hence the minus one: at depth 3 the
    // innermost level is qm_level_2.
    const QString sql = depth == 1 ? QStringLiteral("COMMIT") : QStringLiteral("RELEASE qm_level_%1").arg(depth - 1);
    DbError error;
    if (!m_connection->exec(sql, {}, &error)) {
        // If the transaction is still open after the failure, depth and queue stay as they are and
        // the commit can be tried again.
        if (!levelOpen(m_connection.get()))
            dropAfterCommit(); // the failed commit rolled everything back
        return connectorFailure(error);
    }
    --depth;
    // Only the mark goes. Work queued in an inner level stays and now depends on the level around
    // it.
    if (!m_afterCommitMarks.empty())
        m_afterCommitMarks.pop_back();
    // The depth is already 0 here, so the queued work may begin a transaction of its own.
    if (depth == 0)
        runAfterCommit();
    return Done;
}

int clsADOAccess::RollbackTrans()
{
    // Noted first, because levelOpen sets the depth to 0 when it finds the transaction gone.
    const bool hadLevel = isConnected() && m_connection->transactionDepth > 0;
    if (!levelOpen(m_connection.get())) {
        dropAfterCommit();
        return hadLevel ? Done : StatementFailed; // the data file already rolled it back
    }
    auto& depth = m_connection->transactionDepth;
    DbError error;
    bool ok;
    if (depth == 1) {
        ok = m_connection->exec(QStringLiteral("ROLLBACK"), {}, &error);
    } else {
        const QString name = QStringLiteral("qm_level_%1").arg(depth - 1);
        // ROLLBACK TO undoes the changes but leaves the savepoint in place; RELEASE then removes
        // it, so that the levels match the depth again.
        ok = m_connection->exec(QStringLiteral("ROLLBACK TO ") + name, {}, &error)
            && m_connection->exec(QStringLiteral("RELEASE ") + name, {}, &error);
    }
    if (!ok) {
        return connectorFailure(error);
    }
    --depth;
    if (!m_afterCommitMarks.empty()) {
        // Cuts off what was queued inside this level: with 2 entries at its start and 5 now, the
        // last 3 are dropped.
        if (m_afterCommitMarks.back() < m_afterCommit.size())
            m_afterCommit.resize(m_afterCommitMarks.back());
        m_afterCommitMarks.pop_back();
    }
    if (depth == 0)
        dropAfterCommit();
    return Done;
}

void clsADOAccess::RunAfterCommit(std::function<void()> work)
{
    if (!work)
        return;
    // Without an open transaction there is nothing to wait for, so the work runs before this call
    // returns.
    if (!levelOpen(m_connection.get())) {
        dropAfterCommit(); // whatever waited belonged to a transaction the data file has ended
        m_afterCommit.push_back(std::move(work));
        runAfterCommit();
        return;
    }
    m_afterCommit.push_back(std::move(work));
}

// Drops every queued work and every level's mark (no transaction is left to wait for).
void clsADOAccess::dropAfterCommit()
{
    m_afterCommit.clear();
    m_afterCommitMarks.clear();
}

void clsADOAccess::runAfterCommit()
{
    std::vector<std::function<void()>> work;
    // The queue is moved into a local list first, because a piece of work may itself call
    // RunAfterCommit or begin a transaction, which would change the list being walked.
    work.swap(m_afterCommit);
    m_afterCommitMarks.clear();
    for (auto& w : work) {
        // The commit can no longer be undone, so a failing piece of work is logged and the ones
        // after it still run.
        try {
            w();
        } catch (const qm::QmError& e) {
            LogError(e.number(), QStringLiteral("Work after commit failed: ") + e.description());
        } catch (const std::exception& e) {
            LogError(0, QStringLiteral("Work after commit failed: ") + QString::fromLocal8Bit(e.what()));
        }
    }
}

// ---- Schema statements ----

int clsADOAccess::schemaStatement(const QString& sql, const QString& DName, const QString& dPath)
{
    applyNames(DName, dPath);
    if (!ensureConnected()) {
        cleanUp();
        return NoConnection;
    }
    if (slot().recordset->isOpen())
        slot().recordset->Close();
    DbError error;
    // This statement is used once and belongs to this method, which therefore finalizes it below.
    sqlite3_stmt* stmt = m_connection->prepareOnce(sql, &error);
    if (stmt) {
        while (sqlite3_step(stmt) == SQLITE_ROW) {
        }
        // sqlite3_finalize returns the error of the last step, so the loop above need not keep it.
        const int rc = sqlite3_finalize(stmt);
        if (rc != SQLITE_OK)
            cleanUp();
    } else {
        cleanUp();
    }
    m_connection->clearCatalogue();
    // Statements prepared earlier were made for the old schema, so they are dropped along with the
    // table descriptions.
    m_connection->dropStatements();
    return Done;
}

int clsADOAccess::DeleteObject(const QString& ObjectName, const QString& ObjectType, const QString& DName,
                               const QString& dPath)
{
    return schemaStatement(QStringLiteral("DROP ") + ObjectType + QLatin1Char(' ') + ObjectName, DName, dPath);
}

int clsADOAccess::CreateDBObject(const QString& ObjectName, const QString& ObjectType, const QString& ObjectParams,
                                 const QString& DName, const QString& dPath)
{
    // The parts are joined with blanks as they stand: TABLE, tblX and "(a INTEGER)" give "CREATE
    // TABLE tblX (a INTEGER)". Any quoting of names is up to the caller.
    return schemaStatement(QStringLiteral("CREATE ") + ObjectType + QLatin1Char(' ') + ObjectName + QLatin1Char(' ')
                               + ObjectParams,
                           DName, dPath);
}

int clsADOAccess::AlterDBObject(const QString& TableName, const QString& ObjectAction, const QString& ObjectParams,
                                const QString& DName, const QString& dPath)
{
    return schemaStatement(QStringLiteral("ALTER TABLE ") + TableName + QLatin1Char(' ') + ObjectAction
                               + QLatin1Char(' ') + ObjectParams,
                           DName, dPath);
}

// ---- Catalogue ----

QList<ColumnInfo> clsADOAccess::ColumnCatalogue(const QString& TableName)
{
    if (!ensureConnected())
        return {};
    const auto info = m_connection->table(TableName);
    // An unknown table gives the same empty list as a missing connection, so the caller cannot
    // tell the two apart.
    return info ? info->columns : QList<ColumnInfo>();
}

// ---- Helpers ----

int clsADOAccess::CreateEmptyDataFile(const QString& fullName, const QString& password)
{
    // An existing file is refused, which also means that the removal below deals with a file made
    // by this call.
    if (QFileInfo::exists(fullName))
        return NoConnection;
    sqlite3* db = nullptr;
    const QByteArray path = QFile::encodeName(fullName);
    int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        // The key has to be set before the first access to the content, so that the file is
        // written with it from its first page.
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    }
    // Opening alone writes nothing, as SQLite waits for the first change. Creating and dropping a
    // table forces a real data file with no tables in it.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "CREATE TABLE qm_init(x); DROP TABLE qm_init;", nullptr, nullptr, nullptr);
    // Closed after a failed open too, since SQLite usually hands out a handle even then, and
    // before the removal, because Windows does not delete an open file.
    sqlite3_close(db);
    if (rc != SQLITE_OK) {
        QFile::remove(fullName);
        return NoConnection;
    }
    return Done;
}

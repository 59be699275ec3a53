// The category editor: rows of the four category lists, their tax ticks, add, rename and delete.
#include "categoryeditor.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "dialogs/messagedialogs.h"

namespace qm::options {

namespace {

// Keeps the category rows in memory beside the data file; a change reaches the file before a row
// shows it. A row's text key carries its type and ids, and the three key functions take it apart
// again, so an edit finds its table and record from the key alone. LoadCategoryList rebuilds the
// rows and drops the selection: a confirmed header tick, an add and a confirmed delete end in such
// a rebuild, while a single tick and Rename patch the row in place. Rename and Delete work on the
// selected row, so setSelectedRow has to come first.
struct Block {
    int type;
    const char* key;
    const char* caption;
};
// The types and header keys must agree with CategoryTypeOfKey, and the types with the IN (1, 2, 3,
// 7) lists of the queries: a type let in by a query but absent here would give LoadCategoryList a
// null block.
constexpr Block kBlocks[] = {{1, "@JOURNAL", "JOURNAL CATEGORIES"},
                             {2, "@INCOME", "INCOME CATEGORIES"},
                             {3, "@EXPENSE", "EXPENSE CATEGORIES"},
                             {7, "@CONTACT", "CONTACT CATEGORIES"}};

const Block* blockOfType(int type)
{
    for (const Block& b : kBlocks)
        if (b.type == type)
            return &b;
    return nullptr;
}

QString rowKey(int type, int categoryId, int subcategoryId)
{
    return QStringLiteral("%1:%2:%3").arg(type).arg(categoryId).arg(subcategoryId);
}

// The write failed (status or thrown error): the user is told, and the list is rebuilt from the file.
bool ok(int status) { return status == 0; }

} // namespace

// Headers answer the type they stand for; spacers such as "@INCOME_SP" and an empty key answer 0.
// Other keys give their first character as a number, so "7:3:0" is 7, which holds while types have
// a single digit.
int CategoryTypeOfKey(const QString& key)
{
    if (key == QLatin1String("@INCOME"))
        return 2;
    if (key == QLatin1String("@EXPENSE"))
        return 3;
    if (key == QLatin1String("@JOURNAL"))
        return 1;
    if (key == QLatin1String("@CONTACT"))
        return 7;
    if (key.isEmpty() || key.startsWith(QLatin1Char('@')))
        return 0;
    return key.left(1).toInt();
}

// The part between the first two colons: "2:14:291" gives 14. A header or spacer has no such part
// and gives 0.
int CategoryIDOfKey(const QString& key)
{
    return key.section(QLatin1Char(':'), 1, 1).toInt();
}

// 0 means that the key names no subcategory: "2:14:0" gives 0, "2:14:291" gives 291. The colon is
// tested first because the last section of a text without one is the whole text.
int SubcategoryIDOfKey(const QString& key)
{
    if (!key.contains(QLatin1Char(':')))
        return 0;
    return key.section(QLatin1Char(':'), -1).toInt();
}

CategoryEditor::CategoryEditor(clsADOAccess* db, QWidget* owner) : m_db(db), m_owner(owner) {}

int CategoryEditor::rowOfKey(const QString& key) const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].key == key)
            return i;
    return -1;
}

// Categories are read first, subcategories are merged in behind their parents, and the headers
// come in a last pass over the result. A type without categories therefore gets no header, and
// without a database the list stays empty.
void CategoryEditor::LoadCategoryList()
{
    m_rows.clear();
    // Row numbers change with a rebuild, so an old selection could point at another category.
    m_selected = -1;
    if (!m_db)
        return;
    struct Item {
        int type;
        CategoryRow row;
    };
    QList<Item> items;
    if (m_db->RunCommand(QStringLiteral("SELECT * FROM tblCategory WHERE CategoryType IN (1, 2, 3, 7) "
                                        "ORDER BY CategoryType, Display")) == 0) {
        clsRecordset* rs = m_db->RecordSet();
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const int type = rs->Fields(QStringLiteral("CategoryType")).toInt();
            CategoryRow r;
            r.key = rowKey(type, rs->Fields(QStringLiteral("CategoryID")).toInt(), 0);
            r.name = rs->Fields(QStringLiteral("Display")).toString();
            r.tax = rs->Fields(QStringLiteral("TaxDeductable")).toInt() != 0;
            r.reserved = rs->Fields(QStringLiteral("Reserved")).toInt() != 0;
            items.push_back({type, r});
        }
    }
    if (m_db->RunCommand(QStringLiteral(
            "SELECT s.SubcategoryID, s.CategoryID, s.Display, s.Reserved, s.TaxDeductable, c.CategoryType "
            "FROM tblSubcategory AS s INNER JOIN tblCategory AS c ON c.CategoryID = s.CategoryID "
            "WHERE c.CategoryType IN (1, 2, 3, 7) ORDER BY c.CategoryType DESC, s.Display")) == 0) {
        clsRecordset* rs = m_db->RecordSet();
        for (; rs && !rs->Eof(); rs->MoveNext()) {
            const int type = rs->Fields(QStringLiteral("CategoryType")).toInt();
            const int categoryId = rs->Fields(QStringLiteral("CategoryID")).toInt();
            const QString parentKey = rowKey(type, categoryId, 0);
            // Each subcategory goes directly after its category, so they end up in descending name order.
            for (int i = 0; i < items.size(); ++i) {
                if (items[i].row.key != parentKey)
                    continue;
                CategoryRow r;
                r.key = rowKey(type, categoryId, rs->Fields(QStringLiteral("SubcategoryID")).toInt());
                r.name = kSubcategoryIndent + rs->Fields(QStringLiteral("Display")).toString();
                r.tax = rs->Fields(QStringLiteral("TaxDeductable")).toInt() != 0;
                r.reserved = rs->Fields(QStringLiteral("Reserved")).toInt() != 0;
                // With A, B and C read in that order, each goes in at i + 1 and pushes the earlier
                // ones down, giving C, B, A. A subcategory whose category is not in the list
                // matches nothing and is left out.
                items.insert(i + 1, {type, r});
                break;
            }
        }
    }
    int previousType = -1;
    for (const Item& item : items) {
        // The items are still grouped by type, since each subcategory went in beside its parent,
        // so a change of type starts a new block.
        if (item.type != previousType) {
            const Block* b = blockOfType(item.type);
            const QString key = QString::fromLatin1(b->key);
            m_rows.push_back({key + QStringLiteral("_SP"), QString(), false, false});
            m_rows.push_back({key, QString::fromLatin1(b->caption), false, false});
            m_rows.push_back({key + QStringLiteral("_SP2"), QString(), false, false});
            previousType = item.type;
        }
        m_rows.push_back(item.row);
    }
}

// False without a selection and on headers and spacers, so Add goes ahead there.
bool CategoryEditor::IsReservedCategory() const
{
    if (m_selected < 0 || m_selected >= m_rows.size())
        return false;
    const CategoryRow& r = m_rows[m_selected];
    return !r.key.startsWith(QLatin1Char('@')) && r.reserved;
}

// A subcategory id of 0 sends the write to tblCategory, another one to tblSubcategory. A non-zero
// status and a thrown QmError both come back as false, so callers have one kind of failure to
// handle. Header keys carry no id and must be kept out by the caller.
bool CategoryEditor::updateRow(const QString& key, const QString& field, const QVariant& value)
{
    if (!m_db)
        return false;
    const int sub = SubcategoryIDOfKey(key);
    try {
        if (sub == 0)
            return m_db->UpdateField({field}, {value}, QStringLiteral("tblCategory"),
                                     QStringLiteral("SELECT * FROM tblCategory WHERE CategoryID=?"), {CategoryIDOfKey(key)})
                == 0;
        return m_db->UpdateField({field}, {value}, QStringLiteral("tblSubcategory"),
                                 QStringLiteral("SELECT * FROM tblSubcategory WHERE SubcategoryID=?"), {sub})
            == 0;
    } catch (const qm::QmError&) {
        return false; // the row is gone or refused the value
    }
}

void CategoryEditor::failedWrite()
{
    frmMessageOK box(m_owner);
    box.Display(kCategoryWriteFailedTitle, kCategoryWriteFailedMessage);
}

bool CategoryEditor::TaxTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    CategoryRow& r = m_rows[row];
    if (r.isSpacer() || r.name.isEmpty()) {
        r.tax = false;
        return false;
    }
    const bool before = r.tax;
    if (r.isHeader()) {
        const int type = CategoryTypeOfKey(r.key);
        // LoadCategoryList clears m_rows and with it the row that r refers to, so the key is
        // copied to find the header again afterwards.
        const QString key = r.key;
        frmMessageYesNo ask(m_owner);
        // Only the answer 6 goes on; with another one neither the file nor the tick changes.
        if (ask.Display(kBlockTaxQuestion, QString(), 7, 64) != 6) {
            r.tax = before;
            return before;
        }
        // When BeginTrans fails, neither update runs and there is nothing to roll back.
        bool done = m_db && m_db->BeginTrans() == 0;
        if (done) {
            done = ok(m_db->RunCommand(QStringLiteral("UPDATE tblCategory SET TaxDeductable = ? WHERE CategoryType = ?"),
                                       {ticked ? 1 : 0, type}))
                && ok(m_db->RunCommand(QStringLiteral("UPDATE tblSubcategory SET TaxDeductable = ? WHERE CategoryID IN "
                                                      "(SELECT CategoryID FROM tblCategory WHERE CategoryType = ?)"),
                                       {ticked ? 1 : 0, type}));
            if (done)
                done = m_db->CommitTrans() == 0;
            else
                m_db->RollbackTrans();
        }
        LoadCategoryList();
        const int header = rowOfKey(key);
        if (!done) {
            failedWrite();
            if (header >= 0)
                m_rows[header].tax = before;
            return before;
        }
        // A header's tick is not stored in the file and a rebuild clears it, so it is set on the
        // new header row and lasts until the next rebuild.
        if (header >= 0)
            m_rows[header].tax = ticked;
        return ticked;
    }
    if (!updateRow(r.key, QStringLiteral("TaxDeductable"), ticked)) {
        failedWrite();
        m_rows[row].tax = before;
        return before;
    }
    m_rows[row].tax = ticked;
    return ticked;
}

void CategoryEditor::Add()
{
    if (IsReservedCategory()) {
        frmMessageOK box(m_owner);
        box.Display(kReservedAddTitle, kReservedAddMessage);
        return;
    }
    if (m_addDialog)
        m_addDialog(m_owner);
    // The add dialog hands back no result, so the list is read again and the change noted whenever
    // it has been run.
    LoadCategoryList();
    m_changed = true;
}

// Headers, spacers and a missing selection are refused silently; only a reserved row brings up a
// message.
bool CategoryEditor::selectionChangeable() const
{
    if (m_selected < 0 || m_selected >= m_rows.size() || m_rows[m_selected].key.startsWith(QLatin1Char('@')))
        return false;
    if (IsReservedCategory()) {
        frmMessageOK box(m_owner);
        box.Display(kReservedChangeTitle, kReservedChangeMessage);
        return false;
    }
    return true;
}

void CategoryEditor::Rename()
{
    if (!selectionChangeable())
        return;
    const int row = m_selected;
    const QString key = m_rows[row].key;
    frmMessageInput input(m_owner);
    const QString answer = input.Display(QStringLiteral("Enter the new name below:"), QStringLiteral("Rename"), 0, true,
                                         25, m_rows[row].name.trimmed());
    if (answer.isEmpty())
        return;
    if (!updateRow(key, QStringLiteral("Display"), answer)) {
        failedWrite();
        return;
    }
    // The row keeps its place although the new name may sort elsewhere; the next LoadCategoryList
    // puts it in order. The indent was trimmed off for the input box and is added back here.
    m_rows[row].name = SubcategoryIDOfKey(key) == 0 ? answer : kSubcategoryIndent + answer;
    m_changed = true;
}

void CategoryEditor::Delete()
{
    if (!selectionChangeable())
        return;
    const QString key = m_rows[m_selected].key;
    frmMessageYesNo ask(m_owner);
    if (ask.Display(QStringLiteral("Are you sure you want to delete the '%1' category?").arg(m_rows[m_selected].name.trimmed()),
                    QStringLiteral("Confirm Delete"), 7, 64)
        != 6)
        return;
    const int sub = SubcategoryIDOfKey(key);
    bool done = m_db && m_db->BeginTrans() == 0;
    if (done) {
        // A category takes its subcategories with it, in one transaction, so that a failure of the
        // second delete also undoes the first.
        if (sub == 0) {
            const int id = CategoryIDOfKey(key);
            done = ok(m_db->RunCommand(QStringLiteral("DELETE FROM tblCategory WHERE CategoryID=?"), {id}))
                && ok(m_db->RunCommand(QStringLiteral("DELETE FROM tblSubcategory WHERE CategoryID=?"), {id}));
        } else {
            done = ok(m_db->RunCommand(QStringLiteral("DELETE FROM tblSubcategory WHERE SubcategoryID=?"), {sub}));
        }
        if (done)
            done = m_db->CommitTrans() == 0;
        else
            m_db->RollbackTrans();
    }
    // Rebuilt before a failure is reported, because the message says that the list shows what the
    // file holds.
    LoadCategoryList();
    if (!done) {
        failedWrite();
        return;
    }
    m_changed = true;
}

} // namespace qm::options

// The image browser's data-file and file work (see imagelibrary.h).
#include "imagelibrary.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "safepath.h"
#include "transactionguard.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace qm::ibr {

namespace {

const QString kSource = QStringLiteral("qm_ibr");

// The position in this table is the kind index (0 to 2), and that index plus 1 is the
// AssociationType stored in tblImages. Reordering the rows would attach stored pictures to another
// kind, so kItemById and the tree model's category texts must keep the same order.
struct Kind {
    const char* code;
    const char* sql;
};
// Each kind's items: id first, text second.
const Kind kKinds[3] = {
    {"PROP", "SELECT PropertyID, PropertyName FROM tblProperties"},
    {"ASSE", "SELECT AssetID, AssetName FROM tblAssets"},
    {"INVE", "SELECT InventoryID, Description FROM tblInventory"},
};
// Same order as kKinds, with the id bound as the one parameter. The text stays in column 1, where
// readItem takes it from.
const char* const kItemById[3] = {
    "SELECT PropertyID, PropertyName FROM tblProperties WHERE PropertyID=?",
    "SELECT AssetID, AssetName FROM tblAssets WHERE AssetID=?",
    "SELECT InventoryID, Description FROM tblInventory WHERE InventoryID=?",
};

// Gives -1 for an unknown code, because associationTypeOf answers 0 then. A caller must test for
// that before it indexes a table.
int kindIndex(const QString& typeCode)
{
    return associationTypeOf(typeCode) - 1;
}

// Runs one statement on the selected slot and hands each row to `row`; false when the statement failed.
template <typename Row>
bool eachRow(clsADOAccess* db, const QString& sql, const QVariantList& params, Row row)
{
    if (!db || db->RunCommand(sql, params) != 0)
        return false;
    // The local shared pointer keeps this recordset object alive until the loop ends, whatever the
    // slot holds by then.
    const std::shared_ptr<clsRecordset> rs = db->RecordSetShared();
    if (!rs || !rs->isOpen())
        return false;
    const int n = rs->RecordCount();
    for (int i = 0; i < n; ++i)
        row(*rs, i);
    // A statement that finds no rows also ends here: `row` is not called and the result is still
    // true.
    return true;
}

QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

} // namespace

int associationTypeOf(const QString& typeCode)
{
    // The match is exact, letter case included: "ASSE" is found at i = 1 and gives 2, while "asse"
    // gives 0.
    for (int i = 0; i < 3; ++i)
        if (typeCode == QLatin1String(kKinds[i].code))
            return i + 1;
    return 0;
}

QString typeCodeOf(int associationType)
{
    return associationType >= 1 && associationType <= 3 ? QString::fromLatin1(kKinds[associationType - 1].code) : QString();
}

QString keyTypeCode(const QString& key)
{
    // Cuts without checking what follows, so "PROPX:12" also yields "PROP". A caller that needs an
    // exact key must compare the whole key, as the tree model's indexOfKey does.
    return key.left(4);
}

int keyColons(const QString& key)
{
    return int(key.count(QLatin1Char(':')));
}

int keyItemId(const QString& key)
{
    if (keyColons(key) == 0)
        return 0;
    // Text that is not a number becomes 0: "PROP:12:7" gives 12, "PROP:x" gives 0. readItem turns
    // ids of 0 or less away.
    return key.section(QLatin1Char(':'), 1, 1).toInt();
}

int keyImageId(const QString& key)
{
    return keyColons(key) == 2 ? key.section(QLatin1Char(':'), 2, 2).toInt() : 0;
}

QCollator textCollator()
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Runs of digits compare by their value, so "Room 2" comes before "Room 10".
    collator.setNumericMode(true);
    return collator;
}

int compareText(const QString& a, const QString& b)
{
    // Makes a new collator for each comparison. To order a whole list, textOrder does that work
    // once.
    return textCollator().compare(a, b);
}

std::vector<int> textOrder(qsizetype count, const std::function<const QString&(qsizetype)>& textAt)
{
    // Each text's sort key is made once: comparing two keys is a byte compare, comparing two texts through
    // the collator works both out again every time.
    const QCollator collator = textCollator();
    // Each sort key travels with its text's original index, which is all that is returned. The
    // texts themselves are not moved here.
    std::vector<std::pair<QCollatorSortKey, int>> keys;
    keys.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        keys.emplace_back(collator.sortKey(textAt(i)), int(i));
    // Texts that compare equal keep their incoming order. For "b10", "a", "B2" the result is 1, 2,
    // 0.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<int> order;
    order.reserve(keys.size());
    for (const auto& k : keys)
        order.push_back(k.second);
    return order;
}

namespace {
template <typename Node> void sortNodes(QList<Node>& nodes)
{
    if (nodes.size() < 2)
        return;
    // The order is complete before any node moves, since the callback reads texts from the list
    // that the loop below empties.
    const std::vector<int> order = textOrder(nodes.size(), [&](qsizetype i) -> const QString& { return nodes[i].text; });
    QList<Node> sorted;
    sorted.reserve(nodes.size());
    // `order` holds each index exactly once, so no node is moved from twice.
    for (int i : order)
        sorted.push_back(std::move(nodes[i]));
    nodes = std::move(sorted);
}
} // namespace

void sortByText(QList<TreeNode>& nodes)
{
    sortNodes(nodes);
}

void sortByText(QList<TreeEntry>& entries)
{
    sortNodes(entries);
}

std::array<int, 3> ImageLibrary::countItems() const
{
    std::array<int, 3> counts{};
    // The one row has a column per kind, in kind order. The result of eachRow is ignored because
    // the counts already start at zero, which is what a failed query must give.
    eachRow(m_db,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM tblProperties), (SELECT COUNT(*) FROM tblAssets), "
                           "(SELECT COUNT(*) FROM tblInventory)"),
            {}, [&](const clsRecordset& rs, int i) {
                for (int k = 0; k < 3; ++k)
                    counts[size_t(k)] = rs.value(i, k).toInt();
            });
    return counts;
}

KindContent ImageLibrary::readKind(int kind) const
{
    KindContent content;
    if (kind < 0 || kind > 2)
        return content;
    eachRow(m_db, QString::fromLatin1(kKinds[kind].sql), {}, [&](const clsRecordset& rs, int i) {
        if (i == 0)
            content.items.reserve(rs.RecordCount());
        content.items.push_back(TreeEntry{rs.value(i, 0).toInt(), text(rs.value(i, 1))});
    });
    // Bound as kind + 1, the stored AssociationType: kind 2 reads the rows with type 3.
    eachRow(m_db, QStringLiteral("SELECT ImageID, ImageName, AssociationID FROM tblImages WHERE AssociationType=?"), {kind + 1},
            [&](const clsRecordset& rs, int i) {
                // The hash entry is made by an item's first picture, so an item without pictures
                // has no entry and a lookup must allow for that.
                content.pictures[rs.value(i, 2).toInt()].push_back(TreeEntry{rs.value(i, 0).toInt(), text(rs.value(i, 1))});
            });
    return content;
}

// An unknown code, an id of 0 or less, a missing row and a failed query all give the same empty
// result.
std::optional<TreeNode> ImageLibrary::readItem(const QString& typeCode, int id, QList<TreeNode>* pictures) const
{
    const int k = kindIndex(typeCode);
    if (k < 0 || id <= 0)
        return std::nullopt;
    std::optional<TreeNode> item;
    const QString key = typeCode + QLatin1Char(':') + QString::number(id);
    eachRow(m_db, QString::fromLatin1(kItemById[k]), {id},
            [&](const clsRecordset& rs, int i) { item = TreeNode{key, text(rs.value(i, 1))}; });
    // `pictures` is cleared and filled only when the item was found; otherwise the caller's list
    // keeps what it held.
    if (item && pictures) {
        pictures->clear();
        eachRow(m_db,
                QStringLiteral("SELECT ImageID, ImageName FROM tblImages WHERE AssociationType=? AND AssociationID=?"),
                {k + 1, id}, [&](const clsRecordset& rs, int i) {
                    pictures->push_back({key + QLatin1Char(':') + QString::number(rs.value(i, 0).toInt()), text(rs.value(i, 1))});
                });
        sortByText(*pictures);
    }
    return item;
}

// Empty both when there is no such row and when the query failed.
std::optional<ImageRow> ImageLibrary::readImage(int imageId) const
{
    std::optional<ImageRow> row;
    eachRow(m_db,
            QStringLiteral("SELECT ImageID, ImageName, ImageComments, AssociationType, AssociationID, ImageItemPath "
                           "FROM tblImages WHERE ImageID=?"),
            {imageId}, [&](const clsRecordset& rs, int i) {
                row = ImageRow{rs.value(i, 0).toInt(), text(rs.value(i, 1)), text(rs.value(i, 2)), rs.value(i, 3).toInt(),
                               rs.value(i, 4).toInt(), text(rs.value(i, 5))};
            });
    return row;
}

QString ImageLibrary::imagesFolder() const
{
    return m_db ? qm::imagesFolderOf(m_db->FilePath()) : QString();
}

QString ImageLibrary::resolve(const QString& storedPath) const
{
    return qm::picturePath(imagesFolder(), storedPath);
}

QString ImageLibrary::reserveCopy(QString* error) const
{
    const QString folder = imagesFolder();
    // mkpath also succeeds when the folder already exists. The empty name, which is what a library
    // without a data file gives, is turned away before it.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("The images folder %1 could not be made.").arg(QDir::toNativeSeparators(folder));
        return QString();
    }
    const QString name = clsADOAccess::GenTempName(folder);
    if (name.isEmpty() && error)
        *error = QStringLiteral("No new file name could be reserved in the images folder.");
    return name;
}

int ImageLibrary::copyFile(const QString& source, const QString& target, QString* error)
{
    QFile in(source);
    QFile out(target);
    // Takes the error text from whichever file failed and passes the number through, so each exit
    // below is one line.
    const auto fail = [&](const QFile& f, int number) {
        if (error)
            *error = f.errorString();
        return number;
    };
    if (!in.open(QIODevice::ReadOnly))
        return fail(in, 53);
    // The target is opened second because opening truncates it: a source that cannot be read
    // leaves the target as it was.
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(out, 75);
    // The size is taken once and fixes how much is copied. A source of 10000 bytes goes in blocks
    // of 4096, 4096 and 1808.
    qint64 remaining = in.size();
    QByteArray block;
    while (remaining > 0) {
        const qint64 size = qMin<qint64>(remaining, 4096);
        block = in.read(size);
        if (block.size() != size)
            return fail(in, 62); // input past end of file: the file shrank while it was copied
        if (out.write(block) != size)
            return fail(out, 61);
        remaining -= size;
    }
    // QFile buffers its writes, so a write error may appear only here. Without the flush the copy
    // could report 0 before the data was handed on.
    if (!out.flush())
        return fail(out, 61);
    return 0;
}

int ImageLibrary::addImage(const ImageFields& f) const
{
    if (!m_db)
        qm::RaiseError(91, QStringLiteral("The image browser has no data file."), kSource);
    // Names and values are paired by position, so both lists must change together.
    return m_db->AddRecord({QStringLiteral("ImageComments"), QStringLiteral("ImageName"), QStringLiteral("AssociationType"),
                            QStringLiteral("AssociationID"), QStringLiteral("ImageItemPath")},
                           {f.comments, f.name, f.associationType, f.associationId, f.storedPath}, QStringLiteral("tblImages"),
                           QStringLiteral("ImageID"));
}

void ImageLibrary::updateImage(int imageId, const ImageFields& f, const QString& replacedPath) const
{
    if (!m_db)
        qm::RaiseError(91, QStringLiteral("The image browser has no data file."), kSource);
    // Opened before the row is written, so that an error raised below leaves the function before
    // the commit is reached.
    TransactionGuard transaction(m_db, kSource);
    const int status = m_db->UpdateField({QStringLiteral("ImageComments"), QStringLiteral("ImageName"), QStringLiteral("AssociationType"),
                                          QStringLiteral("AssociationID"), QStringLiteral("ImageItemPath")},
                                         {f.comments, f.name, f.associationType, f.associationId, f.storedPath},
                                         QStringLiteral("tblImages"), QStringLiteral("SELECT * FROM tblImages WHERE ImageID=?"),
                                         {imageId});
    if (status != 0)
        qm::RaiseError(3021, QStringLiteral("The image could not be updated: no item is chosen for it, or it has gone."), kSource);
    // Both paths are compared after resolving, not as stored, so a row that still names the same
    // file does not lose it. A path that resolves to nothing removes nothing.
    const QString replaced = replacedPath.isEmpty() ? QString() : resolve(replacedPath);
    // Queued before the commit and holding its own copy of the path. If the commit fails the row
    // still names the old file, which must therefore still exist. The result of the removal is not
    // reported.
    if (!replaced.isEmpty() && replaced != resolve(f.storedPath))
        m_db->RunAfterCommit([replaced]() { QFile::remove(replaced); });
    transaction.commit(QStringLiteral("The change to the image could not be saved to the data file."));
}

int ImageLibrary::deleteImage(int imageId, const QString& storedPath, QString* error) const
{
    if (!m_db) {
        if (error)
            *error = QStringLiteral("The image browser has no data file.");
        return 1;
    }
    // Shared with the queued action, which writes its failure here for the lines after the commit
    // to read. The action holds its own reference, so the string lives as long as either needs it.
    auto fileError = std::make_shared<QString>();
    try {
        TransactionGuard transaction(m_db, kSource);
        // The error's own number is passed on when there is one; 102 stands in when it is 0.
        if (m_db->DeleteRecord(QStringLiteral("ImageID"), imageId, QStringLiteral("tblImages")) != 0)
            qm::RaiseError(CurrentError().number ? CurrentError().number : 102, CurrentError().description, kSource);
        const QString file = resolve(storedPath);
        m_db->RunAfterCommit([file, fileError]() {
            if (file.isEmpty()) {
                *fileError = QStringLiteral("The file is not inside the images folder.");
                return;
            }
            QFile f(file);
            // A file that was already gone also counts as a failure: remove() fails, exists() is
            // false, and the caller gets status 2 with "File not found".
            if (!f.remove())
                *fileError = f.exists() ? f.errorString() : QStringLiteral("File not found");
        });
        transaction.commit(QStringLiteral("The image could not be removed from the data file."));
    } catch (const qm::QmError& e) {
        // Turns the exception into status 1. Only QmError is caught; other exceptions pass through
        // to the caller.
        if (error)
            *error = e.description();
        return 1;
    }
    // Reached only after the commit, so the row has gone whatever happened to the file.
    if (!fileError->isEmpty()) {
        if (error)
            *error = *fileError;
        return 2;
    }
    return 0;
}

} // namespace qm::ibr

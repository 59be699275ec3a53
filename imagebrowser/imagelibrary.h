// The image browser's work on the data file and the "Images" folder, without widgets: the tree's rows, one
// picture's row, reserving and copying a picture file, and the writes of a new, changed or deleted picture.
// Picture files are removed only after the row change that releases them is committed.
#pragma once
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QCollator;

class clsADOAccess;

namespace qm::ibr {

// Item type codes ("PROP", "ASSE", "INVE") and the AssociationType numbers (1, 2, 3) they stand for.
int associationTypeOf(const QString& typeCode); // 0 for any other code
QString typeCodeOf(int associationType);        // empty for any other number

// Tree keys: "PROP" (category), "PROP:12" (item), "PROP:12:7" (picture 7 of property 12).
QString keyTypeCode(const QString& key);
int keyItemId(const QString& key);  // between the first and second colon; 0 without a colon
int keyImageId(const QString& key); // after the last colon when the key has two; else 0
int keyColons(const QString& key);

struct TreeNode {
    QString key;
    QString text;
};

// One row of the tree as read: an item's or a picture's id and its text.
struct TreeEntry {
    int id = 0;
    QString text;
};

// What the tree lists of one kind (0 PROP, 1 ASSE, 2 INVE), as read (not sorted): its items, and the pictures
// of each item by the item's id (pictures of items that have gone are among them).
struct KindContent {
    QList<TreeEntry> items;
    QHash<int, QList<TreeEntry>> pictures;
};

struct ImageRow {
    int imageId = 0;
    QString name;
    QString comments;
    int associationType = 0;
    int associationId = 0;
    QString storedPath; // ImageItemPath as stored (a name inside "Images", or an old full path)
};

// What "Enter" and "Update" write.
struct ImageFields {
    QString name;
    QString comments;
    int associationType = 0;
    int associationId = 0;
    QString storedPath;
};

// Orders texts as the user reads them (letter case ignored, numbers by value); sorts nodes by their text.
int compareText(const QString& a, const QString& b);
QCollator textCollator();
void sortByText(QList<TreeNode>& nodes);
void sortByText(QList<TreeEntry>& entries);
// The order of `count` texts (`textAt` gives each) by text: the indices, first to last. Stable.
std::vector<int> textOrder(qsizetype count, const std::function<const QString&(qsizetype)>& textAt);

class ImageLibrary {
public:
    explicit ImageLibrary(clsADOAccess* db) : m_db(db) {}
    clsADOAccess* db() const { return m_db; }

    // How many items of each kind (0 PROP, 1 ASSE, 2 INVE) the data file has, in one query; zeros when it
    // cannot be read.
    std::array<int, 3> countItems() const;
    // Every item of one kind and every picture of that kind, one query each. A failed query leaves its part
    // empty.
    KindContent readKind(int kind) const;
    // The item node of one item ("PROP", 12), when the data file has it; with its pictures.
    std::optional<TreeNode> readItem(const QString& typeCode, int id, QList<TreeNode>* pictures = nullptr) const;
    std::optional<ImageRow> readImage(int imageId) const;

    // The data file's "Images" folder, and a stored ImageItemPath read inside it (empty when unsafe).
    QString imagesFolder() const;
    QString resolve(const QString& storedPath) const;

    // Reserves a new empty "~QM<hex>.TMP" file in "Images" (the folder is made when missing). The full path,
    // or empty with `error` set.
    QString reserveCopy(QString* error) const;
    // Copies `source` into `target` in blocks of 4096 bytes. 0, or an error number with `error` set.
    static int copyFile(const QString& source, const QString& target, QString* error);

    // Stores a new picture row (one bound INSERT) and returns its ImageID; throws qm::QmError.
    int addImage(const ImageFields& fields) const;
    // Rewrites picture `imageId`; when `replacedPath` is not empty (a new copy replaced that stored file) the
    // old file goes once the change is committed. Throws qm::QmError; nothing is changed then.
    void updateImage(int imageId, const ImageFields& fields, const QString& replacedPath = QString()) const;

    // Deletes picture `imageId`: the row, then (after the commit) its file. Status 0; 1 when the row could
    // not be removed (the file stays), 2 when the row went but the file could not be removed; `error`
    // holds the description.
    int deleteImage(int imageId, const QString& storedPath, QString* error) const;

private:
    clsADOAccess* m_db;
};

} // namespace qm::ibr

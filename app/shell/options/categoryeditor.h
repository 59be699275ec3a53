// The category editor of the options dialog: every category and subcategory of the journal, income, expense
// and contact-type lists as rows of one list, their tax ticks, and adding, renaming and deleting them. Every
// change goes to the data file at once (not undone by Cancel of the dialog). Rows that the system relies on
// (Reserved) cannot be renamed, deleted or given new items. Headless: the options dialog shows rows().
#pragma once
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

class clsADOAccess;
class QWidget;

namespace qm::options {

struct CategoryRow {
    QString key;       // "@INCOME", "@INCOME_SP", "2:14:0", "2:14:291"
    QString name;      // as shown: subcategories indented by seven blanks
    bool tax = false;
    bool reserved = false;
    bool isHeader() const { return key.startsWith(QLatin1Char('@')) && !key.contains(QLatin1String("_SP")); }
    bool isSpacer() const { return key.contains(QLatin1String("_SP")); }
};

// Key functions of the rows.
int CategoryTypeOfKey(const QString& key);
int CategoryIDOfKey(const QString& key);
int SubcategoryIDOfKey(const QString& key);

inline const QString kSubcategoryIndent = QStringLiteral("       ");

class CategoryEditor {
public:
    // The "Add" dialog (shown modally over `owner`; it writes the new row itself).
    using AddDialog = std::function<void(QWidget* owner)>;

    CategoryEditor(clsADOAccess* db, QWidget* owner);

    void setAddDialog(AddDialog dialog) { m_addDialog = std::move(dialog); }

    // Rebuilds the rows from the data file: per type a spacer, the header, a spacer, then the categories by
    // name, each followed by its subcategories.
    void LoadCategoryList();
    const QList<CategoryRow>& rows() const { return m_rows; }
    int rowOfKey(const QString& key) const;

    // The selected row (-1: none).
    int selectedRow() const { return m_selected; }
    void setSelectedRow(int row) { m_selected = row; }
    bool IsReservedCategory() const;

    // The user set the tick of `row` to `ticked`. Answers the tick the row shows afterwards (a spacer stays
    // clear, a header refused keeps its old tick, a write that fails puts the old tick back).
    bool TaxTicked(int row, bool ticked);
    void Add();
    void Rename();
    void Delete();

    // Set by an add, rename or delete; the dialog sends "CATE" on closing when set.
    bool categoriesChanged() const { return m_changed; }

private:
    void failedWrite();
    // True when the selected row may be renamed or deleted; tells the user why a reserved row may not.
    bool selectionChangeable() const;
    // Sets one column of the category or subcategory row the key names; false when it was not written.
    bool updateRow(const QString& key, const QString& field, const QVariant& value);

    clsADOAccess* m_db;
    QWidget* m_owner;
    AddDialog m_addDialog;
    QList<CategoryRow> m_rows;
    int m_selected = -1;
    bool m_changed = false;
};

inline const QString kReservedAddTitle = QStringLiteral("Cannot amend reserved item");
inline const QString kReservedAddMessage =
    QStringLiteral("This master category is used by the system for certain transaction types and cannot"
                   " have new items added. Add a new category to contain this new item.");
inline const QString kReservedChangeTitle = QStringLiteral("Cannot delete reserved item");
inline const QString kReservedChangeMessage =
    QStringLiteral("This category is used by the system for certain transaction types and cannot"
                   " be deleted or amended.");
inline const QString kBlockTaxQuestion =
    QStringLiteral("This will set all items of this type to the same tax setting. Are you sure you want to do this?");
inline const QString kCategoryWriteFailedTitle = QStringLiteral("Error");
inline const QString kCategoryWriteFailedMessage =
    QStringLiteral("The change could not be saved to the data file. The list shows what the data file holds.");

} // namespace qm::options

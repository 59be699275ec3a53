// The journal list's rows (see journallistmodel.h).
#include "journallistmodel.h"

#include "convert/conversions.h"


namespace qm::journal {

JournalListModel::JournalListModel(QObject* parent)
    : TextSortListModel(parent)
{
}

// The order here is the column order: the case numbers in CellText, the captions in headerData and
// the icon test for column 0 all count on it, so a key added or moved means changing those too.
const QStringList& JournalListModel::ColumnKeys()
{
    static const QStringList keys = {QStringLiteral("PRIORITY"), QStringLiteral("PRIORITY_VALUE"), QStringLiteral("TIMESTAMP"),
                                     QStringLiteral("PROPERTY"), QStringLiteral("CATEGORY"),       QStringLiteral("NOTES")};
    return keys;
}

// The key is upper-cased first, so "notes" finds column 5; an unknown key gives -1.
int JournalListModel::ColumnOfKey(const QString& key)
{
    return ColumnKeys().indexOf(key.toUpper());
}

int JournalListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(ColumnKeys().size());
}

// Column 0 falls to the default and has no text, because its priority shows as an icon; column 1
// carries the same priority as a number.
QString JournalListModel::CellText(int r, int column) const
{
    const JournalRow& e = row(r);
    switch (column) {
    case 1: return QString::number(e.importance);
    // The null time becomes midnight, since only the day is kept for display; an entry with no
    // valid day shows an empty cell.
    case 2: return e.day.isValid() ? DateToStr(QDateTime(e.day, QTime())) : QString();
    case 3: return m_properties.value(e.propertyId);
    case 4: return m_categories.value(e.categoryId);
    case 5: return e.notes;
    default: return QString();
    }
}

QVariant JournalListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    if (role == Qt::DisplayRole)
        return CellText(index.row(), index.column());
    // Importance 1 and 3 have icons; any other value, such as 2, falls through to an empty
    // variant.
    if (role == Qt::DecorationRole && index.column() == 0) {
        const int importance = row(index.row()).importance;
        if (importance == 1)
            return m_low;
        if (importance == 3)
            return m_high;
    }
    return {};
}

QVariant JournalListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    static const QStringList captions = {QStringLiteral("!"), QString(), QStringLiteral("Timestamp"), QStringLiteral("Property"),
                                         QStringLiteral("Category"), QStringLiteral("Notes")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < captions.size())
        return captions.at(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

void JournalListModel::setNames(QHash<int, QString> properties, QHash<int, QString> categories)
{
    // Both maps change within one reset, because new names can alter the text of any row's
    // property and category cells.
    resetWith([&] {
        m_properties = std::move(properties);
        m_categories = std::move(categories);
    });
}

void JournalListModel::setIcons(const QIcon& low, const QIcon& high)
{
    m_low = low;
    m_high = high;
}

} // namespace qm::journal

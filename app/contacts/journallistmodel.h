// The rows of the journal list: a priority icon, the hidden priority value, the date, the property and
// category names (from id-to-name maps; an unknown id shows an empty cell) and the notes, with the list's
// own sort by a column's text that stays in force over reloads until it is switched off.
#pragma once
#include "journalstore.h"

#include "lists/textsortlistmodel.h"

#include <QHash>
#include <QIcon>
#include <QStringList>

namespace qm::journal {

class JournalListModel : public qm::shell::TextSortListModel<JournalRow> {
    Q_OBJECT
public:
    explicit JournalListModel(QObject* parent = nullptr);

    // PRIORITY, PRIORITY_VALUE, TIMESTAMP, PROPERTY, CATEGORY, NOTES.
    static const QStringList& ColumnKeys();
    static int ColumnOfKey(const QString& key);

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setNames(QHash<int, QString> properties, QHash<int, QString> categories);
    void setIcons(const QIcon& low, const QIcon& high);

    int RowOfEntry(int journalId) const { return RowOfId(journalId); }
    QString CellText(int r, int column) const override;

private:
    QHash<int, QString> m_properties;
    QHash<int, QString> m_categories;
    QIcon m_low;
    QIcon m_high;
};

} // namespace qm::journal

// Lists as the list printer reads them: a list filled in code and a Qt item view.
#include "printablelist.h"

#include "errorlog.h"
#include "visual.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QIcon>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTreeView>

namespace qm {

// Keys are not checked for duplicates: a lookup by key finds the first entry, while later ones can
// still be reached by position.
void ImageList::add(const QString& key, const QPixmap& picture)
{
    m_pictures.emplace_back(key, picture);
}

// The type of the reference decides the lookup. A string is only ever a key, so "2" looks for the
// key "2", whereas the number 2 takes the second entry, m_pictures[1]. Icons are rendered at the
// list's size; pixmaps and stored entries come back at their own. A null reference also ends in
// the error, so callers must test for "no icon" first.
QPixmap ImageList::picture(const QVariant& reference) const
{
    if (reference.metaType().id() == QMetaType::QIcon)
        return reference.value<QIcon>().pixmap(m_size);
    if (reference.metaType().id() == QMetaType::QPixmap)
        return reference.value<QPixmap>();
    if (reference.metaType().id() == QMetaType::QString) {
        for (const auto& p : m_pictures)
            if (p.first == reference.toString())
                return p.second;
    } else {
        bool ok = false;
        const int i = reference.toInt(&ok);
        if (ok && i >= 1 && i <= count())
            return m_pictures[static_cast<size_t>(i - 1)].second;
    }
    RaiseError(35601, QStringLiteral("Element not found"), QStringLiteral("ImageList"));
}

void ListViewData::addColumn(const QString& caption, double widthTwips, int alignment)
{
    PrintColumn c;
    // Taken before the column is added, so the first column gets index 1.
    c.index = columnCount() + 1;
    c.width = widthTwips;
    c.alignment = alignment;
    c.caption = caption;
    m_columns.push_back(c);
}

// The row's height stays 0, so it follows the default row height, even one set later. Returns the
// 0-based row number.
int ListViewData::addRow(const QStringList& texts, const QVariant& icon, bool selected)
{
    Row r;
    r.texts = texts;
    r.icon = icon;
    r.selected = selected;
    m_rows.push_back(r);
    return itemCount() - 1;
}

QString ListViewData::itemText(int item) const
{
    // A row with too few texts gives an empty string, but the row number itself is not checked and
    // must be in range.
    return m_rows[static_cast<size_t>(item)].texts.value(0);
}

QString ListViewData::subItemText(int item, int subItem) const
{
    return m_rows[static_cast<size_t>(item)].texts.value(subItem);
}

double ListViewData::itemHeight(int item) const
{
    const double h = m_rows[static_cast<size_t>(item)].height;
    return h > 0 ? h : m_rowHeight;
}

namespace {
// Other views, such as a list view, have no header and give null; column() then uses the
// viewport's width.
const QHeaderView* headerOf(const QAbstractItemView* view)
{
    if (auto* tree = qobject_cast<const QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<const QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

// Without a model the index is invalid and its data is null, so the text methods return empty
// strings.
QModelIndex cell(const QAbstractItemView* view, int row, int column)
{
    return view->model() ? view->model()->index(row, column, view->rootIndex()) : QModelIndex();
}
} // namespace

int ItemViewList::columnCount() const
{
    return m_view->model() ? m_view->model()->columnCount(m_view->rootIndex()) : 0;
}

// Needs a model; columnCount() is 0 without one, so a loop over the columns never gets here. The
// position is the model's column, not the place to which the user dragged it.
PrintColumn ItemViewList::column(int position) const
{
    PrintColumn c;
    c.index = position + 1;
    const QHeaderView* header = headerOf(m_view);
    const int pixels = header ? (header->isSectionHidden(position) ? 0 : header->sectionSize(position))
                              : m_view->viewport()->width();
    c.width = pixels > 0 ? pixelsToTwipsX(pixels) : 0;
    const QAbstractItemModel* model = m_view->model();
    c.caption = model->headerData(position, Qt::Horizontal, Qt::DisplayRole).toString();
    const QVariant align = model->headerData(position, Qt::Horizontal, Qt::TextAlignmentRole);
    // Only the header's alignment is read, and right is tested before centre; a purely vertical
    // flag leaves 0, left.
    if (align.isValid()) {
        const auto a = Qt::Alignment(align.toInt());
        c.alignment = a.testFlag(Qt::AlignRight) ? 1 : a.testFlag(Qt::AlignHCenter) ? 2 : 0;
    }
    return c;
}

int ItemViewList::itemCount() const
{
    // Counts only the rows directly under the root; children of a tree's rows are not included.
    return m_view->model() ? m_view->model()->rowCount(m_view->rootIndex()) : 0;
}

QString ItemViewList::itemText(int item) const
{
    return cell(m_view, item, 0).data(Qt::DisplayRole).toString();
}

QString ItemViewList::subItemText(int item, int subItem) const
{
    return cell(m_view, item, subItem).data(Qt::DisplayRole).toString();
}

bool ItemViewList::itemSelected(int item) const
{
    const QItemSelectionModel* sel = m_view->selectionModel();
    // True only when the whole row is selected; a single selected cell in a row of several is not
    // enough.
    return sel && sel->isRowSelected(item, m_view->rootIndex());
}

double ItemViewList::itemHeight(int item) const
{
    // A row that is not laid out has an empty rectangle, so the size hint is tried next, then the
    // font height plus 2 pixels. The result is therefore above zero.
    int pixels = m_view->visualRect(cell(m_view, item, 0)).height();
    if (pixels <= 0)
        pixels = m_view->sizeHintForRow(item);
    if (pixels <= 0)
        pixels = m_view->fontMetrics().height() + 2;
    return pixelsToTwipsY(pixels);
}

QVariant ItemViewList::itemSmallIcon(int item) const
{
    const QVariant v = cell(m_view, item, 0).data(Qt::DecorationRole);
    return v.isValid() ? v : QVariant();
}

QFont ItemViewList::font() const
{
    return m_view->font();
}

} // namespace qm

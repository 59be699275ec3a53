// Finding, copying, selecting and completing list entries (see listroutines.h).
#include "listroutines.h"

#include "comboitems.h"

#include <algorithm>

#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QStyle>
#include <QStandardItemModel>
#include <QTableView>
#include <QTreeView>

namespace {

int intData(const QVariant& v, bool* ok)
{
    if (!v.isValid() || v.isNull()) {
        *ok = false;
        return -1;
    }
    return v.toInt(ok);
}

} // namespace

int FindComboItemData(const QComboBox* combo, int itemData)
{
    if (!combo)
        return -1;
    for (int i = 0; i < combo->count(); ++i) {
        bool ok = false;
        if (intData(combo->itemData(i, kItemDataRole), &ok) == itemData && ok)
            return i;
    }
    return -1;
}

int FindListItemData(const QListWidget* list, int itemData)
{
    if (!list)
        return -1;
    for (int i = 0; i < list->count(); ++i) {
        bool ok = false;
        if (intData(list->item(i)->data(kItemDataRole), &ok) == itemData && ok)
            return i;
    }
    return -1;
}

int FindListText(const QListWidget* list, const QString& text)
{
    if (!list)
        return -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->text() == text)
            return i;
    }
    return -1;
}

int FindComboText(const QComboBox* combo, QString& text)
{
    if (!combo)
        return -1;
    if (text.isEmpty())
        text = combo->currentText();
    // Only the first entry that begins with the text counts, as the list's own prefix search answers.
    const int found = combo->findText(text, Qt::MatchStartsWith);
    if (found >= 0 && combo->itemText(found) == text)
        return found;
    return -1;
}

int GetComboItemData(const QComboBox* combo)
{
    if (!combo || combo->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int v = intData(combo->itemData(combo->currentIndex(), kItemDataRole), &ok);
    return ok ? v : -1;
}

int CopyComboItems(const QComboBox* source, QComboBox* target)
{
    if (!target)
        return 0;
    target->clear();
    if (!source)
        return 0;
    QStringList texts;
    QVariantList data;
    texts.reserve(source->count());
    data.reserve(source->count());
    for (int i = 0; i < source->count(); ++i) {
        texts.append(source->itemText(i));
        data.append(source->itemData(i, kItemDataRole));
    }
    AppendComboItems(target, texts, data);
    return 0;
}

void AppendComboItems(QComboBox* combo, const QStringList& texts, const QVariantList& data)
{
    if (!combo || texts.isEmpty())
        return;
    auto* model = qobject_cast<QStandardItemModel*>(combo->model());
    const qsizetype room = qsizetype(combo->maxCount()) - combo->count();
    if (!model || combo->rootModelIndex().isValid() || room < texts.size()) {
        for (qsizetype i = 0; i < texts.size(); ++i)
            combo->addItem(texts.at(i), i < data.size() ? data.at(i) : QVariant());
        return;
    }
    // The items addItem would make, added to the combo box's own model at once.
    QList<QStandardItem*> items;
    items.reserve(texts.size());
    for (qsizetype i = 0; i < texts.size(); ++i) {
        auto* item = new QStandardItem(texts.at(i));
        if (i < data.size() && data.at(i).isValid())
            item->setData(data.at(i), kItemDataRole);
        items.append(item);
    }
    model->invisibleRootItem()->appendRows(items);
}

void AutoCompleteCombo(QComboBox* combo, int keyCode, int shift)
{
    Q_UNUSED(shift);
    if (!combo || !combo->isEditable() || !combo->lineEdit())
        return;
    switch (keyCode) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
    case Qt::Key_Left:
    case Qt::Key_Right:
        return;
    default:
        break;
    }
    QLineEdit* edit = combo->lineEdit();
    const QString typed = edit->text();
    if (typed.isEmpty())
        return;
    const int start = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
    const int found = combo->findText(typed, Qt::MatchStartsWith);
    if (found < 0)
        return;
    combo->setCurrentIndex(found);
    const QString full = combo->itemText(found);
    if (edit->text() != full)
        edit->setText(full);
    // The caret stays after the typed part and the completed tail is selected, so typing on replaces it.
    edit->setCursorPosition(full.size());
    edit->cursorBackward(true, full.size() - start);
}

namespace {

class AutoCompleteFilter : public QObject {
public:
    AutoCompleteFilter(QComboBox* combo) : QObject(combo), m_combo(combo) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyRelease) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!key->isAutoRepeat())
                AutoCompleteCombo(m_combo, key->key(), key->modifiers().toInt());
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QComboBox* m_combo;
};

} // namespace

void AttachAutoComplete(QComboBox* combo)
{
    if (!combo || !combo->isEditable() || !combo->lineEdit())
        return;
    // The combo's own inline completer would race this one.
    combo->setCompleter(nullptr);
    // The keys go to the combo box, which hands them to its edit field directly: the edit field's own
    // filters never see them.
    combo->installEventFilter(new AutoCompleteFilter(combo));
    // Typing over the shown entry drops it, as a list box does, so a typed name is never taken for the entry
    // it was completed to before (key release completes to a matching entry again).
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, combo, [combo](const QString& typed) {
        const int index = combo->currentIndex();
        if (index < 0 || combo->itemText(index) == typed)
            return;
        QLineEdit* edit = combo->lineEdit();
        const int cursor = edit->cursorPosition();
        combo->setCurrentIndex(-1);
        if (edit->text() != typed)
            edit->setText(typed);
        edit->setCursorPosition(cursor);
    });
}

namespace {

QHeaderView* headerOf(QAbstractItemView* view)
{
    if (auto* tree = qobject_cast<QTreeView*>(view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(view))
        return table->horizontalHeader();
    return nullptr;
}

} // namespace

void SetColumnWidths(QAbstractItemView* listView, const QList<double>& fractions, bool flatHeader)
{
    if (!listView)
        return;
    if (flatHeader)
        FlattenListViewHeader(listView);
    QHeaderView* header = headerOf(listView);
    if (!header)
        return;
    const int width = ListShareWidth(listView);
    const int count = std::min(int(fractions.size()), header->count());
    // Each shown column its share, and at least the room its heading needs; where the headings need more than
    // the shares give, the columns wider than their headings give way in proportion.
    QList<int> want(count, 0);
    QList<int> need(count, 0);
    int total = 0;
    for (int i = 0; i < count; ++i) {
        if (header->isSectionHidden(i) || fractions.at(i) <= 0)
            continue;
        need[i] = header->isHidden() ? 0 : header->sectionSizeHint(i);
        want[i] = std::max(qRound(fractions.at(i) * width), need[i]);
        total += want[i];
    }
    if (total > width) {
        int spare = 0;
        for (int i = 0; i < count; ++i)
            spare += want[i] - need[i];
        const int excess = std::min(total - width, spare);
        int taken = 0;
        for (int i = 0; i < count && spare > 0; ++i) {
            const int give = int(qint64(excess) * (want[i] - need[i]) / spare);
            want[i] -= give;
            taken += give;
        }
        // What rounding left over comes off the last columns that can give it.
        for (int i = count - 1; i >= 0 && taken < excess; --i) {
            const int give = std::min(excess - taken, want[i] - need[i]);
            want[i] -= give;
            taken += give;
        }
    }
    for (int i = 0; i < count; ++i)
        if (!header->isSectionHidden(i))
            header->resizeSection(i, want[i]);
}

int ListShareWidth(const QAbstractScrollArea* view)
{
    if (!view)
        return 0;
    // From the list's own frame (a resize handler may run before the list has placed its viewport), less a
    // table's row header beside the viewport and the vertical scroll bar's room.
    int width = view->contentsRect().width();
    if (auto* table = qobject_cast<const QTableView*>(view); table && !table->verticalHeader()->isHidden())
        width -= std::max(table->verticalHeader()->minimumWidth(), table->verticalHeader()->sizeHint().width());
    const QScrollBar* bar = view->verticalScrollBar();
    if (view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar &&
        !bar->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, bar))
        width -= bar->sizeHint().width();
    return std::max(0, width);
}

void FlattenListViewHeader(QAbstractItemView* listView)
{
    QHeaderView* header = headerOf(listView);
    if (!header)
        return;
    // The look is flat, but a click on a caption still reaches the page, which sorts by that column.
    header->setSectionsClickable(true);
    header->setHighlightSections(false);
    header->setStyleSheet(QStringLiteral("QHeaderView::section { border: none; border-right: 1px solid palette(mid); "
                                         "border-bottom: 1px solid palette(mid); padding: 2px 4px; background: palette(window); }"));
}

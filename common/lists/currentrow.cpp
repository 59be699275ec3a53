// The current row of a list loaded as its record (see currentrow.h).
#include "currentrow.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

// Keys with which a list moves its current row itself.
bool MovesCurrentRow(const QKeyEvent* key)
{
    switch (key->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        return true;
    default:
        break;
    }
    // Type-ahead: a printable character without Ctrl, Alt or Meta finds the next row starting with it.
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

class CurrentRowLoader : public QObject {
public:
    CurrentRowLoader(QAbstractItemView* list, std::function<void(const QModelIndex&)> load)
        : QObject(list), m_list(list), m_load(std::move(load))
    {
        connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { loadRow(index, false); });
        if (QItemSelectionModel* selection = list->selectionModel())
            connect(selection, &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
                if (m_byKey && current.isValid())
                    loadRow(current, true);
            });
        list->installEventFilter(this);
        m_viewport = list->viewport();
        m_viewport->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The list itself is not asked anything here before the event is one of these: the filter also sees the
        // events of a list that is being destroyed, when it is no longer a list.
        if (event->type() == QEvent::KeyPress && watched == m_list && MovesCurrentRow(static_cast<QKeyEvent*>(event))) {
            // The list moves its current row while it handles this key; the mark ends once it has.
            m_byKey = true;
            QTimer::singleShot(0, this, [this] { m_byKey = false; });
        } else if (event->type() == QEvent::MouseButtonPress && watched == m_viewport) {
            m_beforePress = m_list->currentIndex();
        } else if (event->type() == QEvent::MouseButtonRelease && watched == m_viewport) {
            // After the release (and the click it may make): a press and drag that made another row current without
            // a click on it loads that row. A press that moved nothing (on the empty part of the list) loads nothing.
            QTimer::singleShot(0, this, [this] {
                const QModelIndex current = m_list->currentIndex();
                if (current.isValid() && m_list->selectionModel()->isSelected(current) && !sameRow(current, m_beforePress) &&
                    !sameRow(current, m_loaded))
                    loadRow(current, false);
            });
        }
        return false;
    }

private:
    static bool sameRow(const QModelIndex& index, const QPersistentModelIndex& other)
    {
        return other.isValid() && other.row() == index.row() && other.parent() == index.parent();
    }
    void loadRow(const QModelIndex& index, bool byKey)
    {
        if (m_loading || !index.isValid())
            return;
        QScopedValueRollback<bool> loading(m_loading, true);
        m_loaded = index;
        const bool hadFocus = m_list->hasFocus();
        QPointer<QAbstractItemView> list = m_list;
        m_load(index);
        // A row loaded by keys leaves the focus in the list, where the next key moves on.
        if (byKey && hadFocus && list && list->isVisible() && !list->hasFocus() && !QApplication::activePopupWidget() &&
            !QApplication::activeModalWidget())
            list->setFocus(Qt::OtherFocusReason);
    }

    QAbstractItemView* m_list;
    QWidget* m_viewport = nullptr;
    std::function<void(const QModelIndex&)> m_load;
    QPersistentModelIndex m_loaded;      // the row this list last loaded
    QPersistentModelIndex m_beforePress; // the current row when the mouse was pressed
    bool m_byKey = false;
    bool m_loading = false;
};

} // namespace

void LoadCurrentRow(QAbstractItemView* list, std::function<void(const QModelIndex& index)> load)
{
    if (list && load)
        new CurrentRowLoader(list, std::move(load));
}

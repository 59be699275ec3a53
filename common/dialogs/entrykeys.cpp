// Keys and checks of entry boxes (see entrykeys.h).
#include "entrykeys.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QWidget>

#include <vector>

namespace qm {

namespace {

const QString kCheckName = QStringLiteral("qmLeaveCheck");

// The checks of one box, a child of the box that watches its focus.
class LeaveChecks : public QObject {
public:
    explicit LeaveChecks(QWidget* box)
        : QObject(box)
        , m_box(box)
    {
        setObjectName(kCheckName);
        box->installEventFilter(this);
    }

    void add(std::function<bool()> check) { m_checks.push_back(std::move(check)); }

    // False when a check refused the box's input.
    bool run()
    {
        if (m_busy)
            return true;
        const QScopedValueRollback<bool> busy(m_busy, true);
        bool passed = true;
        for (const auto& check : m_checks)
            passed = check() && passed;
        return passed;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_box && event->type() == QEvent::FocusOut && leftForAnotherWidget(static_cast<QFocusEvent*>(event)))
            run();
        return false;
    }

private:
    bool leftForAnotherWidget(const QFocusEvent* event) const
    {
        switch (event->reason()) {
        case Qt::PopupFocusReason:        // its own list or calendar opened
        case Qt::ActiveWindowFocusReason: // a window over it (a question) or another program
            return false;
        default:
            break;
        }
        if (!m_box->isEnabled() || !m_box->isVisible())
            return false;
        // Into its own list (a window of its own, made by the box) or any other drop-down: still in the box.
        for (const QWidget* w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (w == m_box || w->windowType() == Qt::Popup)
                return false;
        return true;
    }

    QWidget* m_box;
    std::vector<std::function<bool()>> m_checks;
    bool m_busy = false;
};

LeaveChecks* checksOf(const QWidget* w)
{
    return static_cast<LeaveChecks*>(w->findChild<QObject*>(kCheckName, Qt::FindDirectChildrenOnly));
}

// Keeps the Tab stop of an option group on its chosen option, as options are chosen, shown or enabled.
class OneTabStop : public QObject {
public:
    explicit OneTabStop(const QList<QAbstractButton*>& options)
        : QObject(options.first())
    {
        for (QAbstractButton* o : options) {
            m_options << o;
            o->installEventFilter(this);
            connect(o, &QAbstractButton::toggled, this, [this] { place(); });
        }
        place();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::EnabledChange:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            place();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void place()
    {
        QAbstractButton* stop = nullptr;
        for (const auto& o : m_options)
            if (o && o->isChecked() && o->isEnabled() && !o->isHidden())
                stop = o;
        for (const auto& o : m_options)
            if (!stop && o && o->isEnabled() && !o->isHidden())
                stop = o;
        for (const auto& o : m_options)
            if (o)
                o->setFocusPolicy(o == stop ? Qt::StrongFocus : Qt::ClickFocus);
    }

    QList<QPointer<QAbstractButton>> m_options;
};

} // namespace

void MakeOneTabStop(const QList<QAbstractButton*>& options)
{
    if (!options.isEmpty())
        new OneTabStop(options);
}

void AddLeaveCheck(QWidget* box, std::function<bool()> check)
{
    if (!box || !check)
        return;
    LeaveChecks* checks = checksOf(box);
    if (!checks)
        checks = new LeaveChecks(box);
    checks->add(std::move(check));
}

bool FinishFocusedCheck(const QWidget* scope)
{
    QWidget* focus = scope ? scope->window()->focusWidget() : QApplication::focusWidget();
    for (QWidget* w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (LeaveChecks* checks = checksOf(w))
            return checks->run();
    }
    return true;
}

bool KeyForOpenList(const QObject* receiver)
{
    if (!receiver || !receiver->isWidgetType())
        return false;
    // Also once the list has closed on the key's shortcut stage: the key's press still comes to the list.
    const QWidget* window = static_cast<const QWidget*>(receiver)->window();
    return window && window->windowType() == Qt::Popup;
}

bool TurnTabsByKey(QTabWidget* tabs, const QObject* receiver, const QKeyEvent* key)
{
    if (!tabs || !key || (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        !(key->modifiers() & Qt::ControlModifier) || !tabs->isVisible() || !tabs->isEnabled() || tabs->count() < 2 ||
        KeyForOpenList(receiver))
        return false;
    const bool back = key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier);
    tabs->setCurrentIndex((tabs->currentIndex() + (back ? tabs->count() - 1 : 1)) % tabs->count());
    return true;
}

} // namespace qm

// Routines over a form's controls (see controlroutines.h).
#include "controlroutines.h"

#include "desktopaddress.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "visual.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QUrl>
#include <QWidget>

namespace {

// Qt gives the inner parts it creates itself names that begin with "qt_", such as the page stack
// of a tab widget, so those count as unnamed here.
bool isNamedControl(const QWidget* w)
{
    const QString name = w->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Containers whose children are the form's own controls. A widget of any other class (a custom control
// included) is one control, and its inner parts are not the form's.
bool isPlainContainer(const QWidget* w)
{
    // The classes are compared exactly, not with qobject_cast, so a subclass with its own Q_OBJECT
    // is not a plain container. Such a widget can opt in by setting the dynamic property
    // "qmContainer" to true; unset, it reads as false.
    const QMetaObject* mo = w->metaObject();
    return mo == &QWidget::staticMetaObject || mo == &QFrame::staticMetaObject || mo == &QGroupBox::staticMetaObject ||
           mo == &QTabWidget::staticMetaObject || mo == &QStackedWidget::staticMetaObject ||
           mo == &QScrollArea::staticMetaObject || mo == &QSplitter::staticMetaObject || mo == &QToolBox::staticMetaObject ||
           w->property("qmContainer").toBool();
}

// Appends a widget before its descendants: a named frame holding two edits gives frame, edit,
// edit, while an unnamed frame gives just the edits. Child windows, such as a dialog parented to
// the form, are skipped with all they hold.
void collect(const QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isWindow())
            continue;
        if (isNamedControl(w))
            out.append(w);
        if (isPlainContainer(w))
            collect(w, out);
    }
}

} // namespace

QList<QWidget*> FormControls(const QWidget* frm)
{
    QList<QWidget*> out;
    if (frm)
        collect(frm, out);
    return out;
}

QWidget* ControlContainer(const QWidget* ctl)
{
    if (!ctl)
        return nullptr;
    // The window test comes before the name test, so the climb ends at the top level and returns
    // it, named or not.
    for (QWidget* p = ctl->parentWidget(); p; p = p->parentWidget()) {
        if (p->isWindow())
            return p;
        if (isNamedControl(p))
            return p;
    }
    return nullptr;
}

// Leaves `text` untouched when it returns false. ClearNonFilterControls also uses it merely to
// test whether a control has a text.
bool ControlText(const QWidget* ctl, QString& text)
{
    if (auto* e = qobject_cast<const QLineEdit*>(ctl)) {
        text = e->text();
        return true;
    }
    if (auto* c = qobject_cast<const QComboBox*>(ctl)) {
        text = c->currentText();
        return true;
    }
    if (auto* t = qobject_cast<const QTextEdit*>(ctl)) {
        text = t->toPlainText();
        return true;
    }
    if (auto* t = qobject_cast<const QPlainTextEdit*>(ctl)) {
        text = t->toPlainText();
        return true;
    }
    if (auto* s = qobject_cast<const QAbstractSpinBox*>(ctl)) {
        text = s->text();
        return true;
    }
    return false;
}

bool SetControlText(QWidget* ctl, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(ctl)) {
        // Writing an equal text again would still move the cursor and drop the undo history, so it
        // is skipped here and in the two text editors below.
        if (e->text() != text)
            e->setText(text);
        return true;
    }
    if (auto* c = qobject_cast<QComboBox*>(ctl)) {
        if (!c->isEditable()) {
            // A drop-down list takes only the text of one of its entries.
            const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
            // An empty text that matches no entry passes on with i = -1, which clears the
            // selection; a non-empty one is refused and the selection stays.
            if (i < 0 && !text.isEmpty())
                return false;
            c->setCurrentIndex(i);
            return true;
        }
        if (c->currentText() == text)
            return true;
        const int i = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // The index goes first because changing it also rewrites the edit field. For a text not in
        // the list, index -1 empties the field and setEditText then fills it; in the reverse order
        // the text would be lost.
        c->setCurrentIndex(i);
        c->setEditText(text);
        return true;
    }
    if (auto* t = qobject_cast<QTextEdit*>(ctl)) {
        if (t->toPlainText() != text)
            t->setPlainText(text);
        return true;
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(ctl)) {
        if (t->toPlainText() != text)
            t->setPlainText(text);
        return true;
    }
    return false;
}

QWidget* FindControl(const QString& controlName, const QWidget* frm, int index)
{
    for (QWidget* w : FormControls(frm)) {
        if (w->objectName() != controlName)
            continue;
        const QVariant arrayIndex = w->property("Index");
        // The first match in form order wins: asked for index 3, a control without "Index" that
        // comes earlier is returned before the one whose "Index" is 3.
        if (index == -1 || !arrayIndex.isValid() || arrayIndex.toInt() == index)
            return w;
    }
    return nullptr;
}

bool IsFormLoaded(const QString& formName)
{
    // Unnamed widgets have an empty object name, so an empty formName would match one of them.
    if (formName.isEmpty())
        return false;
    // Hidden widgets are in this list too, so a form that is only hidden still counts as loaded.
    const auto widgets = QApplication::allWidgets();
    for (const QWidget* w : widgets) {
        if (w->objectName() == formName)
            return true;
    }
    return false;
}

void ClearNonFilterControls(QWidget* frm)
{
    for (QWidget* w : FormControls(frm)) {
        // Both prefixes are nine characters long; a change to either must keep this length in
        // step.
        const QString prefix = w->objectName().left(9);
        if (prefix == QLatin1String("txtFilter") || prefix == QLatin1String("cmbFilter"))
            continue;
        QString text;
        if (!ControlText(w, text))
            continue;
        if (auto* c = qobject_cast<QComboBox*>(w)) {
            // Done directly because SetControlText returns early when the field is already empty,
            // which would leave an entry selected.
            if (c->isEditable()) {
                c->setCurrentIndex(-1);
                c->setEditText(QString());
            }
            continue; // a drop-down list refuses a text
        }
        SetControlText(w, QString());
    }
}

void SetControlColours(QWidget* ctl, long foreColour, long backColour)
{
    if (!ctl)
        return;
    QPalette pal = ctl->palette();
    const QColor back = qm::colorFromVb(backColour);
    // Different widgets paint from different palette roles, so each colour is set for windows,
    // text fields and buttons alike.
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::Button, back);
    const QColor fore = qm::colorFromVb(foreColour);
    pal.setColor(QPalette::WindowText, fore);
    pal.setColor(QPalette::Text, fore);
    pal.setColor(QPalette::ButtonText, fore);
    // Without this a plain child widget lets its parent show through, and the Window colour would
    // not be seen.
    ctl->setAutoFillBackground(true);
    ctl->setPalette(pal);
}

void FocusControl(QWidget* ctl)
{
    if (!ctl)
        return;
    // Climbs from the control to its window, switching each stack met on the way, the innermost
    // first.
    for (QWidget* page = ctl; page && !page->isWindow(); page = page->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
        if (!stack)
            continue;
        // A tab widget keeps its pages in an inner stack. Switching through the tab widget keeps
        // its tab bar in step with the page shown.
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()); tabs && tabs->indexOf(page) >= 0)
            tabs->setCurrentWidget(page);
        else
            stack->setCurrentWidget(page);
    }
    // Comes last because a widget on a hidden page can't take the focus at once.
    ctl->setFocus(Qt::OtherFocusReason);
}

bool FocusFirstInput(QWidget* area)
{
    if (!area)
        return false;
    // The focus chain is a ring through the whole window, so reaching `area` again ends the
    // search, and widgets outside it are passed over.
    for (QWidget* w = area->nextInFocusChain(); w && w != area; w = w->nextInFocusChain()) {
        // isVisibleTo asks whether the widget would show if `area` did, so this also works before
        // the window is shown.
        if (area->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(area)) {
            w->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}

void SelectAllText(QWidget* ctl)
{
    if (!ctl)
        return;
    FocusControl(ctl);
    if (auto* e = qobject_cast<QLineEdit*>(ctl)) {
        e->setSelection(0, e->text().size());
    } else if (auto* c = qobject_cast<QComboBox*>(ctl)) {
        // A drop-down list has no line edit and only gets the focus.
        if (c->lineEdit())
            c->lineEdit()->setSelection(0, c->lineEdit()->text().size());
    } else if (auto* t = qobject_cast<QTextEdit*>(ctl)) {
        t->selectAll();
    } else if (auto* t = qobject_cast<QPlainTextEdit*>(ctl)) {
        t->selectAll();
    } else if (auto* s = qobject_cast<QAbstractSpinBox*>(ctl)) {
        s->selectAll();
    }
}

void SetTopmost(QWidget* window, bool onTop)
{
    if (!window)
        return;
    window = window->window();
    if (window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == onTop)
        return;
    // Read before the flag changes, since that change hides the window. A window that was hidden
    // stays hidden and just takes the new flag.
    const bool visible = window->isVisible();
    const bool active = window->isActiveWindow();
    const QRect geometry = window->geometry();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changing a window's flags hides it; put it back where it was, still taking the keys if it did.
    if (visible) {
        window->setGeometry(geometry);
        window->show();
        if (active)
            window->activateWindow();
    }
}

void ShowHelpTopic(const QString& helpFile, const QString& topic)
{
    if (helpFile.isEmpty())
        return;
    const QFileInfo info(helpFile);
    // "C:/app/guide.chm" gives the folder "C:/app/guide"; only the last extension is dropped.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath() + QLatin1Char('/') + info.completeBaseName();
    QString page = topic;
    page.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString path = QDir::cleanPath(folder + QLatin1Char('/') + page);
    // cleanPath has resolved any "..", so with the folder "C:/app/guide" the topic "../x.htm"
    // becomes "C:/app/x.htm" and is dropped silently. The closing slash also keeps out a sibling
    // such as "C:/app/guide2", and an empty topic, which leaves just the folder.
    if (!path.startsWith(QDir::cleanPath(folder) + QLatin1Char('/')))
        return;
    if (!QFileInfo::exists(path)) {
        qm::MessageOK(QStringLiteral("Help"), QStringLiteral("The help page \"%1\" was not found. Install the program again to "
                                                             "restore its help.")
                                                  .arg(QDir::toNativeSeparators(path)));
        return;
    }
    qm::OpenDesktopAddress(QUrl::fromLocalFile(path), QStringLiteral("Help"));
}

// The program by keys alone in the real main window on the sample data: the fixture of the keyboard tests.
// Keys go where the keyboard sends them (the focused widget); wizards and modal windows are worked the same
// way, and the data file is read back to check what was stored.
//
//   class MyKeys : public qm::test::KeysTest {};
//   TEST_F(MyKeys, Something)
//   {
//       openWindowsOf({"frmOptions"});                  // these windows open for real instead of being answered
//       onModal("frmOptions", [&](QWidget* options) {   // keys to the modal window while it is open
//           typeKeys("..."); pressKey(Qt::Key_Return);
//       });
//       pressKey(Qt::Key_V, Qt::AltModifier); pressKey(Qt::Key_O);   // opens it (returns once it has closed)
//       EXPECT_EQ(value("SELECT ... AS v FROM ..."), ...);
//   }
#pragma once
#include "realwindowfixture.h"

#include "clsadoaccess.h"
#include "settings/appstate.h"
#include "userinput.h"
#include "wizard/wizardframe.h"

#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QTreeView>
#include <functional>
#include <memory>
#include <vector>

namespace qm::test {

class KeysTest : public RealWindowTest {
protected:
    void SetUp() override
    {
        RealWindowTest::SetUp();
        startProgram({1024, 700});
    }
    void TearDown() override
    {
        m_modalWatch.clear();
        RealWindowTest::TearDown();
    }

    static QString focusName()
    {
        QWidget* w = focused();
        return w ? w->objectName() : QString();
    }
    // Presses Tab (or Shift+Tab) until the widget named `name` has the focus; false when it never does.
    static bool tabTo(const QString& name, int most = 60, bool back = false)
    {
        for (int i = 0; i < most && focusName() != name; ++i)
            pressKey(back ? Qt::Key_Backtab : Qt::Key_Tab);
        return focusName() == name;
    }
    static QVariant value(const QString& sql, const QVariantList& params = {})
    {
        QVariant v;
        gDBAccess->GetField(QStringLiteral("v"), v, QString(), sql, params);
        return v;
    }
    static QWidget* window(const QString& name)
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }
    // A wizard opened from the Wizards menu, with its first step showing.
    qm::shell::WizardFrame* openWizard(const char* action, const char* name)
    {
        QAction* a = main()->MenuAction(QLatin1String(action));
        if (!a)
            return nullptr;
        a->trigger();
        settle();
        return takeWizard(name);
    }
    // The wizard of that name that the program has just opened, made the active window.
    qm::shell::WizardFrame* takeWizard(const char* name)
    {
        auto* wizard = qobject_cast<qm::shell::WizardFrame*>(window(QLatin1String(name)));
        if (wizard)
            qm::test::showActive(wizard);
        settle();
        m_wizard = wizard;
        return wizard;
    }
    static bool gone(const char* name) { return window(QLatin1String(name)) == nullptr; }
    // Keys to the open wizard. It drops and restores its keep-on-top state around each step's check, which
    // shows its window again; the desktop makes it the active window again, the offscreen test platform
    // does not: here the test does.
    void keyToWizard(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        wizardActive();
        pressKey(key, modifiers);
        settle();
    }
    void typeToWizard(const QString& text)
    {
        wizardActive();
        typeKeys(text);
    }
    void wizardActive()
    {
        if (m_wizard && m_wizard->isVisible() && !m_wizard->isActiveWindow())
            qm::test::showActive(m_wizard);
    }
    bool wizardTabTo(const QString& name, int most = 20, bool back = false)
    {
        wizardActive();
        return tabTo(name, most, back);
    }
    QString wizardFocus()
    {
        wizardActive();
        return focusName();
    }

    // Walks a tree by keys (Home, then Down, opening each closed branch with Right) until `found` holds for the
    // current node; false when the walk never gets there.
    static bool arrowTo(QTreeView* tree, const std::function<bool(const QModelIndex&)>& found)
    {
        pressKey(Qt::Key_Home);
        for (int i = 0; i < 400 && !found(tree->currentIndex()); ++i) {
            if (tree->model()->hasChildren(tree->currentIndex()) && !tree->isExpanded(tree->currentIndex()))
                pressKey(Qt::Key_Right);
            pressKey(Qt::Key_Down);
        }
        return found(tree->currentIndex());
    }
    static bool arrowToText(QTreeView* tree, const QString& text)
    {
        return arrowTo(tree, [&](const QModelIndex& i) { return i.data().toString() == text; });
    }

    // The controls under `root` that `presses` presses of Tab from the focused widget never reach: every shown,
    // enabled control that takes Tab, and every flat button (a window that works by keys alone makes them Tab
    // stops). One line each, naming the control.
    static QStringList unreachedByTab(QWidget* root, int presses = 120)
    {
        QSet<QWidget*> wanted;
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisible() || !w->isEnabled() || w->isWindow())
                continue;
            const bool takesTab = (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy() &&
                                  !qobject_cast<QAbstractScrollArea*>(w->parentWidget()) && !w->inherits("QScrollBar");
            if (takesTab || w->inherits("vbuFlatTextButton"))
                wanted.insert(w);
        }
        QSet<QWidget*> reached;
        for (int i = 0; i < presses; ++i) {
            reached.insert(focused());
            pressKey(Qt::Key_Tab);
        }
        QStringList missed;
        for (QWidget* w : std::as_const(wanted))
            if (!reached.contains(w))
                missed << qm::test::realwindow::WidgetPath(w);
        missed.sort();
        return missed;
    }

    // The windows of these kinds (the names they ask the dialog seam with) open for real, as without a
    // seam; every other dialog gets its default answer, recorded as before.
    void openWindowsOf(const QStringList& kinds)
    {
        dialogs->setHandler([kinds](const qm::DialogRequest& req) {
            qm::DialogAnswer a;
            if (kinds.contains(req.kind)) {
                a.showWindow = true;
                return a;
            }
            a.value = req.defaultAnswer.isValid() ? req.defaultAnswer : QVariant(req.defaultText);
            a.cancelled = !req.defaultAnswer.isValid() && req.defaultText.isNull();
            return a;
        });
    }
    // Once the modal window named `name` shows (the keys that open it return only when it has closed), it is
    // made the active window and `steps` work it; a window they leave open fails the test and is closed, so
    // no test waits for ever. Steps may watch for a window that they open in turn.
    void onModal(const QString& name, std::function<void(QWidget*)> steps)
    {
        m_modalWatch.push_back(std::make_unique<QTimer>());
        QTimer* timer = m_modalWatch.back().get();
        timer->setInterval(10);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, name, steps = std::move(steps)] {
            QPointer<QWidget> w = QApplication::activeModalWidget();
            if (!w || w->objectName() != name)
                return;
            timer->stop();
            qm::test::showActive(w);
            settle();
            steps(w);
            settle();
            if (w && w->isVisible()) {
                ADD_FAILURE() << name.toStdString() << " is still open";
                if (auto* dialog = qobject_cast<QDialog*>(w.data()))
                    dialog->reject();
                else
                    w->close();
                if (w && w->isVisible())
                    w->hide(); // a window that refuses to close (ends its modal loop all the same)
            }
        });
        timer->start();
    }
    // True once the window of the last `onModal` has shown and its steps have run.
    bool modalDone() const { return !m_modalWatch.empty() && !m_modalWatch.back()->isActive(); }

    QPointer<qm::shell::WizardFrame> m_wizard;
    std::vector<std::unique_ptr<QTimer>> m_modalWatch;
};

} // namespace qm::test

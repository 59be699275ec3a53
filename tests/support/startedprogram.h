// The program as the user starts it: the start-up on a program folder of the test's own (the template as
// "Data/qm.mdb", which the test may fill first through `data`; "ndb.mdb"; the pictures), every section's
// real page and side bar in the real main window, shown at a desktop size; and the user's ways in: toolbar
// buttons, side-bar links and controls clicked with the mouse, keys typed into the widget that has the focus.
// Tests that include this link qmvell_app.
#pragma once
#include "qmtest.h"

#include "clsadoaccess.h"
#include "mainwindow/frmmain.h"
#include "passwordhash.h"
#include "qmglobal.h"
#include "sections/sectionpage.h"
#include "settings/appstate.h"
#include "settings/commandline.h"
#include "startup.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolBar>

namespace qm::test {

// Copies the build's program-folder pictures (toolbar, splash, product) into a test's program folder.
inline void copyStagedPictures(const QString& programFolder)
{
    const QString from = stageDir() + QStringLiteral("/images");
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = programFolder + QStringLiteral("/images/") + QDir(from).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::copy(file, target);
    }
}

class StartedProgramTest : public QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        QDir(folder()).mkpath(QStringLiteral("Data"));
        ASSERT_FALSE(copyTemplate(folder() + QStringLiteral("/Data"), QStringLiteral("qm.mdb")).isEmpty());
        ASSERT_FALSE(copyTemplate(folder(), QStringLiteral("ndb.mdb")).isEmpty());
        copyStagedPictures(folder());
        qm::shell::setCommandLineArguments({});
        qm::shell::setSplashMinimumMs(0);
        qm::setFilePasswordIterations(2000);
        data.setFilePath(folder() + QStringLiteral("/Data/"));
        data.setFileName(QStringLiteral("qm.mdb"));
        data.setPassword(qm::dataFilePassword());
    }
    void TearDown() override
    {
        data.Disconnect();
        qm::shell::EndApplication();
        qm::shell::setSplashMinimumMs(4000);
        qm::setFilePasswordIterations(0);
        QmTest::TearDown();
    }

    // Fills the data file before the start (`data` lets it go again when the program starts).
    void prepare(const QString& sql, const QVariantList& params = {})
    {
        ASSERT_EQ(data.RunCommand(sql, params), 0) << sql.toStdString();
    }
    // Starts the program and shows its window at 1280 x 900.
    void start()
    {
        data.Disconnect();
        ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
        main = qm::shell::StartedMainWindow();
        ASSERT_TRUE(main);
        main->resize(1280, 900);
        main->show();
        QApplication::setActiveWindow(main);
        QCoreApplication::processEvents();
    }
    // A value read from the running program's data file (its own data-access object).
    QVariant value(const QString& sql, const QVariantList& params = {}) const
    {
        if (!gDBAccess || gDBAccess->RunCommand(sql, params) != 0 || gDBAccess->RecordSet()->Eof())
            return {};
        return gDBAccess->RecordSet()->Fields(0);
    }

    // A left click in the middle of a widget, as the mouse makes it.
    static void click(QWidget* w)
    {
        ASSERT_TRUE(w);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        QCoreApplication::processEvents();
    }
    // The toolbar button of a section ("Home", "Assets", "Loans", ...).
    void toolbar(const QString& button)
    {
        auto* action = main->findChild<QAction*>(QStringLiteral("tbrNav_") + button);
        ASSERT_TRUE(action) << button.toStdString();
        click(main->Toolbar()->widgetForAction(action));
    }
    // Link `index` of the side bar on show.
    void sideBarLink(int index)
    {
        qm::shell::NavBarForm* bar = main->NavBar(main->GetActiveNavBarForm());
        ASSERT_TRUE(bar);
        ASSERT_LT(index, bar->lblSideBarActions().size());
        click(bar->lblSideBarActions().at(index));
    }
    // A menu command by its item's name, as choosing it does.
    void menu(const QString& item)
    {
        QAction* action = main->MenuAction(item);
        ASSERT_TRUE(action) << item.toStdString();
        action->trigger();
        QCoreApplication::processEvents();
    }
    // Puts the focus into a box (a click for a text box, Tab's focus for a list, whose click would open it) and
    // types into what has the focus; a combo box takes the keys itself.
    static void type(QWidget* w, const QString& text)
    {
        ASSERT_TRUE(w);
        QApplication::setActiveWindow(w->window());
        if (w->inherits("QLineEdit"))
            QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        else
            w->setFocus(Qt::TabFocusReason);
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        if (w->inherits("QComboBox") || !(target == w || w->isAncestorOf(target)))
            target = w;
        QTest::keyClicks(target, text);
        QCoreApplication::processEvents();
    }
    // Selects everything in the focused box and types over it.
    static void retype(QWidget* w, const QString& text)
    {
        type(w, QString());
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : w;
        QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(target, Qt::Key_Delete);
        type(w, text);
    }
    static void key(QWidget* w, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(w, k, modifiers);
        QCoreApplication::processEvents();
    }

    clsADOAccess data;
    qm::shell::frmMain* main = nullptr;
};

} // namespace qm::test

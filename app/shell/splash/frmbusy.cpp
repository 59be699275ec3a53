// The busy box (see frmbusy.h).
#include "splash/frmbusy.h"

#include "splash/productinfo.h"

#include "validation/validateform.h"
#include "visual.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// Shows a small box without waiting and keeps the main window disabled until the caller's work is
// done. Display and CloseForm act on the same m_mainWindow, and the work runs between the two
// calls. CloseForm also ends the object's life, because the box deletes itself on close: create it
// with new and do not use it afterwards.
frmBusy::frmBusy(QWidget* mainWindow)
    : QDialog(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_mainWindow(mainWindow)
{
    setObjectName(QStringLiteral("frmBusy"));
    setAttribute(Qt::WA_DeleteOnClose);
    qm::shell::applyShellLook(this);
    setWindowTitle(QStringLiteral("Processing"));
    setFixedSize(qm::twipsToPixelsX(3720), qm::twipsToPixelsY(1110));
    auto* label = new QLabel(QStringLiteral("Processing..."), this);
    label->setObjectName(QStringLiteral("lblProcessing"));
    label->setAlignment(Qt::AlignCenter);
    QFont big = qm::formFont(14.25, true);
    label->setFont(big);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, qm::colorFromVb(0x004040));
    label->setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (!m_mainWindow) {
        // The first top-level window named "frmMain" is taken; if there is none, the pointer stays
        // null and no window is disabled.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("frmMain")) {
                m_mainWindow = w;
                break;
            }
    }
}

void frmBusy::Display()
{
    SetHourglass(m_mainWindow, true, this);
    if (m_mainWindow)
        m_mainWindow->setEnabled(false);
    show();
    // Lets the box paint now, since a blocking request would hold up the event loop; clicks and
    // keys stay queued.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmBusy::CloseForm()
{
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    SetHourglass(m_mainWindow, false);
    close();
}

void frmBusy::keyPressEvent(QKeyEvent* event)
{
    // Escape must not remove the box while the request runs.
    event->accept();
}

// The "Working" window of the inventory and contact imports (see frmworking.h).
#include "frmworking.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "visual.h"

// Builds a small fixed-size, modeless window around one centred label. The caller shows it with
// showWorking() before starting its work and closes it afterwards, since nothing here does.
frmWorking::frmWorking(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmWorking"));
    setWindowTitle(QStringLiteral("Working"));
    setModal(false);
    setFixedSize(qm::twipsToPixelsX(3960), qm::twipsToPixelsY(825));
    auto* label = new QLabel(QStringLiteral("Importing..."), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setAlignment(Qt::AlignCenter);
    QFont font = qm::formFont(14.25, true);
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, QColor(64, 64, 0));
    label->setPalette(pal);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

void frmWorking::showWorking()
{
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // Pending paint events run now, while clicks and keys stay queued, so the user cannot set off
    // another action from inside this call.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

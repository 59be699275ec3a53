// Start-up of the main program (the full sequence grows here as the shell is built).
#include "startup.h"

#include "mainwindow/frmmain.h"
#include "qmglobal.h"

#include <QApplication>

namespace qm::shell {

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(qm::kProductName);
    // Until the full start-up sequence is in place: the main window on the default data file.
    if (!LoadMainWindow(QStringLiteral("qm.mdb")))
        return 1;
    return app.exec();
}

} // namespace qm::shell

// Start-up of the main program (the full sequence grows here as the shell is built).
#include "startup.h"

#include "qmglobal.h"

#include <QApplication>
#include <QMainWindow>

namespace qm::shell {

int RunProgram(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(qm::kProductName);
    QMainWindow window;
    window.setWindowTitle(qm::kProductName);
    window.resize(1024, 700);
    window.show();
    return app.exec();
}

} // namespace qm::shell

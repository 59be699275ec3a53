// The "Working" window of the inventory and contact imports: a small tool window with the words
// "Importing..." that stands on the screen while the import runs. It has no Cancel: those imports are short.
#pragma once
#include <QDialog>

class frmWorking : public QDialog {
    Q_OBJECT
public:
    explicit frmWorking(QWidget* parent = nullptr);
    // Shows the window without blocking and lets it paint once.
    void showWorking();
};

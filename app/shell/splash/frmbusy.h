// The busy box: "Processing..." over a main window that takes no input while a long request to a web service
// runs. Callers pair Display and CloseForm around the request.
#pragma once
#include <QDialog>
#include <QPointer>

class frmBusy : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` is the window to block (the program's main window when null).
    explicit frmBusy(QWidget* mainWindow = nullptr);
    // Shows the box without waiting, with the busy pointer, and disables the main window.
    Q_INVOKABLE void Display();
    // Gives the main window back (enabled, normal pointer) and unloads the box.
    Q_INVOKABLE void CloseForm();

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    QPointer<QWidget> m_mainWindow;
};

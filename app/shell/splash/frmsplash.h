// The splash screen that covers the start-up: the product picture, the application title and the version.
// It has no buttons and does not react to input.
#pragma once
#include <QDialog>

class QLabel;

class frmSplash : public QDialog {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);
    QLabel* lblProductName() const { return m_productName; }
    QLabel* lblVersion() const { return m_version; }

protected:
    void keyPressEvent(class QKeyEvent* event) override;

private:
    QLabel* m_productName;
    QLabel* m_version;
};

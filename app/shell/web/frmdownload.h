// The progress box shown while the program downloads from the maker's service.
#pragma once
#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

class frmDownload : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool CancelFlag MEMBER CancelFlag)
public:
    explicit frmDownload(QWidget* parent = nullptr);
    void setStatusText(const QString& text);
    void setProgress(int percent);
    int progress() const;
    QString statusText() const;

    // Set by the Cancel button; downloads that can stop between steps poll and clear it.
    bool CancelFlag = false;

private:
    QLabel* m_label1;
    QLabel* m_statusText;
    QProgressBar* m_progressBar;
    QWidget* m_cancel;
};

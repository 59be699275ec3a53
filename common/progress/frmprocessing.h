// The small progress window that long work through a file or a table shows: a status line, a bar from 0 to
// 100 and a Cancel button. The work stays with the caller, which drives the bar and reads `Cancel` between two
// units of work; the window processes pending events whenever it is updated, so it stays painted and a click
// on Cancel is taken while the caller's loop runs.
#pragma once
#include <QDialog>
#include <QElapsedTimer>
#include <functional>

class QLabel;
class QProgressBar;
class vbuFlatTextButton;

namespace qm {

// How a reader of outside files reports how far it is: the per cent done (0 to 100). The answer is false when
// the user asked to stop, and the reader then stops before its next record.
using ProgressCallback = std::function<bool(int percent)>;

} // namespace qm

class frmProcessing : public QDialog {
    Q_OBJECT
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)

public:
    explicit frmProcessing(QWidget* parent = nullptr);

    bool Cancel() const { return m_cancel; }
    void setCancel(bool value) { m_cancel = value; }

    // Raise error 380 for a bar value outside 0 to 100.
    void SetStatus(const QString& strDoing, int intComplete);
    void Display(const QString& strDoing, int intComplete, bool CancelAvailable = true);
    // A value above 100 shows a full bar; below 0 raises error 380.
    void SetComplete(int intComplete);

    QString statusText() const;
    int complete() const;

    // A progress callback over this window for readers of outside files. The bar and the event processing
    // are updated at most every `intervalMs` milliseconds or when the per cent changes, so that a run over
    // 100,000 records stays fast while the window still answers within a fraction of a second.
    qm::ProgressCallback progressCallback(int intervalMs = 40);

private:
    void pump();

    bool m_cancel = false;
    QLabel* m_doing = nullptr;
    QProgressBar* m_bar = nullptr;
    vbuFlatTextButton* m_cancelButton = nullptr;
};

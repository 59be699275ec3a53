// The progress window of long imports and batch runs (see frmprocessing.h).
#include "frmprocessing.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "controls/vbuflattextbutton.h"
#include "errorlog.h"
#include "visual.h"

namespace {
// Drives a modeless progress window from the caller's own loop: an update checks the value,
// changes the label or bar, then processes pending events so that painting and clicks get through.
// A click on Cancel only sets m_cancel, which the caller reads directly or as the false result of
// the progress callback. Nothing here clears the flag by itself, so a window used again needs
// setCancel(false) first.
constexpr long kInvalidPropertyValue = 380;

// Negative values raise in both modes. With capAbove a value over 100 passes and the caller has to
// cap it: 101 raises from SetStatus but not from SetComplete.
void checkRange(int value, bool capAbove)
{
    if (value < 0 || (!capAbove && value > 100))
        qm::RaiseError(kInvalidPropertyValue, QStringLiteral("Invalid property value"), QStringLiteral("frmProcessing"));
}
} // namespace

frmProcessing::frmProcessing(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // The style sheet below selects on this object name; changing only one of them loses the
    // border.
    setObjectName(QStringLiteral("frmProcessing"));
    setModal(false);
    setFixedSize(qm::twipsToPixelsX(4260), qm::twipsToPixelsY(1665));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(239, 239, 231));
    setPalette(pal);
    // A fixed thin border: the window has no frame of its own.
    setStyleSheet(QStringLiteral("QDialog#frmProcessing { border: 1px solid #808080; }"));

    m_doing = new QLabel(this);
    m_doing->setObjectName(QStringLiteral("lblDoingText"));
    m_doing->setAlignment(Qt::AlignCenter);
    QFont bold = qm::formFont(8.25, true);
    m_doing->setFont(bold);
    QPalette lp = m_doing->palette();
    lp.setColor(QPalette::WindowText, QColor(0, 0, 128));
    m_doing->setPalette(lp);
    m_doing->setGeometry(0, qm::twipsToPixelsY(200), width(), qm::twipsToPixelsY(255));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setGeometry(qm::twipsToPixelsX(120), qm::twipsToPixelsY(840), qm::twipsToPixelsX(3975), qm::twipsToPixelsY(255));

    m_cancelButton = new vbuFlatTextButton(this);
    m_cancelButton->setObjectName(QStringLiteral("cmdCancel"));
    m_cancelButton->setButtonText(QStringLiteral("Cancel"));
    QFont plain = qm::formFont();
    m_cancelButton->setCaptionFont(plain);
    const int bw = qm::twipsToPixelsX(1215);
    m_cancelButton->setGeometry((width() - bw) / 2, qm::twipsToPixelsY(1320), bw, qm::twipsToPixelsY(255));
    // Clicking only raises the flag; the caller stops at its next check and closes the window.
    connect(m_cancelButton, &vbuFlatTextButton::Click, this, [this] { m_cancel = true; });
}

void frmProcessing::pump()
{
    // User input is included, or a Cancel click would never arrive; other handlers can therefore
    // run before an update returns.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

void frmProcessing::SetStatus(const QString& strDoing, int intComplete)
{
    // Checked before the widgets change, so a refused value leaves the old text and bar in place.
    checkRange(intComplete, false);
    m_doing->setText(strDoing);
    m_bar->setValue(intComplete);
    pump();
}

void frmProcessing::Display(const QString& strDoing, int intComplete, bool CancelAvailable)
{
    Q_UNUSED(CancelAvailable) // the Cancel button is offered in every case
    SetStatus(strDoing, intComplete);
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    pump();
}

void frmProcessing::SetComplete(int intComplete)
{
    checkRange(intComplete, true);
    m_bar->setValue(qMin(intComplete, 100));
    pump();
}

QString frmProcessing::statusText() const { return m_doing->text(); }
int frmProcessing::complete() const { return m_bar->value(); }

qm::ProgressCallback frmProcessing::progressCallback(int intervalMs)
{
    // The timer and last value are shared because a std::function can be copied: the copies then
    // keep one throttle. The window is captured as a plain pointer and must outlive them.
    auto timer = std::make_shared<QElapsedTimer>();
    auto last = std::make_shared<int>(-1);
    return [this, timer, last, intervalMs](int percent) {
        if (m_cancel)
            return false;
        // With 40 ms, a repeat of 12 per cent after 10 ms is skipped, while 13 per cent, or 12
        // again after 40 ms, updates the window.
        if (percent != *last || !timer->isValid() || timer->elapsed() >= intervalMs) {
            *last = percent;
            timer->start();
            SetComplete(qMax(0, percent));
        }
        // SetComplete may just have processed a click on Cancel, so the flag is read again.
        return !m_cancel;
    };
}

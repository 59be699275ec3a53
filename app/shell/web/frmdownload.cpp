// The download progress box: "Currently:" with the step, a bar and Cancel.
#include "frmdownload.h"

#include "visual.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include "controls/vbuflattextbutton.h"

// Builds a fixed-size box that shows a download's step and percentage and records a wish to
// cancel. The code running the download drives it through setStatusText and setProgress, and reads
// CancelFlag between steps. The box neither stops the download nor closes itself on Cancel. Its
// child widgets are owned by the dialog through Qt's parent link.
frmDownload::frmDownload(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmDownload"));
    setWindowTitle(QStringLiteral("Downloading..."));
    setModal(false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);
    setAutoFillBackground(true);
    setFixedSize(qm::twipsToPixelsX(5130), qm::twipsToPixelsY(1605));

    auto* grid = new QGridLayout(this);
    m_label1 = new QLabel(QStringLiteral("Currently:"), this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = m_label1->font();
    bold.setBold(true);
    m_label1->setFont(bold);
    m_statusText = new QLabel(QStringLiteral("Connecting..."), this);
    m_statusText->setObjectName(QStringLiteral("StatusText"));
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("ProgressBar"));
    m_progressBar->setRange(0, 100);
    m_progressBar->setValue(0);
    auto* cancel = new vbuFlatTextButton(this);
    cancel->setObjectName(QStringLiteral("cmdCancel"));
    cancel->setButtonText(QStringLiteral("Cancel"));
    m_cancel = cancel;
    // The click does no more than raise the flag. It is delivered by the event loop, so events
    // must be processed during the download for Cancel to be noticed.
    connect(cancel, &vbuFlatTextButton::Click, this, [this]() { CancelFlag = true; });
    grid->addWidget(m_label1, 0, 0);
    grid->addWidget(m_statusText, 0, 1, 1, 2);
    grid->addWidget(m_progressBar, 1, 0, 1, 3);
    grid->addWidget(cancel, 2, 2);
}

void frmDownload::setStatusText(const QString& text)
{
    m_statusText->setText(text);
}

void frmDownload::setProgress(int percent)
{
    // QProgressBar ignores a value outside its range, so the percentage is clamped first: 120
    // shows as 100 and -5 as 0.
    m_progressBar->setValue(qBound(0, percent, 100));
}

int frmDownload::progress() const
{
    return m_progressBar->value();
}

QString frmDownload::statusText() const
{
    return m_statusText->text();
}

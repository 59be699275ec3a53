// The tip of the day (see frmtip.h).
#include "splash/frmtip.h"

#include "settings/settings.h"
#include "splash/productinfo.h"

#include "dialogseam.h"
#include "visual.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Shows one tip at a time from a TipList, which holds the lines and decides which is current; the
// dialog only asks it to step and then copies the current tip into the label. The constructor
// loads the file and fills the label, so Display can pass the text to the dialog seam before any
// window is shown. The start-up box writes straight to gDefaultShowTips, which building the dialog
// switches on.
frmTip::frmTip(QWidget* parent, const QString& tipFile, std::function<int(int)> random)
    : QDialog(parent), m_tips(std::move(random))
{
    setObjectName(QStringLiteral("frmTip"));
    qm::shell::applyShellLook(this);
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);
    resize(qm::twipsToPixelsX(6390), qm::twipsToPixelsY(3135));

    auto* band = new QFrame(this);
    band->setObjectName(QStringLiteral("Shape1"));
    band->setFixedWidth(qm::twipsToPixelsX(600));
    band->setAutoFillBackground(true);
    QPalette bandPal = band->palette();
    bandPal.setColor(QPalette::Window, qm::colorFromVb(0xC0C0C0));
    band->setPalette(bandPal);

    auto* heading = new QLabel(QStringLiteral("Did you know..."), this);
    heading->setObjectName(QStringLiteral("lblTipHeading"));
    QFont bold = font();
    bold.setBold(true);
    heading->setFont(bold);
    m_tipText = new QLabel(this);
    m_tipText->setObjectName(QStringLiteral("lblTipText"));
    m_tipText->setWordWrap(true);
    m_tipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_showAtStartup = new QCheckBox(QStringLiteral("&Show Tips at Startup"), this);
    m_showAtStartup->setObjectName(QStringLiteral("chkLoadTipsAtStartup"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    m_next = new QPushButton(QStringLiteral("Next Tip"), this);
    m_next->setObjectName(QStringLiteral("cmdNextTip"));
    m_previous = new QPushButton(QStringLiteral("Previous Tip"), this);
    m_previous->setObjectName(QStringLiteral("cmdPreviousTip"));

    auto* text = new QVBoxLayout;
    text->addWidget(heading);
    text->addWidget(m_tipText, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_next);
    buttons->addWidget(m_previous);
    buttons->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(band);
    top->addLayout(text, 1);
    top->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(m_showAtStartup);

    // The setting follows the box at once and does not wait for OK, so a cleared box counts
    // however the dialog is closed. Connected before the box is first ticked below.
    connect(m_showAtStartup, &QCheckBox::toggled, this, [](bool on) { gDefaultShowTips = on; });
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_next, &QPushButton::clicked, this, &frmTip::cmdNextTip_Click);
    connect(m_previous, &QPushButton::clicked, this, &frmTip::cmdPreviousTip_Click);

    // The load: ticking the box switches the setting on; the user clears it to stop the tips.
    m_showAtStartup->setChecked(true);
    gDefaultShowTips = true;
    // LoadTips already picks a random tip, so the label can be filled straight after it.
    m_tips.LoadTips(tipFile.isEmpty() ? qm::shell::tipFilePath() : tipFile);
    DisplayCurrentTip();
}

void frmTip::DisplayCurrentTip()
{
    // With no tips the label keeps its text, which is empty after a failed load. If tips were
    // given through setTips and no step was taken yet, the index is still 0 and the label is
    // cleared.
    if (m_tips.count() > 0)
        m_tipText->setText(m_tips.currentTip());
}

void frmTip::cmdNextTip_Click()
{
    m_tips.NextTip();
    DisplayCurrentTip();
}

void frmTip::cmdPreviousTip_Click()
{
    m_tips.PreviousTip();
    DisplayCurrentTip();
}

void frmTip::keyPressEvent(QKeyEvent* event)
{
    // Escape counts as OK here, where QDialog would reject. Only keys that the focused control has
    // not used itself arrive at this point.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

void frmTip::Display()
{
    qm::DialogRequest request;
    request.kind = QStringLiteral("frmTip");
    request.title = windowTitle();
    request.text = m_tipText->text();
    request.buttons = {QStringLiteral("OK")};
    request.defaultAnswer = 0;
    request.extra.insert(QStringLiteral("showAtStartup"), m_showAtStartup->isChecked());
    // An answer takes the place of the modal loop. Changing the box fires toggled, so
    // gDefaultShowTips follows just as for a click; an answer that is not a Bool leaves both as
    // they are.
    if (auto answer = qm::DialogSeam::intercept(request)) {
        // A scripted answer may clear the start-up switch, as a user would before OK.
        if (answer->value.typeId() == QMetaType::Bool)
            m_showAtStartup->setChecked(answer->value.toBool());
        return;
    }
    exec();
}

namespace qm::shell {

void ShowTipOfTheDay(QWidget* owner)
{
    // A new dialog each time: the file is read again and the start-up switch is ticked again, even
    // if the user cleared it before.
    frmTip tip(owner);
    tip.Display();
}

} // namespace qm::shell

// The splash screen (see frmsplash.h).
#include "splash/frmsplash.h"

#include "splash/productinfo.h"

#include "qmglobal.h"
#include "visual.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

// Builds a frameless window with the picture on the left and the title and version on the right,
// then centres it on the primary screen. The constructor sets everything, so the owner only has to
// show it and later delete it; closing merely hides it, as it does not delete itself.
frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    qm::shell::applyShellLook(this);
    setFixedSize(qm::twipsToPixelsX(7455), qm::twipsToPixelsY(4650));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("imgLogo"));
    picture->setPixmap(qm::shell::productPicture());
    picture->setAlignment(Qt::AlignCenter);

    m_productName = new QLabel(this);
    m_productName->setObjectName(QStringLiteral("lblProductName"));
    QFont titleFont = qm::formFont(18, true);
    m_productName->setFont(titleFont);
    m_productName->setWordWrap(true);
    QPalette titlePal = m_productName->palette();
    // Visual Basic colours hold blue in the high byte, then green, then red, so 0x400000 is a dark
    // blue.
    titlePal.setColor(QPalette::WindowText, qm::colorFromVb(0x400000));
    m_productName->setPalette(titlePal);
    m_productName->setText(qm::kProductTitle);

    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    QFont versionFont = qm::formFont(9.75, true);
    m_version->setFont(versionFont);
    m_version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_version->setText(QStringLiteral("version ") + qm::shell::versionNumberText());

    auto* text = new QVBoxLayout;
    text->addStretch(1);
    text->addWidget(m_productName);
    text->addStretch(1);
    text->addWidget(m_version);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(text, 1);

    // The fixed size is already set, so rect() is right before the first show. On a free area of
    // 1920 by 1040, a splash of 497 by 310 goes to 959 - 248 = 711 and 519 - 154 = 365.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::keyPressEvent(QKeyEvent* event)
{
    // Escape would close a dialog; the splash goes only when the start-up unloads it.
    event->accept();
}

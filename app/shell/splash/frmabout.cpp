// The about box (see frmabout.h).
#include "splash/frmabout.h"

#include "settings/settings.h"
#include "splash/productinfo.h"

#include "dialogseam.h"
#include "qmglobal.h"
#include "visual.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Builds a fixed-size dialog that shows the product picture beside the title, the version and the
// user name held in gOnlineUsername. The constructor fills the labels, so the user name is the one
// known when the box is built. Display reads the version and user name back from those labels for
// the dialog seam, and enters the modal loop only when the seam gives no answer. ShowAbout builds
// a new box for each call and lets it go when Display returns.
frmAbout::frmAbout(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    qm::shell::applyShellLook(this);
    setFixedSize(qm::twipsToPixelsX(8340), qm::twipsToPixelsY(4905));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, false);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("picIcon"));
    // A missing image file gives a null pixmap, which scales to another null pixmap, so the label
    // just stays empty.
    picture->setPixmap(qm::shell::productPicture().scaledToHeight(qm::twipsToPixelsY(2400), Qt::SmoothTransformation));

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    // Copied after applyShellLook has set the window's look, so the title keeps its font family
    // and changes only size and weight.
    QFont titleFont = font();
    titleFont.setPointSizeF(12);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_version = new QLabel(this);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_username = new QLabel(this);
    m_username->setObjectName(QStringLiteral("lblUsername"));
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    auto makeLine = [this](const char* name) {
        auto* line = new QFrame(this);
        line->setObjectName(QString::fromLatin1(name));
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    auto* text = new QVBoxLayout;
    text->addWidget(m_title);
    text->addWidget(m_version);
    text->addWidget(makeLine("Line1"));
    text->addWidget(m_username);
    text->addStretch(1);
    text->addWidget(makeLine("Line2"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    text->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addWidget(picture);
    layout->addLayout(text, 1);

    // The load.
    m_version->setText(QStringLiteral("Version ") + qm::shell::versionNumberText() + QStringLiteral(" SP2"));
    m_title->setText(qm::kProductTitle);
    setWindowTitle(QStringLiteral("About ") + qm::kProductTitle);
    m_username->setText(QStringLiteral("Username: ") + gOnlineUsername);
}

void frmAbout::Display()
{
    qm::DialogRequest request;
    request.kind = QStringLiteral("frmAbout");
    request.title = windowTitle();
    // Two lines, such as "Version 2.0.0 SP2" above "Username: " and the account's name.
    request.text = m_version->text() + QLatin1Char('\n') + m_username->text();
    request.buttons = {QStringLiteral("OK")};
    request.defaultAnswer = 0;
    if (qm::DialogSeam::intercept(request))
        return;
    exec();
}

namespace qm::shell {

void ShowAbout(QWidget* owner)
{
    frmAbout box(owner);
    box.Display();
}

} // namespace qm::shell

// The welcome page (see frmuserwelcome.h).
#include "home/frmuserwelcome.h"

#include "analysis/sectionlinks.h"
#include "dialogs/messagedialogs.h"
#include "home/welcomepictures.h"
#include "mainwindow/frmmain.h"
#include "qmglobal.h"
#include "sections/sectionfactory.h"
#include "splash/productinfo.h"
#include "visual.h"
#include "web/shellcommands.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

// Shows the welcome page: a banner over three large picture buttons with descriptive text. Each
// button is two labels at the same place, a normal picture and a highlighted one, swapped by
// showing and hiding. The constructor puts an event filter on these labels, and eventFilter turns
// hover, focus, key and mouse events into picture changes or a call to the button's handler.
// ShowNormalPictures is the common reset and respects m_keyFocus, the picture that Tab last gave
// the focus. The handlers pass the work to the main window and do nothing further without one.
QM_REGISTER_FORM("frmUserWelcome", frmUserWelcome)

using qm::analysis::PlaceTwips;
using qm::shell::frmMain;

frmUserWelcome::frmUserWelcome(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmUserWelcome"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);
    setFont(qm::analysis::PageFont(8.25, false));
    // Without tracking, mouseMoveEvent would run only while a mouse button is held down.
    setMouseTracking(true);

    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    const QPixmap banner = qm::shell::productPicture();
    // A null banner leaves the label empty but still in its place. At 96 dots per inch 15 twips
    // make a pixel, so the picture is scaled to 100 pixels high inside a label of 104.
    if (!banner.isNull())
        logo->setPixmap(banner.scaledToHeight(qm::twipsToPixelsY(1500), Qt::SmoothTransformation));
    PlaceTwips(logo, 240, 0, 7500, 1560);

    // The tops are 1680 twips apart and each picture is 1575 high, which leaves a gap of 105
    // between buttons.
    const struct {
        const char* name;
        const char* caption;
        int top;
        void (frmUserWelcome::*click)();
        const char* descName;
        const char* desc;
    } buttons[] = {
        {"vbuTTBLearnAbout", "Learn about Quillmoor Vellmark", 1800, &frmUserWelcome::vbuTTBLearnAbout_Click, "lblDescLearn",
         "Learn all about managing your properties, review performance and decide what investments are best for you."},
        {"vbuTTBRunWizard", "Run the getting-started wizard", 3480, &frmUserWelcome::vbuTTBRunWizard_Click, "lblDescWizard",
         "Get started the easy way by letting Quillmoor Vellmark walk you through setting up key parts of your data file."},
        {"vbuTTBSample", "Open the sample database", 5160, &frmUserWelcome::vbuTTBSample_Click, "lblDescCharts",
         "Review a sample database to see the kind of information that can be stored and analysed."},
    };
    for (const auto& b : buttons) {
        PictureButton button;
        button.click = b.click;
        // The normal picture is created first, so the highlighted one lies above it and covers it
        // when both are visible.
        for (int index : {0, 1}) {
            auto* picture = new QLabel(this);
            // Both pictures of a button carry the same object name; the Index property tells them
            // apart.
            picture->setObjectName(QString::fromLatin1(b.name));
            picture->setProperty("Index", index);
            picture->setPixmap(qm::home::WelcomeButtonPicture(QString::fromLatin1(b.caption), index == 1));
            picture->setCursor(Qt::PointingHandCursor);
            picture->setAttribute(Qt::WA_Hover);
            picture->installEventFilter(this);
            PlaceTwips(picture, 240, b.top, 7500, 1575);
            picture->setVisible(index == 0);
            // The normal picture is the button's Tab stop: Return, Enter or Space press it, and while Tab has put
            // the focus there the highlighted picture shows over it.
            if (index == 0)
                picture->setFocusPolicy(Qt::StrongFocus);
            (index == 0 ? button.normal : button.lit) = picture;
        }
        // Added only once both pointers are set, because the loops over m_buttons use them
        // unchecked.
        m_buttons.append(button);
        auto* desc = new QLabel(QString::fromLatin1(b.desc), this);
        desc->setObjectName(QString::fromLatin1(b.descName));
        desc->setWordWrap(true);
        // On the button, under its caption beside the arrow.
        desc->setGeometry(qm::home::WelcomeButtonDescriptionArea().translated(button.normal->pos()));
        // The text is a sibling lying over the picture, so a click on it does not reach the
        // picture's filter; it gets the filter itself and is recognised through m_wizardText.
        if (b.click == &frmUserWelcome::vbuTTBRunWizard_Click) {
            m_wizardText = desc;
            desc->setCursor(Qt::PointingHandCursor);
            desc->installEventFilter(this);
        }
        desc->raise();
    }
}

// Index 0 gives the normal picture, any other index the highlighted one; an unknown name gives
// null.
QLabel* frmUserWelcome::ButtonPicture(const QString& name, int index) const
{
    for (const PictureButton& b : m_buttons)
        if (b.normal->objectName() == name)
            return index == 0 ? b.normal : b.lit;
    return nullptr;
}

void frmUserWelcome::ShowNormalPictures()
{
    // With m_keyFocus null every highlight goes out; otherwise the focused button keeps its own.
    // The normal pictures are shown again because hovering may have hidden one.
    for (const PictureButton& b : m_buttons) {
        b.lit->setVisible(b.normal == m_keyFocus);
        b.normal->show();
    }
}

bool frmUserWelcome::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_wizardText && event->type() == QEvent::MouseButtonRelease) {
        vbuTTBRunWizard_Click();
        return true;
    }
    for (const PictureButton& b : m_buttons) {
        if (watched != b.normal && watched != b.lit)
            continue;
        switch (event->type()) {
        case QEvent::Enter:
            if (watched == b.normal) {
                // Resetting first puts out a highlight left on another button, so hovering lights
                // one button besides the focused one.
                ShowNormalPictures();
                // The focused picture stays (under the highlighted one), so the focus stays on the button.
                if (b.normal != m_keyFocus)
                    b.normal->hide();
                b.lit->show();
            }
            break;
        // Leave counts only for the highlighted picture. The normal one also gets a Leave when it
        // is hidden under the pointer, and reacting to that would undo the highlight at once.
        case QEvent::Leave:
            // Off the button: its normal picture comes back.
            if (watched == b.lit) {
                b.lit->setVisible(b.normal == m_keyFocus);
                b.normal->show();
            }
            break;
        case QEvent::FocusIn:
            if (watched == b.normal) {
                const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
                // Strong focus also accepts clicks, but only focus that arrives by Tab or
                // Shift+Tab lights the button.
                if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
                    m_keyFocus = b.normal;
                    ShowNormalPictures();
                }
            }
            break;
        case QEvent::FocusOut:
            if (watched == b.normal && m_keyFocus == b.normal) {
                m_keyFocus = nullptr;
                ShowNormalPictures();
            }
            break;
        case QEvent::KeyPress:
            // Other keys fall through to the base class, so Tab still moves the focus on.
            if (watched == b.normal) {
                const int key = static_cast<QKeyEvent*>(event)->key();
                if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                    (this->*b.click)();
                    return true;
                }
            }
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                (this->*b.click)();
                return true;
            }
            break;
        default:
            break;
        }
        // A picture belongs to one button only, so the search ends here and an event not consumed
        // above goes on to the base class.
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void frmUserWelcome::mouseMoveEvent(QMouseEvent* event)
{
    // The pointer is over the bare page here, so a highlight whose Leave never arrived is cleared.
    ShowNormalPictures();
    QWidget::mouseMoveEvent(event);
}

void frmUserWelcome::changeEvent(QEvent* event)
{
    // This event comes on losing activation too; only gaining it resets the pictures.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        ShowNormalPictures();
    QWidget::changeEvent(event);
}

void frmUserWelcome::showEvent(QShowEvent* event)
{
    // The page may have been hidden while a button was lit.
    ShowNormalPictures();
    QWidget::showEvent(event);
}

void frmUserWelcome::vbuTTBLearnAbout_Click()
{
    ShowNormalPictures();
    if (frmMain* main = frmMain::instance())
        qm::shell::HelpContents(*main);
}

void frmUserWelcome::vbuTTBRunWizard_Click()
{
    ShowNormalPictures();
    if (frmMain* main = frmMain::instance())
        main->ShowNamedForm(QStringLiteral("frmWizardGettingStarted"));
}

void frmUserWelcome::vbuTTBSample_Click()
{
    const QString question = QStringLiteral("You are about to open the sample database. To return to your normal working file, close") +
                             QStringLiteral(" and restart the application.") + QStringLiteral("\n\n") + QStringLiteral("Continue?");
    // Any result other than 6 ends here, before the pictures are reset or another file is opened.
    if (qm::MessageYesNo(question, QStringLiteral("Open Sample Database"), 6, 64) != 6)
        return;
    ShowNormalPictures();
    if (frmMain* main = frmMain::instance())
        main->OpenExisting(qm::programFolder() + QStringLiteral("/sample.mdb"));
}

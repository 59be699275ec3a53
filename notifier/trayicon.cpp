// The notifier's tray icon and its desktop back end.
#include "trayicon.h"

#include <QSystemTrayIcon>

namespace qm::notify {

// Mouse actions on the desktop icon reach the owner as signals in two steps: the back end reduces
// the desktop's reason to an Activation and passes it to the `activated` callback, and
// TrayIcon::activate turns that into signals through raise. In the other direction, Add and Modify
// push the stored picture and tool tip to the back end, with the tip cut to its first 64
// characters. A changed picture or tip therefore shows only after the next Add or Modify.
QString shownToolTip(const QString& toolTip)
{
    return toolTip.left(64);
}

SystemTrayBackend::SystemTrayBackend() : m_icon(std::make_unique<QSystemTrayIcon>())
{
    QObject::connect(m_icon.get(), &QSystemTrayIcon::activated, m_icon.get(),
                     [this](QSystemTrayIcon::ActivationReason reason) {
                         // The callback is empty until a TrayIcon installs one and again after
                         // that TrayIcon's destructor; calling an empty std::function would throw.
                         if (!activated)
                             return;
                         switch (reason) {
                         case QSystemTrayIcon::Trigger:
                             activated(Activation::LeftClick);
                             break;
                         case QSystemTrayIcon::DoubleClick:
                             activated(Activation::DoubleClick);
                             break;
                         case QSystemTrayIcon::Context:
                             activated(Activation::Context);
                             break;
                         default:
                             activated(Activation::Other);
                             break;
                         }
                     });
}

SystemTrayBackend::~SystemTrayBackend() = default;

void SystemTrayBackend::show(const QIcon& icon, const QString& toolTip)
{
    m_icon->setIcon(icon);
    m_icon->setToolTip(toolTip);
    m_icon->show();
}

void SystemTrayBackend::change(const QIcon& icon, const QString& toolTip)
{
    m_icon->setIcon(icon);
    m_icon->setToolTip(toolTip);
}

void SystemTrayBackend::hide()
{
    m_icon->hide();
}

TrayIcon::TrayIcon(std::unique_ptr<TrayBackend> backend, QObject* parent)
    : QObject(parent), m_backend(backend ? std::move(backend) : std::make_unique<SystemTrayBackend>())
{
    m_backend->activated = [this](TrayBackend::Activation how) { activate(how); };
}

TrayIcon::~TrayIcon()
{
    // The installed callback captures this TrayIcon, so it is cleared before the members go and
    // the back end cannot call into a dying object.
    if (m_backend)
        m_backend->activated = nullptr;
}

void TrayIcon::Add()
{
    m_backend->show(m_icon, shownToolTip(m_toolTip));
    m_state = 1;
}

void TrayIcon::Modify()
{
    m_backend->change(m_icon, shownToolTip(m_toolTip));
    m_state = 2;
}

void TrayIcon::Remove()
{
    m_backend->hide();
    m_state = 0;
}

void TrayIcon::raise(void (TrayIcon::*signal)(int), int button)
{
    if (m_busy)
        return; // a handler of this icon still runs (its menu is open): handlers never nest
    m_busy = true;
    emit(this->*signal)(button);
    m_busy = false;
}

void TrayIcon::activate(TrayBackend::Activation how)
{
    if (m_busy)
        return;
    switch (how) {
    case TrayBackend::Activation::LeftClick:
        // One activation stands for a whole click, so press and release are raised back to back
        // with the same button number, 1 here and 2 for the context click.
        raise(&TrayIcon::MouseDown, 1);
        raise(&TrayIcon::MouseUp, 1);
        break;
    case TrayBackend::Activation::DoubleClick:
        raise(&TrayIcon::MouseDblClick, 1);
        break;
    case TrayBackend::Activation::Context:
        raise(&TrayIcon::MouseDown, 2);
        raise(&TrayIcon::MouseUp, 2);
        break;
    case TrayBackend::Activation::Other:
        break;
    }
}

} // namespace qm::notify

// TrayIcon: the notifier's icon in the desktop's notification area. The icon itself is a back end (the
// desktop's QSystemTrayIcon in the program, a fake in tests, since an offscreen run has no tray); this class
// keeps the picture, the tool tip and the state, and turns the icon's activations into MouseDown, MouseUp and
// MouseDblClick for its owner, dropping any that arrive while one of its handlers still runs.
#pragma once
#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QSystemTrayIcon;

namespace qm::notify {

// What the tray icon needs of the desktop.
class TrayBackend {
public:
    virtual ~TrayBackend() = default;
    virtual void show(const QIcon& icon, const QString& toolTip) = 0;
    virtual void change(const QIcon& icon, const QString& toolTip) = 0;
    virtual void hide() = 0;
    // Called by the back end when the user acts on the icon.
    enum class Activation { LeftClick, DoubleClick, Context, Other };
    std::function<void(Activation)> activated;
};

// The desktop's own tray icon.
class SystemTrayBackend : public TrayBackend {
public:
    SystemTrayBackend();
    ~SystemTrayBackend() override;
    void show(const QIcon& icon, const QString& toolTip) override;
    void change(const QIcon& icon, const QString& toolTip) override;
    void hide() override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

// The tool tip as the icon shows it: cut to its 64-character field.
QString shownToolTip(const QString& toolTip);

class TrayIcon : public QObject {
    Q_OBJECT
public:
    // Without a back end the desktop's tray icon is used.
    explicit TrayIcon(std::unique_ptr<TrayBackend> backend = nullptr, QObject* parent = nullptr);
    ~TrayIcon() override;

    // 0 before Add and after Remove, 1 after Add, 2 after Modify.
    int State() const { return m_state; }
    void Remove();
    void Modify();
    void Add();
    QIcon Icon() const { return m_icon; }
    void setIcon(const QIcon& icon) { m_icon = icon; }
    // Reads back what was written; the icon shows it cut to 64 characters.
    QString Tooltip() const { return m_toolTip; }
    void setTooltip(const QString& text) { m_toolTip = text; }
    // The window whose events the icon serves (set by the owner before Add).
    QPointer<QObject> OwnerForm;

    TrayBackend* backend() const { return m_backend.get(); }
    // One activation of the icon, as the back end reports it.
    void activate(TrayBackend::Activation how);

signals:
    void MouseDown(int button);
    void MouseUp(int button);
    void MouseDblClick(int button);

private:
    void raise(void (TrayIcon::*signal)(int), int button);

    std::unique_ptr<TrayBackend> m_backend;
    QIcon m_icon;
    QString m_toolTip;
    int m_state = 0;
    bool m_busy = false;
};

} // namespace qm::notify

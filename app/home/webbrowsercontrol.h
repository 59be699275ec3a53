// The home page's web view `WebBrowser`: a plain widget until it first shows a page, when it loads the browser
// engine's module and puts the engine's view inside itself. Its events are the page's: navigation complete,
// navigation error (the page shown before stays, no error page) and the shown page's script errors.
#pragma once
#include "home/webbrowserengine.h"

#include <QUrl>
#include <QWidget>

#include <memory>

class QLabel;

namespace qm::home {

class WebBrowserControl : public QWidget {
    Q_OBJECT
public:
    explicit WebBrowserControl(QWidget* parent = nullptr);
    ~WebBrowserControl() override;

    // The page shown when the engine starts, before any other (a local file).
    void SetFirstPage(const QUrl& address) { m_firstPage = address; }
    // Opens an address, starting the engine when it has not started yet. False when the engine cannot be
    // started (the reason is shown in the view and logged).
    bool Navigate(const QUrl& address);
    // The address and title of the page shown (empty before the engine has started).
    QUrl LocationURL() const;
    QString LocationName() const;
    bool EngineStarted() const { return m_engine != nullptr; }
    // Why the engine could not be started (empty while it could, or has not been tried).
    QString EngineFailure() const { return m_failure; }
    // Runs a script in the shown page; `done` gets its result later.
    void RunScript(const QString& script, const std::function<void(const QVariant&)>& done);

    // The folder the engine's module is looked for in: the program's libraries' own folder.
    static QString ModuleFolder();

signals:
    void NavigateComplete(const QUrl& address);
    void NavigateError(const QUrl& address);
    void ScriptError(const QString& description, const QString& url, int line);
    void TitleChange(const QString& title);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool startEngine();

    QUrl m_firstPage;
    WebBrowserEvents m_events;
    std::unique_ptr<WebBrowserEngine> m_engine;
    QLabel* m_failureLabel = nullptr;
    QString m_failure;
};

} // namespace qm::home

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
    // started (the reason is shown in the view and logged). With `httpsOnly` (a member-area address) no page
    // of this navigation is shown unless it is https, redirects and the page's own links included.
    bool Navigate(const QUrl& address, bool httpsOnly = false);
    // How long a page may take to load before it is stopped and the view says so (0: the default, 30 s).
    void SetLoadTimeout(int ms);
    // What the view says above the page about the last page it did not show (empty: nothing).
    QString NotShownMessage() const;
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
    // A page was not shown (left https, untrusted certificate, no answer, failed): the text the view shows.
    void PageNotShown(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool startEngine();

    QUrl m_firstPage;
    WebBrowserEvents m_events;
    std::unique_ptr<WebBrowserEngine> m_engine;
    QLabel* m_failureLabel = nullptr;
    QLabel* m_notShownLabel = nullptr;
    int m_loadTimeoutMs = 0;
    QString m_failure;
};

} // namespace qm::home

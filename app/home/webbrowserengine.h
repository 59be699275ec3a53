// The browser engine behind the home page's web view, as the program sees it. The engine lives in a module
// of its own ("qmwebengine"), loaded the first time a page is shown: a run that never shows one never loads
// it. Plain C++ on both sides of the module's edge: no Qt meta-objects cross it.
#pragma once
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

namespace qm::home {

// What the engine reports to its host.
struct WebBrowserEvents {
    // A navigation finished: the address now shown.
    std::function<void(const QUrl& address)> navigateComplete;
    // A navigation failed (unreachable host, refused connection, ...): the address asked for. The view
    // keeps the page it showed; no error page is drawn.
    std::function<void(const QUrl& address)> navigateError;
    // A script of the shown page raised an error; the page goes on.
    std::function<void(const QString& description, const QString& url, int line)> scriptError;
    std::function<void(const QString& title)> titleChanged;
    // A page was not shown, or a navigation was stopped, for a reason the user is told in the view: a member-area
    // page that left https, a certificate the engine does not trust, a page that failed to load. The text
    // names the page's address without its query (a member-area address carries the account).
    std::function<void(const QString& text)> pageNotShown;
};

class WebBrowserEngine {
public:
    virtual ~WebBrowserEngine() = default;
    // The engine's view, a child of the parent given at creation.
    virtual QWidget* widget() = 0;
    // Opens an address. With `httpsOnly` (the member area: its address carries the account), no page of this
    // navigation or of the ones the page starts is shown unless it is https, redirects included.
    virtual void navigate(const QUrl& address, bool httpsOnly) = 0;
    // Stops the navigation under way.
    virtual void stop() = 0;
    // How long a page may take to load before it is stopped and the view says so (0: the engine's default).
    virtual void setLoadTimeout(int ms) = 0;
    virtual QUrl address() const = 0;
    virtual QString title() const = 0;
    // Runs a script in the shown page; `done` gets its result (asynchronously).
    virtual void runScript(const QString& script, const std::function<void(const QVariant&)>& done) = 0;
};

// The module's one entry point.
using CreateWebBrowserEngineFunction = WebBrowserEngine* (*)(QWidget* parent, const WebBrowserEvents& events);
inline constexpr const char* kCreateWebBrowserEngineSymbol = "qmCreateWebBrowserEngine";

} // namespace qm::home

// The browser engine of the home page's web view (see ../webbrowserengine.h), on Qt WebEngine.
#include "home/webbrowserengine.h"

#include "dialogs/messagedialogs.h"
#include "errorlog.h"

#include <QPointer>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

using qm::home::WebBrowserEvents;

// A page whose script errors reach the host instead of any dialog, and whose messages to the user go
// through the program's own message dialogs.
class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, const WebBrowserEvents& events)
        : QWebEnginePage(profile, parent)
        , m_events(events)
    {
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (level == ErrorMessageLevel && m_events.scriptError)
            m_events.scriptError(message, source, line);
    }
    void javaScriptAlert(const QUrl&, const QString& msg) override { qm::MessageOK(title(), msg); }
    bool javaScriptConfirm(const QUrl&, const QString& msg) override { return qm::MessageYesNo(msg, title(), 6, 0) == 6; }

private:
    const WebBrowserEvents& m_events;
};

class Engine : public qm::home::WebBrowserEngine {
public:
    Engine(QWidget* parent, const WebBrowserEvents& events)
        : m_events(events)
    {
        // Nothing of a session is written to disk: member-area addresses carry the account.
        m_profile = new QWebEngineProfile();
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        m_view = new QWebEngineView(parent);
        m_view->setObjectName(QStringLiteral("WebEngineView"));
        auto* page = new Page(m_profile, m_view, m_events);
        // A navigation that fails leaves the page shown before, without an error page of the engine's own.
        page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        m_view->setPage(page);
        QObject::connect(page, &QWebEnginePage::loadFinished, m_view, [this, page](bool ok) {
            if (ok && m_events.navigateComplete)
                m_events.navigateComplete(page->url());
            else if (!ok && m_events.navigateError)
                m_events.navigateError(page->requestedUrl());
        });
        QObject::connect(page, &QWebEnginePage::titleChanged, m_view, [this](const QString& title) {
            if (m_events.titleChanged)
                m_events.titleChanged(title);
        });
        QObject::connect(page, &QWebEnginePage::renderProcessTerminated, m_view,
                         [](QWebEnginePage::RenderProcessTerminationStatus status, int code) {
                             if (status != QWebEnginePage::NormalTerminationStatus)
                                 LogError(code, QStringLiteral("The web view's page process ended unexpectedly."));
                         });
    }
    ~Engine() override
    {
        // The pages go before their profile.
        delete m_view.data();
        delete m_profile;
    }
    QWidget* widget() override { return m_view; }
    void navigate(const QUrl& address) override { m_view->load(address); }
    QUrl address() const override { return m_view->url(); }
    QString title() const override { return m_view->title(); }
    void runScript(const QString& script, const std::function<void(const QVariant&)>& done) override
    {
        m_view->page()->runJavaScript(script, [done](const QVariant& v) {
            if (done)
                done(v);
        });
    }

private:
    WebBrowserEvents m_events;
    QWebEngineProfile* m_profile = nullptr;
    QPointer<QWebEngineView> m_view;
};

} // namespace

extern "C" Q_DECL_EXPORT qm::home::WebBrowserEngine* qmCreateWebBrowserEngine(QWidget* parent, const WebBrowserEvents& events)
{
    return new Engine(parent, events);
}

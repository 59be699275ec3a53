// The browser engine of the home page's web view (see ../webbrowserengine.h), on Qt WebEngine.
#include "home/webbrowserengine.h"

#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "network/webservice.h"

#include <QPointer>
#include <QTimer>
#include <QWebEngineCertificateError>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

using qm::home::WebBrowserEvents;

// The script dialogs (alert, confirm, prompt) a page may raise; the rest are dropped, so that a page that
// raises them in a loop cannot hold the program behind one modal box after another. The count starts again
// only when the program itself opens a page: a page that reloads itself does not earn new ones.
constexpr int kPageDialogs = 3;

// How long a page may take to load before it is stopped and the view says so (a server that never answers).
constexpr int kDefaultLoadTimeoutMs = 30000;

bool isHttps(const QUrl& url)
{
    return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

// A page's address as the user is shown it: without its query, which for the member area holds the account.
QString shownAddress(const QUrl& url)
{
    return qm::RedactedAddress(url);
}

// A page whose script errors reach the host instead of any dialog, and whose messages to the user go
// through the program's own message dialogs, a few at most, each naming the page's address.
class Page : public QWebEnginePage {
public:
    Page(QWebEngineProfile* profile, QObject* parent, const WebBrowserEvents& events)
        : QWebEnginePage(profile, parent)
        , m_events(events)
    {
    }

    // A new page opened by the program: its dialogs count from nought, and with `httpsOnly` every page it
    // leads to must be https.
    void startOver(bool httpsOnly)
    {
        m_dialogs = 0;
        m_httpsOnly = httpsOnly;
        m_told = false;
    }
    // Whether the user was already told why the load under way was not shown.
    bool told() const { return m_told; }
    void setTold(bool told) { m_told = told; }
    void tell(const QString& text)
    {
        m_told = true;
        if (m_events.pageNotShown)
            m_events.pageNotShown(text);
    }

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int line,
                                  const QString& source) override
    {
        if (level == ErrorMessageLevel && m_events.scriptError)
            m_events.scriptError(message, source, line);
    }
    void javaScriptAlert(const QUrl& origin, const QString& msg) override
    {
        if (mayShowDialog(origin))
            qm::MessageOK(title(), dialogText(msg));
    }
    bool javaScriptConfirm(const QUrl& origin, const QString& msg) override
    {
        // A dropped question is answered as Cancel would answer it.
        return mayShowDialog(origin) && qm::MessageYesNo(dialogText(msg), title(), 6, 0) == 6;
    }
    bool javaScriptPrompt(const QUrl& origin, const QString& msg, const QString& defaultValue, QString* result) override
    {
        if (!mayShowDialog(origin))
            return false;
        const QString answer = qm::MessageInput(dialogText(msg), title(), 1, true, 0, defaultValue);
        if (result)
            *result = answer;
        return !answer.isNull();
    }
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        // The member area's pages, and whatever they redirect or link to, are shown over https only: a page that
        // leaves it is not shown (what it was sent could be read on the way).
        if (m_httpsOnly && isMainFrame && !isHttps(url)) {
            LogError(0, QStringLiteral("A member-area page that leaves https was not shown: ") + shownAddress(url));
            tell(QStringLiteral("The page %1 was not shown: it leaves the secure https connection of the member area, and "
                                "member-area pages are shown over https only.")
                     .arg(shownAddress(url)));
            return false;
        }
        return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
    }

private:
    bool mayShowDialog(const QUrl& origin)
    {
        if (m_dialogs < kPageDialogs) {
            ++m_dialogs;
            return true;
        }
        if (m_dialogs++ == kPageDialogs)
            LogError(0, QStringLiteral("A web page's further messages were not shown: ") +
                            shownAddress(url().isEmpty() ? origin : url()));
        return false;
    }
    // The page's own words under the address of the page that says them (a title can claim anything).
    QString dialogText(const QString& msg) const
    {
        return QStringLiteral("The web page %1 says:\n\n").arg(shownAddress(url())) + msg;
    }

    const WebBrowserEvents& m_events;
    int m_dialogs = 0;
    bool m_httpsOnly = false;
    bool m_told = false;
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
        m_page = page;
        // A navigation that fails leaves the page shown before, without an error page of the engine's own; the
        // view says why above it.
        page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
        m_view->setPage(page);
        m_loadTimer = new QTimer(m_view);
        m_loadTimer->setSingleShot(true);
        m_loadTimer->setInterval(kDefaultLoadTimeoutMs);
        QObject::connect(m_loadTimer, &QTimer::timeout, m_view, [this, page] {
            const QUrl asked = page->requestedUrl();
            page->triggerAction(QWebEnginePage::Stop);
            page->tell(QStringLiteral("The page %1 was not shown: it did not answer within %2 seconds.")
                           .arg(shownAddress(asked))
                           .arg((m_loadTimer->interval() + 999) / 1000));
        });
        QObject::connect(page, &QWebEnginePage::loadingChanged, m_view, [this, page](const QWebEngineLoadingInfo& info) {
            switch (info.status()) {
            case QWebEngineLoadingInfo::LoadStartedStatus:
                page->setTold(false);
                m_loadTimer->start();
                break;
            case QWebEngineLoadingInfo::LoadFailedStatus:
                m_loadTimer->stop();
                // An address the program replaced with another before it loaded (ERR_ABORTED) is no failure to tell;
                // a server's error status is said as such (its own page for it may be shown below).
                if (page->told() || info.errorCode() == -3)
                    break;
                if (info.errorDomain() == QWebEngineLoadingInfo::HttpStatusCodeDomain)
                    page->tell(QStringLiteral("The page %1 answered with an error (HTTP status %2).")
                                   .arg(shownAddress(info.url()))
                                   .arg(info.errorCode()));
                else
                    page->tell(QStringLiteral("The page %1 could not be shown: %2.")
                                   .arg(shownAddress(info.url()), info.errorString().isEmpty()
                                                                      ? QStringLiteral("it could not be loaded")
                                                                      : info.errorString()));
                break;
            case QWebEngineLoadingInfo::LoadSucceededStatus:
            case QWebEngineLoadingInfo::LoadStoppedStatus:
                m_loadTimer->stop();
                break;
            }
        });
        QObject::connect(page, &QWebEnginePage::certificateError, m_view, [page](const QWebEngineCertificateError& error) {
            // Refused, as the engine would; the user is told why the page stays empty.
            LogError(0, QStringLiteral("A web page with an untrusted certificate was not shown: ") + shownAddress(error.url()));
            page->tell(QStringLiteral("The page %1 was not shown: its certificate is not trusted (%2).")
                           .arg(shownAddress(error.url()), error.description()));
        });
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
    void navigate(const QUrl& address, bool httpsOnly) override
    {
        m_page->startOver(httpsOnly);
        m_view->load(address);
    }
    void stop() override { m_view->stop(); }
    void setLoadTimeout(int ms) override { m_loadTimer->setInterval(ms > 0 ? ms : kDefaultLoadTimeoutMs); }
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
    Page* m_page = nullptr;
    QTimer* m_loadTimer = nullptr;
};

} // namespace

extern "C" Q_DECL_EXPORT qm::home::WebBrowserEngine* qmCreateWebBrowserEngine(QWidget* parent, const WebBrowserEvents& events)
{
    return new Engine(parent, events);
}

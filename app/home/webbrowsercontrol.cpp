// The home page's web view (see webbrowsercontrol.h).
#include "home/webbrowsercontrol.h"

#include "errorlog.h"

#include <QFileInfo>
#include <QLabel>
#include <QPalette>
#include <QLibrary>
#include <QVBoxLayout>

#include <dlfcn.h>

namespace qm::home {

namespace {
// Hosts a browser engine that is loaded from a separate module only when the view is first shown
// or asked to navigate. The constructor prepares the notice label and the callbacks; startEngine
// then loads the module, creates the engine with those callbacks and places its widget in the
// layout. From there calls go down to the engine, and its reports come back through the callbacks
// as signals. Until the engine exists, settings are kept for it and queries give empty results.
const char* const kModuleName = "qmwebengine.so";
}

WebBrowserControl::WebBrowserControl(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Why the last page was not shown, above the page that stays; gone once a page is shown.
    m_notShownLabel = new QLabel(this);
    m_notShownLabel->setObjectName(QStringLiteral("lblWebNotShown"));
    m_notShownLabel->setWordWrap(true);
    // The notice carries page addresses and error texts, so plain text keeps any markup in them
    // from being interpreted.
    m_notShownLabel->setTextFormat(Qt::PlainText);
    m_notShownLabel->setContentsMargins(6, 4, 6, 4);
    m_notShownLabel->setAutoFillBackground(true);
    QPalette notice = m_notShownLabel->palette();
    notice.setColor(QPalette::Window, QColor(255, 244, 206));
    notice.setColor(QPalette::WindowText, Qt::black);
    m_notShownLabel->setPalette(notice);
    m_notShownLabel->hide();
    layout->addWidget(m_notShownLabel);
    m_events.navigateComplete = [this](const QUrl& address) {
        m_notShownLabel->hide();
        emit NavigateComplete(address);
    };
    m_events.pageNotShown = [this](const QString& text) {
        // The label is updated before the signal goes out, so a slot that calls NotShownMessage
        // already gets the new text.
        m_notShownLabel->setText(text);
        m_notShownLabel->show();
        emit PageNotShown(text);
    };
    m_events.navigateError = [this](const QUrl& address) { emit NavigateError(address); };
    m_events.scriptError = [this](const QString& description, const QString& url, int line) {
        emit ScriptError(description, url, line);
    };
    m_events.titleChanged = [this](const QString& title) { emit TitleChange(title); };
}

// The engine is destroyed with the members, before the QWidget base deletes its children, so it
// can still delete its own view and then the profile.
WebBrowserControl::~WebBrowserControl() = default;

QString WebBrowserControl::ModuleFolder()
{
    Dl_info info{};
    // Looks up the library that contains this very function, which gives the folder of the loaded
    // code rather than the working directory.
    if (dladdr(reinterpret_cast<void*>(&WebBrowserControl::ModuleFolder), &info) && info.dli_fname)
        return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
    return QString();
}

bool WebBrowserControl::startEngine()
{
    if (m_engine)
        return true;
    // A failed start is final for this control: without this test every show or Navigate would try
    // again and add another failure label.
    if (!m_failure.isEmpty())
        return false;
    // The QLibrary object is local, but its destructor does not unload the module, so the engine's
    // code stays in memory.
    QLibrary module(ModuleFolder() + QLatin1Char('/') + QString::fromLatin1(kModuleName));
    auto create = reinterpret_cast<CreateWebBrowserEngineFunction>(module.resolve(kCreateWebBrowserEngineSymbol));
    if (!create) {
        m_failure = QStringLiteral("The web view cannot show pages: its browser engine could not be loaded (") +
                    module.errorString() + QLatin1Char(')');
        LogError(0, m_failure);
        m_failureLabel = new QLabel(m_failure, this);
        m_failureLabel->setObjectName(QStringLiteral("lblWebFailure"));
        m_failureLabel->setWordWrap(true);
        m_failureLabel->setAlignment(Qt::AlignCenter);
        layout()->addWidget(m_failureLabel);
        return false;
    }
    m_engine.reset(create(this, m_events));
    m_engine->setLoadTimeout(m_loadTimeoutMs);
    layout()->addWidget(m_engine->widget());
    setFocusProxy(m_engine->widget());
    // When Navigate started the engine, its own address follows at once and replaces this load.
    if (m_firstPage.isValid())
        m_engine->navigate(m_firstPage, false);
    return true;
}

void WebBrowserControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startEngine();
}

bool WebBrowserControl::Navigate(const QUrl& address, bool httpsOnly)
{
    if (!startEngine())
        return false;
    m_notShownLabel->hide();
    m_engine->navigate(address, httpsOnly);
    return true;
}

void WebBrowserControl::SetLoadTimeout(int ms)
{
    m_loadTimeoutMs = ms;
    if (m_engine)
        m_engine->setLoadTimeout(ms);
}

QString WebBrowserControl::NotShownMessage() const
{
    // isHidden asks only about the label itself, so the text is still returned while the whole
    // view is not visible.
    return m_notShownLabel->isHidden() ? QString() : m_notShownLabel->text();
}

QUrl WebBrowserControl::LocationURL() const
{
    return m_engine ? m_engine->address() : QUrl();
}

QString WebBrowserControl::LocationName() const
{
    return m_engine ? m_engine->title() : QString();
}

void WebBrowserControl::RunScript(const QString& script, const std::function<void(const QVariant&)>& done)
{
    // Without an engine the script is dropped and done is never called.
    if (m_engine)
        m_engine->runScript(script, done);
}

} // namespace qm::home

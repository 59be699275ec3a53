// The report page (see frmuserreports.h).
#include "home/frmuserreports.h"

#include "home/dataenvironment.h"
#include "home/frmnavbarreports.h"
#include "home/datareports.h"
#include "home/reportpluginloader.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/focusinview.h"
#include "controls/windowsize.h"
#include "errorlog.h"
#include "mainwindow/frmmain.h"
#include "dialogs/messagedialogs.h"
#include "printing/printcanvas.h"
#include "qmglobal.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/plugins.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "visual.h"

#include <QApplication>
#include <QLabel>
#include <QMetaMethod>
#include <QResizeEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

QM_REGISTER_SECTION_PAGE("Reports", frmUserReports)

namespace {

const QString kStatusText = QStringLiteral("<<  Select a report from the report browser to the left");

// The ten reports of the browser and what each needs before it is shown.
const QStringList& browserReports()
{
    static const QStringList names = {
        QStringLiteral("DR_UntenantedProperties"), QStringLiteral("DR_TenantedProperties"),
        QStringLiteral("DR_KeysByProperty"), QStringLiteral("DR_PropAvailSoon"), QStringLiteral("DR_AgreeExpire10Wk"),
        QStringLiteral("DR_OutstandingRefs"), QStringLiteral("DR_ProjectSummary"),
        QStringLiteral("DR_InsuranceByProperty"), QStringLiteral("DR_WhoOwnsWhichProperty"),
        QStringLiteral("DR_WhoOwnsWhichAsset")};
    return names;
}

} // namespace

frmUserReports::frmUserReports(QWidget* parent)
    : SectionPage(QStringLiteral("Reports"), parent)
{
    setObjectName(QStringLiteral("frmUserReports"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(0xE7EFEF));
    setPalette(pal);
    QFont base = qm::formFont();
    setFont(base);

    auto* signpost = new QLabel(this);
    signpost->setObjectName(QStringLiteral("imgSignpost"));
    signpost->setGeometry(8, 8, 32, 32);

    auto* heading = new QLabel(QStringLiteral("Report Library"), this);
    heading->setObjectName(QStringLiteral("Label12"));
    QFont hf = qm::formFont(14.25, true);
    heading->setFont(hf);
    heading->setStyleSheet(QStringLiteral("color: #000080;"));
    heading->setGeometry(48, 8, 400, 28);

    auto* subheading = new QLabel(QStringLiteral("View and summarise your data."), this);
    subheading->setObjectName(QStringLiteral("Label1"));
    subheading->setGeometry(48, 38, 400, 18);

    m_status = new QLabel(QStringLiteral("<<  Select a report from the browser to the left"), this);
    m_status->setObjectName(QStringLiteral("lblCurrentStatus"));
    QFont sf = base;
    sf.setBold(true);
    m_status->setFont(sf);
    m_status->setStyleSheet(QStringLiteral("color: #000080;"));
    m_status->setGeometry(48, 64, 500, 18);

    m_scroll = new QScrollBar(Qt::Vertical, this);
    m_scroll->setObjectName(QStringLiteral("scrFormContainer"));
    m_scroll->setMinimum(0);
    m_scroll->setMaximum(0);
    m_scroll->setSingleStep(500);
    m_scroll->setPageStep(2000);
    m_scroll->hide();
    connect(m_scroll, &QScrollBar::valueChanged, this, [this] { placeReportControl(); });
    m_sideways = new QScrollBar(Qt::Horizontal, this);
    m_sideways->setObjectName(QStringLiteral("hscFormContainer"));
    m_sideways->setRange(0, 0);
    m_sideways->setSingleStep(20);
    m_sideways->hide();
    connect(m_sideways, &QScrollBar::valueChanged, this, [this] { placeReportControl(); });
    setStale(true);
}

frmUserReports::~frmUserReports()
{
    // Report windows are top-level windows of their own.
    delete m_report.data();
}

QVariant frmUserReports::LoadReport(const QString& ObjectName)
{
    UnloadReport();
    try {
        const std::shared_ptr<clsPlugin> plugin = gPlugins.Item(ObjectName);
        if (!plugin)
            qm::RaiseError(5, QStringLiteral("Invalid procedure call or argument"), QStringLiteral("frmUserReports"));
        QWidget* ctl = qm::home::CreateReportControl(plugin->LinkedObject, this);
        if (!ctl)
            qm::RaiseError(711, QStringLiteral("Invalid class string. Looking for: ") + plugin->LinkedObject,
                           QStringLiteral("frmUserReports"));
        ctl->setObjectName(QStringLiteral("REPORT"));
        // Taller than the page where the report is long: the page's scroll bar brings the rest into view.
        ctl->setProperty("qmScrolledArea", true);
        qm::ScrollsWithBars(ctl, m_scroll, m_sideways);
        ctl->hide();
        m_ctl = ctl;
        m_shownReport = ObjectName;
        connectEvents(ctl);

        // Plug-ins only read: they get a data-access object of their own, opened read only.
        m_pluginDb = std::make_unique<clsADOAccess>();
        m_pluginDb->setReadOnly(true);
        m_pluginDb->setFilePath(gDataFilePath);
        m_pluginDb->setFileName(gDataFileName);
        m_pluginDb->setPassword(qm::dataFilePassword());

        const QMetaObject* meta = ctl->metaObject();
        const QList<std::pair<const char*, QVariant>> context = {
            {"DataBaseName", gDataFileName},
            {"DataBasePath", gDataFilePath},
            {"db", QVariant::fromValue<QObject*>(m_pluginDb.get())},
            {"ExRate", QVariant::fromValue<QObject*>(gExRate)},
            {"MainForm", QVariant::fromValue<QObject*>(qm::shell::frmMain::instance())},
            {"BaseCurrency", gDefaultHomeCurrency},
            {"TaxYearStart", gDefaultTaxYearStart},
        };
        // A member the plug-in does not declare is left alone.
        for (const auto& [name, value] : context)
            if (meta->indexOfProperty(name) >= 0)
                ctl->setProperty(name, value);
        // The browser marks the report on show, also one opened from another section.
        if (auto* main = qm::shell::frmMain::instance())
            if (auto* browser = qobject_cast<frmNavbarReports*>(main->NavBar(QStringLiteral("Reports"))))
                browser->MarkReport(ObjectName);
        return 0;
    } catch (const qm::QmError& e) {
        qm::shell::ReportError(QStringLiteral("Failed in LoadReport function in form ") + objectName() +
                                   QLatin1Char(' ') + e.description(),
                               -1, true);
        qm::MessageOK(QStringLiteral("A problem has occurred"),
                      QStringLiteral("Quillmoor was unable to load the requested report. You may need to") +
                          QStringLiteral(" reinstall this application or component.") + QLatin1Char('\n') +
                          e.description());
        return static_cast<int>(e.number());
    }
}

void frmUserReports::connectEvents(QWidget* ctl)
{
    const QMetaObject* meta = ctl->metaObject();
    const QList<std::pair<const char*, const char*>> events = {
        {"PluginError(int,QString,QString,bool)", "PluginError(int,QString,QString,bool)"},
        {"Resize(int,QString)", "PluginResize(int,QString)"},
        {"PluginBusy()", "PluginBusy()"},
        {"TaskComplete()", "TaskComplete()"},
        {"PrintMe()", "PrintMe()"},
    };
    for (const auto& [signal, slot] : events) {
        const int s = meta->indexOfSignal(signal);
        const int r = metaObject()->indexOfSlot(slot);
        if (s >= 0 && r >= 0)
            connect(ctl, meta->method(s), this, metaObject()->method(r));
    }
}

void frmUserReports::ShowReport()
{
    if (!m_ctl)
        return;
    try {
        m_scroll->show();
        // The plug-in lays itself out for the width it will have, before it fills itself and after.
        fitReportControl();
        if (!QMetaObject::invokeMethod(m_ctl, "Display", Qt::DirectConnection))
            qm::RaiseError(438, QStringLiteral("Object doesn't support this property or method"), QStringLiteral("Display"));
        if (!m_ctl)
            return; // the plug-in unloaded itself
        m_ctl->show();
        m_ctl->raise();
        m_ctl->move(0, 0);
        fitReportControl();
        m_scroll->setFocus();
        m_scroll->setValue(0);
        m_sideways->setValue(0);
    } catch (const qm::QmError& e) {
        qm::shell::ReportError(QStringLiteral("Failed in ShowReport function in form ") + objectName() +
                                   QLatin1Char(' ') + e.description(),
                               -1, true);
        qm::MessageOK(QStringLiteral("A problem has occurred"),
                      QStringLiteral("Quillmoor was unable to show the requested report. You may need to") +
                          QStringLiteral(" reinstall this application or component."));
    }
}

void frmUserReports::UnloadReport()
{
    // By name: after ShutDownReportSystem the reference is gone but the control is still there.
    for (QWidget* ctl : findChildren<QWidget*>(QStringLiteral("REPORT"), Qt::FindDirectChildrenOnly)) {
        ctl->hide();
        ctl->setObjectName(QString());
        disconnect(ctl, nullptr, this, nullptr);
        // Later: the plug-in may be the one asking to be unloaded.
        ctl->deleteLater();
    }
    m_ctl.clear();
    m_shownReport.clear();
    m_reportHeightTwips = 0;
    // The plug-in's own connection goes with it: closed now, deleted after the control that points to it.
    if (m_pluginDb) {
        m_pluginDb->Disconnect();
        m_pluginDb.release()->deleteLater();
    }
    m_scroll->hide();
    m_scroll->setMaximum(0);
    m_sideways->hide();
    m_sideways->setMaximum(0);
    setStale(true);
}

void frmUserReports::closeReportWindow()
{
    if (m_report) {
        m_report->close();
        delete m_report.data();
    }
    m_report.clear();
}

int frmUserReports::UnloadInternalReport()
{
    closeReportWindow();
    setStale(true);
    return 0;
}

void frmUserReports::ShutDownReportSystem()
{
    closeReportWindow();
    m_ctl.clear();
    ReleaseDataFile();
}

void frmUserReports::ReleaseDataFile()
{
    if (m_pluginDb && m_pluginDb->isConnected())
        m_pluginDb->Disconnect();
    qm::home::DataEnvironment1::instance().Disconnect();
}

void frmUserReports::SignalRefreshRequired(bool)
{
    setStale(true);
}

void frmUserReports::Form_Activate()
{
    if (IsStale()) {
        update();
        setStale(false);
    }
    m_status->setText(kStatusText);
}

bool frmUserReports::OpenInternalReport(const QString& report, const QVariantMap& parameters, const QString& title)
{
    if (!qm::home::DataReport::ReportNames().contains(report)) {
        LogError(5, QStringLiteral("No built-in report is named '") + report + QStringLiteral("'"));
        return false;
    }
    UnloadInternalReport();
    auto& env = qm::home::DataEnvironment1::instance();
    // Always the data file that is open now, read only.
    env.EnsureOpenOnCurrentFile();
    qm::home::DataReport* dr = qm::home::DataReport::Create(report);
    const QString command = dr->Command();
    // Every showing reads the file afresh.
    env.CloseRowset(command);
    if (!qm::home::DataEnvironment1::ParameterNames(command).isEmpty() && env.IsOpen()) {
        const int status = env.RunNamed(command, parameters);
        if (status != 0)
            LogError(status, QStringLiteral("The command ") + command + QStringLiteral(" of report ") + report +
                                 QStringLiteral(" did not run"));
    }
    if (!title.isEmpty())
        dr->SetTitle(title);
    if (report == QLatin1String("DR_OutstandingRefs"))
        dr->SetOrientation(2);
    dr->Load();
    m_report = dr;
    placeReportWindow();
    m_scroll->setFocus();
    m_scroll->setValue(0);
    dr->Show();
    return true;
}

void frmUserReports::ShowInternalReport(const QString& ReportName)
{
    m_report.clear();
    if (!browserReports().contains(ReportName)) {
        LogError(5, QStringLiteral("ShowInternalReport: no built-in report is named '") + ReportName + QStringLiteral("'"));
        return;
    }
    QVariantMap parameters;
    const QDate today = qm::Clock::today();
    if (ReportName == QLatin1String("DR_PropAvailSoon"))
        parameters.insert(QStringLiteral("AvailableFromDate"), today.addMonths(1));
    else if (ReportName == QLatin1String("DR_AgreeExpire10Wk"))
        parameters.insert(QStringLiteral("ExpiresDate"), today.addDays(70));
    OpenInternalReport(ReportName, parameters, QString());
}

void frmUserReports::placeReportWindow()
{
    if (!m_report)
        return;
    int navWidth = 0;
    if (auto* main = qm::shell::frmMain::instance())
        if (QWidget* bar = main->NavBar(QStringLiteral("Reports")))
            navWidth = bar->width();
    const QPoint origin = parentWidget() ? parentWidget()->mapToGlobal(QPoint(0, 0)) : mapToGlobal(QPoint(0, 0));
    m_report->setGeometry(origin.x() + navWidth, origin.y(), width() + qm::twipsToPixelsX(100),
                          height() + qm::twipsToPixelsY(100));
}

double frmUserReports::innerHeightTwips() const
{
    return qm::pixelsToTwipsY(height() - (m_sideways->isVisibleTo(this) ? m_sideways->height() : 0));
}

void frmUserReports::fitReportControl()
{
    // The page's width; the plug-in keeps its own height (and tells it through Resize, which sets the scroll
    // range), but one whose list is sized to its height is never shorter than the page, so that list uses the
    // room a taller window gives instead of scrolling inside itself above an empty page.
    if (!m_ctl)
        return;
    // A report is never squeezed below the width it needs (its list's columns, its inputs): in a narrower page
    // it keeps that width and the page scrolls sideways.
    const int room = std::max(0, width() - m_scroll->width());
    int least = std::max({m_ctl->minimumWidth(), m_ctl->minimumSizeHint().width(), 0});
    // Its parts placed by hand (outside any layout of its own) count with the least width each needs where it
    // stands: the control's size hint knows nothing of them.
    if (!m_ctl->layout())
        for (QWidget* part : m_ctl->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (!part->isWindow() && part->isVisibleTo(m_ctl))
                least = std::max(least, part->x() + std::max(part->minimumWidth(), part->minimumSizeHint().width()));
    const int wide = std::max(room, least);
    const bool sideways = wide > room;
    const int barHeight = m_sideways->sizeHint().height();
    m_sideways->setGeometry(0, height() - barHeight, room, barHeight);
    m_sideways->setRange(0, wide - room);
    m_sideways->setPageStep(std::max(1, room));
    const bool sidewaysBefore = m_sideways->isVisibleTo(this);
    m_sideways->setVisible(sideways && m_scroll->isVisibleTo(this));
    m_scroll->setGeometry(width() - m_scroll->width(), 0, m_scroll->width(), height() - (m_sideways->isVisibleTo(this) ? barHeight : 0));
    // Only a report whose list is sized to it grows (a report that sizes itself, the property summary, keeps
    // its own height).
    const bool sizesItsList = m_ctl->findChild<QWidget*>(QStringLiteral("lvwReport"), Qt::FindDirectChildrenOnly);
    const int pageHeight = height() - (m_sideways->isVisibleTo(this) ? barHeight : 0);
    m_ctl->resize(wide, sizesItsList ? std::max(m_ctl->height(), pageHeight) : m_ctl->height());
    placeReportControl();
    // The bars stay over a report that reaches under them.
    m_scroll->raise();
    m_sideways->raise();
    // The bar under the page takes its height from the report's room.
    if (sidewaysBefore != m_sideways->isVisibleTo(this))
        setScrollRange();
}

bool frmUserReports::event(QEvent* event)
{
    // The report's least width grew (a part shown or filled after it was fitted): it is fitted again, so the
    // page scrolls sideways to it instead of cutting it.
    if (event->type() == QEvent::LayoutRequest && m_ctl)
        fitReportControl();
    return SectionPage::event(event);
}

void frmUserReports::placeReportControl()
{
    if (m_ctl)
        m_ctl->move(-m_sideways->value(), -qm::twipsToPixelsY(m_scroll->value()));
}

void frmUserReports::wheelEvent(QWheelEvent* event)
{
    // The wheel over the report (where no list inside it takes the turn) scrolls the page: up and down, or
    // sideways for a sideways turn.
    if (m_ctl && qm::TurnScrollBars(event, m_scroll, m_sideways))
        return;
    SectionPage::wheelEvent(event);
}

void frmUserReports::setScrollRange()
{
    const double inner = innerHeightTwips();
    // The height the plug-in tells may be its list's alone: whatever it shows below the list (a report's date
    // range at its foot) must be reached as well.
    int lowest = 0;
    if (m_ctl)
        for (QWidget* part : m_ctl->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!part->isHidden())
                lowest = std::max(lowest, part->geometry().bottom() + 1);
    const double report = std::max(m_reportHeightTwips, qm::pixelsToTwipsY(lowest));
    if (report >= inner) {
        m_scroll->setMaximum(static_cast<int>(std::min(report - inner, 2147483647.0)));
    } else {
        m_scroll->setMaximum(0);
    }
}

void frmUserReports::resizeEvent(QResizeEvent* event)
{
    SectionPage::resizeEvent(event);
    const int w = m_scroll->sizeHint().width();
    m_scroll->setGeometry(width() - w, 0, w, height());
    fitReportControl();
    // The page's height changed: the same report overhangs it by another amount.
    if (m_ctl && event->size().height() != event->oldSize().height())
        setScrollRange();
    if (m_report && m_report->isVisible())
        placeReportWindow();
}

void frmUserReports::PluginError(int errNumber, const QString& errDescription, const QString& OtherInfo, bool)
{
    qm::MessageOK(QStringLiteral("The request could not be completed"),
                  QStringLiteral("An error has occurred. The details are: Num ") + QString::number(errNumber) +
                      QStringLiteral(" Desc: ") + errDescription + QLatin1Char('\n') + QStringLiteral("Otherdata: ") +
                      OtherInfo);
    if (auto* main = qm::shell::frmMain::instance())
        main->unsetCursor();
}

void frmUserReports::PluginResize(int, const QString& Y)
{
    // A report that has grown (filled, its parts shown) may need more width than it was fitted to.
    fitReportControl();
    m_reportHeightTwips = Y.toDouble();
    setScrollRange();
    m_scroll->setValue(0);
}

void frmUserReports::PluginBusy()
{
    if (auto* main = qm::shell::frmMain::instance())
        main->setCursor(Qt::WaitCursor);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmUserReports::TaskComplete()
{
    if (auto* main = qm::shell::frmMain::instance())
        main->unsetCursor();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void frmUserReports::PrintMe()
{
    // The page as it stands, plug-in and all, on the default printer.
    try {
        qm::PrintCanvas& printer = qm::Printer();
        printer.PaintPicture(grab(), 0, 0);
        printer.EndDoc();
    } catch (const qm::QmError& e) {
        qm::shell::ReportError(QStringLiteral("Failed to print the report page: ") + e.description(), -1, true);
    }
}

// The contract between the program and its report plug-ins.
//
// A report plug-in is a Qt plugin (a MODULE library) in the program folder's "plugins" folder whose root
// object implements ReportPluginFactory: it names the class identifiers it offers ("VellRptTransByCat.TransByCat")
// and makes a report control of one of them. Its metadata (Q_PLUGIN_METADATA with a JSON file) lists the same
// identifiers as {"ClassIds": [...]}, so a plug-in is chosen before it is loaded. The report page creates the
// control inside itself, names it "REPORT" and talks to it by member name:
//
//   properties it may declare (Q_PROPERTY, set by the host after creation, each on its own; a property the
//   control does not declare is simply not set): DataBaseName (QString), DataBasePath (QString, ends with "/"),
//   db (QObject*: a read-only data-access object), ExRate (QObject*: the currency object), MainForm (QObject*:
//   the main window), BaseCurrency (int), TaxYearStart (QDate);
//   Q_INVOKABLE void Display(): fills and lays out the report, emitting PluginBusy first and TaskComplete last,
//   PluginError(number, description, "Sub: Display", true) on a failure;
//   signals PluginError(int errNumber, QString errDescription, QString OtherInfo, bool IsCritical),
//   Resize(int x, QString Y) (width and height in twips, Y as text), PluginBusy(), TaskComplete(), PrintMe().
#pragma once
#include <QString>
#include <QStringList>
#include <QtPlugin>

class QWidget;

class ReportPluginFactory {
public:
    virtual ~ReportPluginFactory() = default;
    // The class identifiers this plug-in offers.
    virtual QStringList ClassIds() const = 0;
    // A new report control of that class, or nullptr.
    virtual QWidget* CreateReport(const QString& classId, QWidget* parent) = 0;
};

#define QM_REPORT_PLUGIN_IID "com.brackenfold.Quillmoor.ReportPluginFactory/1.0"
Q_DECLARE_INTERFACE(ReportPluginFactory, QM_REPORT_PLUGIN_IID)

namespace qm {

// The class identifiers that the plug-in file's metadata lists, read without loading the file; empty for a
// file that is no report plug-in.
QStringList ReportPluginClassIds(const QString& file);
// A new report control of `classId` (compared without regard to case) made by the first plug-in in `folder`
// (in name order) whose metadata lists it; only that plug-in is loaded. nullptr when none offers it.
QWidget* CreateReportControlFrom(const QString& folder, const QString& classId, QWidget* parent);

} // namespace qm

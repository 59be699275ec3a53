// A report plug-in for the report page's tests: two report classes, one declaring every context member and
// one without TaxYearStart. Display reports a height the test chooses.
#include "reportplugin.h"

#include <QDate>
#include <QObject>
#include <QWidget>

// The page knows this class only through its property, method and signal names, so renaming one
// breaks the link without a compile error. ReportHeight and Displays are extras for the tests.
class TestReport : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString DataBaseName MEMBER DataBaseName)
    Q_PROPERTY(QString DataBasePath MEMBER DataBasePath)
    Q_PROPERTY(QObject* db MEMBER db)
    Q_PROPERTY(QObject* ExRate MEMBER ExRate)
    Q_PROPERTY(QObject* MainForm MEMBER MainForm)
    Q_PROPERTY(int BaseCurrency MEMBER BaseCurrency)
    // The report's height in twips, as Display reports it.
    Q_PROPERTY(int ReportHeight MEMBER ReportHeight)
    Q_PROPERTY(int Displays MEMBER Displays)
public:
    explicit TestReport(QWidget* parent)
        : QWidget(parent)
    {
        resize(400, 300);
    }
    // The order matters to the page: PluginBusy sets the wait pointer, Resize announces the size,
    // and TaskComplete restores the pointer.
    Q_INVOKABLE void Display()
    {
        emit PluginBusy();
        ++Displays;
        // The width is converted at 15 twips to the pixel, so the initial 400 pixels give 6000.
        // The height is sent as text, as the signal demands.
        emit Resize(width() * 15, QString::number(ReportHeight));
        emit TaskComplete();
    }

    QString DataBaseName;
    QString DataBasePath;
    QObject* db = nullptr;
    QObject* ExRate = nullptr;
    QObject* MainForm = nullptr;
    int BaseCurrency = 0;
    int ReportHeight = 1000;
    int Displays = 0;

signals:
    void PluginError(int errNumber, const QString& errDescription, const QString& OtherInfo, bool IsCritical);
    void Resize(int x, const QString& Y);
    void PluginBusy();
    void TaskComplete();
    void PrintMe();
};

// Differs from its base only by TaxYearStart, so the pair shows how the page treats a report with
// and without that property.
class TestReportWithTaxYear : public TestReport {
    Q_OBJECT
    Q_PROPERTY(QDate TaxYearStart MEMBER TaxYearStart)
public:
    using TestReport::TestReport;
    QDate TaxYearStart;
};

class TestReportPlugin : public QObject, public ReportPluginFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QM_REPORT_PLUGIN_IID FILE "testreportplugin.json")
    Q_INTERFACES(ReportPluginFactory)
public:
    QStringList ClassIds() const override
    {
        return {QStringLiteral("TestRpt.Full"), QStringLiteral("TestRpt.Lean")};
    }
    // The ids must match those in ClassIds() and in the plug-in entries of the tests. An unknown
    // id gives null; otherwise the new widget belongs to the given parent.
    QWidget* CreateReport(const QString& classId, QWidget* parent) override
    {
        if (classId == QLatin1String("TestRpt.Full"))
            return new TestReportWithTaxYear(parent);
        if (classId == QLatin1String("TestRpt.Lean"))
            return new TestReport(parent);
        return nullptr;
    }
};

#include "testreportplugin.moc"

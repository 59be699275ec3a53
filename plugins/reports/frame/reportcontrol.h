// The report control: the base of every report plug-in's control. It holds what the report page hands a
// report (the data-access object, the currency object, the main window, the base currency, the tax-year
// start), the frame's state (first-show and loading flags, the blank-row counter), the report list lvwReport
// over a ReportRowModel, and the operations every report shares: Display's skeleton and its failure rule,
// FitListHeight, AddTitleRow, the list print and the Resize the control sends when it is shown.
//
// A report derives from ReportControl, declares the context members its table row names as Q_PROPERTY over
// the accessors below ("db" is declared here, since every report has it), builds its filter controls into
// Top() and its list with MakeReportList, and fills in LoadFilters (the first Display only) and BuildReport.
// See README.md in this folder.
#pragma once
#include "reportrowmodel.h"

#include "printing/printablelist.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <initializer_list>

class QLabel;
class QTreeView;
class QVBoxLayout;
class clsADOAccess;
class clsExchangeRates;
class vbuTransTextBox;

namespace qm::reports {

// One row of a report list, as a report fills its cells by column key.
class ReportRow {
public:
    ReportRow(ReportRowModel* model, int row) : m_model(model), m_row(row) {}
    int Index() const { return m_row; }
    QString Key() const { return m_model->Key(m_row); }
    QString Text(const QString& columnKey) const { return m_model->Text(m_row, columnKey); }
    ReportRow& Set(const QString& columnKey, const QString& text);
    ReportRow& Bold(const QString& columnKey, bool bold = true);
    // A colour written &HBBGGRR.
    ReportRow& Colour(const QString& columnKey, long vbColour);

private:
    ReportRowModel* m_model;
    int m_row;
};

// The highlight of title, total and heading rows: &HFF0000 (blue).
inline constexpr long kTitleRowColour = 0xFF0000;

// AddTitleRow in its list form: with spacerBefore a spacer row ("BLANK" and the next number of blankCounter,
// text " "), then the row with the key and text (its third column " ", its own text blue and, with `bold`,
// bold), then with spacerAfter a further spacer row. Returns the row with the key, never a spacer.
ReportRow AddTitleRow(ReportRowModel& list, long& blankCounter, const QString& key, const QString& text, bool spacerBefore,
                      bool spacerAfter, bool bold = true);

// FitListHeight's growth, in twips: from startHeight (500), 500 at a time, until every row shows
// (showsAllRows), the list's bottom (top + height) passes bottomLimit - 500, or 1001 steps are done. A list
// without rows keeps currentHeight.
double FitListHeightTwips(int rowCount, double currentHeight, double top, double bottomLimit,
                          const std::function<bool(double height)>& showsAllRows, double startHeight = 500);

// Money text of the reports: the currency object's FormatInCurrency (the locale's money format without one).
QString FormatReportMoney(const clsExchangeRates* rates, double amount, int currencyId, int numDecimals = 2);
// The currency object's ConvertToCurrency (the amount unchanged without a currency object or for the same
// currency), for the parts of a report that are not the control itself (its panels). The currency object raises
// error 5 for an unknown id.
double ConvertAmount(const clsExchangeRates* rates, double amount, int fromCurrency, int toCurrency);

// A column of the report list: its key, header text, width in twips and alignment (0 left, 1 right, 2 centred).
struct ReportColumn {
    QString key;
    QString text;
    double widthTwips = 1000;
    int alignment = 0;
};

// When a report fills its filter lists: inside its first Display (the frame's shape), or each time the
// control is shown (the category reports: a later showing loads them again and rebuilds the report once).
enum class FilterLoading { AtFirstDisplay, EveryShow };

class ReportControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QObject* db READ db WRITE setDb)
public:
    // The control at its design size in twips (the report page gives it its width).
    ReportControl(QWidget* parent, double designWidthTwips, double designHeightTwips);
    ~ReportControl() override;

    // Builds or rebuilds the report: PluginBusy; hide and clear the list; on the first showing LoadFilters
    // with the loading flag set; BuildReport; FitListHeight; show the list; TaskComplete. A failure stops the
    // rebuild and raises PluginError(number, description, FailureInfo(), true) instead of TaskComplete.
    Q_INVOKABLE virtual void Display();
    // Prints the list under its title (PrintTitle, " as at " and today's long date, PrintFilterText) after
    // the printer dialog. 0 when printed or cancelled; after a failure the user is told and the error's
    // number comes back.
    Q_INVOKABLE virtual int PrintControl();

    // ---- What the report page hands over (a report declares the ones of its table row as Q_PROPERTY)
    QObject* db() const { return m_db.data(); }
    void setDb(QObject* db) { m_db = db; }
    QObject* ExRate() const { return m_exRate.data(); }
    void setExRate(QObject* rates) { m_exRate = rates; }
    int BaseCurrency() const { return m_baseCurrency; }
    void setBaseCurrency(int currency) { m_baseCurrency = currency; }
    QDate TaxYearStart() const { return m_taxYearStart; }
    void setTaxYearStart(const QDate& start) { m_taxYearStart = start; }
    QObject* MainForm() const { return m_mainForm.data(); }
    void setMainForm(QObject* mainForm) { m_mainForm = mainForm; }

    // ---- The frame's state
    // True from creation until LoadFilters has run through once.
    bool IsFirstShow() const { return m_firstShow; }
    // True while LoadFilters runs.
    bool IsLoading() const { return m_loading; }
    // What a filter combo's click handler checks before it rebuilds the report.
    bool FilterEventsIgnored() const { return m_loading || m_firstShow; }
    // Spacer rows made so far (never reset, so spacer keys never repeat within the control's life).
    long BlankRowCount() const { return m_blankRows; }

    // ---- The common controls
    QLabel* lblTitle() const { return m_title; }
    QTreeView* lvwReport() const { return m_list; }
    ReportRowModel* Rows() const { return m_rows; }
    const qm::ImageList& ImageList1() const { return m_images; }

    // AddTitleRow on lvwReport with the control's blank-row counter (the row's own text blue and bold).
    ReportRow AddTitleRow(const QString& key, const QString& text, bool spacerBefore, bool spacerAfter);
    // Grows lvwReport until its rows show (FitListHeightTwips), bottomLimitTwips being the control's own height
    // unless given, then raises Resize with the list's width and height in twips.
    void FitListHeight(double bottomLimitTwips = -1);
    // FitListHeight from a list of height 0, whether or not it has rows: the first step gives 500, and a list
    // without rows is left 0 high (Resize is raised all the same).
    void FitListHeightFromZero(double bottomLimitTwips = -1);

signals:
    void PluginError(int errNumber, const QString& errDescription, const QString& OtherInfo, bool IsCritical);
    void Resize(int x, const QString& Y);
    void PluginBusy();
    void TaskComplete();

protected:
    // ---- What a report fills in
    // The filling of the filter combos (the loading flag is set meanwhile): in the first Display, or with
    // FilterLoading::EveryShow each time the control is shown.
    virtual void LoadFilters() {}
    // With FilterLoading::EveryShow: after LoadFilters at a showing; `firstShowing` is true the first time
    // (the first-show flag has just been cleared). A failure of LoadFilters has been reported through
    // PluginError (OtherInfo "Sub: Show") by then, and the flag is cleared all the same, so the report
    // stays usable.
    virtual void FiltersLoadedOnShow(bool /*firstShowing*/) {}
    // The bottom limit of FitListHeight in Display (twips); below 0 means the control's own height.
    virtual double ListBottomLimitTwips() const { return -1; }
    // The rows of the report (lvwReport has been cleared).
    virtual void BuildReport() = 0;
    // Sizes lvwReport to its rows after BuildReport and raises Resize: FitListHeight unless a report sizes
    // its list its own way.
    virtual void SizeReportList() { FitListHeight(ListBottomLimitTwips()); }
    // OtherInfo of PluginError after a failed Display.
    virtual QString FailureInfo() const { return QStringLiteral("Sub: Display"); }
    // The print title before " as at " (the title label's caption) and what follows the date.
    virtual QString PrintTitle() const;
    virtual QString PrintFilterText() const { return QString(); }
    // Places the controls; the frame's layout puts Top() above lvwReport, both across the control.
    virtual void LayoutReport();

    void SetFilterLoading(FilterLoading when) { m_filterLoading = when; }
    // Whether showing the control raises Resize with its own size (every report but one does; a report that
    // raises Resize only from Display, with its list's size, turns it off).
    void SetResizeOnShow(bool raise) { m_resizeOnShow = raise; }
    // The counter AddTitleRow numbers spacer rows with, for the list form of AddTitleRow on lvwReport.
    long& BlankRowCounter() { return m_blankRows; }

    // ---- Building the form
    // The controls above the list, top to bottom.
    QVBoxLayout* Top() const { return m_topLayout; }
    QWidget* TopArea() const { return m_top; }
    // lblTitle: Tahoma 14.25 bold, &H800000, added to Top().
    QLabel* MakeTitle(const QString& caption);
    // cmdPrint, the "Print" link whose click prints the report (not added to a layout). A report that places a
    // link of its own kind (a QMHLTxt) passes it in `link` to be made the print link.
    vbuTransTextBox* MakePrintLink(QWidget* parent, vbuTransTextBox* link = nullptr);
    // lvwReport with its columns (header keys), the "Working..." label under it and the (empty) image list.
    QTreeView* MakeReportList(std::initializer_list<ReportColumn> columns);
    // The row of bold captions above the list (the array lblCaption), one per column of lvwReport, each as
    // wide as its column; added to Top(). Call after MakeReportList.
    void MakeCaptionRow(const QStringList& captions);

    // ---- Context for the report's work
    // The data-access object; error 91 when the host gave none.
    clsADOAccess& Db() const;
    // The currency object, or nullptr.
    clsExchangeRates* Rates() const;
    // ExRate's FormatInCurrency (the locale's money format without a currency object).
    QString FormatInCurrency(double amount, int currencyId, int numDecimals = 2) const;
    // ExRate's ConvertToCurrency (the amount unchanged without a currency object or for the same currency).
    double ConvertToCurrency(double amount, int fromCurrency, int toCurrency) const;

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    double listChromePixels() const;
    // The width the list's shown columns take, with its frame and the room of its vertical scroll bar.
    int listColumnsWidth() const;
    void fitListHeight(double bottomLimitTwips, bool fromZero);
    void loadFiltersOnShow();

    QPointer<QObject> m_db;
    QPointer<QObject> m_exRate;
    QPointer<QObject> m_mainForm;
    int m_baseCurrency = 0;
    QDate m_taxYearStart;

    bool m_firstShow = true;
    bool m_loading = false;
    FilterLoading m_filterLoading = FilterLoading::AtFirstDisplay;
    bool m_resizeOnShow = true;
    long m_blankRows = 0;
    double m_listHeightTwips = 500;

    QWidget* m_top = nullptr;
    QVBoxLayout* m_topLayout = nullptr;
    QLabel* m_title = nullptr;
    QTreeView* m_list = nullptr;
    QLabel* m_working = nullptr;
    ReportRowModel* m_rows = nullptr;
    qm::ImageList m_images;
};

} // namespace qm::reports

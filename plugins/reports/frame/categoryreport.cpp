// The category reports' control (see categoryreport.h).
#include "categoryreport.h"

#include "bookrules.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/datepicker.h"
#include "controls/namedlabel.h"
#include "convert/csvfile.h"
#include "dateranges.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "qmflbutton.h"
#include "qmhltxt.h"
#include "reportscope.h"
#include "visual.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTreeView>

namespace qm::reports {

namespace {

// Gap in pixels that LayoutReport leaves at the left, right and bottom of the date frame.
constexpr int kMargin = 8;
// Keys under which the rows built here fill their cells. The category rows are written by column
// position instead, so both the keys and their order in MakeReportList matter.
const QString kTitleColumn = QStringLiteral("TITLE");
const QString kItemColumn = QStringLiteral("ITEM");
const QString kValueColumn = QStringLiteral("VALUE");
const QString kTaxColumn = QStringLiteral("VAT");

QFont tahoma(bool bold = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    f.setBold(bold);
    return f;
}

void paintBackground(QWidget* w, long vbColour)
{
    // A child widget does not fill its own background by default, so the palette colour set below
    // would not show without this.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(vbColour));
    w->setPalette(pal);
}

// The 16 by 16 pictures beside "Print" (a printer) and on the export button (a sheet with cells).
QPixmap smallPicture(bool printer)
{
    QPixmap pm(16, 16);
    // A new QPixmap holds undefined pixels, so it is cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QColor(64, 64, 64));
    if (printer) {
        p.setBrush(Qt::white);
        // The parts overlap, so they are drawn from back to front: the paper, then the grey body
        // over its lower edge, then the printed sheet over the body.
        p.drawRect(4, 1, 7, 5);
        p.setBrush(QColor(192, 192, 192));
        p.drawRect(1, 6, 13, 6);
        p.setBrush(Qt::white);
        p.drawRect(4, 10, 7, 4);
    } else {
        p.setBrush(Qt::white);
        p.drawRect(1, 1, 13, 13);
        p.setPen(QColor(0, 128, 0));
        // Lines fall at 5, 9 and 13, across and down, inside the sheet's outline, which runs from
        // 1 to 14.
        for (int x = 5; x < 14; x += 4)
            p.drawLine(x, 2, x, 13);
        for (int y = 5; y < 14; y += 4)
            p.drawLine(2, y, 13, y);
    }
    return pm;
}

QMHLTxt* makeLink(const QString& name, const QString& caption, QWidget* parent)
{
    auto* link = new QMHLTxt(parent);
    link->setObjectName(name);
    link->setCaption(caption);
    link->setBackColor(static_cast<int>(qm::kFormBackColour));
    link->setBackStyle(1);
    link->setCaptionFont(tahoma());
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

QCheckBox* makeCheck(const QString& name, const QString& caption, const QString& tip, bool ticked, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setToolTip(tip);
    box->setChecked(ticked);
    return box;
}

QLabel* makeLabel(const QString& name, const QString& caption, QWidget* parent, bool bold = false)
{
    QLabel* label = qm::NamedLabel(parent, name, caption);
    label->setFont(tahoma(bold));
    return label;
}

} // namespace

CategoryReportControl::CategoryReportControl(QWidget* parent, const QString& title)
    : ReportControl(parent, 10935, 8445)
{
    SetFilterLoading(FilterLoading::EveryShow);

    // Title with the export button at the right.
    QLabel* caption = MakeTitle(title);
    // MakeTitle has already placed the label in the top layout. It is taken out so that it can
    // share a row with the export button; removeWidget neither deletes it nor changes its parent.
    Top()->removeWidget(caption);
    auto* titleRow = new QHBoxLayout;
    titleRow->addWidget(caption);
    titleRow->addStretch(1);
    m_export = new QMFlButton(TopArea());
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_export->setButtonText(QStringLiteral("Export to Excel..."));
    m_export->setButtonPicture(smallPicture(false));
    m_export->setCaptionFont(tahoma());
    titleRow->addWidget(m_export);
    Top()->addLayout(titleRow);

    // The scope frame, then the filters frame that holds the scope's owner box.
    m_filters = new QGroupBox(QStringLiteral("Filters"), TopArea());
    m_filters->setObjectName(QStringLiteral("fraFilters"));
    // The scope is given the filters frame, so the frame has to be created first. Adding fraItems
    // to the layout before m_filters still puts the scope above the filters.
    m_scope = new ReportScope(TopArea(), m_filters, this);
    Top()->addWidget(m_scope->fraItems());
    Top()->addWidget(m_filters);

    // The owner and the commands on one line, the ticks on the next: a narrow page never squeezes them.
    auto* filterLines = new QVBoxLayout(m_filters);
    filterLines->setContentsMargins(6, 2, 6, 4);
    filterLines->setSpacing(2);
    auto* filters = new QHBoxLayout;
    auto* ticks = new QHBoxLayout;
    filterLines->addLayout(filters);
    filterLines->addLayout(ticks);
    filters->addWidget(makeLabel(QStringLiteral("Label3"), QStringLiteral("Owner:"), m_filters));
    filters->addWidget(m_scope->cmbContacts(), 1);
    m_income = makeCheck(QStringLiteral("chkIncome"), QStringLiteral("Income"), QStringLiteral("Check to include only income items"),
                         true, m_filters);
    m_expense = makeCheck(QStringLiteral("chkExpense"), QStringLiteral("Expense"),
                          QStringLiteral("Check to include only expense items"), true, m_filters);
    m_taxOnly = makeCheck(QStringLiteral("chkExcludeNonTax"), QStringLiteral("Only tax-related"),
                          QStringLiteral("Check to include only those items related to your tax return"), false, m_filters);
    m_hideUnused = makeCheck(QStringLiteral("chkHideUnused"), QStringLiteral("Hide unused categories"),
                             QStringLiteral("Check to hide categories with no transactions"), true, m_filters);
    for (QCheckBox* box : {m_income, m_expense, m_taxOnly, m_hideUnused})
        ticks->addWidget(box);
    ticks->addStretch(1);
    filters->addStretch(1);
    m_refresh = makeLink(QStringLiteral("vbuRefresh"), QStringLiteral("Refresh"), m_filters);
    filters->addWidget(m_refresh);
    auto* picture = new QLabel(m_filters);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(smallPicture(true));
    filters->addWidget(picture);
    m_print = makeLink(QStringLiteral("cmdPrint"), QStringLiteral("Print"), m_filters);
    filters->addWidget(m_print);

    // The band with the captions over the list's columns, and its rule.
    m_band = new QFrame(TopArea());
    m_band->setObjectName(QStringLiteral("Shape1"));
    paintBackground(m_band, 0xE0E0E0);
    m_band->setFrameShape(QFrame::Box);
    QPalette border = m_band->palette();
    border.setColor(QPalette::WindowText, qm::colorFromVb(0xC0C0C0));
    m_band->setPalette(border);
    // The captions belong to no layout, so the band cannot take its height from them. It gets one
    // bold text line plus 6 pixels, and LayoutReport centres the captions in that.
    m_band->setFixedHeight(QFontMetrics(tahoma(true)).height() + 6);
    const char* names[] = {"Label1", "Label5", "Label6", "lblTax"};
    const char* texts[] = {"Category", "Subcategory", "Value", "Tax"};
    // The two arrays run in parallel and follow the order of the list's columns: LayoutReport
    // places m_captions[i] over column i and treats index 2 and above as amounts.
    for (int i = 0; i < 4; ++i) {
        QLabel* caption = makeLabel(QString::fromLatin1(names[i]), QString::fromLatin1(texts[i]), m_band, true);
        // The grey above is the band's border only: its captions read in the window's own text colour.
        QPalette text = caption->palette();
        text.setColor(QPalette::WindowText, palette().color(QPalette::WindowText));
        caption->setPalette(text);
        m_captions << caption;
    }
    auto* line = new QFrame(TopArea());
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    Top()->addSpacing(4);
    Top()->addWidget(m_band);
    Top()->addWidget(line);

    // Category rows are filled by position as category, sub-category, amount and tax, so a column
    // moved or inserted here would put their values under the wrong caption.
    MakeReportList({{kTitleColumn, QStringLiteral("Category"), 2500},
                    {kItemColumn, QStringLiteral("Item"), 2600},
                    {kValueColumn, QStringLiteral("Value"), 1800, 1},
                    {kTaxColumn, QStringLiteral("VAT"), 1400, 1}});
    // The band's captions stand over the columns on screen; the printout prints the list's own titles.
    lvwReport()->setHeaderHidden(true);

    // The date range, kept at the bottom edge.
    m_dateFrame = new QFrame(this);
    m_dateFrame->setObjectName(QStringLiteral("fraDateRange"));
    paintBackground(m_dateFrame, 0xCDD9DD);
    auto* dates = new QHBoxLayout(m_dateFrame);
    dates->setContentsMargins(6, 6, 6, 6);
    dates->addWidget(makeLabel(QStringLiteral("Label4"), QStringLiteral("Preset Date Range:"), m_dateFrame));
    m_dateRange = new QComboBox(m_dateFrame);
    m_dateRange->setObjectName(QStringLiteral("cmbDateRange"));
    m_dateRange->addItems(DateRangeNames());
    // Filling an empty combo box selects its first entry. Clearing the choice keeps the box from
    // naming a preset that has not been applied to the pickers.
    m_dateRange->setCurrentIndex(-1);
    dates->addWidget(m_dateRange);
    dates->addSpacing(12);
    dates->addWidget(makeLabel(QStringLiteral("Label30"), QStringLiteral("From:"), m_dateFrame));
    m_from = qm::NewDatePicker(m_dateFrame);
    m_from->setObjectName(QStringLiteral("dtFrom"));
    dates->addWidget(m_from);
    dates->addWidget(makeLabel(QStringLiteral("Label2"), QStringLiteral("To:"), m_dateFrame));
    m_to = qm::NewDatePicker(m_dateFrame);
    m_to->setObjectName(QStringLiteral("dtTo"));
    dates->addWidget(m_to);
    dates->addStretch(1);

    // ---- Events
    connect(m_scope, &ReportScope::rebuildRequested, this, &CategoryReportControl::requestRebuild);
    // The clicked signal comes from the user's clicks and not from setChecked, so code can set a
    // tick without starting a rebuild.
    for (QCheckBox* box : {m_income, m_expense, m_taxOnly, m_hideUnused})
        connect(box, &QCheckBox::clicked, this, &CategoryReportControl::requestRebuild);
    m_dates.Watch(m_from, m_to, this, [this] { requestRebuild(); });
    // The activated signal is sent when the user picks an entry, even the one already shown, so
    // choosing the same preset again restores its dates. Selecting an entry from code does not
    // send it.
    connect(m_dateRange, &QComboBox::activated, this, &CategoryReportControl::presetChosen);
    connect(m_refresh, &QMHLTxt::Click, this, &CategoryReportControl::requestRebuild);
    connect(m_print, &QMHLTxt::Click, this, [this] { PrintControl(); });
    connect(m_export, &QMFlButton::Click, this, &CategoryReportControl::ExportToFile);
}

CategoryReportControl::~CategoryReportControl() = default;

bool CategoryReportControl::IncomeTicked() const { return m_income->isChecked(); }
bool CategoryReportControl::ExpenseTicked() const { return m_expense->isChecked(); }
bool CategoryReportControl::TaxOnlyTicked() const { return m_taxOnly->isChecked(); }
bool CategoryReportControl::HideUnusedTicked() const { return m_hideUnused->isChecked(); }

// ---- Events

void CategoryReportControl::requestRebuild()
{
    // A change that arrives while filter events are ignored or a report is being built is dropped,
    // not queued for later.
    if (FilterEventsIgnored() || m_building)
        return;
    Display();
}

void CategoryReportControl::applyDateRange(const QString& name)
{
    QDate from = qm::PickerDate(m_from);
    QDate to = qm::PickerDate(m_to);
    // GetDateRange writes into both dates, so the end date on screen is saved before the call.
    const QDate keptTo = to;
    // When no range is returned for the name, the pickers keep their dates.
    if (!GetDateRange(name, TaxYearStart(), from, to))
        return;
    // The last name in the list is the custom range. Reports for which CustomKeepsEndDate holds
    // get back the end date that was on screen.
    if (name == DateRangeNames().last() && CustomKeepsEndDate())
        to = keptTo;
    // Both pickers are silenced while they are set. Otherwise the first change could ask for a
    // rebuild with the new start date and the old end date; the caller decides whether to rebuild.
    const QSignalBlocker holdFrom(m_from);
    const QSignalBlocker holdTo(m_to);
    qm::SetPickerDate(m_from, from);
    qm::SetPickerDate(m_to, to);
}

// Sets the preset and its dates from code without rebuilding, unlike presetChosen; a caller that
// wants the new range shown has to call for that itself. A name that is not in the box leaves it
// with no selection.
void CategoryReportControl::ChooseDateRange(const QString& name)
{
    {
        const QSignalBlocker hold(m_dateRange);
        m_dateRange->setCurrentIndex(m_dateRange->findText(name));
    }
    applyDateRange(name);
}

void CategoryReportControl::presetChosen()
{
    const QString name = m_dateRange->currentText();
    applyDateRange(name);
    // The user fills in a custom range himself: the pickers' changes rebuild the report.
    if (name == DateRangeNames().last()) {
        m_from->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The pickers were silent while applyDateRange set them, so the rebuild has to be requested
    // here.
    requestRebuild();
}

void CategoryReportControl::GetTransAcc(QObject* db, QList<int>& TransAccList, int optIndex)
{
    auto* access = qobject_cast<clsADOAccess*>(db);
    // The cast gives null for a null pointer as well as for an object of another class; in both
    // cases the control's own database is used.
    m_scope->GetTransAcc(access ? *access : Db(), TransAccList, optIndex);
}

// ---- Showing and building

void CategoryReportControl::LoadFilters()
{
    m_scope->LoadLists(Db());
}

void CategoryReportControl::FiltersLoadedOnShow(bool firstShowing)
{
    // The first report was built before the lists were there; a later showing chooses their first entries
    // again, which rebuilds the report once.
    if (!firstShowing)
        requestRebuild();
}

void CategoryReportControl::Display()
{
    // Display can be called without going through requestRebuild, so it needs its own guard
    // against starting a second build inside the first.
    if (m_building)
        return;
    m_building = true;
    m_dates.Built();
    QLabel* working = findChild<QLabel*>(QStringLiteral("lblWorking"));
    // The inputs wait while the report builds, except the one the user is in: disabling it would move the
    // focus on, away from where Tab or a click put it.
    QWidget* focus = QApplication::focusWidget();
    // The focus may be on the input itself or on a child of it, such as a control inside the scope
    // frame; either way that input stays enabled. With no focus widget all three are disabled.
    for (QWidget* input : std::initializer_list<QWidget*>{m_from, m_to, m_scope->fraItems()})
        if (!focus || (input != focus && !input->isAncestorOf(focus)))
            input->setEnabled(false);
    if (working)
        working->show();
    ReportControl::Display();
    // However the rebuild ended: a failed one leaves the list hidden, but the scope and the dates can be
    // changed for another try.
    m_scope->fraItems()->setEnabled(true);
    m_filters->setEnabled(true);
    m_from->setEnabled(true);
    m_to->setEnabled(true);
    if (working)
        working->hide();
    m_building = false;
}

void CategoryReportControl::BuildReport()
{
    // Both lists are emptied together because each category points to m_accounts. Clearing them
    // before the early returns below also keeps an export from writing the categories of the
    // previous build.
    m_categories.clear();
    m_accounts.clear();
    BeforeScopeRead();

    clsADOAccess& db = Db();
    QList<int> accounts;
    m_scope->GetTransAcc(db, accounts, m_scope->ScopeIndex());
    if (accounts.isEmpty()) {
        AddNoInformationRow();
        return;
    }
    m_accounts = MakeAccountCollection(db, accounts);
    const bool income = IncomeTicked();
    const bool expense = ExpenseTicked();
    // This has to be caught before the query is built: with both ticks off, the type condition
    // below would fall through to CategoryType=3 and list the expense categories.
    if (!income && !expense) {
        AddNoInformationRow();
        return;
    }

    QString sql = QStringLiteral("SELECT CategoryID, Display, TaxDeductable, CategoryType FROM tblCategory WHERE ")
        + qm::books::ReportedCategoryCondition() + QStringLiteral(" AND ");
    // The brackets are needed because AND binds tighter than OR. Without them, type 3 rows would
    // pass without meeting ReportedCategoryCondition, and type 2 rows would escape the tax
    // condition added below.
    sql += income && expense ? QStringLiteral("(CategoryType=2 OR CategoryType=3)")
                             : (income ? QStringLiteral("CategoryType=2") : QStringLiteral("CategoryType=3"));
    if (TaxOnlyTicked())
        sql += QStringLiteral(" AND TaxDeductable<>0");
    sql += QStringLiteral(" ORDER BY ") + CategoryOrderBy();
    // The slot is chosen before the command runs, so that the result read by the loop below is the
    // one in slot 0.
    db.setCurrentRecordset(0);
    // A result other than 0 means failure. The logged error text is preferred, with a general
    // message when there is none.
    if (db.RunCommand(sql) != 0)
        qm::RaiseError(102, CurrentError().description.isEmpty() ? QStringLiteral("The categories could not be read")
                                                                  : CurrentError().description,
                       QStringLiteral("Display"));
    const CategoryModelForm form = ModelForm();
    // One object is shared by all the categories and they all get the same two dates, so the
    // grouped query runs for the first category and the others reuse its result. A new object for
    // each build makes sure that changed bookings are read again.
    const auto sums = std::make_shared<CategorySpendSums>();
    const QDate from = qm::PickerDate(m_from);
    const QDate to = qm::PickerDate(m_to);
    clsExchangeRates* rates = Rates();
    // Only the inputs are filled in here. GetSpendData selects slot 0 for its own queries, the
    // slot this loop is walking, so the amounts must wait until the loop is over.
    for (clsRecordset* rs = db.RecordSet(); !rs->Eof(); rs->MoveNext()) {
        clsCategory category;
        category.CategoryID = rs->Fields(0).toInt();
        category.CategoryName = rs->Fields(1).toString();
        category.TaxRelated = rs->Fields(2).toInt() != 0;
        // When the form leaves the type out, CategoryType keeps its default of 0.
        if (form.categoryType)
            category.CategoryType = rs->Fields(3).toInt();
        category.BaseCurrency = BaseCurrency();
        category.FromDate = from;
        category.ToDate = to;
        // This stores the address of the member and not a copy, so m_accounts must stay unchanged
        // for as long as the categories are in use.
        category.TAccountList = &m_accounts;
        category.db = &db;
        category.ExRate = rates;
        category.Sums = sums;
        category.Form = form;
        m_categories.append(category);
    }
    AddCategoryRows();
}

void CategoryReportControl::AddNoInformationRow()
{
    AddTitleRow(QStringLiteral("VALUETOTALTITLE"), QString(), true, true)
        .Set(kItemColumn, QStringLiteral("No information to display."))
        .Bold(kItemColumn);
}

ReportRow CategoryReportControl::AddSeparatorRow(const QString& key, const QString& amountText, const QString& taxText)
{
    // The rule is as long as the text it belongs to: "1,234.50" gives eight underscores, and an
    // empty text gives none.
    return AddTitleRow(key, QString(), false, false)
        .Set(kValueColumn, QString(amountText.size(), QLatin1Char('_')))
        .Set(kTaxColumn, QString(taxText.size(), QLatin1Char('_')));
}

ReportRow CategoryReportControl::AddTotalRow(const QString& key, const QString& caption, double amount, double tax)
{
    // The title cell stays empty; the caption goes into the item column, beside its amounts.
    // Returning the row lets the caller set further cells.
    ReportRow row = AddTitleRow(key, QString(), true, true);
    row.Set(kItemColumn, caption).Set(kValueColumn, Money(amount)).Set(kTaxColumn, Money(tax));
    for (const QString& column : {kItemColumn, kValueColumn, kTaxColumn})
        row.Bold(column);
    return row;
}

// ---- Placing

void CategoryReportControl::LayoutReport()
{
    ReportControl::LayoutReport();
    // A layout pass may come before the date frame exists, and everything below depends on its
    // height.
    if (!m_dateFrame)
        return;
    // The limit at 0 matters for a very small control: a width of 10 would otherwise give 10 - 16
    // = -6.
    const int inner = std::max(0, width() - 2 * kMargin);
    const int dateHeight = m_dateFrame->sizeHint().height();
    // With a height of 600 and a frame 40 high, the top is at 552 and the frame ends at 592, 8
    // pixels above the bottom edge.
    m_dateFrame->setGeometry(kMargin, std::max(0, height() - dateHeight - kMargin), inner, dateHeight);
    // The captions over their columns.
    if (QTreeView* list = lvwReport()) {
        // The header is hidden on screen but still holds the positions and sizes of the columns.
        const QHeaderView* header = list->header();
        for (int i = 0; i < m_captions.size() && i < header->count(); ++i) {
            QLabel* caption = m_captions[i];
            caption->adjustSize();
            int x = list->frameWidth() + header->sectionPosition(i) + 4;
            // Amount captions stand at the right edge of their columns, as the amounts do.
            if (i >= 2)
                x = list->frameWidth() + header->sectionPosition(i) + header->sectionSize(i) - caption->width() - 4;
            caption->move(x, (m_band->height() - caption->height()) / 2);
        }
        // Leaves the list at least 1500 twips (100 pixels at 96 dpi) above the date frame and its
        // margins. A list starting at 150 with a date frame 40 high needs 150 + 100 + 40 + 16 =
        // 306 pixels. The minimum is only ever raised here, so repeated layouts do not keep
        // changing it.
        const int needed = list->y() + qm::twipsToPixelsY(1500) + dateHeight + 2 * kMargin;
        if (minimumHeight() < needed)
            setMinimumHeight(needed);
    }
}

double CategoryReportControl::ListBottomLimitTwips() const
{
    // The list has to end where the date frame begins, because the frame lies over the control
    // outside any layout.
    return qm::pixelsToTwipsY(m_dateFrame->y());
}

// ---- Export

int CategoryReportControl::WriteExportHeader(qm::CsvFile& file)
{
    // The captions follow the field order of ExportToCSV: name, sub-category, amount, tax.
    // WriteFields reports success as true, while the export functions return 0 for success, hence
    // the conversion.
    return file.WriteFields({qm::CsvField(QStringLiteral("Category")), qm::CsvField(QStringLiteral("Subcategory")),
                             qm::CsvField(QStringLiteral("Amount")), qm::CsvField(QStringLiteral("Tax"))})
               ? 0
               : qm::kCsvWriteFailed;
}

int CategoryReportControl::WriteCategoryLines(qm::CsvFile& file, const std::function<bool(const clsCategory&)>& which) const
{
    const bool hideUnused = HideUnusedTicked();
    for (const clsCategory& category : m_categories) {
        // An empty filter function accepts every category. DataExists has to be tested here
        // because the category's ExportToCSV writes its own line whatever that flag says.
        if ((which && !which(category)) || (hideUnused && !category.DataExists))
            continue;
        // The first error number ends the export and goes back to the caller; the remaining
        // categories are not written.
        if (const int failed = category.ExportToCSV(file, hideUnused))
            return failed;
    }
    return 0;
}

void CategoryReportControl::ExportToFile()
{
    const QString fileName = qm::AskCsvExportFile(this);
    // No file name means there is nothing to export to, so it ends without a message.
    if (fileName.isEmpty())
        return;
    qm::CsvFile file(fileName);
    QString problem;
    try {
        // The steps form a chain in which each runs only if the one before succeeded, so Commit is
        // reached only after all lines were written. Any failure leaves its text in problem, which
        // decides the outcome below.
        if (!file.Open()) {
            problem = file.ErrorString();
        } else if (const int failed = WriteExport(file)) {
            // WriteExport can fail for a reason other than the file; the file then has no error
            // text of its own and the number is shown instead.
            problem = file.Failed() ? file.ErrorString() : QStringLiteral("Error %1").arg(failed);
        } else if (!file.Commit()) {
            problem = file.ErrorString();
        }
    } catch (const qm::QmError& e) {
        problem = e.description();
    } catch (const std::exception& e) {
        problem = qm::ErrorFromException(e, QStringLiteral("Export")).description();
    }
    if (problem.isEmpty()) {
        qm::MessageOK(QStringLiteral("Finished"), QStringLiteral("The export task completed successfully."));
        return;
    }
    // Failures from opening, writing, committing and exceptions all come here, so the unfinished
    // export is cancelled in one place before the user is told.
    file.Cancel();
    qm::ShowCsvExportFailure(problem);
}

} // namespace qm::reports

// The report control (see reportcontrol.h).
#include "reportcontrol.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/namedlabel.h"
#include "controls/vbutranstextbox.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "printing/cprintlistview.h"
#include "visual.h"

#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

#include <cmath>

namespace qm::reports {

namespace {
// Both distances are in pixels, unlike the design sizes and list heights, which are in twips.
constexpr int kMargin = 8;
constexpr int kListGap = 4;
} // namespace

// ---- Rows

ReportRow& ReportRow::Set(const QString& columnKey, const QString& text)
{
    // Returns the row itself, as Bold and Colour do, so that several cells can be filled in one
    // chained statement.
    m_model->SetText(m_row, columnKey, text);
    return *this;
}

ReportRow& ReportRow::Bold(const QString& columnKey, bool bold)
{
    m_model->SetBold(m_row, columnKey, bold);
    return *this;
}

ReportRow& ReportRow::Colour(const QString& columnKey, long vbColour)
{
    m_model->SetColour(m_row, columnKey, vbColour);
    return *this;
}

// The counter is raised before it is used and belongs to the caller: at 4, a title with both
// spacers adds BLANK5, the title row and BLANK6, and leaves 6. Passing the same counter for each
// title of a list keeps the spacer keys distinct.
ReportRow AddTitleRow(ReportRowModel& list, long& blankCounter, const QString& key, const QString& text, bool spacerBefore,
                      bool spacerAfter, bool bold)
{
    auto spacer = [&] {
        ++blankCounter;
        list.AddRow(QStringLiteral("BLANK") + QString::number(blankCounter), QStringLiteral(" "));
    };
    if (spacerBefore)
        spacer();
    const int row = list.AddRow(key, text);
    // The single space counts as empty in fitListHeight, which trims cell texts, so a title row
    // can still run across the columns.
    if (list.ColumnCount() > 2)
        list.SetText(row, list.ColumnKey(2), QStringLiteral(" "));
    if (list.ColumnCount() > 0) {
        list.SetColour(row, list.ColumnKey(0), kTitleRowColour);
        list.SetBold(row, list.ColumnKey(0), bold);
    }
    if (spacerAfter)
        spacer();
    return ReportRow(&list, row);
}

// The height grows before it is tested, so a list with rows gets at least startHeight + 500. From
// 500, with rows that need 1800, it tries 1000 and 1500 and returns 2000.
double FitListHeightTwips(int rowCount, double currentHeight, double top, double bottomLimit,
                          const std::function<bool(double height)>& showsAllRows, double startHeight)
{
    if (rowCount <= 0)
        return currentHeight;
    double height = startHeight;
    int steps = 0;
    for (;;) {
        height += 500;
        ++steps;
        // With top 1000 and limit 6000, growth from 500 ends at 5000, the first height for which
        // 5500 < top + height. The bottom thus stays within the limit unless the first step
        // already passes it; rows that do not fit are left to scrolling. The step count ends the
        // loop when neither test ever does.
        if (steps > 1000 || bottomLimit - 500 < top + height)
            break;
        if (showsAllRows(height))
            break;
    }
    return height;
}

// ---- The control

ReportControl::ReportControl(QWidget* parent, double designWidthTwips, double designHeightTwips)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);
    QFont base(QStringLiteral("Tahoma"));
    base.setPointSizeF(8.25);
    setFont(base);

    m_top = new QWidget(this);
    m_top->setObjectName(QStringLiteral("fraReportTop"));
    m_topLayout = new QVBoxLayout(m_top);
    m_topLayout->setContentsMargins(0, 0, 0, 0);
    m_topLayout->setSpacing(4);
    // Comes after m_top is made, because LayoutReport, which runs on every resize event, uses
    // m_top without a null check.
    resize(qm::twipsToPixelsX(designWidthTwips), qm::twipsToPixelsY(designHeightTwips));
}

ReportControl::~ReportControl() = default;

QLabel* ReportControl::MakeTitle(const QString& caption)
{
    m_title = new QLabel(caption, m_top);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(14.25);
    f.setBold(true);
    m_title->setFont(f);
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, qm::colorFromVb(0x800000));
    m_title->setPalette(pal);
    m_topLayout->addWidget(m_title);
    return m_title;
}

vbuTransTextBox* ReportControl::MakePrintLink(QWidget* parent, vbuTransTextBox* link)
{
    if (!link)
        link = new vbuTransTextBox(parent ? parent : m_top);
    link->setObjectName(QStringLiteral("cmdPrint"));
    link->setCaption(QStringLiteral("Print"));
    link->setBackColor(static_cast<int>(qm::kFormBackColour));
    link->setBackStyle(1);
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    link->setCaptionFont(f);
    link->setCursor(Qt::PointingHandCursor);
    // PrintControl is virtual, so a report that overrides it gets its own printing from the same
    // link.
    connect(link, &vbuTransTextBox::Click, this, [this] { PrintControl(); });
    return link;
}

QTreeView* ReportControl::MakeReportList(std::initializer_list<ReportColumn> columns)
{
    // The label is made before the list and so lies beneath it among the siblings; it comes into
    // view while Display keeps the list hidden.
    m_working = new QLabel(QStringLiteral("Working..."), this);
    m_working->setObjectName(QStringLiteral("lblWorking"));

    m_rows = new ReportRowModel(this);
    for (const ReportColumn& c : columns)
        m_rows->AddColumn(c.key, c.text, c.widthTwips, c.alignment);

    m_list = new QTreeView(this);
    m_list->setObjectName(QStringLiteral("lvwReport"));
    m_list->setModel(m_rows);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    // Rows of one height are also what fitListHeight relies on when it measures row 0 and
    // multiplies by the row count.
    m_list->setUniformRowHeights(true);
    m_list->setSortingEnabled(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setAllColumnsShowFocus(true);
    FlattenListViewHeader(m_list);
    QHeaderView* header = m_list->header();
    header->setStretchLastSection(false);
    header->setSectionsMovable(false);
    // The captions over the columns are bold, as the labels that stand above the list.
    QFont bold = font();
    bold.setBold(true);
    header->setFont(bold);
    // Each column its design width, or the room its (bold) heading needs where the desktop's fonts need more.
    const int headingMargin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 6;
    for (int i = 0; i < m_rows->ColumnCount(); ++i) {
        const QString heading = m_rows->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        const int need = heading.isEmpty() ? 0 : QFontMetrics(bold).horizontalAdvance(heading) + headingMargin;
        header->resizeSection(i, std::max(qm::twipsToPixelsX(m_rows->ColumnWidthTwips(i)), need));
    }
    // The height is fixed so that only fitListHeight changes it; LayoutReport passes the present
    // height on unchanged.
    m_list->setFixedHeight(qm::twipsToPixelsY(m_listHeightTwips));
    return m_list;
}

// The cast gives null when no object was set, when it has been destroyed since (m_db is a
// QPointer) or when it is of another type. All three raise error 91, which Display turns into
// PluginError.
clsADOAccess& ReportControl::Db() const
{
    auto* access = qobject_cast<clsADOAccess*>(m_db.data());
    if (!access)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("db"));
    return *access;
}

// Null is a valid answer here, unlike in Db: FormatReportMoney and ConvertAmount both handle a
// report without rates.
clsExchangeRates* ReportControl::Rates() const
{
    return qobject_cast<clsExchangeRates*>(m_exRate.data());
}

QString FormatReportMoney(const clsExchangeRates* rates, double amount, int currencyId, int numDecimals)
{
    if (rates)
        return rates->FormatInCurrency(amount, currencyId, numDecimals);
    return QLocale().toCurrencyString(amount, QLocale().currencySymbol(), numDecimals);
}

double ConvertAmount(const clsExchangeRates* rates, double amount, int fromCurrency, int toCurrency)
{
    // Equal ids return before the currency object is asked, so an id it does not know raises no
    // error when both sides are the same.
    if (fromCurrency == toCurrency || !rates)
        return amount;
    return rates->ConvertToCurrency(amount, fromCurrency, toCurrency);
}

QString ReportControl::FormatInCurrency(double amount, int currencyId, int numDecimals) const
{
    return FormatReportMoney(Rates(), amount, currencyId, numDecimals);
}

double ReportControl::ConvertToCurrency(double amount, int fromCurrency, int toCurrency) const
{
    return ConvertAmount(Rates(), amount, fromCurrency, toCurrency);
}

ReportRow ReportControl::AddTitleRow(const QString& key, const QString& text, bool spacerBefore, bool spacerAfter)
{
    // m_rows exists only after MakeReportList, so a title row added earlier ends in error 91
    // instead of a null access.
    if (!m_rows)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("lvwReport"));
    return qm::reports::AddTitleRow(*m_rows, m_blankRows, key, text, spacerBefore, spacerAfter, true);
}

// The part of the list's height that shows no rows: frame, header unless hidden, and horizontal
// scroll bar if the columns need one. fitListHeight subtracts it before comparing with the rows'
// height.
double ReportControl::listChromePixels() const
{
    double chrome = 2.0 * m_list->frameWidth();
    if (!m_list->isHeaderHidden())
        chrome += m_list->header()->sizeHint().height();
    int columnsWidth = 0;
    for (int i = 0; i < m_rows->ColumnCount(); ++i)
        columnsWidth += m_list->header()->sectionSize(i);
    // The columns are compared with the width inside the frame: 620 pixels of columns in a list
    // 600 wide with a 1-pixel frame exceed 598, so the scroll bar's height is added.
    if (columnsWidth > m_list->width() - 2 * m_list->frameWidth())
        chrome += m_list->horizontalScrollBar()->sizeHint().height();
    return chrome;
}

int ReportControl::listColumnsWidth() const
{
    if (!m_list)
        return 0;
    int columns = 0;
    for (int i = 0; i < m_list->header()->count(); ++i)
        if (!m_list->isColumnHidden(i))
            columns += m_list->header()->sectionSize(i);
    // Room for the list's own vertical scroll bar, whether it shows or not, so the width never depends on it.
    return columns + 2 * m_list->frameWidth() + m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list);
}

void ReportControl::FitListHeight(double bottomLimitTwips)
{
    fitListHeight(bottomLimitTwips, false);
}

void ReportControl::FitListHeightFromZero(double bottomLimitTwips)
{
    fitListHeight(bottomLimitTwips, true);
}

// Shared by both public forms. The height is kept in m_listHeightTwips between rebuilds: without
// rows the normal form leaves the last height, while the from-zero form has just reset it and so
// leaves 0.
void ReportControl::fitListHeight(double bottomLimitTwips, bool fromZero)
{
    if (!m_list)
        return;
    if (fromZero)
        m_listHeightTwips = 0;
    m_rows->Publish();
    const int rows = m_rows->Count();
    // A row whose only text is in its first column (a heading over a group of rows) runs across the list
    // instead of being cut at its column's edge.
    for (int r = 0; r < rows; ++r) {
        bool alone = true;
        for (int c = 1; c < m_rows->ColumnCount() && alone; ++c)
            alone = m_rows->Text(r, m_rows->ColumnKey(c)).trimmed().isEmpty();
        // Set for every row, false included, so that a row does not keep the span an earlier
        // report gave to the same position.
        m_list->setFirstColumnSpanned(r, QModelIndex(), alone);
    }
    // The view gives no usable hint without a row, so the font height plus 4 pixels stands in and
    // the row height stays positive.
    int rowPixels = rows > 0 ? m_list->sizeHintForRow(0) : 0;
    if (rowPixels <= 0)
        rowPixels = m_list->fontMetrics().height() + 4;
    const double chrome = listChromePixels();
    const double limit = bottomLimitTwips >= 0 ? bottomLimitTwips : qm::pixelsToTwipsY(height());
    m_listHeightTwips = FitListHeightTwips(rows, m_listHeightTwips, qm::pixelsToTwipsY(m_list->y()), limit,
                                           [&](double heightTwips) {
                                               // Example at 15 twips to the pixel: 10 rows of 17
                                               // pixels need 170, and the chrome takes 22. 2500
                                               // twips leave about 144 pixels, which is too little;
                                               // 3000 leave 178, so growth stops at 3000.
                                               return qm::twipsToPixelsY(heightTwips) - chrome >= double(rows) * rowPixels;
                                           },
                                           fromZero ? 0 : 500);
    m_list->setFixedHeight(qm::twipsToPixelsY(m_listHeightTwips));
    emit Resize(static_cast<int>(std::lround(qm::pixelsToTwipsX(m_list->width()))), QString::number(m_listHeightTwips));
}

// Every rebuild passes through here, from filter clicks to the host's call. Each run ends in
// exactly one of TaskComplete or PluginError, because both handlers return before the last emit.
void ReportControl::Display()
{
    emit PluginBusy();
    try {
        // The old rows go before filters and data are read, so a failed rebuild cannot leave
        // earlier figures in the list. The list is shown again only after it has been sized.
        if (m_list) {
            m_list->hide();
            m_rows->Clear();
        }
        // m_firstShow is cleared only once LoadFilters has returned, so a load that throws is
        // tried again at the next Display.
        if (m_firstShow && m_filterLoading == FilterLoading::AtFirstDisplay) {
            // Filling a combo can fire its change handlers; those that check FilterEventsIgnored
            // then do not start a second Display inside this one.
            m_loading = true;
            LoadFilters();
            m_loading = false;
            m_firstShow = false;
        }
        BuildReport();
        // Layout comes before sizing, because fitListHeight measures from the list's top edge and
        // width, and a changed filter area moves that edge.
        LayoutReport();
        SizeReportList();
        if (m_list) {
            m_list->show();
            m_list->raise();
        }
    } catch (const qm::QmError& e) {
        // The throw may have skipped the reset after LoadFilters; left set, the flag would keep
        // filter clicks ignored from then on.
        m_loading = false;
        emit PluginError(static_cast<int>(e.number()), e.description(), FailureInfo(), true);
        return;
    } catch (const std::exception& e) {
        m_loading = false;
        // Other exceptions carry no error number, so they are converted first and reach the host
        // in the same form as the data layer's errors.
        const qm::QmError error = qm::ErrorFromException(e, QStringLiteral("Display"));
        emit PluginError(static_cast<int>(error.number()), error.description(), FailureInfo(), true);
        return;
    }
    emit TaskComplete();
}

QString ReportControl::PrintTitle() const
{
    return m_title ? m_title->text() : QString();
}

int ReportControl::PrintControl()
{
    if (!m_list)
        return 0;
    qm::PrintCanvas& canvas = qm::Printer();
    qm::StandardPrintHost host(this);
    int orientation = 1;
    // Cancelling the dialog counts as success: 0 is returned, and nothing is logged or shown.
    if (!host.ShowPrinter(canvas, orientation))
        return 0;
    const QString title = PrintTitle() + QStringLiteral(" as at ") +
                          QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + PrintFilterText();
    qm::ItemViewList list(m_list);
    CPrintListView printer(canvas);
    // An error left over from earlier work would otherwise be reported below as the cause of a
    // failed print.
    ClearCurrentError();
    if (modFormUtility::PrintListView(host, title, list, &m_images, printer, false, true, false, orientation != 2, false) == 0)
        return 0;
    // Nothing of the job was printed; the report stays as it is.
    const long number = CurrentError().number != 0 ? CurrentError().number : 482;
    const QString description =
        CurrentError().description.isEmpty() ? QStringLiteral("Printer error") : CurrentError().description;
    LogError(number, QStringLiteral("Error %1 (%2) in procedure PrintControl of report %3")
                         .arg(number)
                         .arg(description, QString::fromLatin1(metaObject()->className())));
    qm::MessageOK(QStringLiteral("A problem has occurred"),
                  QStringLiteral("The report could not be printed. The details are: ") + description);
    return static_cast<int>(number);
}

namespace {
const QString kCaptionRow = QStringLiteral("fraCaptions");

// Puts each caption of the row over its column: at the column's left edge and as wide as it (wider when its
// text needs it), wherever the columns now lie.
void placeCaptionRow(QWidget* control, QTreeView* list)
{
    // The row is found by its object name, so a report that never called MakeCaptionRow gets null
    // here and nothing is placed.
    auto* row = control->findChild<QWidget*>(kCaptionRow);
    if (!row || !list)
        return;
    const QHeaderView* header = list->header();
    for (QLabel* caption : row->findChildren<QLabel*>(QStringLiteral("lblCaption"), Qt::FindDirectChildrenOnly)) {
        const int i = caption->property("Index").toInt();
        // A caption whose index has no column is left where it is.
        if (i < 0 || i >= header->count())
            continue;
        // The section position is relative to the list's viewport and shifts with sideways
        // scrolling, so it is mapped to the control and from there into the row, which has a
        // different parent.
        const QPoint left = row->mapFrom(control, list->viewport()->mapTo(control, QPoint(header->sectionViewportPosition(i), 0)));
        caption->setGeometry(left.x(), 0, std::max(header->sectionSize(i), caption->sizeHint().width()), row->height());
    }
}
// The width the caption row needs to show each caption whole over its column (0 without a row).
int captionRowWidth(const QWidget* control, const QTreeView* list)
{
    const auto* row = control->findChild<QWidget*>(kCaptionRow);
    if (!row || !list)
        return 0;
    int need = 0;
    for (const QLabel* caption : row->findChildren<QLabel*>(QStringLiteral("lblCaption"), Qt::FindDirectChildrenOnly)) {
        const int i = caption->property("Index").toInt();
        // Uses sectionPosition, which ignores scrolling, so the width needed does not change as
        // the user scrolls. With a 1-pixel frame, a column at 300 that is 60 wide under a caption
        // of 90 needs 391.
        if (i >= 0 && i < list->header()->count())
            need = std::max(need, list->frameWidth() + list->header()->sectionPosition(i) +
                                      std::max(list->header()->sectionSize(i), caption->sizeHint().width()));
    }
    return need;
}
} // namespace

// The labels are in no layout: placeCaptionRow sets their geometry, and "Index" ties each to its
// column. Called before MakeReportList, it would find no list, so the header would stay visible
// and column resizes would not move the captions.
void ReportControl::MakeCaptionRow(const QStringList& captions)
{
    auto* row = new QWidget(TopArea());
    row->setObjectName(kCaptionRow);
    QFont bold = font();
    bold.setBold(true);
    int height = 0;
    for (int i = 0; i < captions.size(); ++i) {
        QLabel* caption = qm::NamedLabel(row, QStringLiteral("lblCaption"), captions[i]);
        caption->setProperty("Index", i);
        caption->setFont(bold);
        height = std::max(height, caption->sizeHint().height());
    }
    // Without a layout the row has no size hint from its labels, so the tallest caption sets its
    // height.
    row->setFixedHeight(height);
    Top()->addWidget(row);
    if (QTreeView* list = lvwReport()) {
        // The row stands for the list's own header, which would show the columns' captions a second time; the
        // printout still takes the list's captions.
        list->setHeaderHidden(true);
        // A column width changed after the layout moves every later column, so all captions are
        // placed again. The control is the connection's context, which ends it with the control.
        connect(list->header(), &QHeaderView::sectionResized, this, [this, list] { placeCaptionRow(this, list); });
    }
}

// Runs at every show, every resize and in each Display, so it must give the same result when
// repeated. It sets positions, widths and minimum sizes; the list's height is left to
// fitListHeight.
void ReportControl::LayoutReport()
{
    const int inner = std::max(0, width() - 2 * kMargin);
    const int topHeight = m_top->sizeHint().height();
    m_top->setGeometry(kMargin, kMargin, inner, topHeight);
    if (!m_list) {
        // A report without a list (a chart report) is as tall as what it shows, and never narrower than it.
        const int needed = kMargin + topHeight + kMargin;
        // Raising the minimum can resize the control and lead back here through resizeEvent;
        // setting it only when it differs lets that recursion end.
        if (minimumHeight() != needed)
            setMinimumHeight(needed);
        const int least = 2 * kMargin + m_top->minimumSizeHint().width();
        if (!m_top->isHidden() && minimumWidth() != least)
            setMinimumWidth(least);
        return;
    }
    const int listTop = kMargin + topHeight + kListGap;
    // Never narrower than the controls above the list and the list's columns need: the host scrolls a report
    // wider than its page sideways, so every column shows whole under its caption.
    const int least = 2 * kMargin + std::max({m_top->minimumSizeHint().width(), listColumnsWidth(), captionRowWidth(this, m_list)});
    if (minimumWidth() != least)
        setMinimumWidth(least);
    m_list->setGeometry(kMargin, listTop, std::max(0, width() - 2 * kMargin), m_list->height());
    placeCaptionRow(this, m_list);
    // Placed just inside the list's top left corner, so it appears where the rows will be while
    // the list is hidden.
    if (m_working) {
        m_working->move(kMargin + 4, listTop + 4);
        m_working->adjustSize();
    }
    // Never shorter than the controls above the list and a list of a few rows need.
    const int needed = listTop + qm::twipsToPixelsY(1500);
    if (minimumHeight() != needed)
        setMinimumHeight(needed);
}

// The EveryShow counterpart of the loading step in Display. Here the first-show flag is cleared
// even after a failure, so later filter clicks are not ignored.
void ReportControl::loadFiltersOnShow()
{
    // Read before the flag is cleared below, since FiltersLoadedOnShow has to be told which
    // showing this was.
    const bool first = m_firstShow;
    m_loading = true;
    try {
        LoadFilters();
    } catch (const qm::QmError& e) {
        emit PluginError(static_cast<int>(e.number()), e.description(), QStringLiteral("Sub: Show"), true);
    } catch (const std::exception& e) {
        const qm::QmError error = qm::ErrorFromException(e, QStringLiteral("Show"));
        emit PluginError(static_cast<int>(error.number()), error.description(), QStringLiteral("Sub: Show"), true);
    }
    m_loading = false;
    m_firstShow = false;
    // Called after both flags are down, so a Display started from it neither loads the filters
    // again nor has its filter events ignored.
    FiltersLoadedOnShow(first);
}

void ReportControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    LayoutReport();
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they neither reload the filters nor raise Resize.
    if (!event->spontaneous() && m_filterLoading == FilterLoading::EveryShow)
        loadFiltersOnShow();
    // Sent after the layout and any filter loading, so the size reported includes the minimum
    // sizes these have set. The height travels as text, as the signal declares it.
    if (!event->spontaneous() && m_resizeOnShow)
        emit Resize(static_cast<int>(std::lround(qm::pixelsToTwipsX(width()))),
                    QString::number(std::lround(qm::pixelsToTwipsY(height()))));
}

void ReportControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A new width changes the room for the top area and the list, so both are placed again; the
    // rows are not rebuilt.
    LayoutReport();
}

} // namespace qm::reports

// The month task calendar: dates, layout, month steps, selection and the one span query of a refresh.
#include "usrtaskcalgrid.h"

#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/controlparts.h"
#include "controls/propertybag.h"
#include "errorlog.h"
#include "factory.h"
#include "dialogs/messagedialogs.h"
#include "oledate.h"
#include "visual.h"

// Shows 42 days around one month and fills them from a single query. Each cell is a pair with the
// same index: a CalBlob in m_cells draws it, a clsDayBlob in m_blobs holds its date, place and
// query. A month step runs datePass, which dates the models, hands them the connection and query
// and reads the rows, and then layoutPass, which places and labels everything. The query setters
// change only the calendar's own settings, so handConnections must copy them to the cells before
// RefreshBlobData can use them.
QM_REGISTER_COMPONENT("TaskCalGrid.usrTaskCalGrid", usrTaskCalGrid)

using namespace qm::planning;

namespace {

// An arrow picture: one triangle for a month step, two for a year step, pointing left or right.
QPixmap arrowPicture(bool right, bool doubled)
{
    const int size = qm::twipsToPixelsX(kArrowSize);
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 64, 0));
    const int count = doubled ? 2 : 1;
    // The triangles share the width with half a triangle's margin at each side. At 12 pixels a
    // single one is 6 wide and spans 3 to 9; two are 4 wide each and span 2 to 10.
    const double w = double(size) / (count + 1);
    for (int i = 0; i < count; ++i) {
        const double x0 = w / 2 + i * w;
        QPainterPath path;
        if (right) {
            path.moveTo(x0, size * 0.15);
            path.lineTo(x0 + w, size / 2.0);
            path.lineTo(x0, size * 0.85);
        } else {
            path.moveTo(x0 + w, size * 0.15);
            path.lineTo(x0, size / 2.0);
            path.lineTo(x0 + w, size * 0.85);
        }
        path.closeSubpath();
        p.drawPath(path);
    }
    return pm;
}

// The text of one value the host hands in (a date column read back as a date, a number as a number).
double oleDayOf(const QVariant& value)
{
    // NaN stands for "no date", and RefreshBlobData leaves such rows out.
    if (value.isNull() || !value.isValid())
        return std::nan("");
    // The time of day is cut off, so 45000.75 becomes 45000 and an entry at any hour lands in its
    // day's cell.
    if (value.metaType().id() == QMetaType::QDateTime)
        return std::trunc(qm::toOleDate(value.toDateTime()));
    if (value.metaType().id() == QMetaType::QDate)
        return qm::toOleDate(value.toDate());
    bool ok = false;
    const double v = value.toDouble(&ok);
    return ok ? std::trunc(v) : std::nan("");
}

} // namespace

usrTaskCalGrid::usrTaskCalGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usrTaskCalGrid"));
    setFont(qm::formFont(8.25, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);

    auto label = [this](const QString& name, bool bold) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setFont(qm::formFont(8.25, bold));
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_lblYear = label(QStringLiteral("lblYear"), true);
    m_lblMonth = label(QStringLiteral("lblMonth"), true);
    auto arrow = [this](const QString& name, bool right, bool doubled) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setPixmap(arrowPicture(right, doubled));
        l->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal for a picture, so the calendar watches its mouse events in
        // eventFilter.
        l->installEventFilter(this);
        return l;
    };
    m_monthLeft = arrow(QStringLiteral("imgMonthLeft"), false, false);
    m_monthRight = arrow(QStringLiteral("imgMonthRight"), true, false);
    m_yearBack = arrow(QStringLiteral("imgYearBack"), false, true);
    m_yearAdvance = arrow(QStringLiteral("imgYearAdvance"), true, true);
    for (int j = 0; j < 7; ++j) {
        m_headings[j] = label(QStringLiteral("lblDayofWeek"), false);
        m_headings[j]->setProperty("Index", j);
    }
    for (int k = 0; k < kCellCount; ++k) {
        auto* cell = new CalBlob(this);
        // Index is what clsDayBlob::Control searches by; the blob number set next is what a click
        // reports. Both must equal the position in m_cells.
        cell->setProperty("Index", k);
        cell->setBlobID(k);
        connect(cell, &CalBlob::NewDaySelection, this, &usrTaskCalGrid::daySelected);
        m_cells[k] = cell;
    }
    // Comes last because the first call binds the models to the cells and places all the labels
    // created above.
    Resize();
}

usrTaskCalGrid::~usrTaskCalGrid() = default;

// ---- Properties ----

void usrTaskCalGrid::setSelectedDate(const QDate& day)
{
    qm::storeProperty(this, m_selectedDate, day, QStringLiteral("SelectedDate"));
}

// Only the number changes here; the cells get their dates from datePass, and the month's name is
// written by layoutPass.
void usrTaskCalGrid::setMonthShown(int month)
{
    qm::storeProperty(this, m_month, month, QStringLiteral("MonthShown"));
}

void usrTaskCalGrid::setYearShown(int year)
{
    qm::storeProperty(this, m_year, year, QStringLiteral("YearShown"));
    // Rewrites both heading lines, so a month set just before the year shows up as well.
    layoutPass();
}

// Kept as given: gridStart and headingWeekday each fold a value outside 1 to 7 into the week.
void usrTaskCalGrid::setWeekStart(int weekday)
{
    qm::storeProperty(this, m_weekStart, weekday, QStringLiteral("WeekStart"));
}

// As with the other query setters, the cells hold copies of the query and see the change only
// after handConnections.
void usrTaskCalGrid::setSQLCall(const QString& sql)
{
    qm::storeProperty(this, m_query.sqlCall, sql, QStringLiteral("SQLCall"));
}

void usrTaskCalGrid::setSQLParams(const QVariantList& params)
{
    qm::storeProperty(this, m_query.params, params, QStringLiteral("SQLParams"));
}

void usrTaskCalGrid::setSQLDisplayField(const QString& field)
{
    qm::storeProperty(this, m_query.displayField, field, QStringLiteral("SQLDisplayField"));
}

void usrTaskCalGrid::setSQLImportanceField(const QString& field)
{
    qm::storeProperty(this, m_query.importanceField, field, QStringLiteral("SQLImportanceField"));
}

void usrTaskCalGrid::setSQLDateField(const QString& field)
{
    qm::storeProperty(this, m_query.dateField, field, QStringLiteral("SQLDateField"));
}

void usrTaskCalGrid::setSQLCurrencyField(const QString& field)
{
    qm::storeProperty(this, m_query.currencyField, field, QStringLiteral("SQLCurrencyField"));
}

void usrTaskCalGrid::WriteProperties(qm::PropertyBag& bag) const
{
    // The names and defaults have to match those in ReadProperties. Only these five texts are
    // kept; the bound values, the month and the selection are not.
    bag.WriteProperty(QStringLiteral("SQLCall"), m_query.sqlCall, QString());
    bag.WriteProperty(QStringLiteral("SQLDisplayField"), m_query.displayField, QString());
    bag.WriteProperty(QStringLiteral("SQLImportanceField"), m_query.importanceField, QString());
    bag.WriteProperty(QStringLiteral("SQLDateField"), m_query.dateField, QString());
    bag.WriteProperty(QStringLiteral("SQLCurrencyField"), m_query.currencyField, QString());
}

void usrTaskCalGrid::ReadProperties(const qm::PropertyBag& bag)
{
    // Fills the calendar's own query directly; the cells' copies follow at the next
    // handConnections.
    m_query.sqlCall = bag.ReadProperty(QStringLiteral("SQLCall"), QString()).toString();
    m_query.displayField = bag.ReadProperty(QStringLiteral("SQLDisplayField"), QString()).toString();
    m_query.importanceField = bag.ReadProperty(QStringLiteral("SQLImportanceField"), QString()).toString();
    m_query.dateField = bag.ReadProperty(QStringLiteral("SQLDateField"), QString()).toString();
    m_query.currencyField = bag.ReadProperty(QStringLiteral("SQLCurrencyField"), QString()).toString();
}

// ---- Connections ----

void usrTaskCalGrid::SetDBConnection(QObject* New_Connection)
{
    // Hands the object on without reading anything; the rows appear with the next RefreshBlobData
    // or month step.
    m_db = New_Connection;
    handConnections();
}

void usrTaskCalGrid::SetExRateConnection(QObject* New_Connection)
{
    m_exRate = New_Connection;
    // The models do not exist until initialise has run, hence the null test. Only the rates object
    // and the currency column are passed on here; the rest of the query stays as the cells have
    // it.
    for (auto& blob : m_blobs) {
        if (!blob)
            continue;
        blob->ExRate = m_exRate;
        blob->Query.currencyField = m_query.currencyField;
    }
}

void usrTaskCalGrid::ReleaseDB()
{
    m_db.clear();
}

void usrTaskCalGrid::ReleaseExRate()
{
    m_exRate.clear();
}

void usrTaskCalGrid::handConnections()
{
    for (auto& blob : m_blobs) {
        if (!blob)
            continue;
        blob->db = m_db;
        // Each model gets its own copy, so a single day can also be read through its RefreshData.
        blob->Query = m_query;
    }
}

// ---- Resize, dates and layout ----

void usrTaskCalGrid::resizeEvent(QResizeEvent*)
{
    Resize();
}

void usrTaskCalGrid::Resize()
{
    // The first call sets up the models and dates, later ones only place things again, so resizing
    // never runs the query after that.
    if (!m_initialised)
        initialise();
    else
        layoutPass();
}

void usrTaskCalGrid::initialise()
{
    // Set before the passes below, because RefreshBlobData and layoutPass return at once while it
    // is false.
    m_initialised = true;
    for (int k = 0; k < kCellCount; ++k) {
        m_blobs[k] = std::make_unique<clsDayBlob>();
        m_blobs[k]->BlobID = k;
        m_blobs[k]->CanvasRef = this;
        m_blobs[k]->Blob = m_cells[k];
        m_blobs[k]->ExRate = m_exRate;
    }
    handConnections();
    const QDate today = qm::Clock::today();
    m_selectedDate = today;
    m_month = today.month();
    m_year = today.year();
    // 2 is Monday, which puts Saturday and Sunday in the last two columns, the ones layoutPass
    // marks as weekend.
    m_weekStart = 2;
    // A host that has not handed a data-access object yet gets empty cells, never an error at creation.
    try {
        datePass();
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("usrTaskCalGrid: ") + e.description());
    }
    // Outside the try block, so the grid is placed and labelled even after a failed read.
    layoutPass();
}

void usrTaskCalGrid::datePass()
{
    // The dates must be set before the read, which takes its span from cell 0. For January 2025
    // with week start 2 the 1st is a Wednesday, so cell 0 is 30 December 2024 and cell 41 is 9
    // February 2025.
    const QDate start = gridStart(m_month, m_year, m_weekStart);
    for (int k = 0; k < kCellCount; ++k) {
        m_blobs[k]->BlobDate = start.addDays(k);
        m_blobs[k]->DisplayedMonth = m_month;
        m_blobs[k]->DisplayedYear = m_year;
    }
    handConnections();
    RefreshBlobData();
}

void usrTaskCalGrid::layoutPass()
{
    if (!m_initialised)
        return;
    m_layout = layoutCalendar(qm::pixelsToTwipsX(width()), qm::pixelsToTwipsY(height()));
    // The scale divides by the layout's width, not the control's own. A control of 3000 twips is
    // laid out in 5000 units and scaled down, so the whole grid still fits.
    const double xs = double(width()) / m_layout.scaleWidth;
    const double ys = double(height()) / m_layout.scaleHeight;
    auto place = [xs, ys](QWidget* w, const UnitRect& r) {
        // Both edges are rounded and the size is their difference, as in
        // clsDayBlob::RefreshDisplay, so adjoining parts meet without a gap.
        const int left = qRound(r.left * xs), top = qRound(r.top * ys);
        w->setGeometry(left, top, qRound((r.left + r.width) * xs) - left, qRound((r.top + r.height) * ys) - top);
    };
    place(m_lblYear, m_layout.year);
    m_lblYear->setText(QString::number(m_year));
    place(m_lblMonth, m_layout.month);
    m_lblMonth->setText(QLocale().monthName(m_month, QLocale::LongFormat));
    // The arrows keep their picture's size; only their place follows the scale.
    auto placeArrow = [xs, ys](QLabel* w, const UnitRect& r) {
        const QSize size = w->pixmap().size();
        w->setGeometry(qRound(r.left * xs), qRound(r.top * ys), size.width(), size.height());
        // The arrows lie inside the year line, whose label spans the full width, so they must be
        // above it to be seen and clicked.
        w->raise();
    };
    placeArrow(m_monthLeft, m_layout.monthLeft);
    placeArrow(m_monthRight, m_layout.monthRight);
    placeArrow(m_yearAdvance, m_layout.yearAdvance);
    placeArrow(m_yearBack, m_layout.yearBack);
    for (int j = 0; j < 7; ++j) {
        place(m_headings[j], m_layout.headings[j]);
        const int weekday = headingWeekday(m_weekStart, j); // 1 = Sunday
        // Qt counts Monday as 1 and Sunday as 7: weekday 1 becomes 7, and weekday 2 becomes 1.
        m_headings[j]->setText(QLocale().dayName(weekday == 1 ? 7 : weekday - 1, QLocale::LongFormat));
    }
    for (int k = 0; k < kCellCount; ++k) {
        clsDayBlob& blob = *m_blobs[k];
        const UnitRect& r = m_layout.cells[k];
        blob.LeftEdge = r.left;
        blob.TopEdge = r.top;
        blob.BlobWidth = r.width;
        blob.BlobHeight = r.height;
        blob.IsWeekendDay = (k % 7) >= 5;
    }
    // Runs after the loop above because RefreshDisplay reads the edges and weekend flag stored
    // there.
    for (auto& blob : m_blobs)
        blob->RefreshDisplay(xs, ys);
    // The selected cell's outline lies over its neighbours.
    m_cells[m_selectedIndex]->raise();
}

// Places and labels again without reading rows; RefreshBlobData is the call that renews the items.
void usrTaskCalGrid::Refresh()
{
    layoutPass();
}

void usrTaskCalGrid::RefreshBlobData()
{
    if (!m_initialised)
        return;
    // Emptied before the connection is tested and the query run, so neither a missing object nor a
    // failed read leaves old items on show.
    for (auto& blob : m_blobs)
        m_cells[blob->BlobID]->ClearBlobItems();
    // Every cell holds the same connection and query: one read of the whole span serves all 42.
    const clsDayBlob& first = *m_blobs[0];
    auto* access = qobject_cast<clsADOAccess*>(first.db.data());
    if (!access)
        return;
    const QDate start = first.BlobDate;
    // The end is exclusive, so the span covers exactly the 42 days from cell 0 on.
    clsRecordset* rs = runDayQuery(*access, first.Query, start, start.addDays(kCellCount));
    const double startDay = qm::toOleDate(start);
    std::array<QList<int>, kCellCount> rows;
    // The column is looked up once for all rows; a negative index means it was not found, and the
    // value is then read by name.
    const int dateColumn = rs->FieldIndex(first.Query.dateField);
    for (int i = 1; i <= rs->RecordCount(); ++i) {
        rs->setAbsolutePosition(i);
        const QVariant value = dateColumn >= 0 ? rs->Fields(dateColumn) : rs->Fields(first.Query.dateField);
        const double day = oleDayOf(value);
        if (std::isnan(day))
            continue;
        // Both numbers count days, so their difference is the cell: with the span starting at
        // 45000, day 45003 goes to cell 3. Rows outside 0 to 41 are dropped, and rows of one day
        // keep the order of the recordset.
        const int index = int(day - startDay);
        if (index >= 0 && index < kCellCount)
            rows[index] << i;
    }
    for (int k = 0; k < kCellCount; ++k)
        m_blobs[k]->ShowRows(*rs, rows[k]);
}

void usrTaskCalGrid::StepMonth(int months)
{
    // A year step is simply 12 months. The signals go out before the read, so listeners learn of
    // the new month even if datePass throws; in that case the layout below is skipped and is left
    // to the caller.
    stepMonth(m_month, m_year, months);
    emit PropertyChanged(QStringLiteral("MonthShown"));
    emit PropertyChanged(QStringLiteral("YearShown"));
    datePass();
    layoutPass();
}

void usrTaskCalGrid::arrowClicked(int months)
{
    // A click is an event of the window: a read that fails is logged and told, never thrown into Qt.
    try {
        StepMonth(months);
    } catch (const qm::QmError& e) {
        // By now the month has changed and the cells are dated and emptied, so this brings the
        // headings and day numbers into line with the new month.
        layoutPass();
        LogError(e.number(), QStringLiteral("usrTaskCalGrid: ") + e.description());
        qm::MessageOK(QStringLiteral("Error"), e.description());
    }
}

bool usrTaskCalGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_monthRight)
            arrowClicked(1);
        else if (watched == m_monthLeft)
            arrowClicked(-1);
        else if (watched == m_yearAdvance)
            arrowClicked(12);
        else if (watched == m_yearBack)
            arrowClicked(-12);
        else
            return QWidget::eventFilter(watched, event);
        // Stops the event here, so the label does not handle it again.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Selection ----

void usrTaskCalGrid::daySelected(int blobId, const QDate& day)
{
    // The number indexes both arrays below, so anything outside 0 to 41 is ignored.
    if (blobId < 0 || blobId >= kCellCount)
        return;
    // The old cell is cleared before the new one is set; in the other order, a second click on the
    // selected day would deselect it.
    m_blobs[m_selectedIndex]->setIsSelected(false);
    m_blobs[blobId]->setIsSelected(true);
    // layoutPass uses this index to bring the selected cell to the front again.
    m_selectedIndex = blobId;
    setSelectedDate(day);
    m_cells[blobId]->raise();
}

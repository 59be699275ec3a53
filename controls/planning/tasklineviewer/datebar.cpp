// The month ruler of the project overview.
#include "datebar.h"

#include <QDate>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "controls/controlparts.h"
#include "convert/conversions.h"
#include "visual.h"

namespace qm::planning {

// Works out the month ruler's geometry in twips and applies it to a fixed set of child labels and
// lines. LayoutPass takes the widget's width, m_month and m_year, gets one layout from them, and
// then places, shades or hides the children in pixels. It runs on a resize and after each arrow
// step but not from the property setters, so code that sets a month or year must call it to see
// the change. Arrow clicks arrive in eventFilter, which calls a step method; that changes the
// date, lays out and then emits its signal.
DateBarLayout layoutDateBar(int widthTwips, int month, int year)
{
    DateBarLayout l;
    l.centre = int(qm::roundHalfEven(widthTwips / 2.0, 0));
    // The left arrows also step back by their own width. For 6200 twips the centre is 3100, so the
    // month arrows start at 2360 and 3600 and the year arrows at 1165 and 4600.
    l.monthLeft = l.centre - 500 - kMonthArrowWidth;
    l.monthRight = l.centre + 500;
    l.yearAdvance = l.monthRight + 1000;
    l.yearBack = l.monthLeft - kYearArrowWidth - 1000;
    const QDate first(year, month, 1);
    // An invalid month counts as 31 days, which keeps the division below away from zero.
    l.days = first.isValid() ? first.daysInMonth() : 31;
    // A day is a whole number of twips, so the cells may end a little off the right edge: 6200
    // over 29 days gives 214, and 29 cells take 6206.
    l.dateWidth = int(qm::roundHalfEven(double(widthTwips) / l.days, 0));
    for (int d = 1; d <= 31; ++d) {
        l.cellLeft[d - 1] = (d - 1) * l.dateWidth;
        const QDate day(year, month, d);
        // Qt counts Monday as 1, so 6 and 7 are the weekend. Days the month lacks, such as 30
        // February, are invalid and stay unshaded.
        l.weekend[d - 1] = day.isValid() && day.dayOfWeek() >= 6;
    }
    return l;
}

} // namespace qm::planning

namespace {

QPixmap arrowPixmap(bool right, bool doubled)
{
    const int w = doubled ? 13 : 16, h = 13;
    QPixmap pm(w, h);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    const int count = doubled ? 2 : 1;
    // One triangle gets a step of 16 / 2 = 8 and spans x 4 to 12. With two, the step is 13 / 3 and
    // the second starts where the first ends.
    const double step = double(w) / (count + 1);
    for (int i = 0; i < count; ++i) {
        const double x0 = step / 2 + i * step;
        QPainterPath path;
        path.moveTo(right ? x0 : x0 + step, 2);
        path.lineTo(right ? x0 + step : x0, h / 2.0);
        path.lineTo(right ? x0 : x0 + step, h - 2);
        path.closeSubpath();
        p.drawPath(path);
    }
    return pm;
}

int px(double twips)
{
    return qm::twipsToPixelsX(twips);
}
int py(double twips)
{
    return qm::twipsToPixelsY(twips);
}

} // namespace

usrDateBar::usrDateBar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usrDateBar"));
    setFont(qm::formFont(8.25, false));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);

    m_lblYear = new QLabel(this);
    m_lblYear->setObjectName(QStringLiteral("lblYear"));
    m_lblYear->setAlignment(Qt::AlignCenter);
    m_lblMonth = new QLabel(this);
    m_lblMonth->setObjectName(QStringLiteral("lblMonth"));
    m_lblMonth->setAlignment(Qt::AlignCenter);
    m_lblMonth->setFont(qm::formFont(8.25, true));
    auto arrow = [this](const char* name, const QString& tip, bool right, bool doubled) {
        auto* l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setPixmap(arrowPixmap(right, doubled));
        l->setToolTip(tip);
        l->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal, so the clicks are caught in eventFilter.
        l->installEventFilter(this);
        return l;
    };
    m_yearBack = arrow("imgYearBack", QStringLiteral("Back a year"), false, true);
    m_monthLeft = arrow("imgMonthLeft", QStringLiteral("Back a month"), false, false);
    m_monthRight = arrow("imgMonthRight", QStringLiteral("Forward a month"), true, false);
    m_yearAdvance = arrow("imgYearAdvance", QStringLiteral("Forward a year"), true, true);
    for (int d = 1; d <= 31; ++d) {
        auto* cell = new QLabel(QString::number(d), this);
        cell->setObjectName(QStringLiteral("lblDate"));
        cell->setProperty("Index", d);
        cell->setAlignment(Qt::AlignCenter);
        QPalette p = cell->palette();
        // The weekend shade is set once here; LayoutPass switches it on or off through the cell's
        // background filling.
        p.setColor(QPalette::Window, qm::colorFromVb(0xC0E0FF));
        cell->setPalette(p);
        m_days[d - 1] = cell;
    }
    for (int i = 0; i < 3; ++i) {
        auto* line = new qm::ShapeRect(this);
        line->setObjectName(QStringLiteral("lineSep"));
        line->setProperty("Index", i + 1);
        line->setBackColor(0x808080);
        line->setBorderColor(0x808080);
        m_lines[i] = line;
    }
    for (int i = 0; i < 2; ++i) {
        auto* stop = new qm::ShapeRect(this);
        stop->setObjectName(QStringLiteral("lneEndStop"));
        stop->setProperty("Index", i);
        stop->setBackColor(0x808080);
        stop->setBorderColor(0x808080);
        stop->hide();
        m_endStops[i] = stop;
    }
    // The resize event leads to LayoutPass, which uses the children made above, so they must exist
    // by now.
    resize(px(6200), py(qm::planning::kDateBarHeight));
}

void usrDateBar::setYearShown(int year)
{
    qm::storeProperty(this, m_year, year, QStringLiteral("YearShown"));
}

void usrDateBar::setMonthShown(int month)
{
    qm::storeProperty(this, m_month, month, QStringLiteral("MonthShown"));
}

// A value written here lasts until the next LayoutPass, which replaces it with the width it works
// out.
void usrDateBar::setDateWidth(int width)
{
    qm::storeProperty(this, m_dateWidth, width, QStringLiteral("DateWidth"));
}

void usrDateBar::setViewType(int type)
{
    qm::storeProperty(this, m_viewType, type, QStringLiteral("ViewType"));
}

void usrDateBar::resizeEvent(QResizeEvent*)
{
    LayoutPass();
}

void usrDateBar::LayoutPass()
{
    const int w = int(qm::pixelsToTwipsX(width()));
    const auto l = qm::planning::layoutDateBar(w, m_month, m_year);
    const int wpx = width();
    const int sepTops[3] = {240, 480, 680};
    for (int i = 0; i < 3; ++i)
        m_lines[i]->setGeometry(0, py(sepTops[i]), wpx, 1);
    m_endStops[0]->setGeometry(0, py(480), 1, py(480));
    m_endStops[1]->setGeometry(px(w - 20), py(480), 1, py(480));
    m_lblYear->setGeometry(0, 0, wpx, py(195));
    m_lblMonth->setGeometry(0, py(240), wpx, py(255));
    auto placeArrow = [](QLabel* a, int left) {
        a->setGeometry(px(left), 0, a->pixmap().width(), a->pixmap().height());
        a->raise();
    };
    placeArrow(m_monthLeft, l.monthLeft);
    placeArrow(m_monthRight, l.monthRight);
    placeArrow(m_yearAdvance, l.yearAdvance);
    placeArrow(m_yearBack, l.yearBack);
    m_dateWidth = l.dateWidth;
    for (int d = 1; d <= 31; ++d) {
        QLabel* cell = m_days[d - 1];
        // Surplus cells are hidden, not deleted, because a longer month shows them again.
        if (d > l.days) {
            cell->hide();
            continue;
        }
        // The width is the difference of two converted edges, not a converted width, so a cell
        // ends on the pixel where the next begins and rounding leaves no gaps.
        const int left = px(l.cellLeft[d - 1]);
        cell->setGeometry(left, py(480), px(l.cellLeft[d - 1] + l.dateWidth) - left, py(195));
        cell->setText(QString::number(d));
        cell->setAutoFillBackground(l.weekend[d - 1]);
        cell->show();
    }
    m_lblMonth->setText(QLocale().monthName(m_month >= 1 && m_month <= 12 ? m_month : 1, QLocale::LongFormat));
    m_lblYear->setText(QString::number(m_year));
}

void usrDateBar::ForwardMonth()
{
    // December 2004 becomes January 2005. MonthPlus is the only signal even then, so a listener
    // must read YearShown too.
    if (++m_month > 12) {
        m_month = 1;
        ++m_year;
    }
    // Laying out before the signal lets a listener read the new month's DateWidth.
    LayoutPass();
    emit MonthPlus();
}

void usrDateBar::BackMonth()
{
    if (--m_month < 1) {
        m_month = 12;
        --m_year;
    }
    LayoutPass();
    emit MonthMinus();
}

void usrDateBar::ForwardYear()
{
    // The month stays, but its length may not: going from February 2004 to 2005 hides cell 29.
    ++m_year;
    LayoutPass();
    emit YearPlus();
}

void usrDateBar::BackYear()
{
    --m_year;
    LayoutPass();
    emit YearMinus();
}

bool usrDateBar::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested first because the cast holds only for mouse events.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == m_monthRight)
            ForwardMonth();
        else if (watched == m_monthLeft)
            BackMonth();
        else if (watched == m_yearAdvance)
            ForwardYear();
        else if (watched == m_yearBack)
            BackYear();
        else
            return QWidget::eventFilter(watched, event);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The drawing control of one calendar day.
#include "calblob.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include "controls/controlparts.h"
#include "visual.h"

namespace qm::planning {

// Draws one day of the calendar from a few state flags and two texts. Most flag setters store
// their flag and go through applyColours, which has blobColours pick four colours and passes them
// to the border shape, the two labels and the selection mark. The weekend setter only stores its
// flag, so paintEvent compares the colours due with those last applied and catches up. A left
// press only reports the cell's number and date; the cell does not select itself.
BlobColours blobColours(bool selected, bool today, bool weekend, bool pastOrNextMonth)
{
    constexpr long grey = 0xC0C0C0, white = 0xFFFFFF, green = 0x4000, black = 0x0;
    // The order of the tests is the precedence. A weekend day of a neighbouring month stops at the
    // weekend test, so it gets fill 0xE0F4ED and never the 0x8080 text.
    if (selected)
        return {black, 0xC0E0FF, green, green};
    if (today)
        return {grey, 0xE7EFEF, green, green};
    if (weekend)
        return {grey, 0xE0F4ED, green, black};
    if (pastOrNextMonth)
        return {grey, white, 0x8080, 0x8080};
    return {grey, white, green, black};
}

} // namespace qm::planning

namespace {
void setTextColour(QLabel* label, long colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, qm::colorFromVb(colour));
    label->setPalette(p);
}
} // namespace

CalBlob::CalBlob(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CalBlob"));
    m_border = new qm::ShapeRect(this);
    m_border->setObjectName(QStringLiteral("shpBorder"));
    m_selectedMark = new qm::ShapeRect(this);
    m_selectedMark->setObjectName(QStringLiteral("shpSelected"));
    m_selectedMark->setOpaque(false);
    m_selectedMark->setBorderWidth(2);
    m_selectedMark->hide();
    m_day = new QLabel(this);
    m_day->setObjectName(QStringLiteral("lblDay"));
    m_day->setFont(qm::formFont(8.25, true));
    m_items = new QLabel(this);
    m_items->setObjectName(QStringLiteral("lblItems"));
    m_items->setFont(qm::formFont(6.75, false));
    m_items->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A QLabel otherwise guesses the format, and an item that looks like markup would be drawn as
    // rich text.
    m_items->setTextFormat(Qt::PlainText);
    m_items->setWordWrap(false);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(p);
    applyColours();
}

void CalBlob::setIsToday(bool on)
{
    m_today = on;
    applyColours();
}

void CalBlob::setIsSelected(bool on)
{
    m_selected = on;
    applyColours();
}

void CalBlob::setIsInPast(bool on)
{
    m_past = on;
    applyColours();
}

void CalBlob::setIsNextMonth(bool on)
{
    m_nextMonth = on;
    applyColours();
}

int CalBlob::BorderWidth() const
{
    return m_border->BorderWidth();
}

void CalBlob::setBorderWidth(int width)
{
    m_border->setBorderWidth(width);
}

void CalBlob::SetDay(const QString& text)
{
    m_day->setText(text);
}

void CalBlob::SetItems(const QString& text)
{
    m_items->setText(text);
    m_items->setToolTip(text);
}

void CalBlob::SetSelectedState(bool selected)
{
    setIsSelected(selected);
}

void CalBlob::AddBlobItem(const QString& item)
{
    // The label is the only store of the lines, so the new text is built from it. Going through
    // SetItems keeps the tool tip equal to the label.
    QString text = m_items->text();
    if (!text.isEmpty())
        text += QStringLiteral("\r\n");
    SetItems(text + item);
}

void CalBlob::ClearBlobItems()
{
    SetItems(QString());
}

QString CalBlob::Items() const
{
    return m_items->text();
}

void CalBlob::applyColours()
{
    // m_shown records what was last applied; paintEvent relies on it to see whether anything is
    // out of date.
    m_shown = qm::planning::blobColours(m_selected, m_today, m_weekend, m_past || m_nextMonth);
    m_border->setBorderColor(int(m_shown.border));
    m_border->setBackColor(int(m_shown.fill));
    setTextColour(m_day, m_shown.dayNumber);
    setTextColour(m_items, m_shown.items);
    m_selectedMark->setVisible(m_selected);
    update();
}

void CalBlob::paintEvent(QPaintEvent* event)
{
    // The weekend flag is read at paint time, as it only takes effect at the next paint.
    const qm::planning::BlobColours now =
        qm::planning::blobColours(m_selected, m_today, m_weekend, m_past || m_nextMonth);
    // applyColours calls update(), so running it on every paint would queue paints without end.
    // After one run m_shown matches and the next paint skips it.
    if (now.fill != m_shown.fill || now.border != m_shown.border || now.items != m_shown.items ||
        now.dayNumber != m_shown.dayNumber)
        applyColours();
    QWidget::paintEvent(event);
}

void CalBlob::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    m_border->setGeometry(0, 0, w, h);
    m_selectedMark->setGeometry(0, 0, std::max(0, w - 1), std::max(0, h - 1));
    // The item area starts below the day number whatever the font's height: with a label 13 high
    // in a cell 80 high, items start at 15 and get 80 - 15 - 2 = 63.
    const int dayHeight = m_day->sizeHint().height();
    m_day->setGeometry(3, 2, std::max(0, w - 6), dayHeight);
    const int itemsTop = 2 + dayHeight;
    m_items->setGeometry(3, itemsTop, std::max(0, w - 3), std::max(0, h - itemsTop - 2));
    // The last widget raised lies on top, so the selection mark ends above both labels.
    m_day->raise();
    m_items->raise();
    m_selectedMark->raise();
}

void CalBlob::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit NewDaySelection(m_blobId, m_blobDate);
    QWidget::mousePressEvent(event);
}

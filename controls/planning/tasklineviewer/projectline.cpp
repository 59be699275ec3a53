// One project row of the project overview: drawing, ticks and clicks.
#include "projectline.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <algorithm>

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/controlparts.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "visual.h"

namespace qm::planning {

// Draws one project row in two steps: drawProjectLine turns the plain values of a LineState into
// positions, colours and texts in twips, and draw() copies that result to the child widgets. Many
// setters store a value and redraw at once; those for the dates, the day width and the summary
// switch only store, so RedrawControl has to follow them. Nothing is drawn until db is set, nor
// while InhibitEvents is on, which lets a host fill a row first and draw it once. User ticks take
// another path, through tickClicked, which writes to tblProjects and puts the stored value back if
// that fails.
LineDrawing drawProjectLine(const LineState& s, double w, double percentWidth)
{
    LineDrawing d;
    d.percentWidth = percentWidth;
    d.barLeft = kBarLeft;
    if (s.showBudgetBar) {
        d.outlineVisible = true;
        d.outlineWidth = w - kBarLeft;
        // Keeps 40 twips free inside the outline at 100 per cent. A row of 9255 twips has an
        // outline of 6615 and 65.75 twips per cent, so 50 per cent gives a bar of 3287.5.
        d.percentWidth = (d.outlineWidth - 40) / 100.0;
        d.barWidth = std::max(0.0, s.percent * d.percentWidth);
        d.milestoneLeft = w - kMilestoneWidth;
    } else {
        // The ruler's month runs from the name column's end to the right edge, dateWidth twips a day.
        const qint64 d1 = std::max<qint64>(0, s.windowStart.daysTo(s.taskStart));
        // A task begun before the window starts at the bar area's left edge, and one that starts
        // beyond it is held at the right edge. With 214 twips a day, a start 4 days into the
        // window gives 4 * 214 + 2640 = 3496.
        d.barLeft = std::min<double>(double(s.dateWidth) * d1 + kBarLeft, w);
        // Zero or negative: the days by which the task ends before the window does. A later end
        // counts as 0, so the bar stops at the right edge.
        const qint64 d2 = std::min<qint64>(0, s.windowEnd.daysTo(s.taskEnd));
        // Measured back from the right edge: with w 8840, a bar from 3496 and an end 9 days early,
        // 8840 - 1926 - 3496 leaves 3418. A task that ended before the window comes out negative
        // and gets width 0.
        d.barWidth = std::max(0.0, w + double(s.dateWidth) * d2 - d.barLeft);
        if (d.barLeft + d.barWidth > w)
            d.barWidth = w - d.barLeft;
        d.outlineVisible = false;
        d.outlineWidth = w - kBarLeft;
        // In the time line the marker is centred on the bar's end, while the status view keeps it
        // at the row's right edge.
        d.milestoneLeft = d.barLeft + d.barWidth - kMilestoneWidth / 2.0;
    }
    d.percentLabelWidth = std::max<double>(d.barWidth, kPercentMinWidth);
    // A short bar near the right edge would push its label out of the row, so the label moves
    // left: with w 8840 and a bar at 8500, the 495 wide label starts at 8345.
    d.percentLeft = d.barLeft + d.percentLabelWidth > w ? w - d.percentLabelWidth : d.barLeft;
    d.percentText = QString::number(s.percent) + QLatin1Char('%');
    d.budgetVisible = s.showBudgetBar;
    // A budget of 0 gives no bar and avoids the division. Spending 250 of 1000 at 65.75 twips per
    // cent gives 1643.75. There is no upper limit, so overspending makes the bar longer than 100
    // per cent, and the row's edge cuts it off.
    d.budgetBarWidth = s.budget != 0 ? std::max(0.0, s.actualSpend / s.budget * 100.0 * d.percentWidth) : 0.0;
    d.summaryVisible = s.showSummary;
    d.summary = QStringLiteral("(%1/%2)").arg(s.tasksComplete).arg(s.totalTasks);
    d.milestoneVisible = s.milestone;
    if (s.archived) {
        d.barFill = kButtonFace;
        d.budgetFill = kButtonFace;
        // The same colour as the bar, so the percentage does not stand out on an archived row.
        d.percentColour = kButtonFace;
    } else {
        d.barFill = 0xFFC0C0;
        // Spending exactly the budget still counts as within it.
        d.budgetFill = s.actualSpend > s.budget ? 0x0000FF : 0xC0FFC0;
        d.percentColour = 0;
    }
    d.archiveTicked = s.archived;
    d.milestoneTicked = s.milestone;
    return d;
}

} // namespace qm::planning

using namespace qm::planning;

namespace {

int px(double twips)
{
    return qm::twipsToPixelsX(twips);
}
int py(double twips)
{
    return qm::twipsToPixelsY(twips);
}
void setTextColour(QWidget* w, long colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, qm::colorFromVb(colour));
    w->setPalette(p);
}
// Both edges are converted and then subtracted, so items that meet in twips also meet in pixels.
// Negative sizes become 0.
void placeTwips(QWidget* w, double left, double top, double width, double height)
{
    const int l = px(left), t = py(top);
    w->setGeometry(l, t, std::max(0, px(left + width) - l), std::max(0, py(top + height) - t));
}

// The second sentence relies on tickClicked reading the stored value back before it shows this
// text.
const QString kWriteFailed =
    QStringLiteral("The change could not be saved to the data file. The list shows what the data file holds.");

} // namespace

usrProjectLine::usrProjectLine(QWidget* parent) : QWidget(parent)
{
    setFont(qm::formFont(8.25, false));
    setAutoFillBackground(true);
    setBackColor(m_backColor);

    // Qt stacks later siblings above earlier ones, so the shapes are made before the labels that
    // must be readable on top of them.
    m_outline = new qm::ShapeRect(this);
    m_outline->setObjectName(QStringLiteral("shpProjectLength"));
    m_outline->setOpaque(false);
    m_outline->setBorderColor(0x808080);
    m_bar = new qm::ShapeRect(this);
    m_bar->setObjectName(QStringLiteral("shpProgressBar"));
    m_bar->setBackColor(0xFFC0C0);
    m_bar->setBorderColor(0xFFC0C0);
    m_budgetBar = new qm::ShapeRect(this);
    m_budgetBar->setObjectName(QStringLiteral("shpBudgetBar"));
    m_budgetBar->setBorderWidth(0);

    m_name = new QLabel(QStringLiteral("ProjectName"), this);
    m_name->setObjectName(QStringLiteral("lnlProjectName"));
    m_name->setFont(qm::formFont(8.25, true));
    m_name->setToolTip(QStringLiteral("ProjectName"));
    // Plain text keeps a project name with markup characters from being shown as rich text.
    m_name->setTextFormat(Qt::PlainText);
    m_archive = new QCheckBox(QStringLiteral("Archive"), this);
    m_archive->setObjectName(QStringLiteral("chkArchive"));
    m_archive->setToolTip(QStringLiteral("This project is to be archived"));
    m_milestoneBox = new QCheckBox(QStringLiteral("Milestone"), this);
    m_milestoneBox->setObjectName(QStringLiteral("chkMilestone"));
    m_milestoneBox->setToolTip(QStringLiteral("Completion of this project is a major, or milestone event"));
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setToolTip(QStringLiteral("Tasks complete / Total tasks in this project"));
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("lblProgressPercent"));
    m_percent->setFont(qm::formFont(8.25, true));
    m_percent->setAlignment(Qt::AlignCenter);
    m_percent->setToolTip(QStringLiteral("The overall completion state of this project"));
    m_budgetText = new QLabel(this);
    m_budgetText->setObjectName(QStringLiteral("lblBudget"));
    m_budgetText->setToolTip(QStringLiteral("Your total estimated costs"));
    setTextColour(m_budgetText, 0x404040);
    m_spendText = new QLabel(this);
    m_spendText->setObjectName(QStringLiteral("lblActualSpend"));
    m_spendText->setToolTip(QStringLiteral("Your actual task expenditure"));
    setTextColour(m_spendText, 0x404040);
    // The milestone marker: a four-diamond ornament in place of the symbol font's character.
    m_milestoneMark = new QLabel(QString(QChar(0x2756)), this);
    m_milestoneMark->setObjectName(QStringLiteral("lblMilestone"));
    m_milestoneMark->setFont(qm::formFont(15.75, false));
    m_milestoneMark->setToolTip(QStringLiteral("This project represents a major, or milestone point"));
    setTextColour(m_milestoneMark, 0x000080);
    m_milestoneMark->hide();
    m_sepLine = new qm::ShapeRect(this);
    m_sepLine->setObjectName(QStringLiteral("SepLine"));
    m_sepLine->hide();

    // Labels other than the name and the summary take their clicks without selecting the row.
    for (QWidget* w : {static_cast<QWidget*>(m_percent), static_cast<QWidget*>(m_budgetText),
                       static_cast<QWidget*>(m_spendText), static_cast<QWidget*>(m_milestoneMark)})
        w->installEventFilter(this);
    // Qt emits clicked for user action but not for setChecked, so draw() can set the ticks without
    // causing a write.
    connect(m_archive, &QCheckBox::clicked, this, [this](bool on) { tickClicked(true, on); });
    connect(m_milestoneBox, &QCheckBox::clicked, this, [this](bool on) { tickClicked(false, on); });

    // These are starting positions. The name and the two ticks keep theirs, while draw() moves the
    // bars and the percentage.
    placeTwips(m_name, 0, 15, 2235, 195);
    placeTwips(m_archive, 0, 240, 855, 255);
    placeTwips(m_milestoneBox, 960, 240, 1095, 255);
    placeTwips(m_outline, kBarLeft, 0, 6615, 255);
    placeTwips(m_bar, kBarLeft, 60, 5055, 135);
    placeTwips(m_percent, 5265, 15, 495, 195);
    placeTwips(m_budgetBar, kBarLeft, 285, 5055, 135);
    resize(px(9255), py(kStatusRowHeight));
}

// ---- Properties ----

int usrProjectLine::BarFillColour() const
{
    return m_bar->BackColor();
}

// Lasts until the next draw(), which sets the bar's fill and border from the archived state.
void usrProjectLine::setBarFillColour(int colour)
{
    m_bar->setBackColor(colour);
}

int usrProjectLine::BarBorderColour() const
{
    return m_bar->BorderColor();
}

void usrProjectLine::setBarBorderColour(int colour)
{
    m_bar->setBorderColor(colour);
}

void usrProjectLine::setBarCompletePercent(int percent)
{
    m_state.percent = percent;
    draw();
}

QString usrProjectLine::ProjectName() const
{
    return m_name->text();
}

void usrProjectLine::setProjectName(const QString& name)
{
    // Set directly on the label, so the name changes even when draw() returns early.
    m_name->setText(name);
    m_name->setToolTip(name);
    draw();
}

// Changes the row only; the data file is written from the user's click in tickClicked.
void usrProjectLine::setArchived(bool on)
{
    m_state.archived = on;
    draw();
}

void usrProjectLine::setMilestone(bool on)
{
    m_state.milestone = on;
    draw();
}

void usrProjectLine::setBudget(double budget)
{
    m_state.budget = budget;
    draw();
}

void usrProjectLine::setBudgetCurrency(int currency)
{
    m_budgetCurrency = currency;
    draw();
}

void usrProjectLine::setSeparatorLineVisible(bool on)
{
    m_separatorVisible = on;
    draw();
}

void usrProjectLine::setTotalTasks(int count)
{
    m_state.totalTasks = count;
    draw();
}

void usrProjectLine::setTasksComplete(int count)
{
    m_state.tasksComplete = count;
    draw();
}

void usrProjectLine::setShowBudgetBar(bool on)
{
    // This also changes RequiredHeight, from 1125 to 495 when switched off, but the row does not
    // resize itself.
    m_state.showBudgetBar = on;
    draw();
}

void usrProjectLine::setBackColor(int colour)
{
    m_backColor = colour;
    QPalette p = palette();
    p.setColor(QPalette::Window, qm::colorFromVb(colour));
    setPalette(p);
}

void usrProjectLine::setActualSpend(int spend)
{
    m_state.actualSpend = spend;
    draw();
}

// The project's own values in m_state, the project id and the db stay, so the host must set them
// anew. The child widgets keep their old look until the next draw().
void usrProjectLine::ResetForReuse()
{
    m_selected = false;
    if (m_backColor != qm::kFormBackColour)
        setBackColor(qm::kFormBackColour);
    // This also sets percentWidth back to 0, so a time line drawn next has no scale left from the
    // former project.
    m_drawing = LineDrawing();
}

double usrProjectLine::WidthTwips() const
{
    return qm::pixelsToTwipsX(width());
}

// ---- Drawing ----

void usrProjectLine::resizeEvent(QResizeEvent*)
{
    draw();
}

void usrProjectLine::draw()
{
    // m_db is a QPointer, so it becomes null when the object is destroyed, and drawing stops then
    // too.
    if (!m_db || m_inhibit)
        return;
    const double w = WidthTwips();
    // The old percentWidth goes in before m_drawing is overwritten, because the time line passes
    // it on unchanged.
    m_drawing = drawProjectLine(m_state, w, m_drawing.percentWidth);
    const LineDrawing& d = m_drawing;
    if (d.outlineVisible)
        placeTwips(m_outline, kBarLeft, 0, d.outlineWidth, 255);
    m_outline->setVisible(d.outlineVisible);
    placeTwips(m_bar, d.barLeft, 60, d.barWidth, 135);
    // kButtonFace has its top bit set, so it turns negative as an int while keeping the same 32
    // bits.
    m_bar->setBackColor(int(d.barFill));
    m_bar->setBorderColor(int(d.barFill));
    placeTwips(m_milestoneMark, d.milestoneLeft, -30, kMilestoneWidth, 345);
    placeTwips(m_percent, d.percentLeft, 15, d.percentLabelWidth, 195);
    m_percent->setText(d.percentText);
    setTextColour(m_percent, d.percentColour);

    m_budgetBar->setVisible(d.budgetVisible);
    m_budgetText->setVisible(d.budgetVisible);
    m_spendText->setVisible(d.budgetVisible);
    placeTwips(m_budgetBar, kBarLeft, 285, d.budgetBarWidth, 135);
    m_budgetBar->setBackColor(int(d.budgetFill));
    // Without a rates object the cast gives null and both money texts stay as they are.
    if (auto* rates = qobject_cast<clsExchangeRates*>(m_exRate.data())) {
        try {
            m_budgetText->setText(QStringLiteral("Budget:") + rates->FormatInCurrency(m_state.budget, m_budgetCurrency, 0));
            m_spendText->setText(QStringLiteral("Current spend:") +
                                 rates->FormatInCurrency(m_state.actualSpend, m_budgetCurrency, 0));
        } catch (const qm::QmError& e) {
            // A currency the object does not hold leaves the texts as they were.
            LogError(e.number(), QStringLiteral("usrProjectLine: ") + e.description());
        }
    }
    for (QLabel* text : {m_budgetText, m_spendText}) {
        // The size must fit the new text first, because the right-aligned position is worked out
        // from it.
        text->adjustSize();
        text->move(width() - text->width(), text == m_budgetText ? py(480) : py(720));
    }
    m_summary->setText(d.summary);
    m_summary->adjustSize();
    m_summary->move(px(2280), 0);
    m_summary->setVisible(d.summaryVisible);
    m_milestoneMark->setVisible(d.milestoneVisible);
    m_milestoneMark->raise();
    m_archive->setChecked(d.archiveTicked);
    m_milestoneBox->setChecked(d.milestoneTicked);
    m_sepLine->hide();
}

// ---- Ticks and clicks ----

void usrProjectLine::tickClicked(bool archive, bool ticked)
{
    if (m_inhibit)
        return;
    const QString column = archive ? QStringLiteral("Archived") : QStringLiteral("Milestone");
    // A reference into m_state, so the assignments below change the row's own value, whichever
    // tick was clicked.
    bool& value = archive ? m_state.archived : m_state.milestone;
    const bool before = value;
    value = ticked;
    auto* access = qobject_cast<clsADOAccess*>(m_db.data());
    // Stays false when the db is not a clsADOAccess, when the update throws and when it returns
    // anything but 0; all three take the recovery path below.
    bool written = false;
    if (access) {
        try {
            // The column name is one of the two fixed words above, and the project id is passed as
            // a parameter.
            written = access->UpdateField({column}, {ticked ? 1 : 0}, QStringLiteral("tblProjects"),
                                          QStringLiteral("SELECT %1 FROM tblProjects WHERE ProjectID=?").arg(column),
                                          {m_projectId}) == 0;
        } catch (const qm::QmError& e) {
            LogError(e.number(), QStringLiteral("usrProjectLine: ") + e.description());
        }
    }
    if (!written) {
        // The row goes back to what the data file holds.
        QVariant stored;
        if (access && access->GetField(column, stored, QStringLiteral("tblProjects"),
                                       QStringLiteral("SELECT %1 FROM tblProjects WHERE ProjectID=?").arg(column),
                                       {m_projectId}) == 0)
            value = !stored.isNull() && stored.toInt() != 0;
        else
            value = before;
        // Drawn before the message, so the tick is already put back when the user reads it.
        draw();
        qm::MessageOK(QStringLiteral("Error"), kWriteFailed);
        emit WriteFailed();
        return;
    }
    // An archive tick also changes the bar colours, so the whole row is drawn again.
    draw();
}

void usrProjectLine::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        // Set before the signal, so a slot that reads Selected finds it true. The row never clears
        // it on a click elsewhere; that is left to setSelected and ResetForReuse.
        m_selected = true;
        emit Clicked();
    }
    QWidget::mousePressEvent(event);
}

bool usrProjectLine::eventFilter(QObject* watched, QEvent* event)
{
    // This holds for any mouse button. Returning true ends the event here, so it does not travel
    // on to mousePressEvent of the row.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        return true;
    return QWidget::eventFilter(watched, event);
}

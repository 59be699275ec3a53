// The property summary's panels (see panels.h).
#include "panels.h"

#include "propsumdata.h"
#include "reportcontrol.h"
#include "reportrowmodel.h"

#include "chartformat.h"
#include "charts/qmchart.h"
#include "clock.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "modmaths.h"
#include "picturefile.h"
#include "safepath.h"
#include "visual.h"

#include <QFrame>
#include <algorithm>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QStyle>
#include <QTreeView>

namespace qm::reports::propsum {

namespace {

// The width in twips for which the children's places were drawn. Both the panel's minimum width
// and the stretching in Relayout count from it, so changing it shifts the right edge of each
// stretched child.
constexpr double kDesignWidth = 9735;
constexpr long kBackColour = 0xE7EFEF;
constexpr long kTitleBackColour = 0x9BB8C9;

QFont tahoma(double points, bool bold = false)
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// An invalid date gives an empty text, so callers can pass an unset date without checking it
// first.
QString shortDate(const QDate& day)
{
    return day.isValid() ? QLocale().toString(day, QLocale::ShortFormat) : QString();
}

// A fixed pattern for the list columns, with the month's name in the locale's language; an invalid
// date leaves the cell empty.
QString listDate(const QDate& day)
{
    return day.isValid() ? QLocale().toString(day, QStringLiteral("dd MMM yyyy")) : QString();
}

} // namespace

// ---- What the panels share

SummaryPanel::SummaryPanel(QWidget* parent, const QString& name, const QString& title, double designHeightTwips)
    : QWidget(parent)
    , m_designHeight(designHeightTwips)
{
    // The constructors only create children and note their design places in m_placed. The real
    // geometry comes from Relayout, which runs on a resize and at the end of those Refresh methods
    // that change self-sizing labels.
    setObjectName(name);
    // Its parts stand at their design places: narrower than its design, it would cut those at the right.
    setMinimumWidth(qm::twipsToPixelsX(kDesignWidth));
    // A plain child widget shows its parent's background unless it fills its own, so the palette
    // colour set below needs this.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(kBackColour));
    setPalette(pal);
    setFont(tahoma(8.25));

    m_title = new QLabel(title, this);
    m_title->setObjectName(QStringLiteral("lblObjectTitle"));
    m_title->setFont(tahoma(9.75, true));
    m_title->setAutoFillBackground(true);
    QPalette titlePal = m_title->palette();
    titlePal.setColor(QPalette::Window, qm::colorFromVb(kTitleBackColour));
    titlePal.setColor(QPalette::WindowText, Qt::black);
    m_title->setPalette(titlePal);
    // The right edge at 9615 is 120 twips short of the design width; stretching keeps that margin
    // at larger widths.
    Place(m_title, QRectF(0, 120, 9615, 285), true);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // Counted up from the panel's own height, so the line closes the panel whatever its size: at
    // 3495 twips high it stands at 3435.
    Place(line, QRectF(0, designHeightTwips - 60, 9615, 30), true);
    resize(qm::twipsToPixelsX(kDesignWidth), qm::twipsToPixelsY(designHeightTwips));
}

// A negative widthTwips makes the label size itself to its text; any other width is a minimum that
// Relayout enlarges when the text needs more. The order of the calls matters too: on a shared line
// the labels must be added from left to right, since Relayout only moves a label past those added
// before it.
QLabel* SummaryPanel::AddLabel(const char* name, const QString& text, double left, double top, bool bold, double widthTwips,
                               double heightTwips)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(tahoma(8.25, bold));
    if (widthTwips < 0) {
        m_placed.push_back({label, QRectF(left, top, 0, heightTwips), false, true});
    } else {
        m_placed.push_back({label, QRectF(left, top, widthTwips, heightTwips), false, false});
    }
    return label;
}

// Only notes the place; the child isn't moved until the next Relayout. The rectangle is in twips,
// and stretch lets the child grow with the panel.
void SummaryPanel::Place(QWidget* child, const QRectF& twips, bool stretch)
{
    m_placed.push_back({child, twips, stretch, false});
}

// Builds the list and its row model together and hands the model back through the reference, so
// that the panel's Refresh can fill it. The keys in columns are those Refresh passes to SetText.
// The model belongs to the panel, not to the view.
QTreeView* SummaryPanel::AddList(const char* name, ReportRowModel*& model,
                                 const std::vector<std::tuple<QString, QString, double>>& columns, const QRectF& twips)
{
    model = new ReportRowModel(this);
    // The columns go in before the view gets the model, since the header sections resized below
    // exist only for columns the model has.
    for (const auto& [key, title, width] : columns)
        model->AddColumn(key, title, width);
    auto* list = new QTreeView(this);
    list->setObjectName(QString::fromLatin1(name));
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setSortingEnabled(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setAllColumnsShowFocus(true);
    FlattenListViewHeader(list);
    // The last column takes whatever width is left, so its design width is only a starting value.
    list->header()->setStretchLastSection(true);
    for (int i = 0; i < model->ColumnCount(); ++i)
        list->header()->resizeSection(i, qm::twipsToPixelsX(model->ColumnWidthTwips(i)));
    Place(list, twips, true);
    return list;
}

// Turns the design places into pixels, in the order in which the children were added. It depends
// on that order: each self-sizing label is measured and moved before later ones are compared with
// it. Call it after changing such a label's text, because a longer text can shift its neighbours.
void SummaryPanel::Relayout()
{
    const double width = qm::pixelsToTwipsX(this->width());
    for (const Placed& p : m_placed) {
        const int x = qm::twipsToPixelsX(p.twips.left());
        const int y = qm::twipsToPixelsY(p.twips.top());
        if (p.autoSize) {
            p.widget->adjustSize();
            // A label that sizes itself to a long text never runs into the next one on its line: that one moves
            // along past it ("Property Type: Semi-detached house" before "Bedrooms").
            int left = x;
            // Looks only at children added earlier, whose geometry is already final in this pass.
            // Empty labels are passed over, so a cleared text pushes nothing, and so are labels
            // with a fixed width.
            for (const Placed& before : m_placed) {
                if (before.widget == p.widget)
                    break;
                // QRect::right() is the last pixel inside, hence the + 1. At 96 dpi a property
                // type at 168 px and 250 px wide has right() 417, so "Bedrooms" goes to 418 + 8 =
                // 426 instead of its design place at 360.
                auto* label = qobject_cast<QLabel*>(before.widget);
                if (before.autoSize && label && !label->text().isEmpty() && before.twips.top() == p.twips.top() &&
                    before.twips.left() < p.twips.left())
                    left = std::max(left, label->geometry().right() + 1 + qm::twipsToPixelsX(120));
            }
            p.widget->move(left, y);
            continue;
        }
        // The stretched value is really the right edge wanted: in a panel 12000 twips wide the
        // title gets 12000 - (9735 - 9615) = 11880. It equals the width only because each
        // stretched child here starts at left 0; one placed further right would need its left
        // taken off.
        double w = p.twips.width();
        if (p.stretch)
            w = std::max(w, width - (kDesignWidth - p.twips.right()));
        int pixelsWide = qm::twipsToPixelsX(w);
        int h = qm::twipsToPixelsY(p.twips.height());
        // A label's text is never cut.
        if (auto* label = qobject_cast<QLabel*>(p.widget); label && !label->hasScaledContents()) {
            // Labels with scaled contents are left out because their size hint follows the pixmap:
            // the property's picture would otherwise grow to its full size instead of fitting its
            // box.
            pixelsWide = std::max(pixelsWide, label->sizeHint().width());
            h = std::max(h, label->sizeHint().height());
        }
        p.widget->setGeometry(x, y, pixelsWide, h);
    }
}

void SummaryPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Stretched widths depend on the panel's width. This is also what places the journal panel's
    // children, since that panel's Refresh never lays out.
    Relayout();
}

// ---- Value history

usrHProj::usrHProj(QWidget* parent)
    : SummaryPanel(parent, QStringLiteral("usrHProj"),
                   QStringLiteral("The Price History & Projected Future Worth of this Property"), 3495)
{
    // These three stand on lines of their own and start empty; Refresh fills them.
    m_originalPrice = AddLabel("lblOriginalPrice", QString(), 0, 600, true);
    m_costBaseSpend = AddLabel("lblCostBaseSpend", QString(), 0, 840, true);
    m_costBaseSpend->setToolTip(QStringLiteral("Spending that affects the 'original cost' of the asset e.g. major repairs, etc."));
    m_currentValue = AddLabel("lblCurrentValue", QString(), 0, 1080, true);
    m_capitalGain = AddLabel("lblCapitalGain", QString(), 4800, 720, true);
    m_capitalGain->setToolTip(QStringLiteral("How much this property has increased invalue during the period of ownership"));
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(qm::twipsToPixelsX(750) / 2));
    picture->setAlignment(Qt::AlignCenter);
    Place(picture, QRectF(3840, 600, 750, 525), false);

    m_chart = new qm::QmChart(this);
    m_chart->setObjectName(QStringLiteral("chtPrice"));
    Place(m_chart, QRectF(0, 1320, 9495, 2055), true);

    // Lies over the middle of the chart and stays hidden until Refresh finds too few valuations to
    // draw.
    m_noData = AddLabel("lblNoData", QStringLiteral("No historical valuation data"), 3360, 2160, false, 2055, 285);
    m_noData->setAlignment(Qt::AlignCenter);
    m_noData->setAutoFillBackground(true);
    m_noData->hide();
}

// Shows one property's worth in defCurrency and draws its past and projected values. The chart's
// tip uses ExRate after this method has returned, so the object must live until the next Refresh
// or as long as the panel.
void usrHProj::Refresh(clsADOAccess& db, clsExchangeRates* ExRate, int defCurrency, int PropID)
{
    // Emptied before anything is read, so an error on the way can't leave the previous property's
    // figures standing under the new one.
    for (QLabel* l : {m_originalPrice, m_costBaseSpend, m_currentValue, m_capitalGain})
        l->clear();
    m_noData->hide();
    m_chart->Clear();
    // Kept in members for the tip callback below, which runs long after the parameters have gone.
    m_rates = ExRate;
    m_currency = defCurrency;

    const ValueHistory h = ReadValueHistory(db, PropID);
    const int cur = CurrencyOr(h.currency, defCurrency);
    auto fmt = [&](double amount) { return FormatReportMoney(ExRate, amount, defCurrency, 0); };
    // The three conversions come before the first text is set: if one throws, all four labels stay
    // empty. Unlike usrFinance, this panel lets the error pass to the caller.
    const double P = ConvertAmount(ExRate, h.purchaseCost, cur, defCurrency);
    const double V = ConvertAmount(ExRate, h.currentValue, cur, defCurrency);
    const double S = ConvertAmount(ExRate, h.capitalSpend, cur, defCurrency);
    m_originalPrice->setText(QStringLiteral("Original Purchase Price: ") + fmt(P));
    m_currentValue->setText(QStringLiteral("Latest valuation: ") + fmt(V) + QStringLiteral(" (") + shortDate(h.currentValueDate) +
                            QLatin1Char(')'));
    m_costBaseSpend->setText(QStringLiteral("Qualifying capital spend: ") + fmt(S));
    // A purchase at 200,000 with 15,000 of capital spend and a valuation of 260,000 gives 260,000
    // - 215,000 = 45,000; a fall in value shows as a negative amount.
    m_capitalGain->setText(QStringLiteral("Chargeable Capital Gain: ") + fmt(V - (S + P)));
    // Done before the early return below, so that the labels are placed whether or not there is a
    // chart.
    Relayout();

    // One valuation alone makes no line, so the note is raised above the cleared chart.
    if (h.valuations.size() < 2) {
        m_noData->show();
        m_noData->raise();
        return;
    }
    const QString labelFormat = QStringLiteral("dd MMM yy");
    QStringList labels;
    QList<QList<qm::QmChart::Cell>> rows;
    // Each row has one cell per series, and the empty cell keeps a series out of the other's
    // dates. Labels and rows must grow together: 3 valuations and the 11 projected years give 14
    // of each.
    for (const Valuation& v : h.valuations) {
        labels << QLocale().toString(v.date, labelFormat);
        rows << QList<qm::QmChart::Cell>{ConvertAmount(ExRate, v.amount, cur, defCurrency), std::nullopt};
    }
    // Takes the last valuation as the newest, so the list has to be in date order, oldest first.
    const QDate newest = h.valuations.back().date;
    // The projection starts from V, the property's current value, and not from the last amount in
    // the chart. Its dates run from 1 to 11 years after the newest valuation; from 29 February,
    // addYears falls back to the 28th in ordinary years.
    for (int k = 1; k <= 11; ++k) {
        labels << QLocale().toString(newest.addYears(k), labelFormat);
        rows << QList<qm::QmChart::Cell>{std::nullopt, CalcFutureValue(V, k, static_cast<double>(h.appreciation))};
    }
    // Paired with SetRepaint(true) below, so that data, currency format and tip are in place
    // together; a return added in between would have to switch it on again.
    m_chart->SetRepaint(false);
    m_chart->SetData(labels, rows, {QStringLiteral("Historic growth"), QStringLiteral("Projected growth")});
    if (ExRate)
        SetChartCurrencyFormat(*ExRate, m_chart->chart(), 0, defCurrency);
    // Captures only this and reads the members, as Refresh's locals no longer exist when the tip
    // is shown.
    m_chart->SetPointTip([this](int, int row, double value) {
        return m_chart->RowLabels().value(row) + QStringLiteral(": ") + FormatReportMoney(m_rates, value, m_currency, 0);
    });
    m_chart->SetRepaint(true);
    m_chart->show();
}

// ---- Physical details

usrPhysical::usrPhysical(QWidget* parent)
    : SummaryPanel(parent, QStringLiteral("usrPhysical"), QStringLiteral("Physical Details"), 2415)
{
    // The six lines share one object name and are told apart by the "Index" property. They stand
    // 240 twips apart, from 480 to 1680; Refresh puts the address in the first five and the
    // country in the last.
    for (int i = 0; i < 6; ++i) {
        QLabel* line = AddLabel("lblAddress", QStringLiteral("Address"), 0, 480 + 240 * i, true);
        line->setProperty("Index", i);
        m_address << line;
    }
    m_owner = AddLabel("lblOwner", QStringLiteral("Owner"), 2520, 480, true);
    m_type = AddLabel("lblPropertyType", QStringLiteral("Type"), 2520, 840, false);
    m_condition = AddLabel("lblCondition", QStringLiteral("Condition"), 2520, 1080, false);
    QLabel* notes = AddLabel("Label2", QStringLiteral("Notes"), 2520, 1440, false);
    QFont underlined = notes->font();
    underlined.setUnderline(true);
    notes->setFont(underlined);
    m_garden = AddLabel("lblHasGarden", QStringLiteral("This property has a garden"), 2520, 1680, false);
    m_lease = AddLabel("lblLease", QStringLiteral("This property is leased until"), 2520, 2040, false);
    // Added after the property type on the same line, which lets Relayout move it along when the
    // type is long.
    m_beds = AddLabel("lblBeds", QStringLiteral("Beds"), 5400, 840, false);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgPic"));
    // Fits the picture to its box without keeping its proportions, and exempts the label from
    // growing to its contents in Relayout.
    m_picture->setScaledContents(true);
    Place(m_picture, QRectF(6960, 480, 2535, 1815), false);
    m_noPicture = AddLabel("lblNoPicture", QStringLiteral("No Picture Available"), 7080, 1320, false, 2265);
    m_noPicture->setAlignment(Qt::AlignCenter);
    m_noPicture->hide();
}

// Fills the texts from one read and then tries the picture. An unset detail leaves its label empty
// rather than showing a bare caption; the bedrooms line alone keeps its caption.
void usrPhysical::Refresh(clsADOAccess& db, int PropID)
{
    for (QLabel* l : m_address)
        l->clear();
    for (QLabel* l : {m_owner, m_type, m_condition, m_garden, m_lease, m_beds})
        l->clear();
    // Dropped before the read, so that no earlier property's picture remains if the new one has
    // none or the read fails.
    m_picture->clear();

    const PhysicalDetails d = ReadPhysicalDetails(db, PropID);
    m_beds->setText(QStringLiteral("Bedrooms: ") + d.bedrooms);
    for (int i = 0; i < 5; ++i)
        m_address[i]->setText(d.address[i]);
    m_address[5]->setText(d.country);
    m_garden->setText(d.garden ? QStringLiteral("This property has a garden") : QString());
    m_lease->setText(d.leaseExpiry.isValid() ? QStringLiteral("This property is leased until ") + shortDate(d.leaseExpiry)
                                             : QString());
    m_owner->setText(d.owner.isEmpty() ? QString() : QStringLiteral("Owner: ") + d.owner);
    m_condition->setText(d.condition.isEmpty() ? QString() : QStringLiteral("Condition: ") + d.condition);
    m_type->setText(d.propertyType.isEmpty() ? QString() : QStringLiteral("Property Type: ") + d.propertyType);

    // Only a regular file inside the data file's "Images" folder is read; anything else shows no picture.
    bool shown = false;
    if (d.hasPicture) {
        const QString path = qm::picturePath(qm::imagesFolderOf(db.FilePath()), d.pictureItemPath);
        if (!path.isEmpty()) {
            const qm::PictureFile picture = qm::ReadPictureFile(path);
            if (picture.ok()) {
                m_picture->setPixmap(QPixmap::fromImage(picture.image));
                shown = true;
            }
        }
    }
    // The outline marks the empty place behind the note; a real picture needs no frame.
    m_picture->setFrameShape(shown ? QFrame::NoFrame : QFrame::Box);
    m_noPicture->setVisible(!shown);
    if (!shown)
        m_noPicture->raise();
    Relayout();
}

// ---- Tenancy

usrTen::usrTen(QWidget* parent)
    : SummaryPanel(parent, QStringLiteral("usrTen"), QStringLiteral("The Tenancy History of this Property"), 3375)
{
    m_tenant = AddLabel("lblCurrentTenant", QStringLiteral("Current Tenant: <Vacant>"), 0, 600, true);
    // The fixed width ends well short of the income label at 5520 on the same line. As this label
    // doesn't size itself, Relayout's moving along doesn't apply between the two.
    m_start = AddLabel("lblCurrentAgreementStart", QString(), 0, 960, true, 4110);
    m_expires = AddLabel("lblCurrentAgreementExpires", QString(), 0, 1200, true, 4110);
    m_income = AddLabel("lblYearlyIncome", QStringLiteral("Yearly income: "), 5520, 960, true);
    QLabel* heading = AddLabel("Label2", QStringLiteral("Tenancy history for this property:"), 0, 1560, false);
    QFont underlined = heading->font();
    underlined.setUnderline(true);
    heading->setFont(underlined);
    // Refresh fills the cells by these keys, except the first column, whose text is given to
    // AddRow.
    m_list = AddList("lstTenantHistory", m_rows,
                     {{QStringLiteral("FROM"), QStringLiteral("From"), 1440},
                      {QStringLiteral("TO"), QStringLiteral("To"), 1440},
                      {QStringLiteral("TENANT"), QStringLiteral("Tenant Name"), 2300},
                      {QStringLiteral("RENT"), QStringLiteral("Annual Rent"), 1440},
                      {QStringLiteral("NOTES"), QStringLiteral("Notes"), 2600}},
                     QRectF(0, 1920, 9255, 1335));
}

// Shows the current agreement in the labels and the filed ones in the list, with the rents
// converted into defCurrency.
void usrTen::Refresh(clsADOAccess& db, clsExchangeRates* ExRate, int defCurrency, int PropID)
{
    // The list stays hidden while its rows change, and the emptied model is published before the
    // read. If the read or a conversion throws, the list remains hidden instead of showing another
    // property's tenants.
    m_list->hide();
    m_rows->Clear();
    m_rows->Publish();
    for (QLabel* l : {m_tenant, m_start, m_expires, m_income})
        l->clear();

    const Tenancy t = ReadTenancy(db, PropID);
    const int cur = CurrencyOr(t.currency, defCurrency);
    // The yearly rent is kept in the property's currency; the panel shows it in the report's.
    auto yearly = [&](const Agreement& a) {
        return FormatReportMoney(ExRate, ConvertAmount(ExRate, a.YearlyRent(), cur, defCurrency), defCurrency, 0);
    };
    // A property added in the register gets an active agreement from the day it is added, named tenant or
    // not: one that names no tenant stands for a vacant property.
    if (!t.current || t.current->tenant.isEmpty())
        m_tenant->setText(QStringLiteral("Current Tenant: <Vacant>"));
    else
        m_tenant->setText(QStringLiteral("Current Tenant: ") + t.current->tenant + QStringLiteral(" (") +
                          (t.current->homePhone.isEmpty() ? QStringLiteral("no phone number") : t.current->homePhone) +
                          QLatin1Char(')'));
    // Tested apart from the tenant's name: an agreement without a tenant reads as vacant above,
    // yet its dates and income are still shown. With no agreement the three labels stay empty.
    if (t.current) {
        const Agreement& a = *t.current;
        m_start->setText(QStringLiteral("Current agreement start: ") + shortDate(a.start));
        m_expires->setText(QStringLiteral("Current agreement expires ") + shortDate(a.end));
        m_income->setText(QStringLiteral("Yearly income: ") + yearly(a) + QStringLiteral(" per annum"));
    }
    for (const Agreement& a : t.filed) {
        // The letter before the record's id makes the row key; the journal uses "J" and the loans
        // "L" in the same way.
        const int row = m_rows->AddRow(QStringLiteral("T") + QString::number(a.id), listDate(a.start));
        m_rows->SetText(row, QStringLiteral("TO"), listDate(a.end));
        m_rows->SetText(row, QStringLiteral("TENANT"), a.tenant);
        m_rows->SetText(row, QStringLiteral("RENT"), yearly(a));
        m_rows->SetText(row, QStringLiteral("NOTES"), a.notes);
    }
    // Published once, after the last row, and only then is the list shown again.
    m_rows->Publish();
    Relayout();
    m_list->show();
}

// ---- Journal

usrJour::usrJour(QWidget* parent)
    : SummaryPanel(parent, QStringLiteral("usrJour"), QStringLiteral("Journal Entries Against This Property"), 2295)
{
    AddLabel("lblOriginalPrice", QStringLiteral("(summarising the last year's worth of entries)"), 0, 480, false);
    m_list = AddList("lstJournal", m_rows,
                     {{QStringLiteral("TIME"), QStringLiteral("Timestamp"), 1700},
                      {QStringLiteral("CATEGORY"), QStringLiteral("Category"), 2500},
                      {QStringLiteral("NOTES"), QStringLiteral("Notes"), 5000}},
                     QRectF(0, 840, 9255, 1335));
}

// The rates and the currency have no names because journal entries carry no amounts. No Relayout
// is needed either: the only label besides the title has a fixed text.
void usrJour::Refresh(clsADOAccess& db, clsExchangeRates*, int, int PropID)
{
    m_list->hide();
    m_rows->Clear();
    m_rows->Publish();
    // From midnight at the start of the same day a year ago: an entry stamped later that day is listed.
    const QDateTime after(qm::Clock::today().addYears(-1), QTime(0, 0));
    for (const JournalEntry& e : ReadJournal(db, PropID, after)) {
        const int row = m_rows->AddRow(QStringLiteral("J") + QString::number(e.id),
                                       e.stamp.isValid() ? listDate(e.stamp.date()) : QString());
        m_rows->SetText(row, QStringLiteral("CATEGORY"), e.category);
        m_rows->SetText(row, QStringLiteral("NOTES"), e.notes);
    }
    m_rows->Publish();
    m_list->show();
}

// ---- Finance

usrFinance::usrFinance(QWidget* parent)
    : SummaryPanel(parent, QStringLiteral("usrFinance"), QStringLiteral("Financing This Property"), 1815)
{
    // Added before the equity label on the same line, so a long count text moves the equity along.
    m_count = AddLabel("lblNumberofLoans", QStringLiteral("Number of loans: "), 0, 600, true);
    m_equity = AddLabel("lblEquity", QStringLiteral("Your equity in this property is: "), 3480, 600, true);
    m_list = AddList("lstLoans", m_rows,
                     {{QStringLiteral("NAME"), QStringLiteral("Loan Name"), 2600},
                      {QStringLiteral("LENDER"), QStringLiteral("Lender"), 2000},
                      {QStringLiteral("INTONLY"), QStringLiteral("Interest Only"), 1440},
                      {QStringLiteral("INITIAL"), QStringLiteral("Initial Amount"), 1440},
                      {QStringLiteral("OUTSTANDING"), QStringLiteral("Outstanding"), 1440}},
                     QRectF(0, 900, 9255, 855));
}

// Lists the loans in their own currencies, but works out the equity in defCurrency. A currency
// that can't be converted costs only the figures that depend on it; the other loans are still
// listed and counted.
void usrFinance::Refresh(clsADOAccess& db, clsExchangeRates* ExRate, int defCurrency, int PropID)
{
    m_list->hide();
    m_rows->Clear();
    m_rows->Publish();
    m_count->clear();
    m_equity->clear();

    const Finance f = ReadFinance(db, PropID);
    m_count->setText(QStringLiteral("Number of loans against this property: ") + QString::number(f.loans.size()));
    // A loan that cannot be converted makes the total unknown: the equity is then left empty.
    double outstanding = 0;
    bool totalKnown = true;
    for (const Loan& loan : f.loans) {
        const int row = m_rows->AddRow(QStringLiteral("L") + QString::number(loan.id), loan.name);
        m_rows->SetText(row, QStringLiteral("LENDER"), loan.lender);
        m_rows->SetText(row, QStringLiteral("INTONLY"), loan.InterestOnly() ? QStringLiteral("Yes") : QStringLiteral("No"));
        // Used for both amounts of the row and as the source currency for the total.
        const int cur = CurrencyOr(loan.currency, defCurrency);
        try {
            // Both amounts share one try: if the first fails, the second isn't attempted and both
            // cells stay empty.
            m_rows->SetText(row, QStringLiteral("INITIAL"), FormatReportMoney(ExRate, loan.initial, cur, 0));
            m_rows->SetText(row, QStringLiteral("OUTSTANDING"), FormatReportMoney(ExRate, loan.outstanding, cur, 0));
        } catch (const qm::QmError&) {
            // An unknown currency: the amounts stay empty.
        }
        // Kept apart from the formatting above, so that a failure there doesn't keep the loan out
        // of the total. A failure here only sets the flag, and the loop goes on to list the
        // remaining loans.
        try {
            outstanding += ConvertAmount(ExRate, loan.outstanding, cur, defCurrency);
        } catch (const qm::QmError&) {
            totalKnown = false;
        }
    }
    m_rows->Publish();
    m_list->show();
    // Without a recorded value there is nothing to subtract from, so the equity stays empty then
    // too.
    if (totalKnown && f.value) {
        try {
            // The value has a currency of its own, apart from the loans'. Worth 250,000 with loans
            // of 100,000 and 50,000, the property leaves an equity of 100,000; with no loans it is
            // the whole value, and with larger loans it is negative.
            const double value = ConvertAmount(ExRate, f.value->first, CurrencyOr(f.value->second, defCurrency), defCurrency);
            m_equity->setText(QStringLiteral("Your total equity in this property is: ") +
                              FormatReportMoney(ExRate, value - outstanding, defCurrency, 0));
        } catch (const qm::QmError&) {
            m_equity->clear();
        }
    }
    // Comes last because the place of the equity label depends on the final width of the count
    // text.
    Relayout();
}

} // namespace qm::reports::propsum

// The value estimator page (see frmuseranalysisvalueestimator.h).
#include "frmuseranalysisvalueestimator.h"

#include "analysis/sectionlinks.h"
#include "calculatormoney.h"
#include "chartformat.h"
#include "charts/qmchart.h"
#include "clock.h"
#include "clsexchangerates.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "convert/conversions.h"
#include "dialogs/entrykeys.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QRegularExpressionValidator>

using namespace qm::analysis;

// Lets the user pick up to three items, runs one forecast over them and shows a line in the chart
// and two values for each item. The controls are held in lists indexed by item, 0 to 2, and the
// radio buttons, the combo boxes and the item codes share one kind index, 0 to 3. The constructor
// builds the controls, sets the defaults through ClearFields and then loads the names. Forecast
// validates first, gathers the ticked items, hands them to ValueForecast::run and copies the
// result into the chart and boxes. ClearFields and Forecast both finish with SizeFormContainer,
// since they hide or show the results.
QM_REGISTER_FORM("frmUserAnalysisValueEstimator", frmUserAnalysisValueEstimator)

frmUserAnalysisValueEstimator::frmUserAnalysisValueEstimator(QWidget* parent)
    : CalculatorPage(QStringLiteral("frmUserAnalysisValueEstimator"), parent)
{
    QFrame* c = fraFormContainer();
    place(c, 0, 0, 9375, 11100);

    MakePageTitle(label(c, QStringLiteral("Asset value estimator"), 960, 0, 6000, 400, QStringLiteral("lblTitle")));
    label(c, QStringLiteral("What could your portfolio be worth by the time you retire? Select items or portfolios to compare, "
                            "or just view all your assets in one go."),
          960, 360, 8280, 480);
    auto* rule = new QFrame(c);
    rule->setFrameShape(QFrame::HLine);
    place(rule, 0, 840, 6960, 30);
    cmdClearFields = new vbuTransTextBox(c);
    cmdClearFields->setObjectName(QStringLiteral("cmdClearFields"));
    cmdClearFields->setCaption(QStringLiteral("Clear fields"));
    place(cmdClearFields, 8040, 900, 1200, 255);
    connect(cmdClearFields, &vbuTransTextBox::Click, this, &frmUserAnalysisValueEstimator::ClearFields);

    auto* itemTitle = label(c, QStringLiteral("Item to analyse"), 0, 1080, 2000);
    QFont bold = itemTitle->font();
    bold.setBold(true);
    itemTitle->setFont(bold);
    const int frameLeft[] = {0, 3240, 6360};
    // The first item is always part of the forecast: its tick box is set and then hidden, and
    // ClearFields unticks only the other two.
    for (int i = 0; i < 3; ++i) {
        auto* include = new QCheckBox(i == 0 ? QString() : QStringLiteral("Comparison item %1").arg(i + 1), c);
        include->setObjectName(QStringLiteral("chkInclude"));
        include->setProperty("Index", i);
        place(include, frameLeft[i] + (i == 0 ? 0 : 120), 1320, 2200, 255);
        include->setChecked(i == 0);
        include->setVisible(i != 0);
        chkInclude << include;
        QFrame* f = frame(c, QStringLiteral("fraComparisonItem"), QString(), frameLeft[i], 1560, i == 0 ? 3120 : 2880, 1200);
        f->setProperty("Index", i);
        fraComparisonItem << f;
        // Uses toggled rather than clicked, so the frame also follows changes made in code, such
        // as the unticking in ClearFields. The first setChecked came before this connection, so
        // the starting visibility is set at the end of the loop body.
        connect(include, &QCheckBox::toggled, f, &QWidget::setVisible);
        const int listLeft = i == 0 ? 600 : 120;
        if (i == 0)
            label(f, QStringLiteral("Item:"), 120, 810, 480);
        QList<QRadioButton*> kinds;
        for (int k = 0; k < 4; ++k) {
            auto* opt = new QRadioButton(kPlannerItemCaptions[k], f);
            opt->setObjectName(QStringLiteral("optItem%1").arg(i + 1));
            opt->setProperty("Index", k);
            // Two columns by two rows: kind 3 of the first item goes to left 600 + 1080 = 1680,
            // top 60 + 300 = 360.
            place(opt, listLeft + (k % 2) * 1080, 60 + (k / 2) * 300, 1080, 255);
            // Item and kind are captured by value, as the loop variables are gone when the click
            // comes. The clicked signal is not sent by setChecked, so optItemClick can check the
            // button without calling itself again.
            connect(opt, &QRadioButton::clicked, this, [this, i, k] { optItemClick(i, k); });
            kinds << opt;
        }
        optItem << kinds;
        qm::MakeOneTabStop({kinds.begin(), kinds.end()});
        // The four combo boxes of an item lie on top of each other, and optItemClick shows the one
        // for the chosen kind. The pairs hold pointers to the member lists so that the append
        // reaches the lists themselves; one append per pass keeps the list index equal to the item
        // index.
        for (auto [list, name] : {std::pair{&cmbProperty, "cmbProperty"}, std::pair{&cmbAsset, "cmbAsset"},
                                  std::pair{&cmbPortfolio, "cmbPortfolio"}, std::pair{&cmbBlank, "cmbBlank"}}) {
            auto* combo = new QComboBox(f);
            combo->setObjectName(QLatin1String(name));
            combo->setProperty("Index", i);
            place(combo, listLeft, 780, 2100, 315);
            list->append(combo);
        }
        // The blank box only fills the space for kind 3, which covers all holdings and so has
        // nothing to pick.
        cmbBlank[i]->setEnabled(false);
        f->setVisible(i == 0);
    }

    QFrame* band = frame(c, QStringLiteral("fraInputs"), QString(), 0, 2880, 9255, 1080);
    shadeFrame(band);
    auto* yearsLabel = label(band, QStringLiteral("Years Ahead:"), 120, 150, 1200);
    yearsLabel->setFont(bold);
    // Two characters limit typing only: the check writes back a number such as "1K" as 1000, which must
    // stay whole to be refused.
    txtYearsAhead = input(band, QStringLiteral("txtYearsAhead"), QStringLiteral(">INTEGERINPUT"), 0, 1320, 120, 495);
    txtYearsAhead->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{0,2}")), txtYearsAhead));
    label(band, QStringLiteral("Inflation estimate:"), 2040, 150, 1500);
    txtInflationEstimate = input(band, QStringLiteral("txtInflationEstimate"), QStringLiteral("#VALUEINPUT"), 4, 3600, 120, 615);
    label(band, QStringLiteral("%"), 4260, 150, 200);
    chkUseDefaultInflation = tick(band, QStringLiteral("chkUseDefaultInflation"), QStringLiteral("Use default"), 4560, 150, 1400);
    connect(chkUseDefaultInflation, &QCheckBox::clicked, this, &frmUserAnalysisValueEstimator::useDefaultClick);
    auto* growthLabel = label(band, QStringLiteral("Growth estimate for unspecified assets:"), 120, 600, 3300);
    growthLabel->setToolTip(
        QStringLiteral("This value will be used for any asset that does not have a growth estimate specifically set"));
    txtGrowthForUnspecified =
        input(band, QStringLiteral("txtGrowthForUnspecified"), QStringLiteral("#VALUEINPUT"), 4, 3600, 570, 615);
    label(band, QStringLiteral("%"), 4260, 600, 200);
    cmdCalculate = calculateButton(band, QStringLiteral("Forecast"), 6240, 300, [this] { Forecast(); });
    for (QLineEdit* e : {txtInflationEstimate, txtGrowthForUnspecified}) {
        SetControlColours(e, 0, 0xE0E0E0);
        e->setEnabled(false);
    }

    fraResults = frame(c, QStringLiteral("fraResults"), QStringLiteral("Your results"), 0, 4080, 9255, 6975);
    const long headingColours[] = {0x000080, 0x008080, 0x800000};
    for (int i = 0; i < 3; ++i) {
        auto* heading = label(fraResults, QStringLiteral("Item %1").arg(i + 1), 2280 + i * 1560, 240, 1455, 255,
                              QStringLiteral("lblResultItem"));
        heading->setProperty("Index", i);
        QPalette hp = heading->palette();
        hp.setColor(QPalette::WindowText, qm::colorFromVb(headingColours[i]));
        heading->setPalette(hp);
        for (auto [list, name, top] : {std::tuple{&txtCurrentValue, "txtCurrentValue", 510}, std::tuple{&txtFinalValue, "txtFinalValue", 870}}) {
            QLineEdit* box = result(fraResults, QLatin1String(name), 2280 + i * 1560, top, 1455);
            box->setProperty("Index", i);
            box->setMaxLength(20);
            list->append(box);
        }
    }
    label(fraResults, QStringLiteral("Current value"), 120, 540, 2100, 255, QStringLiteral("lblCurrentValue"));
    lblFinalDate = label(fraResults, QString(), 120, 900, 2100, 255, QStringLiteral("lblFinalDate"));
    chkInflationAdjusted = tick(fraResults, QStringLiteral("chkInflationAdjusted"),
                                QStringLiteral("Values in today's money (strip out effects of inflation)"), 4560, 1230, 4500);
    // The mode is an input to the forecast and not a way of displaying it, so a click runs the
    // whole forecast again.
    connect(chkInflationAdjusted, &QCheckBox::clicked, this, [this] {
        if (!m_resetting)
            Forecast();
    });
    m_chart = new qm::QmChart(fraResults);
    m_chart->setObjectName(QStringLiteral("chtForecast"));
    place(m_chart, 120, 1560, 9015, 4335);
    m_chart->SetSwitchTypeOnDoubleClick(true);
    m_chart->SetLabelSpacing(3);
    // A chart row is a number of years from today: if today is in March 2024, row 3 is labelled
    // Mar 2027 and row 0 Mar 2024.
    m_chart->SetPointTip([](int, int row, double value) {
        return QLocale().toString(qm::Clock::today().addYears(row), QStringLiteral("MMM yyyy")) + QStringLiteral(": ") +
               HomeMoney(value, 0);
    });
    const QStringList notes = {
        QStringLiteral("Notes:"),
        QStringLiteral("It's usually best to be conservative with your estimates for growth. Use figures that represent the "
                       "average growth over the longer term rather than last year's figures in isolation."),
        QStringLiteral("Growth estimates are taken from the information entered for each asset, so for best results make sure "
                       "that all values are accurate. Where no value has been entered the default specified above is used.")};
    for (int i = 0; i < notes.size(); ++i) {
        QLabel* note = label(fraResults, notes[i], i == 0 ? 120 : 360, 5940 + (i == 0 ? 0 : (i - 1) * 420), i == 0 ? 600 : 8700,
                             i == 0 ? 255 : 420, QStringLiteral("lblGraphNotes"));
        note->setProperty("Index", i);
        note->hide();
        lblGraphNotes << note;
        if (i == 0) {
            // The heading has no bullet. The null entry keeps both lists in step, so bullet i
            // belongs to note i, and the button's handler tests for null before it uses one.
            shpResultsBullet << nullptr;
            continue;
        }
        auto* bullet = new QFrame(fraResults);
        bullet->setObjectName(QStringLiteral("shpResultsBullet"));
        bullet->setProperty("Index", i);
        bullet->setAutoFillBackground(true);
        QPalette bp = bullet->palette();
        bp.setColor(QPalette::Window, qm::colorFromVb(0x404080));
        bullet->setPalette(bp);
        place(bullet, 180, 6000 + (i - 1) * 420, 90, 90);
        bullet->hide();
        shpResultsBullet << bullet;
    }
    cmdGraphNotes = flatButton(fraResults, QStringLiteral("cmdGraphNotes"), kShowHelpNotes, 120, 6780 - 480, 1815);
    connect(cmdGraphNotes, &vbuFlatTextButton::Click, this, [this] {
        const bool show = ToggleNotesButton(cmdGraphNotes);
        for (int i = 0; i < lblGraphNotes.size(); ++i) {
            lblGraphNotes[i]->setVisible(show);
            if (shpResultsBullet.value(i))
                shpResultsBullet[i]->setVisible(show);
        }
    });

    // Has to come after all the controls are built, because it writes to the boxes and lists of
    // all three items.
    ClearFields();
    // The lists are filled when the page is first shown; a page built without showing fills them now.
    FillItemLists();
}

// The order of the cases has to match kPlannerItemCodes and kPlannerItemCaptions, since Forecast
// turns a code back into a kind by its position. Any other number, -1 included, gives the blank
// box.
QComboBox* frmUserAnalysisValueEstimator::listOf(int item, int kind) const
{
    switch (kind) {
    case 0:
        return cmbProperty[item];
    case 1:
        return cmbAsset[item];
    case 2:
        return cmbPortfolio[item];
    default:
        return cmbBlank[item];
    }
}

// Serves both a click and ClearFields, which is why it checks the button itself. Radio buttons in
// one frame exclude each other by default in Qt, so this clears the item's other kinds and leaves
// the other items alone.
void frmUserAnalysisValueEstimator::optItemClick(int item, int kind)
{
    optItem[item][kind]->setChecked(true);
    for (int k = 0; k < 4; ++k)
        listOf(item, k)->setVisible(k == kind);
    listOf(item, kind)->raise();
}

// One tick box governs both estimate fields: ticked, they are locked and grey; unticked, they are
// white and open to typing. ClearFields has to call this itself, because setChecked does not send
// clicked.
void frmUserAnalysisValueEstimator::useDefaultClick()
{
    const bool useDefault = chkUseDefaultInflation->isChecked();
    for (QLineEdit* e : {txtInflationEstimate, txtGrowthForUnspecified}) {
        e->setEnabled(!useDefault);
        SetControlColours(e, 0, useDefault ? 0xE0E0E0 : 0xFFFFFF);
    }
}

void frmUserAnalysisValueEstimator::FillItemLists()
{
    // Called by the constructor and at each show, but it loads once. Without a database the flag
    // stays false, so a later show tries again.
    if (m_listsFilled || !gDBAccess)
        return;
    m_listsFilled = true;
    FillComboFromLUT(gDBAccess, cmbAsset[0], QStringLiteral("SELECT  AssetName,AssetID FROM tblAssets"), QStringLiteral("AssetName"),
                     QStringLiteral("AssetID"));
    FillComboFromLUT(gDBAccess, cmbProperty[0], QStringLiteral("SELECT  PropertyName,PropertyID FROM tblProperties"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    FillComboFromLUT(gDBAccess, cmbPortfolio[0], QStringLiteral("SELECT  PortfolioName,PortfolioID FROM tblPortfolioList"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    // Each kind is queried once, for the first item, then sorted and copied, so all three items
    // offer the same entries in the same order. Qt selects the first entry when an empty combo box
    // is filled; index -1 undoes that, or ValidateInputs would take it for the user's choice.
    for (auto* lists : {&cmbAsset, &cmbProperty, &cmbPortfolio}) {
        (*lists)[0]->model()->sort(0);
        (*lists)[0]->setCurrentIndex(-1);
        for (int i = 1; i < 3; ++i) {
            CopyComboItems((*lists)[0], (*lists)[i]);
            (*lists)[i]->setCurrentIndex(-1);
        }
    }
}

// Brings the page back to its starting state: property as the kind for each item, no selection,
// one item included and the results hidden. The entries of the lists are kept.
void frmUserAnalysisValueEstimator::ClearFields()
{
    m_resetting = true;
    lblFinalDate->clear();
    txtYearsAhead->setText(QStringLiteral("10"));
    chkInflationAdjusted->setChecked(true);
    chkUseDefaultInflation->setChecked(true);
    useDefaultClick();
    // The defaults are held as fractions and shown in percent: 0.025 appears as 2.5. Forecast
    // divides the inflation field by 100 again.
    txtInflationEstimate->setText(PlainNumber(gDefaultInflation * 100.0));
    txtGrowthForUnspecified->setText(PlainNumber(gDefaultGrowthForUnspecified * 100.0));
    for (int i = 0; i < 3; ++i) {
        for (int k = 0; k < 3; ++k)
            listOf(i, k)->setCurrentIndex(-1);
        optItemClick(i, 0);
        txtCurrentValue[i]->clear();
        txtFinalValue[i]->clear();
    }
    chkInclude[1]->setChecked(false);
    chkInclude[2]->setChecked(false);
    fraResults->hide();
    m_resetting = false;
    SizeFormContainer();
}

QString frmUserAnalysisValueEstimator::GetItemType(int Item) const
{
    // Item counts from 1 here while the lists count from 0, so item 2 reads optItem[1]. Forecast
    // therefore passes i + 1.
    if (Item < 1 || Item > 3)
        return QString();
    for (int k = 0; k < 4; ++k)
        if (optItem[Item - 1][k]->isChecked())
            return kPlannerItemCodes[k];
    return QString();
}

// The checks stop at the first failure, so the user sees one message at a time, with the focus set
// to the field or list at fault for the two checks made here.
bool frmUserAnalysisValueEstimator::ValidateInputs()
{
    if (ValidateForm(this, false) != ValidateOK)
        return false;
    // Must follow ValidateForm, which may have rewritten the text: 1K has become 1000 by now and
    // is refused, while 99 still passes.
    if (StrToDbl(txtYearsAhead->text()) > 99) {
        qm::MessageOK(QStringLiteral("Invalid value entered"), QStringLiteral("Maximum forcast range is 99 years."));
        txtYearsAhead->setFocus();
        return false;
    }
    // Items that are not ticked may be left incomplete. The first is always ticked, so it always
    // needs a choice.
    for (int i = 0; i < 3; ++i) {
        if (!chkInclude[i]->isChecked())
            continue;
        // Stops before kind 3, whose blank box always has index -1 and would otherwise never pass.
        for (int k = 0; k < 3; ++k)
            if (optItem[i][k]->isChecked() && listOf(i, k)->currentIndex() < 0) {
                qm::MessageOK(QStringLiteral("Incomplete input"),
                              QStringLiteral("Either don't include this item, or specify which item you want to plot"));
                listOf(i, k)->setFocus();
                return false;
            }
    }
    return true;
}

void frmUserAnalysisValueEstimator::Forecast()
{
    if (!ValidateInputs())
        return;
    fraResults->hide();
    SetHourglass(window(), true, this);
    // Repainting stays off until the data and the axis are both set. A return added between here
    // and the end would leave the chart frozen and the wait cursor on.
    m_chart->SetRepaint(false);
    // An item left out stays empty at its own index instead of moving the others up: with items 1
    // and 3 ticked, entries 0 and 2 are filled. Headings, boxes and chart columns thus stay with
    // their item.
    std::array<std::optional<ForecastItem>, 3> items;
    for (int i = 0; i < 3; ++i) {
        if (!chkInclude[i]->isChecked())
            continue;
        const QString kind = GetItemType(i + 1);
        const int k = int(kPlannerItemCodes.indexOf(kind));
        QComboBox* list = listOf(i, k);
        items[size_t(i)] = ForecastItem{kind, GetComboItemData(list), list->currentText()};
    }
    const int years = ValueForecast::yearsOf(StrToDbl(txtYearsAhead->text()));
    const double inflation = StrToDbl(txtInflationEstimate->text()) / 100.0;
    ValueForecastResult r;
    // The cast gives null for a missing object or one of another type. Then nothing is run and the
    // code below works from a default result.
    if (gDBAccess && qobject_cast<clsExchangeRates*>(gExRate))
        r = ValueForecast::run(*gDBAccess, *qobject_cast<clsExchangeRates*>(gExRate), gDefaultHomeCurrency, items, years,
                               chkInflationAdjusted->isChecked(), inflation, qm::Clock::today());

    QList<QList<qm::QmChart::Cell>> rows;
    QStringList names;
    for (int i = 0; i < 3; ++i)
        names << r.items[size_t(i)].label;
    // Both ends are included: a horizon of 10 years gives 11 rows, with row 0 for today. Each
    // included item must therefore hold at least r.years + 1 values.
    for (int y = 0; y <= r.years; ++y) {
        QList<qm::QmChart::Cell> row;
        // An empty cell, not a zero, stands for an item left out, so it is not given a value of
        // nothing.
        for (int i = 0; i < 3; ++i)
            row << (r.items[size_t(i)].included ? qm::QmChart::Cell(r.items[size_t(i)].values[size_t(y)]) : qm::QmChart::Cell());
        rows << row;
    }
    m_chart->SetData(r.pointLabels, rows, names);
    for (int i = 0; i < 3; ++i) {
        const ItemForecast& f = r.items[size_t(i)];
        txtCurrentValue[i]->setText(f.included ? HomeMoney(f.current, 0) : QString());
        // The last entry is the value at the horizon; back() needs a list that is not empty.
        txtFinalValue[i]->setText(f.included ? HomeMoney(f.values.back(), 0) : QString());
    }
    lblFinalDate->setText(r.finalDate);
    HomeCurrencyAxis(m_chart);
    fraResults->show();
    m_chart->SetRepaint(true);
    SetHourglass(window(), false, this);
    SizeFormContainer();
}

void frmUserAnalysisValueEstimator::SizeFormContainer()
{
    setContainerHeightTwips(bottomOf(fraResults) + 40);
    ResizeStep();
}

void frmUserAnalysisValueEstimator::Activated()
{
    SizeFormContainer();
}

// Repeats the call made in the constructor for the case where no database was open at that time.
void frmUserAnalysisValueEstimator::showEvent(QShowEvent* event)
{
    CalculatorPage::showEvent(event);
    FillItemLists();
}

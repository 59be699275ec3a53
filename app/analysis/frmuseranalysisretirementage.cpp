// The retirement planner page (see frmuseranalysisretirementage.h).
#include "frmuseranalysisretirementage.h"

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
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lookups.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/retirementincome.h"
#include "settings/settings.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

using namespace qm::analysis;

// Builds a page that takes an age, a retirement age or a required income, and one holding, then
// hands them to RetirementForecast and shows a chart, two totals and written comments. Text fields
// and sliders mirror each other, with m_followingText stopping the slider handlers from writing
// back. Forecast checks the input, runRorecast fills the first tab, and the comments wait until
// tabClick finds the second tab open. ClearFields must run before the page is used, since it
// selects an item kind and writes the default figures, which live in globals shared with other
// code.
QM_REGISTER_FORM("frmUserAnalysisRetirementAge", frmUserAnalysisRetirementAge)

namespace {

// Background colours for fields that can be edited and for those that are locked; directionClick
// and useDefaultClick switch between them together with the enabled state.
constexpr long kWhite = 0xFFFFFF;
constexpr long kGrey = 0xE0E0E0;

// The number at the start of a text, to the nearest whole number ("65 years" gives 65).
int leadingNumber(const QString& text)
{
    // lround takes halves away from zero, so 64.5 becomes 65. Nothing is limited here: the sliders
    // that receive the number clamp it to their own ranges.
    return static_cast<int>(std::lround(qm::LeadingNumber(text)));
}

// Formats an amount through HomeMoney with 0 as its second argument. It is also passed as a
// callback to RetirementForecast, so the comments and the result fields format amounts the same
// way.
QString money(double amount)
{
    return HomeMoney(amount, 0);
}

// Changes only the weight of the label's current font, so its size and family stay as they were.
void setBold(QLabel* label, bool bold)
{
    QFont f = label->font();
    f.setBold(bold);
    label->setFont(f);
}

} // namespace

frmUserAnalysisRetirementAge::frmUserAnalysisRetirementAge(QWidget* parent)
    : CalculatorPage(QStringLiteral("frmUserAnalysisRetirementAge"), parent)
{
    QFrame* c = fraFormContainer();
    place(c, 0, 0, 9375, 12000);
    label(c, QStringLiteral("Retirement Planner"), 960, 0, 6000, 400, QStringLiteral("lblTitle"))->setFont(PageFont(14.25, true));
    label(c, QStringLiteral("Want to retire in a few years time? Find out if you can afford to by setting your desired "
                            "retirement details below."),
          960, 360, 6000, 480);
    cmdClearFields = new vbuTransTextBox(c);
    cmdClearFields->setObjectName(QStringLiteral("cmdClearFields"));
    cmdClearFields->setCaption(QStringLiteral("Reset form"));
    place(cmdClearFields, 7080, 720, 1200, 255);
    connect(cmdClearFields, &vbuTransTextBox::Click, this, &frmUserAnalysisRetirementAge::ClearFields);

    fraInput = frame(c, QStringLiteral("fraInput"), QString(), 0, 1080, 9255, 5400);
    setBold(label(fraInput, QStringLiteral("Your desired retirement"), 120, 60, 4000), true);
    label(fraInput, QStringLiteral("Enter your age in the box below. Next, enter either your desired retirement age or the "
                                   "amount of income (gross, per year) that you will require when you retire. The other "
                                   "field will be calculated automatically."),
          120, 330, 9000, 480);
    label(fraInput, QStringLiteral("Your current age:"), 480, 900, 2400);
    txtCurrentAge = input(fraInput, QStringLiteral("txtCurrentAge"), QStringLiteral("#INTEGERINPUT"), 3, 2940, 870, 615);
    sldCurrentAge = new QSlider(Qt::Horizontal, fraInput);
    sldCurrentAge->setObjectName(QStringLiteral("sldCurrentAge"));
    sldCurrentAge->setRange(18, 99);
    place(sldCurrentAge, 3720, 870, 3000, 315);
    // The two direction buttons and the four item buttons share fraInput as parent. Without a
    // QButtonGroup for each set, Qt would treat all of them as one exclusive set, and choosing an
    // item would clear the direction.
    auto* directions = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        auto* opt = new QRadioButton(fraInput);
        directions->addButton(opt);
        opt->setObjectName(QStringLiteral("optDirectionToggle"));
        opt->setProperty("Index", i);
        // The step of 420 puts the buttons at 1290 and 1710, level with the retirement age and
        // income fields they switch between.
        place(opt, 120, 1290 + i * 420, 300, 255);
        connect(opt, &QRadioButton::clicked, this, &frmUserAnalysisRetirementAge::directionClick);
        optDirectionToggle << opt;
    }
    lblRetirementAge = label(fraInput, QStringLiteral("Retirement age:"), 480, 1320, 2400, 255, QStringLiteral("lblRetirementAge"));
    txtRetirementAge = input(fraInput, QStringLiteral("txtRetirementAge"), QStringLiteral("INTEGERINPUT"), 3, 2940, 1290, 615);
    sldAgeDesired = new QSlider(Qt::Horizontal, fraInput);
    sldAgeDesired->setObjectName(QStringLiteral("sldAgeDesired"));
    // The upper end is one above that of sldCurrentAge, so "current age + 1" still fits when the
    // current age is at its limit: 99 gives 100.
    sldAgeDesired->setRange(18, 100);
    place(sldAgeDesired, 3720, 1290, 3000, 315);
    lblIncomeRequirement =
        label(fraInput, QStringLiteral("Income after retirement:"), 480, 1740, 2400, 255, QStringLiteral("lblIncomeRequirement"));
    txtIncomeRequirement =
        input(fraInput, QStringLiteral("txtIncomeRequirement"), QStringLiteral("CURRENCYINPUT"), 15, 2940, 1710, 1455);
    label(fraInput, QStringLiteral("per year"), 4500, 1740, 1200);
    m_followingText = true;
    sldCurrentAge->setValue(18);
    sldAgeDesired->setValue(65);
    m_followingText = false;
    optDirectionToggle[0]->setChecked(true);
    qm::MakeOneTabStop({optDirectionToggle.begin(), optDirectionToggle.end()});

    setBold(label(fraInput, QStringLiteral("Select the item that best represents your entire retirement portfolio"), 120, 2220, 9000), true);
    label(fraInput, QStringLiteral("Select which item you want to specify"), 120, 2490, 9000);
    label(fraInput, QStringLiteral("The general type..."), 480, 2790, 2000);
    auto* kinds = new QButtonGroup(this);
    for (int k = 0; k < 4; ++k) {
        auto* opt = new QRadioButton(kPlannerItemCaptions[k], fraInput);
        kinds->addButton(opt);
        opt->setObjectName(QStringLiteral("optItem"));
        opt->setProperty("Index", k);
        place(opt, 480 + k * 1200, 3060, 1200, 255);
        // The kind is captured by value. clicked fires for user clicks but not for setChecked,
        // which is why SelectItemType calls optItemClick itself.
        connect(opt, &QRadioButton::clicked, this, [this, k] { optItemClick(k); });
        optItem << opt;
    }
    qm::MakeOneTabStop({optItem.begin(), optItem.end()});
    label(fraInput, QStringLiteral("...and the specific item:"), 480, 3420, 2000);
    label(fraInput, QStringLiteral("Item:"), 480, 3720, 600);
    for (auto [list, name] : {std::pair{&cmbProperty, "cmbProperty"}, std::pair{&cmbAsset, "cmbAsset"},
                              std::pair{&cmbPortfolio, "cmbPortfolio"}, std::pair{&cmbBlank, "cmbBlank"}}) {
        *list = new QComboBox(fraInput);
        (*list)->setObjectName(QLatin1String(name));
        // All four lists are placed on the same spot; optItemClick keeps just the one for the
        // chosen kind visible.
        place(*list, 1080, 3690, 3000, 315);
    }
    // The fourth kind has no specific item to pick, so its list is a disabled filler and GetItemID
    // answers "0" without reading it.
    cmbBlank->setEnabled(false);
    cmdGoPortfolioView = new vbuTransTextBox(fraInput);
    cmdGoPortfolioView->setObjectName(QStringLiteral("cmdGoPortfolioView"));
    cmdGoPortfolioView->setCaption(QStringLiteral("(click to set up portfolios)"));
    place(cmdGoPortfolioView, 4200, 3720, 2600, 255);
    connect(cmdGoPortfolioView, &vbuTransTextBox::Click, this, [] {
        auto* main = qm::shell::frmMain::instance();
        // Without a main window there is nothing to navigate, so the click does nothing.
        if (!main)
            return;
        const QString overview = QStringLiteral("Property Overview");
        // The page is known here only as a QObject, so ChangeView is called by name. If UserForm
        // returns no page, the view change is skipped and the navigation below still runs.
        if (QObject* page = main->UserForm(overview))
            QMetaObject::invokeMethod(page, "ChangeView", Q_ARG(int, 1));
        main->SetNavBarForm(overview);
        main->SetUserForm(overview, false);
    });

    cmdAdvanced = flatButton(fraInput, QStringLiteral("cmdAdvanced"), QStringLiteral("Advanced >>"), 120, 4200, 1455);
    cmdCalculate = calculateButton(fraInput, QStringLiteral("Forecast"), 7560, 4200, [this] { Forecast(); });
    fraAdvanced = frame(fraInput, QStringLiteral("fraAdvanced"), QStringLiteral("Financial estimates"), 120, 4620, 9000, 1380);
    label(fraAdvanced, QStringLiteral("Annuity rate:"), 120, 330, 3300);
    txtAnnuityEstimate = input(fraAdvanced, QStringLiteral("txtAnnuityEstimate"), QStringLiteral("#PERCENTINPUT"), 10, 3600, 300, 615);
    label(fraAdvanced, QStringLiteral("%"), 4260, 330, 200);
    label(fraAdvanced, QStringLiteral("Inflation estimate:"), 120, 690, 3300);
    txtInflationEstimate =
        input(fraAdvanced, QStringLiteral("txtInflationEstimate"), QStringLiteral("#PERCENTINPUT"), 10, 3600, 660, 615);
    label(fraAdvanced, QStringLiteral("%"), 4260, 690, 200);
    label(fraAdvanced, QStringLiteral("Growth estimate for unspecified assets:"), 120, 1050, 3300);
    txtGrowthForUnspecified =
        input(fraAdvanced, QStringLiteral("txtGrowthForUnspecified"), QStringLiteral("#VALUEINPUT"), 10, 3600, 1020, 615);
    label(fraAdvanced, QStringLiteral("%"), 4260, 1050, 200);
    chkUseDefaultAnnuity =
        tick(fraAdvanced, QStringLiteral("chkUseDefaultAnnuity"), QStringLiteral("Use default"), 4560, 330, 1400);
    chkUseDefaultInflation =
        tick(fraAdvanced, QStringLiteral("chkUseDefaultInflation"), QStringLiteral("Use default"), 4560, 690, 1400);
    // toggled also fires when code changes the tick, so ClearFields reaches this handler too;
    // m_resetting then keeps it from taking the focus.
    connect(chkUseDefaultAnnuity, &QCheckBox::toggled, this, [this] { useDefaultClick(chkUseDefaultAnnuity, txtAnnuityEstimate); });
    connect(chkUseDefaultInflation, &QCheckBox::toggled, this,
            [this] { useDefaultClick(chkUseDefaultInflation, txtInflationEstimate); });
    fraAdvanced->hide();
    connect(cmdAdvanced, &vbuFlatTextButton::Click, this, [this] {
        ToggleAdvancedFrame(fraAdvanced, cmdAdvanced);
        SizeFormContainer();
    });

    tabResults = new QTabWidget(c);
    tabResults->setObjectName(QStringLiteral("tabResults"));
    place(tabResults, 0, 6600, 9255, 5200);
    // Created without a parent because addTab hands the page over to the tab widget.
    auto* worth = new QWidget;
    worth->setObjectName(QStringLiteral("fraResults"));
    worth->setProperty("Index", 0);
    label(worth, QStringLiteral("Current value"), 120, 690, 1800);
    txtCurrentValue = result(worth, QStringLiteral("txtCurrentValue"), 1980, 660, 1800);
    txtCurrentValue->setMaxLength(20);
    label(worth, QStringLiteral("Final value"), 4080, 690, 1500);
    txtFinalValue = result(worth, QStringLiteral("txtFinalValue"), 5640, 660, 1800);
    txtFinalValue->setMaxLength(20);
    chkInflationAdjusted = tick(worth, QStringLiteral("chkInflationAdjusted"),
                                QStringLiteral("Values in today's money (strip out effects of inflation)"), 120, 1050, 6000);
    // Ticking or unticking runs the whole forecast again, since the choice is an input to the
    // calculation and not just a display format.
    connect(chkInflationAdjusted, &QCheckBox::clicked, this, [this] {
        if (!m_resetting)
            Forecast();
    });
    m_chart = new qm::QmChart(worth);
    m_chart->setObjectName(QStringLiteral("chtForecast"));
    place(m_chart, 120, 1380, 9000, 3300);
    m_chart->SetPointTip([](int, int row, double value) {
        // Row 0 stands for next year: if today is in 2030, row 0 is labelled 2031 and row 4 is
        // labelled 2035.
        return QString::number(qm::Clock::today().year() + row + 1) + QStringLiteral(": ") + money(value);
    });
    const QStringList notes = {
        QStringLiteral("Notes:"),
        QStringLiteral("It's usually best to be conservative with your estimates for growth. Use figures that represent the "
                       "average growth over the longer term rather than last year's figures in isolation."),
        QStringLiteral("Growth estimates are taken from the information entered for each asset, so for best results make sure "
                       "that all values are accurate. Where no value has been entered the default specified above is used.")};
    QList<QLabel*> graphNotes;
    QList<QFrame*> resultBullets;
    for (int i = 0; i < notes.size(); ++i) {
        // The heading is at 4380; the bulleted notes start on that same line, further right, and
        // go down by 420, so note 1 is at 4380 and note 2 at 4800.
        QLabel* note = label(worth, notes[i], i == 0 ? 120 : 360, 4380 + (i == 0 ? 0 : (i - 1) * 420), i == 0 ? 600 : 8700,
                             i == 0 ? 255 : 420, QStringLiteral("lblGraphNotes"));
        note->setProperty("Index", i);
        note->setWordWrap(true);
        note->hide();
        graphNotes << note;
        QFrame* bullet = nullptr;
        if (i > 0) {
            bullet = new QFrame(worth);
            bullet->setObjectName(QStringLiteral("shpResultsBullet"));
            bullet->setProperty("Index", i);
            bullet->setAutoFillBackground(true);
            QPalette bp = bullet->palette();
            bp.setColor(QPalette::Window, qm::colorFromVb(0x404080));
            bullet->setPalette(bp);
            place(bullet, 180, 4440 + (i - 1) * 420, 90, 90);
            bullet->hide();
        }
        // The heading gets a null entry, which keeps this list in step with graphNotes so that one
        // index serves both in the click handler.
        resultBullets << bullet;
    }
    auto* cmdGraphNotes = flatButton(worth, QStringLiteral("cmdGraphNotes"), kShowHelpNotes, 7200, 1050, 1815);
    // The lists are local to the constructor, so the handler keeps copies of them; the labels and
    // bullets themselves belong to the tab page.
    connect(cmdGraphNotes, &vbuFlatTextButton::Click, this, [cmdGraphNotes, graphNotes, resultBullets] {
        const bool show = ToggleNotesButton(cmdGraphNotes);
        for (int i = 0; i < graphNotes.size(); ++i) {
            graphNotes[i]->setVisible(show);
            if (resultBullets[i])
                resultBullets[i]->setVisible(show);
        }
    });
    tabResults->addTab(worth, QStringLiteral("Selection worth"));
    // The comment tab: "Calculating..." behind the comment frame, which lays out its headings and its bulleted
    // texts at the tab's width (the texts are rebuilt by every forecast and wrap as long as they need).
    auto* commentTab = new QWidget;
    auto* commentCell = new QGridLayout(commentTab);
    commentCell->setContentsMargins(0, 0, 0, 0);
    QLabel* busy = label(commentTab, QStringLiteral("Calculating..."), 120, 120, 3000, 255, QStringLiteral("lblBusy"));
    commentCell->addWidget(busy, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    fraComments = new QFrame(commentTab);
    fraComments->setObjectName(QStringLiteral("fraResults"));
    fraComments->setProperty("Index", 1);
    fraComments->setAutoFillBackground(true);
    // The frame shares the grid cell with the busy label. While it is hidden "Calculating..."
    // shows through, and when it is shown its filled background covers the label.
    commentCell->addWidget(fraComments, 0, 0);
    auto* comments = new QVBoxLayout(fraComments);
    comments->setContentsMargins(qm::twipsToPixelsX(120), qm::twipsToPixelsY(60), qm::twipsToPixelsX(120), qm::twipsToPixelsY(60));
    comments->setSpacing(qm::twipsToPixelsY(45));
    auto heading = [this, comments](const QString& text) {
        // Position and width are passed as zero because the vertical layout sets the geometry.
        QLabel* h = label(fraComments, text, 0, 0, 0);
        h->setObjectName(QStringLiteral("lblCommentHeading"));
        setBold(h, true);
        comments->addSpacing(qm::twipsToPixelsY(60));
        comments->addWidget(h);
    };
    // Each comment beside its bullet.
    auto bulleted = [this, comments](int index, QLabel* text) {
        auto* bullet = new QFrame(fraComments);
        bullet->setObjectName(QStringLiteral("shpAnalysisBullet"));
        bullet->setProperty("Index", index);
        bullet->setAutoFillBackground(true);
        QPalette bp = bullet->palette();
        bp.setColor(QPalette::Window, qm::colorFromVb(0x404080));
        bullet->setPalette(bp);
        bullet->setFixedSize(qm::twipsToPixelsX(90), qm::twipsToPixelsY(90));
        // Bullets are appended in call order, so entries 0 to 3 belong to lblComment 0 to 3 and
        // the general notes follow. BuildComments relies on this when it hides a bullet with its
        // text.
        shpAnalysisBullet << bullet;
        text->setWordWrap(true);
        auto* row = new QHBoxLayout;
        row->setSpacing(qm::twipsToPixelsX(90));
        row->addWidget(bullet, 0, Qt::AlignTop);
        // The stretch factor gives the text all the width the bullet leaves, which is the width it
        // wraps to.
        row->addWidget(text, 1);
        comments->addLayout(row);
    };
    heading(QStringLiteral("The results"));
    lblHeadline = label(fraComments, QString(), 0, 0, 0, 255, QStringLiteral("lblComment"));
    // The headline shares its object name with the four comments, whose Index values are 0 to 3,
    // so it takes the next one.
    lblHeadline->setProperty("Index", 4);
    lblHeadline->setWordWrap(true);
    comments->addWidget(lblHeadline);
    for (int i = 0; i < 4; ++i) {
        // Comments 0 and 1 come under the first heading, 2 and 3 under the second.
        if (i == 0)
            heading(QStringLiteral("What you'll have by retirement"));
        else if (i == 2)
            heading(QStringLiteral("Annuity or income drawdown?"));
        QLabel* comment = label(fraComments, QString(), 0, 0, 0, 255, QStringLiteral("lblComment"));
        comment->setProperty("Index", i);
        bulleted(i, comment);
        lblComment << comment;
    }
    heading(QStringLiteral("General notes"));
    const QStringList general = {
        QStringLiteral("The notes above are relatively simple illustrations of possible outcomes. Government rules may affect "
                       "what you can actually do with the money you have aquired, and you should always seek qualified advice."),
        QStringLiteral("The annuity rate you receive will vary with provider, the time you buy it and the type. Bear in "
                       "mind that if you want your partner to receive annuity payments after your death, you'll receive "
                       "a lower annuity rate. Automatically provided figures for the annuity rate assume a joint policy, "
                       "aged 65 - adjust the figure up by around 1.5% for single male only.")};
    for (int i = 0; i < general.size(); ++i) {
        QLabel* note = label(fraComments, general[i], 0, 0, 0, 255, QStringLiteral("lblGeneralNotes"));
        note->setProperty("Index", i);
        // The offset of 4 continues the bullet numbering after the forecast comments, giving 4 and
        // 5.
        bulleted(4 + i, note);
    }
    comments->addStretch(1);
    tabResults->addTab(commentTab, QStringLiteral("&Analysis && Comment"));
    connect(tabResults, &QTabWidget::currentChanged, this, &frmUserAnalysisRetirementAge::tabClick);

    connect(txtCurrentAge, &QLineEdit::textChanged, this, &frmUserAnalysisRetirementAge::currentAgeChanged);
    // The sliders move the texts only when the user moves them, not when they follow the texts.
    connect(sldCurrentAge, &QSlider::valueChanged, this, [this](int v) {
        if (!m_followingText)
            txtCurrentAge->setText(QString::number(v));
    });
    connect(txtRetirementAge, &QLineEdit::textChanged, this, &frmUserAnalysisRetirementAge::retirementAgeChanged);
    connect(sldAgeDesired, &QSlider::valueChanged, this, [this](int v) {
        if (m_followingText)
            return;
        // The text is written first, then corrected if it falls below the current age. With a
        // current age of 50, dragging to 40 writes "40" and then "51"; the second write moves the
        // slider to 51 through retirementAgeChanged, with the guard set so this handler does not
        // run again in full.
        txtRetirementAge->setText(QString::number(v));
        if (v < sldCurrentAge->value())
            txtRetirementAge->setText(QString::number(sldCurrentAge->value() + 1));
    });
    for (QLineEdit* e : {txtCurrentAge, txtRetirementAge, txtIncomeRequirement})
        e->installEventFilter(this);

    // The text handlers must already be connected here, because ClearFields relies on them to
    // bring the sliders in line with the default ages.
    ClearFields();
    // setChecked on the direction button emitted no clicked signal, so the enabled states, colours
    // and bold labels are applied by this direct call.
    directionClick();
    FillItemLists();
}

// Watches the age and income fields for focus changes. Leaving the income field stores its value
// in gDefaultDesiredRetirementIncome, which ClearFields later writes back, so a reset keeps the
// last income entered. The event is not consumed here; the base class decides the return value.
bool frmUserAnalysisRetirementAge::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn)
        SelectAllText(static_cast<QWidget*>(watched));
    else if (event->type() == QEvent::FocusOut && watched == txtIncomeRequirement)
        gDefaultDesiredRetirementIncome = StrToDbl(txtIncomeRequirement->text());
    else if (event->type() == QEvent::FocusOut && watched == txtRetirementAge)
        retirementAgeLeft();
    return CalculatorPage::eventFilter(watched, event);
}

// Maps a kind index to its list, in the same order as kPlannerItemCodes and optItem. Any index
// other than 0 to 2 gives the blank list, so the result is never an unset case.
QComboBox* frmUserAnalysisRetirementAge::listOf(int kind) const
{
    switch (kind) {
    case 0:
        return cmbProperty;
    case 1:
        return cmbAsset;
    case 2:
        return cmbPortfolio;
    default:
        return cmbBlank;
    }
}

void frmUserAnalysisRetirementAge::optItemClick(int kind)
{
    for (int k = 0; k < 4; ++k)
        listOf(k)->setVisible(k == kind);
    listOf(kind)->raise();
}

// Selects a kind from code, doing both halves of a user click: the tick and the list switch. An
// index outside 0 to 3 changes nothing.
void frmUserAnalysisRetirementAge::SelectItemType(int index)
{
    for (int i = 0; i < 4; ++i)
        if (i == index) {
            optItem[i]->setChecked(true);
            optItemClick(i);
        }
}

// Makes the chosen field the editable one and locks the other, which is the value the forecast
// works out. The locked field keeps its text, and runForecast still reads both.
void frmUserAnalysisRetirementAge::directionClick()
{
    const bool byAge = optDirectionToggle[0]->isChecked();
    setBold(lblRetirementAge, byAge);
    setBold(lblIncomeRequirement, !byAge);
    txtRetirementAge->setEnabled(byAge);
    SetControlColours(txtRetirementAge, 0, byAge ? kWhite : kGrey);
    txtIncomeRequirement->setEnabled(!byAge);
    SetControlColours(txtIncomeRequirement, 0, byAge ? kGrey : kWhite);
    (byAge ? txtRetirementAge : txtIncomeRequirement)->setFocus();
}

void frmUserAnalysisRetirementAge::useDefaultClick(QCheckBox* box, QLineEdit* edit)
{
    const bool useDefault = box->isChecked();
    edit->setEnabled(!useDefault);
    SetControlColours(edit, 0, useDefault ? kGrey : kWhite);
    // Unticking by the user moves straight to the field with its text selected, ready for
    // overtyping. The value is left as it was, so the default serves as the starting point.
    if (!useDefault && !m_resetting) {
        edit->setFocus();
        edit->selectAll();
    }
}

// Moves the slider after the text and keeps the retirement age from falling below it. If the
// current age becomes 70 while the desired age is 65, the retirement text is set to "71", which in
// turn moves its own slider. Equal ages are left alone.
void frmUserAnalysisRetirementAge::currentAgeChanged()
{
    m_followingText = true;
    // The slider clamps to 18 to 99, so an empty or half-typed age cannot push it out of range;
    // later comparisons use this clamped value, not the text.
    sldCurrentAge->setValue(leadingNumber(txtCurrentAge->text()));
    m_followingText = false;
    if (sldAgeDesired->value() < sldCurrentAge->value())
        txtRetirementAge->setText(QString::number(sldCurrentAge->value() + 1));
}

// Follows the text with the slider and records the calendar year of retirement: in 2030, with ages
// 45 and 65, it stores 2030 + 65 - 45 = 2050. It does not correct a low age, because the first
// digit of "65" alone would already look too low.
void frmUserAnalysisRetirementAge::retirementAgeChanged()
{
    m_followingText = true;
    sldAgeDesired->setValue(leadingNumber(txtRetirementAge->text()));
    m_followingText = false;
    gDefaultRetirementYear = qm::Clock::today().year() + sldAgeDesired->value() - sldCurrentAge->value();
}

// Applies the lower limit once the user leaves the field and the number is complete: with a
// current age of 50, "40" becomes "51".
void frmUserAnalysisRetirementAge::retirementAgeLeft()
{
    if (sldAgeDesired->value() < sldCurrentAge->value())
        txtRetirementAge->setText(QString::number(sldCurrentAge->value() + 1));
}

// Fills the three item lists once. With no database open it returns before setting m_listsFilled,
// so the call from showEvent can try again later.
void frmUserAnalysisRetirementAge::FillItemLists()
{
    if (m_listsFilled || !gDBAccess)
        return;
    m_listsFilled = true;
    // Inactive holdings are worth nothing to the forecast, so only active ones are offered.
    FillComboFromLUT(gDBAccess, cmbProperty, QStringLiteral("SELECT PropertyName,PropertyID FROM tblProperties WHERE Active<>0"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    FillComboFromLUT(gDBAccess, cmbAsset, QStringLiteral("SELECT AssetName,AssetID FROM tblAssets WHERE Active<>0"),
                     QStringLiteral("AssetName"), QStringLiteral("AssetID"));
    FillComboFromLUT(gDBAccess, cmbPortfolio, QStringLiteral("SELECT  PortfolioName,PortfolioID FROM tblPortfolioList"),
                     QStringLiteral("PortfolioName"), QStringLiteral("PortfolioID"));
    for (QComboBox* list : {cmbProperty, cmbAsset, cmbPortfolio}) {
        // Sorting comes before clearing the selection. A combo box selects its first entry when it
        // is filled, and -1 removes that, so the user has to choose and GetItemID can report that
        // nothing is picked.
        list->model()->sort(0);
        list->setCurrentIndex(-1);
    }
}

// Puts the page back to its defaults and hides the results. m_resetting is held throughout so the
// tick box handlers neither take the focus nor start a forecast.
void frmUserAnalysisRetirementAge::ClearFields()
{
    m_resetting = true;
    // The current age goes first because its handler may rewrite the retirement age; the default
    // retirement age written further down then replaces that. A stored 0 means no default, giving
    // 18 here and 65 there.
    txtCurrentAge->setText(gDefaultRetirementCurrentAge == 0 ? QStringLiteral("18") : QString::number(gDefaultRetirementCurrentAge));
    txtCurrentValue->clear();
    txtFinalValue->clear();
    txtRetirementAge->setText(gDefaultRetirementAge == 0 ? QStringLiteral("65") : QString::number(gDefaultRetirementAge));
    // Ticking "Values in today's money" here runs no forecast: a reset must not pop up a check's message.
    chkInflationAdjusted->setChecked(true);
    chkUseDefaultInflation->setChecked(true);
    chkUseDefaultAnnuity->setChecked(true);
    // Called directly because setChecked emits toggled only on a change: a box that was already
    // ticked would otherwise leave its field's state untouched.
    useDefaultClick(chkUseDefaultInflation, txtInflationEstimate);
    useDefaultClick(chkUseDefaultAnnuity, txtAnnuityEstimate);
    // The globals hold fractions and the fields show percentages, so 0.025 is shown as 2.5;
    // runForecast divides by 100 again when it reads inflation and growth.
    txtInflationEstimate->setText(PlainNumber(gDefaultInflation * 100.0));
    txtGrowthForUnspecified->setText(PlainNumber(gDefaultGrowthForUnspecified * 100.0));
    txtAnnuityEstimate->setText(PlainNumber(gDefaultAnnuityRate * 100.0));
    txtIncomeRequirement->setText(PlainNumber(gDefaultDesiredRetirementIncome));
    SelectItemType(3);
    for (QComboBox* list : {cmbPortfolio, cmbAsset, cmbProperty, cmbBlank})
        list->setCurrentIndex(-1);
    tabResults->setCurrentIndex(0);
    tabResults->hide();
    m_resetting = false;
    SizeFormContainer();
}

QString frmUserAnalysisRetirementAge::GetItemType() const
{
    for (int k = 0; k < 4; ++k)
        if (optItem[k]->isChecked())
            return kPlannerItemCodes[k];
    return QString();
}

// Gives the id of the chosen item as text. "-1" means no kind or no item is selected and makes
// ValidateInputs refuse; "0" is the answer for the fourth kind, which needs no item.
QString frmUserAnalysisRetirementAge::GetItemID() const
{
    const int kind = int(kPlannerItemCodes.indexOf(GetItemType()));
    if (kind < 0)
        return QStringLiteral("-1");
    if (kind == 3)
        return QStringLiteral("0");
    QComboBox* list = listOf(kind);
    return list->currentIndex() < 0 ? QStringLiteral("-1") : QString::number(GetComboItemData(list));
}

// Checks what a forecast needs beyond the general form check: the field for the chosen direction
// must be at least 1, and an item must be selected. The other direction's field is not tested
// here. Each failure shows a message and returns false.
bool frmUserAnalysisRetirementAge::ValidateInputs()
{
    const QString title = QStringLiteral("Invalid value entered");
    if (ValidateForm(this, false) != ValidateOK)
        return false;
    if (optDirectionToggle[0]->isChecked() && qm::LeadingNumber(txtRetirementAge->text()) < 1) {
        qm::MessageOK(title, QStringLiteral("You need to enter a value for your desired retirement age, or change the "
                                            "selector to required income."));
        txtRetirementAge->setFocus();
        return false;
    }
    if (!optDirectionToggle[0]->isChecked() && qm::LeadingNumber(txtIncomeRequirement->text()) < 1) {
        qm::MessageOK(title, QStringLiteral("You need to enter a value for your required income, or change the selector "
                                            "to retirement age."));
        txtIncomeRequirement->setFocus();
        return false;
    }
    if (GetItemID() == QLatin1String("-1")) {
        qm::MessageOK(title, QStringLiteral("You need to select an item of the type you selected!"));
        return false;
    }
    return true;
}

// Runs the checks common to both directions, then the forecast for the selected one. Equal current
// and retirement ages pass; only a lower retirement age is refused.
void frmUserAnalysisRetirementAge::Forecast()
{
    if (ValidateForm(this, false) != ValidateOK)
        return;
    if (StrToLng(txtRetirementAge->text()) < StrToLng(txtCurrentAge->text())) {
        qm::MessageOK(QStringLiteral("Invalid input"), QStringLiteral("Current age cannot be higher than retirement age"));
        return;
    }
    const double age = qm::LeadingNumber(txtCurrentAge->text());
    if (age < 18 || age > 100) {
        qm::MessageOK(QStringLiteral("Invalid input"),
                      QStringLiteral("The age setting you entered is not valid. Enter a value between 18 and 100."));
        txtCurrentAge->setFocus();
        txtCurrentAge->selectAll();
        return;
    }
    // The old comments are hidden and marked stale before the run, so the tab shows
    // "Calculating..." until they are rebuilt. The tabClick call at the end does that at once if
    // the comment tab is already open; otherwise it waits for the user to open it.
    fraComments->hide();
    m_commentsBuilt = false;
    if (optDirectionToggle[0]->isChecked())
        ForecastByAge();
    else
        ForecastByIncome();
    tabClick();
}

void frmUserAnalysisRetirementAge::ForecastByAge()
{
    runForecast(false);
}

void frmUserAnalysisRetirementAge::ForecastByIncome()
{
    runForecast(true);
}

// Does the work for both directions: reads the fields, calls the matching RetirementForecast
// function and fills the results tab. The hourglass and the chart's repaint switch are set after
// validation and restored at the end, so a return added in between would have to restore both.
void frmUserAnalysisRetirementAge::runForecast(bool byIncome)
{
    if (!ValidateInputs())
        return;
    tabResults->hide();
    SetHourglass(window(), true, this);
    m_chart->SetRepaint(false);
    RetirementInputs in;
    in.kind = GetItemType();
    in.id = GetItemID().toInt();
    in.currentAge = StrToDbl(txtCurrentAge->text());
    in.retirementAge = StrToDbl(txtRetirementAge->text());
    in.requiredIncome = StrToDbl(txtIncomeRequirement->text());
    // Annuity is passed on as a percentage, while inflation and growth are divided into fractions:
    // entries of 6 and 2.5 become 6 and 0.025. commentInputs, in contrast, passes the annuity as
    // 0.06.
    in.annuityPercent = StrToDbl(txtAnnuityEstimate->text());
    in.inflation = StrToDbl(txtInflationEstimate->text()) / 100.0;
    in.growthForUnspecified = StrToDbl(txtGrowthForUnspecified->text()) / 100.0;
    in.todaysMoney = chkInflationAdjusted->isChecked();
    RetirementResult r;
    auto* rates = qobject_cast<clsExchangeRates*>(gExRate);
    // Without a database or an exchange rate object the forecast is skipped, and the fields and
    // chart below are filled from the default-constructed result.
    if (gDBAccess && rates)
        r = byIncome ? RetirementForecast::ForecastByIncome(*gDBAccess, *rates, gDefaultHomeCurrency, in, qm::Clock::today())
                     : RetirementForecast::ForecastByAge(*gDBAccess, *rates, gDefaultHomeCurrency, in, qm::Clock::today());
    QList<QList<qm::QmChart::Cell>> rows;
    // The chart takes rows of cells; there is one series, so each value becomes a row with a
    // single cell.
    for (double v : r.rows)
        rows << QList<qm::QmChart::Cell>{qm::QmChart::Cell(v)};
    m_chart->SetData(r.labels, rows, {byIncome ? QStringLiteral("Income") : QStringLiteral("Total Portfolio Size")});
    HomeCurrencyAxis(m_chart);
    // Kept in a member because the comments are built later, when the result itself is gone.
    m_finalTotal = r.finalTotal;
    txtFinalValue->setText(money(m_finalTotal));
    txtCurrentValue->setText(money(r.today));
    lblHeadline->setText(r.headline);
    tabResults->show();
    SizeFormContainer();
    m_chart->SetRepaint(true);
    SetHourglass(window(), false, this);
}

// Gathers what the comment texts depend on. The total and the number of chart rows come from the
// last forecast, while the direction, ages, income and annuity rate are read from the controls at
// the moment of the call.
RetirementCommentInputs frmUserAnalysisRetirementAge::commentInputs() const
{
    RetirementCommentInputs in;
    in.incomeDirection = !optDirectionToggle[0]->isChecked();
    in.retirementAgeText = txtRetirementAge->text();
    in.currentAge = qm::LeadingNumber(txtCurrentAge->text());
    in.finalTotal = m_finalTotal;
    in.requiredIncome = StrToDbl(txtIncomeRequirement->text());
    in.annuityRate = StrToDbl(txtAnnuityEstimate->text()) / 100.0;
    in.chartRows = m_chart->RowCount();
    return in;
}

QString frmUserAnalysisRetirementAge::GetPlaceholderValue(const QString& placeholder) const
{
    return RetirementForecast::GetPlaceholderValue(placeholder, commentInputs(), money);
}

// Fills the four comment labels. An entry without a value hides both its label and its bullet, so
// no empty bullet is left in the list.
void frmUserAnalysisRetirementAge::BuildComments()
{
    const auto comments = RetirementForecast::BuildComments(commentInputs(), money);
    for (int j = 0; j < 4; ++j) {
        lblComment[j]->setText(comments[size_t(j)].value_or(QString()));
        lblComment[j]->setVisible(comments[size_t(j)].has_value());
        shpAnalysisBullet[j]->setVisible(comments[size_t(j)].has_value());
    }
    m_commentsBuilt = true;
}

// Builds the comments when their tab is opened and they are stale. It is called both on a tab
// change and after each forecast, and m_commentsBuilt makes repeated visits cheap.
void frmUserAnalysisRetirementAge::tabClick()
{
    if (tabResults->currentIndex() != 1 || m_commentsBuilt)
        return;
    BuildComments();
    fraComments->show();
    fraComments->raise();
    // The comments wrap as long as they need: the tab set grows to hold them, and the page scrolls.
    const int need = tabResults->tabBar()->sizeHint().height() + fraComments->layout()->totalHeightForWidth(fraComments->width()) + 8;
    if (need > tabResults->height()) {
        tabResults->resize(tabResults->width(), need);
        SizeFormContainer();
    }
}

// Presets the page for a given holding. An unknown type leaves the selection as it is, and the
// fourth kind has no list to search. The lists must already be filled for AssetID to be found.
void frmUserAnalysisRetirementAge::SetPrePop(const QString& AssetType, int AssetID)
{
    const int kind = int(kPlannerItemCodes.indexOf(AssetType));
    if (kind >= 0) {
        SelectItemType(kind);
        if (kind < 3)
            listOf(kind)->setCurrentIndex(FindComboItemData(listOf(kind), AssetID));
    }
    txtIncomeRequirement->setText(PlainNumber(gRetirementIncomeRequirement));
    // Turns the stored year back into an age: 45 + (2050 - 2030) = 65. Constructing the page
    // overwrites gDefaultRetirementYear through retirementAgeChanged, so a caller that wants its
    // own year used must set it after construction.
    txtRetirementAge->setText(QString::number(gDefaultRetirementCurrentAge + (gDefaultRetirementYear - qm::Clock::today().year())));
}

// Ends the scrollable area 40 twips below the tab set, even while the tabs are hidden. It has to
// be called after anything that moves or resizes them, as the advanced toggle and tabClick do.
void frmUserAnalysisRetirementAge::SizeFormContainer()
{
    setContainerHeightTwips(topOf(tabResults) + heightOf(tabResults) + 40);
    ResizeStep();
}

void frmUserAnalysisRetirementAge::Activated()
{
    SizeFormContainer();
}

void frmUserAnalysisRetirementAge::showEvent(QShowEvent* event)
{
    CalculatorPage::showEvent(event);
    // A second chance to fill the lists if the database was not open when the page was
    // constructed; once they are filled the call returns at once.
    FillItemLists();
}

// The rent cover worksheet (see rentcover.h).
#include "rentcover.h"

#include "pictureprint.h"
#include "rentcovertable.h"
#include "reportcombos.h"

#include "clock.h"
#include "controls/namedlabel.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "qmflbutton.h"
#include "qmhltxt.h"
#include "visual.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

using namespace qm::reports;
using namespace qm::reports::rentcover;

namespace {

// Builds the worksheet's form in code and turns its three inputs into a grid of figures. The
// constructor makes the widgets and connects the clicks; Display must then run once to fill the
// frequency list that Calculate and ResetForm use. Calculate hands the raw input texts to
// RentCoverTable and copies the finished strings into three label arrays that share the table's
// column index, so no arithmetic is done here. The results frame stays hidden until the first
// Calculate, and what changes its height goes through relayout, which tells the page.
constexpr int kFrequencyLookup = 3;
constexpr int kMonthly = 12;
// The three colour bytes are equal, so the red-blue order of the conversion makes no difference to
// this grey.
constexpr long kBandColour = 0xE0E0E0;
// These two captions are also the state of the notes button: ToggleNotes compares the button's
// text with kShowNotes, so no other text may be set on it.
const QString kShowNotes = QStringLiteral("Show help notes");
const QString kHideNotes = QStringLiteral("Hide help notes");

QMHLTxt* textLink(QWidget* parent, const char* name, const QString& caption)
{
    auto* link = new QMHLTxt(parent);
    link->setObjectName(QString::fromLatin1(name));
    link->setCaption(caption);
    link->setBackColor(static_cast<int>(qm::kFormBackColour));
    link->setBackStyle(1);
    link->setCaptionFont(qm::formFont());
    link->setCursor(Qt::PointingHandCursor);
    return link;
}

QMFlButton* flatButton(QWidget* parent, const char* name, const QString& caption)
{
    auto* button = new QMFlButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setButtonText(caption);
    // The caption is measured with the button's own font, and expandedTo takes the larger value
    // for width and height separately, so a long caption widens the button while a short one keeps
    // the standard size.
    const QSize text(button->fontMetrics().horizontalAdvance(caption) + 24, button->fontMetrics().height() + 10);
    button->setMinimumSize(text.expandedTo(QSize(qm::twipsToPixelsX(1215), qm::twipsToPixelsY(375))));
    return button;
}

} // namespace

RentCover::RentCover(QWidget* parent)
    : ReportControl(parent, 10935, 6600)
{
    setObjectName(QStringLiteral("RentCover"));
    MakeTitle(QStringLiteral("Rent Multiple Calculator"));
    QWidget* top = TopArea();
    Top()->addWidget(qm::NamedLabel(top, QStringLiteral("lblDescription"),
                                    QStringLiteral("Work out how much lenders might loan you based on expected rental income.")));

    auto* inputs = new QHBoxLayout;
    inputs->setSpacing(6);
    QLabel* rentCaption = qm::NamedLabel(top, QStringLiteral("lblRent"), QStringLiteral("Rent:"));
    m_rent = new QLineEdit(top);
    m_rent->setObjectName(QStringLiteral("txtRent"));
    m_rent->setMaxLength(15);
    m_rent->setMaximumWidth(qm::twipsToPixelsX(1500));
    rentCaption->setBuddy(m_rent);
    QLabel* frequencyCaption = qm::NamedLabel(top, QStringLiteral("lblFrequency"), QStringLiteral("frequency:"));
    m_frequency = new QComboBox(top);
    m_frequency->setObjectName(QStringLiteral("cmbFrequency"));
    m_frequency->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_frequency->setMinimumContentsLength(12);
    frequencyCaption->setBuddy(m_frequency);
    QLabel* rateCaption = qm::NamedLabel(top, QStringLiteral("lblLoanRate"), QStringLiteral("Multiplier interest rate :"));
    m_loanRate = new QLineEdit(top);
    m_loanRate->setObjectName(QStringLiteral("txtLoanRate"));
    m_loanRate->setMaxLength(6);
    m_loanRate->setMaximumWidth(qm::twipsToPixelsX(800));
    m_loanRate->setToolTip(QStringLiteral("The expected interest rate of the loan"));
    rateCaption->setBuddy(m_loanRate);
    for (QWidget* w : std::initializer_list<QWidget*>{rentCaption, m_rent, frequencyCaption, m_frequency, rateCaption, m_loanRate})
        inputs->addWidget(w);
    inputs->addWidget(qm::NamedLabel(top, QStringLiteral("lblPercent"), QStringLiteral("%")));
    inputs->addStretch(1);
    Top()->addLayout(inputs);
    Top()->addWidget(qm::NamedLabel(top, QStringLiteral("lblRateNote"),
                                    QStringLiteral("[This is the interest rate that the lender uses when considering the multiple "
                                                   "rule. It may not be the same as their current loan interest rates]"),
                                    true));

    auto* commands = new QHBoxLayout;
    commands->setSpacing(12);
    m_calculate = flatButton(top, "cmdCalculate", QStringLiteral("Calculate"));
    m_calculate->setIsDefault(true);
    commands->addWidget(m_calculate);
    commands->addStretch(1);
    commands->addWidget(MakePrintLink(top, textLink(top, "cmdPrint", QStringLiteral("Print"))));
    m_clear = textLink(top, "cmdClearFields", QStringLiteral("Reset form"));
    commands->addWidget(m_clear);
    Top()->addLayout(commands);

    m_results = new QGroupBox(QStringLiteral("Maximum Loan Amounts"), top);
    m_results->setObjectName(QStringLiteral("fraResults"));
    auto* results = new QVBoxLayout(m_results);
    auto* lending = new QHBoxLayout;
    lending->addWidget(qm::NamedLabel(m_results, QStringLiteral("lblMaxLending"), QStringLiteral("Max lending @ 130% rental cover")));
    m_maxLending = new QLineEdit(m_results);
    m_maxLending->setObjectName(QStringLiteral("txtMaxLending"));
    m_maxLending->setReadOnly(true);
    m_maxLending->setMaxLength(15);
    m_maxLending->setMaximumWidth(qm::twipsToPixelsX(1800));
    // One bold copy of the form's font serves both the maximum lending box and the entered rate's
    // column.
    QFont bold = font();
    bold.setBold(true);
    m_maxLending->setFont(bold);
    lending->addWidget(m_maxLending);
    m_notesButton = flatButton(m_results, "cmdResultNotes", kShowNotes);
    lending->addWidget(m_notesButton);
    lending->addStretch(1);
    results->addLayout(lending);
    m_notes = qm::NamedLabel(m_results, QStringLiteral("lblResultNotes"),
                             QStringLiteral("This is the maximum amount that most lenders will be prepared to lend given the "
                                            "rental income for this property. Bear in mind that you will still need to meet the "
                                            "minimum deposit requirements set by the lender (typically min 15%)."),
                             true);
    // Hidden to match the button's starting caption, kShowNotes; the two must start in step or the
    // first click would change nothing.
    m_notes->hide();
    results->addWidget(m_notes);

    // The grid: the rates, then the amounts at 125 % and 130 % cover; the entered rate's column is wider,
    // bold and centred, on a grey band through the three rows.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    auto* band = new QWidget(m_results);
    band->setObjectName(QStringLiteral("shpBand"));
    band->setAutoFillBackground(true);
    QPalette bandPalette = band->palette();
    bandPalette.setColor(QPalette::Window, qm::colorFromVb(kBandColour));
    band->setPalette(bandPalette);
    // The band shares its grid cells with the entered rate's labels. It is created before them, so
    // as later siblings they are stacked on top; made after them, it would cover the figures.
    // Column 0 holds the row captions, hence the 1 +: entered column 3 sits in grid column 4.
    grid->addWidget(band, 0, 1 + kEnteredColumn, 3, 1);
    const char* rowNames[] = {"lblPercentage", "lblResult125", "lblResult130"};
    const QString rowCaptions[] = {QStringLiteral("Rent to interest %"), QStringLiteral("125%:"), QStringLiteral("130%:")};
    // Runs parallel to rowNames and rowCaptions: index r picks the name, the caption and the array
    // together, so all three must keep the same order.
    std::array<QLabel*, 7>* rows[] = {&m_percentage, &m_result125, &m_result130};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(qm::NamedLabel(m_results, QStringLiteral("lblRow%1").arg(r), rowCaptions[r]), r, 0);
        for (int i = 0; i < kColumns; ++i) {
            QLabel* cell = qm::NamedLabel(m_results, QString::fromLatin1(rowNames[r]), QString::fromLatin1(kNoFigure));
            // The seven cells of a row share one object name; this property tells them apart.
            cell->setProperty("Index", i);
            cell->setAlignment(i == kEnteredColumn ? Qt::AlignCenter : (Qt::AlignRight | Qt::AlignVCenter));
            cell->setMinimumWidth(qm::twipsToPixelsX(i == kEnteredColumn ? 1300 : 1050));
            if (i == kEnteredColumn)
                cell->setFont(bold);
            grid->addWidget(cell, r, 1 + i);
            (*rows[r])[i] = cell;
        }
    }
    // The empty column after the last cell takes the spare width, so the figures stay together on
    // the left.
    grid->setColumnStretch(1 + kColumns, 1);
    results->addLayout(grid);
    m_results->hide();
    Top()->addWidget(m_results);
    Top()->addStretch(1);

    connect(m_calculate, &QMFlButton::Click, this, [this] { Calculate(); });
    connect(m_clear, &QMHLTxt::Click, this, [this] { ResetForm(); });
    connect(m_notesButton, &QMFlButton::Click, this, [this] { ToggleNotes(); });
}

void RentCover::Display()
{
    emit PluginBusy();
    // Records the step reached, for the error text: 0 before the list is loaded, 2 from the
    // loading on.
    int line = 0;
    try {
        if (m_firstDisplay) {
            line = 2;
            LoadLookupItems(Db(), m_frequency, kFrequencyLookup);
            chooseMonthly();
            // Cleared only after both steps have succeeded, so a failed load is tried again at the
            // next Display.
            m_firstDisplay = false;
        }
    } catch (const std::exception& e) {
        // A QmError keeps its own number and description; another exception is first converted to
        // one, so the signal has both either way.
        const auto* raised = dynamic_cast<const qm::QmError*>(&e);
        const qm::QmError error = raised ? *raised : qm::ErrorFromException(e, QStringLiteral("Display"));
        emit PluginError(static_cast<int>(error.number()), error.description(),
                         QStringLiteral("Sub: Display line ") + QString::number(line), true);
        // Leaves before TaskComplete, so a call ends with just one of the two signals.
        return;
    }
    emit TaskComplete();
}

void RentCover::chooseMonthly()
{
    // Chosen by item data, not by position, so the order of the frequency list does not matter.
    m_frequency->setCurrentIndex(FindComboItemData(m_frequency, kMonthly));
}

void RentCover::Calculate()
{
    // Shown before relayout runs, because a layout gives a hidden widget no room.
    m_results->show();
    // For example, rent 1000 with 12 payments a year and rate 6 gives a yearly rent of 12000. The
    // entered column shows 6.0%, with 12000 / (0.06 * 1.25) = 160000 and 12000 / (0.06 * 1.3),
    // about 153846. The first column is 6 - 7.5 = -1.5%, so both its amounts are "?".
    const auto columns = RentCoverTable(m_rent->text(), PaymentsPerYear(GetComboItemData(m_frequency)), m_loanRate->text());
    for (int i = 0; i < kColumns; ++i) {
        m_percentage[i]->setText(columns[i].rateText);
        m_result125[i]->setText(columns[i].cover125);
        m_result130[i]->setText(columns[i].cover130);
    }
    // Copied from the label rather than worked out again, so box and grid cannot differ; an
    // entered rate without a figure puts "?" here too.
    m_maxLending->setText(m_result130[kEnteredColumn]->text());
    relayout();
}

void RentCover::ResetForm()
{
    m_rent->clear();
    m_loanRate->clear();
    chooseMonthly();
    for (auto* row : {&m_percentage, &m_result125, &m_result130})
        for (QLabel* cell : *row)
            cell->setText(QString::fromLatin1(kNoFigure));
}

void RentCover::ToggleNotes()
{
    // The caption decides, not the note's visibility: isVisible() is also false while a parent is
    // hidden.
    const bool show = m_notesButton->ButtonText() == kShowNotes;
    m_notes->setVisible(show);
    m_notesButton->setButtonText(show ? kHideNotes : kShowNotes);
    relayout();
}

void RentCover::relayout()
{
    // Must be read before LayoutReport, which may change the height. When the height stays the
    // same, as when Calculate only replaces figures, no Resize is sent; otherwise width and height
    // go out in twips, the height as text.
    const int before = height();
    LayoutReport();
    // Grown by the results or the note: the page's scroll range follows.
    if (height() != before)
        emit Resize(static_cast<int>(std::lround(qm::pixelsToTwipsX(width()))),
                    QString::number(std::lround(qm::pixelsToTwipsY(height()))));
}

int RentCover::PrintControl()
{
    // The title is read from the label, so the printed heading follows what MakeTitle set, and the
    // date is worded by the default locale.
    return PrintTitledPicture(this, lblTitle()->text() + QStringLiteral(" as at ") +
                                        QLocale().toString(qm::Clock::today(), QLocale::LongFormat),
                              QStringLiteral("RentCover"));
}

void RentCover::keyPressEvent(QKeyEvent* event)
{
    // Enter that no input used is the default button's.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // A QLineEdit passes Return on to its parent, so Enter in the rent or rate box arrives
        // here. Returning without the base call leaves the event accepted, and it goes no further
        // up.
        Calculate();
        return;
    }
    ReportControl::keyPressEvent(event);
}

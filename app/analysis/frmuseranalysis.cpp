// The "Analysis" section page and side bar (see frmuseranalysis.h).
#include "analysis/frmuseranalysis.h"

#include "analysis/sectionlinks.h"
#include "controls/vbutranstextbox.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "analysis/sidebarlook.h"
#include "visual.h"

#include <QFrame>
#include <QLabel>
#include <QStyle>

// Builds the Analysis section's landing page and its side bar, two routes to the same five
// destinations. Both are laid out from tables in their constructors: the page ties each row to a
// member function, while the side bar receives an index that a switch turns into a destination.
// Four destinations open a page by its form name and the fifth opens the rent cover worksheet. The
// two classes share no state, so a destination added to one has to be added to the other by hand.
QM_REGISTER_SECTION_PAGE("Analysis", frmUserAnalysis)
QM_REGISTER_NAVBAR("Analysis", frmNavbarAnalysis)

using namespace qm::analysis;

frmUserAnalysis::frmUserAnalysis(QWidget* parent)
    : SectionPage(QStringLiteral("Analysis"), parent)
{
    setObjectName(QStringLiteral("frmUserAnalysis"));
    setFont(PageFont(8.25, false));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(32, 32));
    PlaceTwips(picture, 120, 120, 600, 600);
    auto* title = new QLabel(QStringLiteral("Financial Analysis"), this);
    title->setObjectName(QStringLiteral("Label12"));
    MakePageTitle(title);
    PlaceTwips(title, 840, 120, 6000, 400);
    auto* intro = new QLabel(
        QStringLiteral("Use this section to analyse your current and potential investments. Click on an item below to start."), this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    PlaceTwips(intro, 840, 600, 7200, 480);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line1"));
    // A plain QFrame shows its palette's Window colour only when it fills its background.
    line->setAutoFillBackground(true);
    QPalette lp = line->palette();
    lp.setColor(QPalette::Window, qm::colorFromVb(0x004040));
    line->setPalette(lp);
    // Runs from 1080 to 8040 twips, ending level with the introduction above (840 + 7200); the
    // thickness is 2 pixels, not twips.
    line->setGeometry(qm::twipsToPixelsX(1080), qm::twipsToPixelsY(1320), qm::twipsToPixelsX(8040 - 1080), 2);

    // Group titles 0 and 2 stand one over the other; the doubled ampersand of the caption shows as one.
    const struct {
        int index;
        const char* caption;
        long colour;
        int top;
    } groups[] = {{0, "Mortgage & Loan Calculations", 0x004040, 1560},
                  {1, "Property / Asset Investment", 0x000080, 4230},
                  {2, "Mortgage & Loan Calculations", 0x000000, 1560}};
    // Table order is also stacking order: Qt draws a later sibling above an earlier one, so title
    // 2 lies over title 0 at the same place.
    for (const auto& g : groups) {
        auto* t = new QLabel(QString::fromLatin1(g.caption), this);
        t->setObjectName(QStringLiteral("txtObjectTitle"));
        t->setProperty("Index", g.index);
        t->setTextFormat(Qt::PlainText);
        MakeGroupTitle(t, g.colour);
        PlaceTwips(t, 1080, g.top, 6000, 330);
    }

    const struct {
        const char* name;
        const char* caption;
        int top;
        void (frmUserAnalysis::*click)();
    } links[] = {
        {"cmdLoanCalculator", "How much will a loan cost?", 2160, &frmUserAnalysis::cmdLoanCalculator_Click},
        {"cmdCompareLoans", "Is it worth remortgaging (loan comparison)?", 2640, &frmUserAnalysis::cmdCompareLoans_Click},
        {"cmdDepositCalculator", "How much deposit will I need?", 3120, &frmUserAnalysis::cmdDepositCalculator_Click},
        {"cmdROI", "Calculate potential Return on Investment (ROI)", 4920, &frmUserAnalysis::cmdROI_Click},
        {"cmdHowMuchCanIPay", "With rent of X, how much can I borrow?", 5400, &frmUserAnalysis::cmdHowMuchCanIPay_Click},
    };
    for (const auto& l : links) {
        vbuTransTextBox* link = MakePageLink(this, l.name, QString::fromLatin1(l.caption), 1440, l.top, 5400);
        // The handler comes from the row itself, so rows can be reordered without changing which
        // destination a link opens.
        connect(link, &vbuTransTextBox::Click, this, l.click);
    }
}

void frmUserAnalysis::SignalRefreshRequired(bool ForceImmediate)
{
    if (!ForceImmediate)
        return;
    // Without a main window there is no place to show the section, and the request is dropped.
    if (auto* main = qm::shell::frmMain::instance())
        main->SetUserForm(QStringLiteral("Analysis"), false);
}

void frmUserAnalysis::cmdLoanCalculator_Click()
{
    ShowNewPage(QStringLiteral("frmUserAnalysisLoanCalculator"));
}

void frmUserAnalysis::cmdCompareLoans_Click()
{
    // The name has to match the one the page's own file registers with QM_REGISTER_FORM.
    ShowNewPage(QStringLiteral("frmUserAnalysisCompareLoans"));
}

void frmUserAnalysis::cmdDepositCalculator_Click()
{
    ShowNewPage(QStringLiteral("frmUserAnalysisDepositCalculator"));
}

void frmUserAnalysis::cmdROI_Click()
{
    ShowNewPage(QStringLiteral("frmUserAnalysisInvestmentYield"));
}

void frmUserAnalysis::cmdHowMuchCanIPay_Click()
{
    OpenRentCoverSheet();
}

frmNavbarAnalysis::frmNavbarAnalysis(QWidget* parent)
    : PlacedSideBar(QStringLiteral("Analysis"), parent)
{
    setObjectName(QStringLiteral("frmNavbarAnalysis"));
    m_backdrop = qm::sidebar::MakeBackdrop(this, 0xB4A396);
    m_sections << qm::sidebar::MakeSectionHeader(this, QStringLiteral("lblSection"), 0, QStringLiteral("Loans "), 600)
               << qm::sidebar::MakeSectionHeader(this, QStringLiteral("lblSection"), 1, QStringLiteral("Investments "), 2160);
    // Row positions matter here, unlike in the page's table: lblSideBarActions_Click picks the
    // destination by number, and its cases 0 to 4 follow these rows.
    const struct {
        const char* caption;
        int top;
    } links[] = {{"Loan calculator", 960}, {"Compare loans", 1320}, {"Deposit calculator", 1680},
                 {"Assess an investment", 2520}, {"Rental cover mortage calc", 2880}};
    for (const auto& l : links)
        qm::sidebar::AddPlacedLink(this, QString::fromLatin1(l.caption), l.top);
    qm::sidebar::SizeSideBar(this, 7530);
}

void frmNavbarAnalysis::lblSideBarActions_Click(int Index)
{
    // Index 3, for example, is "Assess an investment", the fourth row of the constructor's table.
    // A number outside 0 to 4 does nothing.
    switch (Index) {
    case 0:
        ShowNewPage(QStringLiteral("frmUserAnalysisLoanCalculator"));
        break;
    case 1:
        ShowNewPage(QStringLiteral("frmUserAnalysisCompareLoans"));
        break;
    case 2:
        ShowNewPage(QStringLiteral("frmUserAnalysisDepositCalculator"));
        break;
    case 3:
        ShowNewPage(QStringLiteral("frmUserAnalysisInvestmentYield"));
        break;
    case 4:
        OpenRentCoverSheet();
        break;
    default:
        break;
    }
}

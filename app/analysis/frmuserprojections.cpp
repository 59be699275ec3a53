// The "Projections" section page and side bar (see frmuserprojections.h).
#include "analysis/frmuserprojections.h"

#include "analysis/sectionlinks.h"
#include "analysis/sidebarlook.h"
#include "controls/vbutranstextbox.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"

#include <QLabel>
#include <QStyle>

// Registers a page and a side bar under the same section name; both are menus that lead to the
// same two planner forms. A click on either ends in ShowNewPage with the form's name, and nothing
// else is passed on. The page has one handler for each link, while the side bar has a single
// handler that picks the form by the link's index.
QM_REGISTER_SECTION_PAGE("Projections", frmUserProjections)
QM_REGISTER_NAVBAR("Projections", frmNavbarProjections)

using namespace qm::analysis;

namespace {
// These strings have to equal the names the forms are registered under, as the value estimator
// does with QM_REGISTER_FORM. The compiler cannot check them, so a renamed form must be changed
// here too.
const QString kRetirementPlanner = QStringLiteral("frmUserAnalysisRetirementAge");
const QString kValueEstimator = QStringLiteral("frmUserAnalysisValueEstimator");
} // namespace

frmUserProjections::frmUserProjections(QWidget* parent)
    : SectionPage(QStringLiteral("Projections"), parent)
{
    setObjectName(QStringLiteral("frmUserProjections"));
    setFont(PageFont(8.25, false));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setProperty("Index", 0);
    picture->setPixmap(style()->standardIcon(QStyle::SP_FileDialogInfoView).pixmap(32, 32));
    PlaceTwips(picture, 120, 120, 600, 600);
    auto* title = new QLabel(QStringLiteral("Financial Projections"), this);
    title->setObjectName(QStringLiteral("Label12"));
    MakePageTitle(title);
    PlaceTwips(title, 840, 120, 6000, 400);
    auto* intro = new QLabel(QStringLiteral("Use this section to analyse your portfolio, maximise gains and forecast trends into "
                                            "the future. Click on an item from one of the sections below."),
                             this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    PlaceTwips(intro, 840, 600, 7200, 480);

    // The labels are children of the page, which deletes them with itself. Plain text keeps Qt
    // from reading a caption as markup.
    auto group = [this](int index, const QString& caption, int top) {
        auto* t = new QLabel(caption, this);
        t->setObjectName(QStringLiteral("txtObjectTitle"));
        t->setProperty("Index", index);
        t->setTextFormat(Qt::PlainText);
        MakeGroupTitle(t, 0x000000);
        PlaceTwips(t, 1080, top, 6000, 330);
    };
    group(0, QStringLiteral("Question-Based Scenarios"), 1560);
    // The first link of a group stands 600 below its title (1560 to 2160), and the next one 480
    // further down.
    connect(MakePageLink(this, "cmdWhenRetire", QStringLiteral("When can I retire?"), 1440, 2160, 6000),
            &vbuTransTextBox::Click, this, &frmUserProjections::cmdWhenRetire_Click);
    connect(MakePageLink(this, "cmdPensionPot", QStringLiteral("How much will my pension pot be at age X?"), 1440, 2640, 6000),
            &vbuTransTextBox::Click, this, &frmUserProjections::cmdPensionPot_Click);
    group(1, QStringLiteral("Property & Asset Investment"), 3360);
    connect(MakePageLink(this, "cmdValuePredictor", QStringLiteral("Find out what a property or asset might be worth in future"),
                         1440, 3960, 6000),
            &vbuTransTextBox::Click, this, &frmUserProjections::cmdValuePredictor_Click);
}

void frmUserProjections::SignalRefreshRequired(bool ForceImmediate)
{
    if (!ForceImmediate)
        return;
    // With no main window the request is dropped.
    if (auto* main = qm::shell::frmMain::instance())
        main->SetUserForm(QStringLiteral("Projections"), false);
}

void frmUserProjections::cmdWhenRetire_Click()
{
    ShowNewPage(kRetirementPlanner);
}

// Opens the same form as cmdValuePredictor_Click. The question asked is not passed on, so the user
// chooses the items there.
void frmUserProjections::cmdPensionPot_Click()
{
    ShowNewPage(kValueEstimator);
}

void frmUserProjections::cmdValuePredictor_Click()
{
    ShowNewPage(kValueEstimator);
}

frmNavbarProjections::frmNavbarProjections(QWidget* parent)
    : PlacedSideBar(QStringLiteral("Projections"), parent)
{
    setObjectName(QStringLiteral("frmNavbarProjections"));
    m_backdrop = qm::sidebar::MakeBackdrop(this, 0xB4A396);
    m_sections << qm::sidebar::MakeSectionHeader(this, QStringLiteral("Label1"), -1, QStringLiteral("Retirement "), 600);
    // The order matters: lblSideBarActions_Click takes 0 as this link and 1 as the next, so a link
    // added between them means changing the handler as well.
    qm::sidebar::AddPlacedLink(this, QStringLiteral("Retirement planning"), 960);
    qm::sidebar::AddPlacedLink(this, QStringLiteral("Pension pot size / future asset worth"), 1320);
    qm::sidebar::SizeSideBar(this, 7530);
}

void frmNavbarProjections::lblSideBarActions_Click(int Index)
{
    // An index other than 0 or 1 does nothing.
    if (Index == 0)
        ShowNewPage(kRetirementPlanner);
    else if (Index == 1)
        ShowNewPage(kValueEstimator);
}

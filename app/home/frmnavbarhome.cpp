// The welcome, home and base bars (see frmnavbarhome.h).
#include "home/frmnavbarhome.h"

#include "analysis/sectionlinks.h"
#include "errorlog.h"
#include "home/welcomepictures.h"
#include "mainwindow/frmmain.h"
#include "sections/sectionfactory.h"
#include "splash/productinfo.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "visual.h"
#include "web/shellcommands.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QStyle>
#include <QVBoxLayout>
#include <vector>

// Builds the two start side bars and the strip under them, and turns a click on a link or its
// globe into a section, a calculator, a report or a member-area page. Both side bars make their
// links in index order, and that index ties together the label, the globe map and the handler
// lblSideBarActions_Click, so a link's place in the array decides what it does, not its place on
// screen. A globe click comes in through the event filter and ends in that same handler. Whenever
// the home bar is shown it counts the holdings again, and the result sets both the wording and the
// action of entry 2.
QM_REGISTER_NAVBAR("Welcome", frmNavbarWelcome)
QM_REGISTER_NAVBAR("Home", frmNavbarHome)
QM_REGISTER_BASEBAR("WELCOME", frmBase)

using qm::shell::frmMain;

namespace {

// Tags handed on as the target of a member-area page, not addresses. Both side bars use the same
// three, so a change here moves both.
const QString kCommunity = QStringLiteral("<community>");
const QString kResearch = QStringLiteral("<research>");
const QString kSuppliers = QStringLiteral("<suppliers>");

// Takes a VB colour number, which has blue in its high byte and red in its low one: 0x400000 is a
// dark blue. Without autoFillBackground a plain child widget would not paint its Window colour.
// The text turns white whatever the colour, which suits the dark backgrounds; the white rules
// carry no text.
void setBackground(QWidget* w, long vbColour)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, qm::colorFromVb(vbColour));
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
}

// A QLabel sends no click signal, so the globe made here only looks clickable. addGlobeRow
// installs the event filter that makes it work.
QLabel* globe(QWidget* parent, const char* name, const QString& tip)
{
    auto* g = new QLabel(parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setPixmap(qm::home::GlobePicture(16));
    g->setFixedSize(18, 18);
    g->setToolTip(tip);
    g->setCursor(Qt::PointingHandCursor);
    return g;
}

// Home comes forward with its side bar and shows the member-area page.
void showMemberArea(const QString& target)
{
    // Without a main window the click does nothing.
    if (frmMain* main = frmMain::instance())
        qm::shell::ShowHomeWebPage(*main, target, QString());
}

// The analysis side bar beside a new page of that form name.
void showAnalysisPage(const QString& formName)
{
    // As above, nothing happens without a main window; the calculators rely on the "Analysis" side
    // bar being the one beside them.
    if (frmMain* main = frmMain::instance()) {
        main->SetNavBarForm(QStringLiteral("Analysis"));
        qm::analysis::ShowNewPage(formName);
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Globes beside the member-area links

void GlobeLinksBar::addGlobeRow(QVBoxLayout* layout, const char* globeName, const QString& globeTip, QLabel* link, int index)
{
    // The globe is a child of the bar and goes with it, so the plain pointer kept as the key of
    // m_globes stays valid while the bar lives.
    QLabel* g = globe(this, globeName, globeTip);
    g->installEventFilter(this);
    m_globes.insert(g, index);
    auto* row = new QHBoxLayout;
    row->setSpacing(4);
    row->addWidget(g);
    // The stretch gives the link all the width the globe leaves.
    row->addWidget(link, 1);
    layout->addLayout(row);
}

// One filter serves all the globes: the watched object is looked up in m_globes, and the value
// found is the link's index. It acts on the release of the left button and eats that event; other
// events of a globe take their normal course.
bool GlobeLinksBar::eventFilter(QObject* watched, QEvent* event)
{
    const auto it = m_globes.constFind(watched);
    if (it != m_globes.constEnd() && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        lblSideBarActions_Click(*it);
        return true;
    }
    // The base class may filter objects of its own, so whatever is not a globe click must reach
    // it.
    return NavBarForm::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------------------
// Welcome side bar

frmNavbarWelcome::frmNavbarWelcome(QWidget* parent)
    : GlobeLinksBar(QStringLiteral("Welcome"), parent)
{
    setObjectName(QStringLiteral("frmNavbarWelcome"));
    // At 96 dpi, 15 twips to the pixel, this gives 2205 / 15 = 147 pixels. The home bar has the
    // same width.
    setFixedWidth(qm::twipsToPixelsX(2205));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setToolTip(QStringLiteral("This is the action bar - it contains commands relevant to this screen only."));
    layout->addWidget(picture);
    auto* note = new QLabel(QStringLiteral("Some services are served over the Internet. This is indicated by a globe icon."), this);
    note->setObjectName(QStringLiteral("lblInternetNote"));
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addSpacing(8);

    // Row n of this table becomes link n, so its order must match targets[] in
    // lblSideBarActions_Click.
    const struct {
        const char* caption;
        const char* linkTip;
        const char* globeName;
        const char* globeTip;
    } links[] = {
        {"Online Community", "Open community website", "imgOnlineCommunity", "Open community website"},
        {"Market Research", "Open research website", "imgOnlineResearch", "Open research website"},
        {"Go Shopping", "Help find suppliers online", "imgOnlineShopping", "Open suppliers website"},
    };
    for (const auto& l : links) {
        QLabel* link = AddActionLink(QString::fromLatin1(l.caption));
        // AddActionLink appends the new label to the list, so its index is the size less one:
        // after "Online Community" the size is 1 and the index 0.
        const int index = int(lblSideBarActions().size()) - 1;
        link->setProperty("Index", index);
        link->setToolTip(QString::fromLatin1(l.linkTip));
        QFont f = link->font();
        f.setBold(true);
        link->setFont(f);
        addGlobeRow(layout, l.globeName, QString::fromLatin1(l.globeTip), link, index);
    }
    layout->addStretch(1);
}

void frmNavbarWelcome::lblSideBarActions_Click(int Index)
{
    // Same order as the links table of the constructor: index 1, "Market Research", gives
    // kResearch. An index outside 0 to 2 is ignored.
    static const QString targets[] = {kCommunity, kResearch, kSuppliers};
    if (Index >= 0 && Index < 3)
        showMemberArea(targets[Index]);
}

// ---------------------------------------------------------------------------------------------------------
// Home side bar

namespace {
// The two wordings of entry 2. Form_Activate sets one of them each time the bar is shown, so the
// caption given in the constructor lasts only until then.
const QString kEnterBill = QStringLiteral("Enter a bill or receipt");
const QString kEnterAssets = QStringLiteral("Enter your assets");
} // namespace

frmNavbarHome::frmNavbarHome(QWidget* parent)
    : GlobeLinksBar(QStringLiteral("Home"), parent)
{
    setObjectName(QStringLiteral("frmNavbarHome"));
    setFixedWidth(qm::twipsToPixelsX(2205));
    QLabel* backdrop = AddBackdrop();
    backdrop->setScaledContents(true);
    setBackground(backdrop, 0x400000);

    // The array is made in index order; entry 0 is no entry.
    const char* const captions[] = {"",
                                    "Set retirement goals",
                                    "Enter a bill or receipt",
                                    "See overdue payments",
                                    "View tasks",
                                    "Evaluate a loan",
                                    "View income & expenses",
                                    "Evaluate a new purchase",
                                    "When can you retire?",
                                    "Find future asset worth",
                                    "Online community",
                                    "Market research",
                                    "Supplies & equipment"};
    // Thirteen captions give the indices 0 to 12, which are the case numbers of
    // lblSideBarActions_Click: "Evaluate a loan" is the sixth text, so its index is 5. A caption
    // put in the middle would shift all later cases.
    for (const char* caption : captions) {
        QLabel* link = AddActionLink(QString::fromLatin1(caption));
        link->setProperty("Index", int(lblSideBarActions().size()) - 1);
    }
    QList<QLabel*>& links = lblSideBarActions();
    // Entry 0 only keeps the numbering starting at 1. It joins no layout, so if it were not hidden
    // it would sit in the bar's corner.
    links[0]->hide();
    qm::shell::SetLinkEnabled(links[0], 0);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    const struct {
        int index;
        const char* name;
        const char* tip;
    } online[] = {{10, "imgOnlineCommunity", "Open community website"},
                  {11, "imgOnlineResearch", "Open research website"},
                  {12, "imgOnlineShopping", "Open suppliers website"}};
    // The three member-area links come first on screen although they have the highest indices.
    for (const auto& o : online)
        addGlobeRow(layout, o.name, QString::fromLatin1(o.tip), links[o.index], o.index);
    // The numbers are link indices, not positions: {8, 9, 1} puts "Set retirement goals" last
    // under Planning. Together with 10 to 12 above, each of the entries 1 to 12 is placed once; an
    // index left out here would leave its label outside the layout.
    const std::pair<const char*, std::vector<int>> groups[] = {
        {"Day-to-day ", {2, 3, 4}}, {"Financial ", {5, 6, 7}}, {"Planning ", {8, 9, 1}}};
    for (const auto& [caption, entries] : groups) {
        layout->addSpacing(10);
        QLabel* heading = AddHeading(QString::fromLatin1(caption));
        heading->setAlignment(Qt::AlignRight);
        layout->addWidget(heading);
        auto* rule = new QFrame(this);
        rule->setFrameShape(QFrame::HLine);
        rule->setFixedHeight(2);
        setBackground(rule, 0xFFFFFF);
        layout->addWidget(rule);
        for (int i : entries)
            layout->addWidget(links[i]);
    }
    layout->addStretch(1);
}

void frmNavbarHome::showEvent(QShowEvent* event)
{
    // Runs at every show, so holdings added or removed in another section are counted when the
    // user comes back. Qt also sends a show event when a minimised window is restored.
    NavBarForm::showEvent(event);
    Form_Activate();
}

void frmNavbarHome::Form_Activate()
{
    // The count stays 0 when there is no main window, no such page or no such method, and the bar
    // then offers to enter assets.
    int count = 0;
    frmMain* main = frmMain::instance();
    if (qm::shell::SectionPage* assets = main ? main->UserForm(QStringLiteral("Properties and Assets")) : nullptr) {
        try {
            // The register loads its list when it is first shown: a list never loaded (or out of date)
            // would count no holdings in a file full of them.
            if (assets->IsStale())
                assets->Form_Activate();
        } catch (const qm::QmError& e) {
            // A failed load is logged, not shown to the user, and the count is still asked for
            // below.
            LogError(e.number(), QStringLiteral("frmNavbarHome: the holdings could not be counted: ") + e.description());
        }
        // The page is called by method name and must return an int. The direct connection makes
        // the call finish before the next line reads count.
        QMetaObject::invokeMethod(assets, "GetAssetCount", Qt::DirectConnection, Q_RETURN_ARG(int, count));
    }
    // Kept as a member because the click on entry 2 branches on it too, so text and action cannot
    // disagree.
    m_noAssets = count < 1;
    lblSideBarActions()[2]->setText(m_noAssets ? kEnterAssets : kEnterBill);
}

void frmNavbarHome::lblSideBarActions_Click(int Index)
{
    frmMain* main = frmMain::instance();
    if (!main)
        return;
    switch (Index) {
    case 10:
        showMemberArea(kCommunity);
        break;
    case 11:
        showMemberArea(kResearch);
        break;
    case 12:
        showMemberArea(kSuppliers);
        break;
    case 2:
        // Uses the count of the last activation, without counting again. With no assets the
        // section opens first and the wizard for adding one starts on it.
        if (m_noAssets) {
            ShowSection(QStringLiteral("Properties and Assets"));
            main->mnuWizardsAddProperty_Click();
        } else {
            ShowSection(QStringLiteral("Transactions"));
        }
        break;
    case 3:
        ShowSection(QStringLiteral("Schedule"));
        break;
    case 4:
        ShowSection(QStringLiteral("Tasks"));
        break;
    case 5:
        showAnalysisPage(QStringLiteral("frmUserAnalysisLoanCalculator"));
        break;
    case 6: {
        // The side bar is switched before NavBar() fetches it, and the report is then loaded
        // through the report browser's own LoadReport.
        main->SetNavBarForm(QStringLiteral("Reports"));
        main->SetUserForm(QStringLiteral("Reports"), false);
        // invokeMethod returns false when the bar has no matching LoadReport, so the message below
        // is about a missing command and not about a report that fails while loading.
        if (QWidget* browser = main->NavBar(QStringLiteral("Reports")))
            if (!QMetaObject::invokeMethod(browser, "LoadReport", Qt::DirectConnection,
                                           Q_ARG(QString, QStringLiteral("VellRptTransByCat"))))
                qm::shell::CommandNotAvailable(QStringLiteral("VellRptTransByCat"), main);
        break;
    }
    case 7:
        showAnalysisPage(QStringLiteral("frmUserAnalysisInvestmentYield"));
        break;
    case 8:
        showAnalysisPage(QStringLiteral("frmUserAnalysisRetirementAge"));
        break;
    case 9:
        showAnalysisPage(QStringLiteral("frmUserAnalysisValueEstimator"));
        break;
    case 1:
        // The options open on their first tab.
        main->mnuViewOptions_Click();
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// Base bar

frmBase::frmBase(QWidget* parent)
    : NavBarForm(qm::shell::kBaseBarKey, parent)
{
    setObjectName(QStringLiteral("frmBase"));
    setBackground(this, 0x400000);
    resize(qm::twipsToPixelsX(2205), qm::twipsToPixelsY(720));
    auto* layout = new QVBoxLayout(this);
    // The margin of 2 at the bottom is the only one; the separator runs the full width.
    layout->setContentsMargins(0, 0, 0, 2);
    layout->setSpacing(2);
    auto* separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("imgSeparator"));
    separator->setFrameShape(QFrame::HLine);
    separator->setFixedHeight(2);
    setBackground(separator, 0xB4A396);
    layout->addWidget(separator);
    auto* logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setAlignment(Qt::AlignCenter);
    // The picture can be missing: the label then stays empty but keeps its place. At 96 dpi the
    // height is 720 / 15 - 8 = 40 pixels, which leaves room for the separator and the margins.
    const QPixmap product = qm::shell::productPicture();
    if (!product.isNull())
        logo->setPixmap(product.scaledToHeight(qm::twipsToPixelsY(720) - 8, Qt::SmoothTransformation));
    layout->addWidget(logo, 1);
}

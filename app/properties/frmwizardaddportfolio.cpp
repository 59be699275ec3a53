// The add-portfolio wizard's window (see frmwizardaddportfolio.h).
#include "frmwizardaddportfolio.h"

#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/vbuflattextbutton.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "portfoliowizard.h"
#include "propertyviewer.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

// Collects a unique name and three sets of items, then creates a portfolio from them when Finish
// is pressed. The list widgets are the working state: fillLists puts the unassociated items in the
// source lists, MoveEntry carries entries across, and itemIds reads the ids back from the
// destination lists. These stages are linked by the object names that addListPair builds. This
// class asks for no change to the data file before OnFinish, so closing the wizard midway leaves
// no portfolio behind. The name is checked on leaving its field, on "Next >" from step 0 and again
// at the end.
QM_REGISTER_FORM("frmWizardAddPortfolio", frmWizardAddPortfolio)

namespace {

const QString kNotUniqueTitle = QStringLiteral("Invalid value entered");
const QString kNotUniqueText = QStringLiteral("The name of the portfolio is not unique. Enter a unique portfolio name.");

// A null or empty list gives no ids, and the ids come in the order of the rows.
QList<int> itemIds(const QListWidget* list)
{
    QList<int> ids;
    for (int i = 0; list && i < list->count(); ++i)
        ids << list->item(i)->data(kItemDataRole).toInt();
    return ids;
}

void fill(QListWidget* list, const QList<qm::properties::OfferedItem>& items)
{
    list->clear();
    for (const auto& item : items) {
        // Giving the list as the item's parent already adds the item to it and makes the list its
        // owner, so no addItem call follows. The clear above deletes the earlier entries, which
        // keeps a second fill from doubling them.
        auto* entry = new QListWidgetItem(item.text, list);
        entry->setData(kItemDataRole, item.id);
    }
}

} // namespace

frmWizardAddPortfolio::frmWizardAddPortfolio(QWidget* parent)
    : WizardFrame(QStringLiteral("frmWizardAddPortfolio"), QStringLiteral("Add Portfolio"), parent)
{
    AddStep(QStringLiteral("Add New Portfolio"), QStringLiteral("What do you want to call this portfolio?"),
            {QStringLiteral("Portfolios allow you to group and organise your assets into more managable units."),
             QStringLiteral("You need to give this portfolio a unique name.")});
    txtPortfolioName = new QLineEdit;
    txtPortfolioName->setObjectName(QStringLiteral("txtPortfolioName"));
    AddRow(0, QStringLiteral("Name:"), txtPortfolioName, QStringLiteral("#TEXTINPUT"), 50);
    txtPortfolioName->installEventFilter(this);

    AddStep(QStringLiteral("Portfolio Contents - Properties"), QStringLiteral("What properties should this portfolio contain?"),
            {QStringLiteral("If you have already entered your properties, use the buttons below to add them to this portfolio.")});
    addListPair(1, QStringLiteral("Property"));
    AddStep(QStringLiteral("Portfolio Contents - Assets"), QStringLiteral("What assets should this portfolio contain?"),
            {QStringLiteral("If you have already entered your assets, use the buttons below to add them to this portfolio.")});
    addListPair(2, QStringLiteral("Asset"));
    AddStep(QStringLiteral("Portfolio Contents - Loans"), QStringLiteral("What loans should this portfolio contain?"),
            {QStringLiteral("If you have already entered your loans, use the buttons below to add them to this portfolio. Only loans "
                            "that are currently unassociated will be available to you.")});
    addListPair(3, QStringLiteral("Loan"));
    AddStep(QStringLiteral("Finished"), QStringLiteral("The portfolio is ready to be created!"),
            {QStringLiteral("We're all done collecting information and the wizard is ready to create the portfolio as requested."),
             QStringLiteral("There are a number of ways to work with your portfolios from now on:"),
             QStringLiteral("\u2022 Move properties and assets between portfolios by dragging and dropping in the overview screen."),
             QStringLiteral("\u2022 View your information in different ways - arrange by portfolio or by asset."),
             QStringLiteral("\u2022 Right-click on an item to quickly perform actions.")});
    NavButtonAt(NavHelp)->hide();
    // Has to follow the three addListPair calls, since it finds the source lists by the names
    // given there.
    fillLists();
    ShowStep(0);
}

// The kind is appended to the object names: "Loan" gives lstSourceLoan, cmdAddLoan, cmdRemoveLoan
// and lstDestinationLoan. fillLists and OnFinish look the lists up by these names, so a changed
// kind has to be changed there too, or findChild returns null.
void frmWizardAddPortfolio::addListPair(int step, const QString& kind)
{
    QGridLayout* grid = StepGrid(step);
    QWidget* frame = StepFrame(step);
    // The first row after those already in the grid, so the headings land below what the step
    // holds and the lists one row further down.
    const int row = grid->rowCount();
    auto* excluded = new QLabel(QStringLiteral("Excluded from portfolio"), frame);
    auto* included = new QLabel(QStringLiteral("Included in portfolio"), frame);
    if (kind == QLatin1String("Loan")) {
        QFont bold = excluded->font();
        bold.setBold(true);
        excluded->setFont(bold);
        included->setFont(bold);
    }
    grid->addWidget(excluded, row, 0);
    grid->addWidget(included, row, 2);
    auto* source = new QListWidget(frame);
    source->setObjectName(QStringLiteral("lstSource") + kind);
    auto* buttons = new QWidget(frame);
    auto* column = new QVBoxLayout(buttons);
    // Equal stretches above and below keep the two buttons in the middle of the column's height.
    column->addStretch(1);
    auto* add = new vbuFlatTextButton(buttons);
    add->setObjectName(QStringLiteral("cmdAdd") + kind);
    add->setButtonText(QStringLiteral("Add >"));
    auto* remove = new vbuFlatTextButton(buttons);
    remove->setObjectName(QStringLiteral("cmdRemove") + kind);
    remove->setButtonText(QStringLiteral("< Remove"));
    column->addWidget(add);
    column->addWidget(remove);
    column->addStretch(1);
    auto* destination = new QListWidget(frame);
    destination->setObjectName(QStringLiteral("lstDestination") + kind);
    grid->addWidget(source, row + 1, 0);
    grid->addWidget(buttons, row + 1, 1);
    grid->addWidget(destination, row + 1, 2);
    // The two lists share the spare width equally, while the button column stays as narrow as its
    // buttons.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
    grid->setColumnStretch(2, 1);
    // The list pointers are captured by value because they are locals of this method. The form is
    // the context object, so the connections end with it.
    connect(add, &vbuFlatTextButton::Click, this, [source, destination] { MoveEntry(source, destination); });
    connect(remove, &vbuFlatTextButton::Click, this, [source, destination] { MoveEntry(destination, source); });
    connect(source, &QListWidget::itemDoubleClicked, this, [source, destination] { MoveEntry(source, destination); });
    connect(destination, &QListWidget::itemDoubleClicked, this, [source, destination] { MoveEntry(destination, source); });
    // By keys: the buttons are Tab stops, and Space, or Return on a highlighted entry, moves the entry of either
    // list across as a double click does (Return with no entry highlighted is still "Next >").
    add->setFocusPolicy(Qt::TabFocus);
    remove->setFocusPolicy(Qt::TabFocus);
    // Each list is entered with its partner in both directions, so eventFilter can move an entry
    // out of either one without knowing which side it is on.
    m_otherList.insert(source, destination);
    m_otherList.insert(destination, source);
    source->installEventFilter(this);
    destination->installEventFilter(this);
}

// Only the source lists are filled; the destination lists start empty. With no data file open
// nothing is offered.
void frmWizardAddPortfolio::fillLists()
{
    if (!gDBAccess)
        return;
    const qm::properties::MoneyFormat format = qm::properties::OwnCurrencyFormat();
    fill(findChild<QListWidget*>(QStringLiteral("lstSourceProperty")), qm::properties::UnassociatedProperties(*gDBAccess));
    fill(findChild<QListWidget*>(QStringLiteral("lstSourceAsset")), qm::properties::UnassociatedAssets(*gDBAccess));
    fill(findChild<QListWidget*>(QStringLiteral("lstSourceLoan")), qm::properties::UnassociatedLoans(*gDBAccess, format));
}

void frmWizardAddPortfolio::MoveEntry(QListWidget* from, QListWidget* to)
{
    QListWidgetItem* item = from ? from->currentItem() : nullptr;
    // A list can have a current entry that is not highlighted; such an entry is not moved, so a
    // button press acts only on what the user sees selected.
    if (!item || !item->isSelected())
        return;
    // takeItem releases the entry from its list without deleting it and addItem hands it to the
    // other. The same object moves with its id, so the pointer is still valid for the call below.
    to->addItem(from->takeItem(from->row(item)));
    // The moved entry stays highlighted where it went, so that the other button takes it back.
    to->setCurrentItem(item);
}

void frmWizardAddPortfolio::Form_Load()
{
    // Put off until control returns to the event loop, so the name is selected after loading has
    // finished.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

void frmWizardAddPortfolio::Form_Activate()
{
    if (CurrentStep() == 0)
        SelectAllText(txtPortfolioName);
}

// With no data file open the name cannot be looked up and passes; OnFinish raises the error for
// that case.
bool frmWizardAddPortfolio::txtPortfolioName_Validate()
{
    if (!gDBAccess || !qm::properties::PortfolioNameTaken(*gDBAccess, txtPortfolioName->text()))
        return true;
    TellOK(kNotUniqueTitle, kNotUniqueText);
    SelectAllText(txtPortfolioName);
    return false;
}

bool frmWizardAddPortfolio::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        auto* list = qobject_cast<QListWidget*>(watched);
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Stays null for anything that is not one of the paired lists, so key presses in the name
        // field go on to the base class.
        QListWidgetItem* entry = list && m_otherList.contains(list) ? list->currentItem() : nullptr;
        // Space moves the entry under the focus; Return the highlighted one, and is "Next >" while none is.
        const bool move = entry && (key == Qt::Key_Space || ((key == Qt::Key_Return || key == Qt::Key_Enter) && entry->isSelected()));
        if (move) {
            // Space may act on an entry that has the focus but is not highlighted, and MoveEntry
            // ignores those, so it is selected first.
            entry->setSelected(true);
            MoveEntry(list, m_otherList.value(list));
            // The key is used up here; passed on, Return would also act as "Next >" after moving
            // the entry.
            return true;
        }
    }
    if (watched == txtPortfolioName && event->type() == QEvent::FocusOut && IsOpen() && isVisible() && txtPortfolioName->isEnabled()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Changing to another window or opening a popup is not leaving the field, so the name is
        // not checked then.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            txtPortfolioName_Validate();
    }
    return WizardFrame::eventFilter(watched, event);
}

void frmWizardAddPortfolio::OnNext()
{
    // The general field rules come first, so the data file is searched only for a name that meets
    // them. The list steps have no check of their own, and a portfolio may be left without items.
    if (CurrentStep() == 0) {
        if (!ValidateCurrentStep())
            return;
        if (!txtPortfolioName_Validate())
            return;
    }
    WizardFrame::OnNext();
}

void frmWizardAddPortfolio::OnFinish()
{
    // The name is checked here too: "Finish" can be pressed after going back and changing it.
    QString failed;
    // Topmost is switched off before the check and put back when the check refuses; when it
    // passes, it stays off for the rest of the method. Only the frame of step 0 is checked, as the
    // other steps hold just lists.
    SetTopmostState(false);
    if (ValidateForm(this, false, failed, StepFrame(0)) != ValidateOK) {
        SetTopmostState(true);
        ShowStep(0);
        return;
    }
    if (!txtPortfolioName_Validate()) {
        ShowStep(0);
        // The check above has already selected the text, but possibly while another step was
        // showing, so it is done again now that the field's own step is in view.
        SelectAllText(txtPortfolioName);
        return;
    }
    try {
        if (!gDBAccess)
            qm::RaiseError(91, QStringLiteral("No data file is open."), objectName());
        qm::properties::CreatePortfolio(*gDBAccess, txtPortfolioName->text(), itemIds(findChild<QListWidget*>(QStringLiteral("lstDestinationProperty"))),
                                        itemIds(findChild<QListWidget*>(QStringLiteral("lstDestinationAsset"))),
                                        itemIds(findChild<QListWidget*>(QStringLiteral("lstDestinationLoan"))));
        // Reached only when CreatePortfolio has not raised an error, so no update is announced for
        // a portfolio that was not created.
        if (auto* main = qobject_cast<qm::shell::frmMain*>(MainWindow()))
            main->NotifyOfUpdate(QStringLiteral("PORT"));
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("frmWizardAddPortfolio.CommitWizard: ") + e.description());
        SetTopmostState(false);
        qm::shell::ReportError(QStringLiteral("Failed in commit function in form frmWizardAddPortfolio"), -1, true);
    }
    // Closes after success and after a reported failure alike; only a refused name returns earlier
    // and keeps the wizard open.
    close();
}

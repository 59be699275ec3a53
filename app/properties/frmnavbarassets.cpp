// The asset register's side bar (see frmnavbarassets.h).
#include "frmnavbarassets.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "dialogs/messagedialogs.h"
#include "errorlog.h"
#include "factory.h"
#include "frmrevaluation.h"
#include "frmuserassets.h"
#include "mainwindow/frmmain.h"
#include "qmglobal.h"
#include "sections/sectionfactory.h"
#include "settings/appstate.h"
#include "settings/settings.h"
#include "support/modqmspecific.h"
#include "support/sidebarlinks.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

// Builds the side bar of the asset register and carries out its links. Two caption arrays fix each
// link's number; the constructor makes the labels in that order, lays them out in another, and the
// click handlers switch on the same number. The register page, and the Transactions, Reports and
// Schedule pages, are reached by method name through Qt's meta-object system, so a missing method
// shows up at run time as a failed call. The current choice is asked from the register page on
// each click; the bar stores no copy of it.
QM_REGISTER_NAVBAR("Properties and Assets", frmNavbarAssets)

using qm::shell::frmMain;

namespace {

// Whether the register page has been made: asking a page that has not been made for its choice would make it.
bool registerPageMade()
{
    // Searches the main window's children at any depth and creates nothing. The constructor tests
    // this before selectedId(), and the short-circuit keeps selectedId() from being reached while
    // there is no page.
    const frmMain* main = frmMain::instance();
    return main && main->findChild<frmUserAssets*>();
}

const QString kSection = QStringLiteral("Properties and Assets");

// The position in this array is the action's number in runAction(), in the layout groups and in
// the enable and bold lists; "Maintenance report" is 11, for example. Inserting or reordering a
// caption means changing all of those together.
const char* const kActions[14] = {"Add new asset",        "Delete asset",         "View transactions",   "Revalue single asset",
                                  "View price history",   "Add asset wizard",     "Add agreement wizard", "Go to overview screen",
                                  "Revalue by region",    "Log maintenance",      "Enter rent payment",   "Maintenance report",
                                  "Tenant property match", "Revalue portfolio"};
// Numbered the same way for lblSideBarViewActions_Click(): 0 prints, 1 sorts by value, 2 sorts by
// type.
const char* const kViews[3] = {"Print", "Arrange by value", "Arrange by type"};

} // namespace

// The links must be added first, because everything after that picks labels out of the base
// class's lists by number.
frmNavbarAssets::frmNavbarAssets(QWidget* parent) : NavBarForm(kSection, parent)
{
    setObjectName(QStringLiteral("frmNavbarAssets"));
    setFixedWidth(qm::twipsToPixelsX(2205));

    // The arrays are made in index order; the bar shows them in its own order.
    for (const char* caption : kViews)
        AddViewLink(QString::fromLatin1(caption));
    for (const char* caption : kActions)
        AddActionLink(QString::fromLatin1(caption));
    // "Add new asset" and "View transactions" stand out in bold. Each font is copied from its
    // label, so family and size stay as the base class set them.
    for (int bold : {0, 2}) {
        QFont f = lblSideBarActions()[bold]->font();
        f.setBold(true);
        lblSideBarActions()[bold]->setFont(f);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(3);
    // Makes a small picture label. The object name matters: eventFilter() recognises a clicked
    // picture by it.
    auto picture = [this](const char* name, const QString& glyph, const QString& tip) {
        auto* l = new QLabel(glyph, this);
        l->setObjectName(QString::fromLatin1(name));
        l->setToolTip(tip);
        // At 15 twips to the pixel this is 16 pixels, the size asked of PrintPicture() below, and
        // one fixed width keeps the links beside the pictures aligned.
        l->setFixedWidth(qm::twipsToPixelsX(240));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, qm::colorFromVb(0xE7EFEF));
        l->setPalette(p);
        return l;
    };
    // The picture keeps its fixed width and the link, with stretch 1, takes the rest of the line.
    auto row = [layout](QLabel* image, QLabel* link) {
        auto* h = new QHBoxLayout;
        h->setSpacing(3);
        h->addWidget(image);
        h->addWidget(link, 1);
        layout->addLayout(h);
    };
    auto views = lblSideBarViewActions();
    // The text link for printing is hidden, and Qt keeps an explicitly hidden widget hidden when
    // its parent is shown. The picture in the same row stands for it and calls the same handler.
    views[0]->hide();
    layout->addWidget(views[1]);
    // The print picture is the side bars' own (a print glyph is missing from many desktop fonts).
    QLabel* imgPrint = picture("imgPrint", QString(), QStringLiteral("Print"));
    imgPrint->setPixmap(PrintPicture(16));
    imgPrint->setCursor(Qt::PointingHandCursor);
    imgPrint->installEventFilter(this);
    row(imgPrint, views[0]);
    layout->addWidget(views[2]);
    // Keyed by action number. A number without an entry gives a null pointer from value(), which
    // is how the loop below tells a plain link from one with a picture.
    QHash<int, QLabel*> images;
    images.insert(10, picture("imgLogRent", QStringLiteral("\u00a3"), QStringLiteral("Log a single rent payment in a transaction log")));
    images.insert(9, picture("imgLogMaintenance", QStringLiteral("\u2692"),
                             QStringLiteral("Log a repair or maintenance as a cost in a transaction log")));
    images.insert(12, picture("imgPropSearch", QStringLiteral("\u2315"), QStringLiteral("Find a property for a prospective tenant")));
    images.insert(8, picture("imgDownload", QStringLiteral("\u2193"), QString()));
    // Lets a click on the search picture act as a click on link 12.
    images.value(12)->installEventFilter(this);
    // The numbers here set the display order only. Between them the groups hold each action once
    // except 7, which is added after the loop and hidden.
    const std::pair<const char*, std::vector<int>> groups[] = {
        {"Basic Entry ", {0, 1}}, {"Common tasks ", {2, 10, 9, 12}}, {"Valuation ", {3, 13, 8, 4}}, {"Related links ", {5, 6, 11}}};
    for (const auto& [caption, links] : groups) {
        // The heading; its links follow, some with a picture beside them.
        AddLinkGroup(layout, QString::fromLatin1(caption), {}, 0xFF8080);
        for (int i : links) {
            if (QLabel* image = images.value(i))
                row(image, lblSideBarActions()[i]);
            else
                layout->addWidget(lblSideBarActions()[i]);
        }
    }
    layout->addWidget(lblSideBarActions()[7]);
    lblSideBarActions()[7]->hide();
    layout->addStretch(1);

    // Links 3 and 7 start disabled whatever is chosen; with no choice the loop below also disables
    // 1, 4, 6 and 9. Links 2 and 10 stay enabled and do nothing when clicked without a choice.
    qm::shell::SetLinkEnabled(lblSideBarActions()[3], 0);
    qm::shell::SetLinkEnabled(lblSideBarActions()[7], 0);
    // The bar is made with the main window, before its page: with no holding chosen yet, the links the register
    // switches with its choice start as its cleared state has them ("Maintenance report" answers for itself). The
    // page is left to be made when it is first shown.
    if (!registerPageMade() || selectedId() <= 0)
        for (int link : {1, 3, 4, 6, 7, 9})
            qm::shell::SetLinkEnabled(lblSideBarActions()[link], 0);
    SetKeyActions(0); // Insert adds an asset
}

// Returns 0 when there is no page, when the page lacks the method, or when the page itself answers
// 0, so callers test for a value above 0. The other selected...() readers work alike, with an
// empty string or 0 as their fallback.
int frmNavbarAssets::selectedId() const
{
    int id = 0;
    if (QWidget* page = SectionUserForm())
        QMetaObject::invokeMethod(page, "GetActiveSelection", Q_RETURN_ARG(int, id));
    return id;
}

QString frmNavbarAssets::selectedType() const
{
    QString type;
    if (QWidget* page = SectionUserForm())
        QMetaObject::invokeMethod(page, "GetSelectedItemType", Q_RETURN_ARG(QString, type));
    return type;
}

int frmNavbarAssets::selectedAccount() const
{
    int account = 0;
    if (QWidget* page = SectionUserForm())
        QMetaObject::invokeMethod(page, "GetActiveSelectionTransactionAccount", Q_RETURN_ARG(int, account));
    return account;
}

QString frmNavbarAssets::selectedName() const
{
    QString name;
    if (QWidget* page = SectionUserForm())
        QMetaObject::invokeMethod(page, "GetSelectedAssetDisplayName", Q_RETURN_ARG(QString, name));
    return name;
}

// Opens a new transaction for the chosen asset's account. The account is set before the section is
// shown and before the new entry is started, so the page already stands on the right account.
// Category and direction are handed on unchanged.
void frmNavbarAssets::presetTransaction(int category, const QString& notes, int direction)
{
    frmMain* main = frmMain::instance();
    QWidget* transactions = main ? main->UserForm(QStringLiteral("Transactions")) : nullptr;
    if (!transactions)
        return;
    QMetaObject::invokeMethod(transactions, "SetDisplayedAccount", Q_ARG(int, selectedAccount()));
    ShowSection(QStringLiteral("Transactions"));
    if (!QMetaObject::invokeMethod(transactions, "AddNewWithPreset", Q_ARG(int, 0), Q_ARG(int, category), Q_ARG(int, 0), Q_ARG(double, 0.0),
                                   Q_ARG(double, 0.0), Q_ARG(QString, notes), Q_ARG(int, direction)))
        qm::shell::CommandNotAvailable(QStringLiteral("Transactions.AddNewWithPreset"), this);
}

void frmNavbarAssets::lblSideBarActions_Click(int Index)
{
    // An error the action passes on is reported here, as every click handler does.
    try {
        // Only qm::QmError is turned into a report; an exception of another type passes through.
        runAction(Index);
    } catch (const qm::QmError& e) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in side bar action %1 in form frmNavbarAssets: ").arg(Index) + e.description(),
                               -1, true);
    }
}

void frmNavbarAssets::runAction(int Index)
{
    frmMain* main = frmMain::instance();
    QWidget* page = SectionUserForm();
    if (!main || !page)
        return;
    // Read once, before an action can change the page. Actions 2, 3, 4, 9, 10 and 11 need a
    // choice; 6 opens its wizard without one.
    const bool selected = selectedId() > 0;
    switch (Index) {
    case 0:
        QMetaObject::invokeMethod(page, "PrepareForAdd");
        break;
    case 1: {
        // Starts at a value other than 0, so a call that could not be made is not mistaken for a
        // completed deletion. Only an answer of 0 disables the delete link.
        int result = 2;
        QMetaObject::invokeMethod(page, "DeleteProperty", Q_RETURN_ARG(int, result), Q_ARG(int, 0), Q_ARG(QString, QString()));
        if (result == 0)
            qm::shell::SetLinkEnabled(lblSideBarActions()[1], 0);
        break;
    }
    case 2:
        if (!selected)
            break;
        if (QWidget* transactions = main->UserForm(QStringLiteral("Transactions")))
            QMetaObject::invokeMethod(transactions, "SetDisplayedAccount", Q_ARG(int, selectedAccount()));
        ShowSection(QStringLiteral("Transactions"));
        break;
    case 3:
        if (selected) {
            // The dialog lives on the stack and is gone before the refresh below, which runs even
            // when nothing was selected.
            frmRevaluation dialog(main);
            dialog.Display(selectedId(), selectedType(), selectedAccount(), selectedName());
        }
        QMetaObject::invokeMethod(page, "RefreshData");
        break;
    case 4: {
        if (!selected)
            break;
        // Taken before the section changes, so the report is sent to the asset that was chosen at
        // the click.
        const int id = selectedId();
        const QString type = selectedType();
        ShowSection(QStringLiteral("Reports"));
        QWidget* reports = main->UserForm(QStringLiteral("Reports"));
        // invokeMethod() returns false only when the method could not be called; it says nothing
        // about whether the report loaded.
        if (!reports || !QMetaObject::invokeMethod(reports, "LoadReport", Q_ARG(QString, QStringLiteral("VellRptHistPrice")))) {
            qm::shell::CommandNotAvailable(QStringLiteral("Reports.LoadReport"), this);
            break;
        }
        QMetaObject::invokeMethod(reports, "ShowReport");
        // The report stays as it first shows when it cannot be told where to go.
        if (QWidget* report = reports->findChild<QWidget*>(QStringLiteral("REPORT"))) {
            try {
                QMetaObject::invokeMethod(report, "Navigate", Q_ARG(int, id), Q_ARG(QString, type));
            } catch (const qm::QmError&) {
            }
        }
        break;
    }
    case 5:
        main->ShowNamedForm(QStringLiteral("frmWizardAddProperty"));
        break;
    case 6: {
        // An asset's id is no property's id: the wizard then opens without a property.
        const int property = selected && selectedType() == QLatin1String("PROP") ? selectedId() : 0;
        main->ShowNamedForm(QStringLiteral("frmWizardAddAgreement"), {{QStringLiteral("PropertyID"), property}});
        break;
    }
    case 7:
        ShowSection(QStringLiteral("Property Overview"));
        break;
    case 8:
        StartRevalueByRegion(false);
        break;
    case 9:
        if (selected)
            presetTransaction(2, QStringLiteral("<details of work done>"), 3);
        break;
    case 10:
        if (selected)
            presetTransaction(12, QString(), 2);
        break;
    case 11: {
        // Tells the user why nothing happens, unlike the other actions that need a choice, which
        // simply stop.
        if (!selected) {
            qm::MessageOK(QStringLiteral("Select an item first"),
                          QStringLiteral("You need to select an item from the asset list before a report can be generated."));
            break;
        }
        QWidget* reports = main->UserForm(QStringLiteral("Reports"));
        const QString title = QStringLiteral("Maintenance on ") + selectedName() + QStringLiteral(" to ") +
                              QLocale().toString(qm::Clock::today(), QLocale::ShortFormat);
        if (!reports ||
            !QMetaObject::invokeMethod(reports, "OpenInternalReport", Q_ARG(QString, QStringLiteral("DR_AllMaintenance")),
                                       Q_ARG(QVariantMap, (QVariantMap{{QStringLiteral("TransAccountID"), selectedAccount()}})), Q_ARG(QString, title)))
            qm::shell::CommandNotAvailable(QStringLiteral("Reports.OpenInternalReport"), this);
        break;
    }
    case 12:
        main->ShowNamedForm(QStringLiteral("frmTenantPropertySearch"));
        break;
    case 13: {
        ShowSection(QStringLiteral("Schedule"));
        QWidget* schedule = main->UserForm(QStringLiteral("Schedule"));
        // The steps run left to right and stop at the first that fails: the view is set before the
        // edit is opened, and one message serves for all three failures.
        if (!schedule || !QMetaObject::invokeMethod(schedule, "SetView", Q_ARG(QString, QStringLiteral("ACTIONS"))) ||
            !QMetaObject::invokeMethod(schedule, "OpenAutoItemEdit", Q_ARG(int, 0), Q_ARG(int, 2)))
            qm::shell::CommandNotAvailable(QStringLiteral("Schedule.OpenAutoItemEdit"), this);
        break;
    }
    default:
        break;
    }
}

// Runs the revaluation service and returns true only when it reported an error, which has then
// already been shown. Quiet holds back the closing count, not the error message. A service that
// cannot be created or started raises an error instead.
bool frmNavbarAssets::StartRevalueByRegion(bool Quiet)
{
    // The unique_ptr frees the service on every way out, including the raised errors.
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(QStringLiteral("qm_invdep.clsRevalByRegion")));
    if (!service)
        qm::RaiseError(429, QStringLiteral("ActiveX component can't create object: qm_invdep.clsRevalByRegion"),
                       QStringLiteral("StartRevalueByRegion"));
    service->setProperty("DBAccess", QVariant::fromValue<QObject*>(gDBAccess));
    frmMain* main = frmMain::instance();
    // The bar itself takes the hourglass when there is no main window.
    QWidget* busy = main ? static_cast<QWidget*>(main) : this;
    SetHourglass(busy, true, this);
    // Keeps a second run from being started from this bar while the first is going on.
    setEnabled(false);
    // Since 0 also means success, "called" is kept apart from it: without that flag a missing
    // Start method would pass as a finished run of 0 items.
    int result = 0;
    int errNumber = 0;
    QString errSource;
    QString errDescription;
    bool called = false;
    try {
        // The online account goes by reference and in memory only: a new login given during the run comes back.
        called = QMetaObject::invokeMethod(service.get(), "Start", Q_RETURN_ARG(int, result), Q_ARG(QString&, gOnlineUsername),
                                           Q_ARG(QString&, gOnlinePassword), Q_ARG(int, 36), Q_ARG(bool, false), Q_ARG(int&, errNumber),
                                           Q_ARG(QString&, errSource), Q_ARG(QString&, errDescription));
    } catch (...) {
        // Undoes the disabling and the hourglass before passing on whatever was thrown; otherwise
        // the bar would stay disabled after a failed run.
        setEnabled(true);
        SetHourglass(busy, false, this);
        throw;
    }
    // Restored before any message box below opens.
    setEnabled(true);
    SetHourglass(busy, false, this);
    if (!called)
        qm::RaiseError(438, QStringLiteral("Object doesn't support this property or method: Start"), QStringLiteral("StartRevalueByRegion"));
    // Result 4 ends without a message and without a refresh, and counts as no error.
    if (result == 4)
        return false;
    if (result != 0) {
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem completing this operation. The error was : \n\n") + errDescription);
        return true;
    }
    if (!Quiet) {
        int count = service->property("ItemsRevalued").toInt();
        qm::MessageOK(QStringLiteral("Finished!"),
                      QStringLiteral("Processing complete. A total of ") + QString::number(count) + QStringLiteral(" items were revalued."));
    }
    // Reached only after result 0, and also for a quiet run, so the register learns that its
    // values may have changed.
    if (QWidget* page = SectionUserForm())
        QMetaObject::invokeMethod(page, "SignalRefreshRequired", Q_ARG(bool, true));
    return false;
}

// A number other than 0, 1 or 2 does nothing.
void frmNavbarAssets::lblSideBarViewActions_Click(int Index)
{
    QWidget* page = SectionUserForm();
    if (!page)
        return;
    if (Index == 0)
        QMetaObject::invokeMethod(page, "PrintUserForm");
    else if (Index == 1)
        QMetaObject::invokeMethod(page, "SortProperties", Q_ARG(QString, QStringLiteral("CURRENTVALUE")));
    else if (Index == 2)
        QMetaObject::invokeMethod(page, "SortProperties", Q_ARG(QString, QStringLiteral("TYPE")));
}

bool frmNavbarAssets::eventFilter(QObject* watched, QEvent* event)
{
    // Acts on release for the two pictures that installed this filter. The event still goes on to
    // the base class, so nothing is swallowed here.
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched->objectName() == QLatin1String("imgPrint"))
            lblSideBarViewActions_Click(0);
        else if (watched->objectName() == QLatin1String("imgPropSearch"))
            lblSideBarActions_Click(12);
    }
    return NavBarForm::eventFilter(watched, event);
}

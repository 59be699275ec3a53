// The asset register's tools: clearing the filter, the standing-order letter, the tenant search, the keys,
// the picture browser, revaluing the shown holding and printing the correspondence and the register.
#include "frmuserassets.h"

#include "clsadoaccess.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "dialogs/messagedialogs.h"
#include "documentservices.h"
#include "errorlog.h"
#include "factory.h"
#include "frmkeys.h"
#include "frmrevaluation.h"
#include "lists/listroutines.h"
#include "mainwindow/frmmain.h"
#include "printing/cprintlistview.h"
#include "printing/printablelist.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/templatesfolder.h"
#include "shippedtemplates.h"
#include "support/modqmspecific.h"
#include "validation/validateform.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTreeView>

using qm::shell::frmMain;

namespace {

const QString kTitle = QStringLiteral("Properties & Assets");

// Clears RefreshInhibit however the command ends.
class InhibitGuard {
public:
    // The destructor sets the flag to false whatever it was before, so two guards must not be
    // nested: the inner one would lift the outer one's hold.
    explicit InhibitGuard(frmUserAssets* page) : m_page(page) { m_page->SetRefreshInhibit(true); }
    ~InhibitGuard() { m_page->SetRefreshInhibit(false); }

private:
    frmUserAssets* m_page;
};

// Gives the text for an input box, independent of the user's locale: a point for decimals and no
// thousands separators, so 1234567.5 gives "1234567.5". Fifteen significant digits hide binary
// rounding (0.1 + 0.2 gives "0.3"), and from 1e15 upwards the text turns to exponent form.
QString plainNumber(double v)
{
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::OmitGroupSeparator);
    return c.toString(v, 'g', 15);
}

} // namespace

// Call this once per page: the connections are not made unique, so a second call would run every
// command twice per click. Buttons are looked up by name and a missing one is passed over, so a
// misspelt name shows up only as a button that does nothing.
void frmUserAssets::connectToolCommands()
{
    connect(cmdRemoveFilter, &vbuTransTextBox::Click, this, &frmUserAssets::cmdRemoveFilter_Click);
    const std::pair<const char*, void (frmUserAssets::*)()> buttons[] = {
        {"cmdSendStandingOrder", &frmUserAssets::cmdSendStandingOrder_Click},
        {"cmdTenantMatcher", &frmUserAssets::cmdTenantMatcher_Click},
        {"cmdLaunchImageBrowser", &frmUserAssets::cmdLaunchImageBrowser_Click},
        {"cmdSetPicture", &frmUserAssets::cmdLaunchImageBrowser_Click},
        {"cmdRevalue", &frmUserAssets::cmdRevalue_Click},
    };
    // Two of the names share the picture browser's handler, so both buttons open the same window.
    for (const auto& [name, handler] : buttons)
        if (auto* b = ctl<vbuFlatTextButton>(name))
            connect(b, &vbuFlatTextButton::Click, this, handler);
    // The index is captured by value because the lambda outlives the loop.
    for (int i : {0, 1})
        if (auto* b = ctl<vbuFlatTextButton>("cmdKeys", i))
            connect(b, &vbuFlatTextButton::Click, this, [this, i]() { cmdKeys_Click(i); });
    if (auto* b = ctl<vbuFlatTextButton>("cmdPrintCorrespondence"))
        connect(b, &vbuFlatTextButton::Click, this, [this]() { cmdPrintCorrespondence_Click(); });
    // The picture area has no click signal connected here; its events reach the page through the
    // page's event filter instead.
    if (QWidget* picture = ctl<QWidget>("picPictures"))
        picture->installEventFilter(this);
}

// An empty filter text and an empty value map make the refresh load the unfiltered list. The title
// goes back to the plain one because a filter may have left its own wording there, and
// PrintUserForm uses that label as the heading of the printout.
void frmUserAssets::cmdRemoveFilter_Click()
{
    lblPageTitle->setText(kTitle);
    RefreshData(QString(), false, false, QVariantMap());
    cmdRemoveFilter->hide();
}

void frmUserAssets::cmdSendStandingOrder_Click()
{
    if (m_activeSelectionID <= 0)
        return;
    // The pointer owns the service, which is destroyed when this method returns. The cast gives
    // null both when nothing was created and when the object is not a letter service, so one test
    // covers both.
    std::unique_ptr<QObject> service(qm::ComponentFactory::create(QStringLiteral("QMWordMerge.clsQMWordMerge")));
    auto* merge = qobject_cast<qm::LetterMergeService*>(service.get());
    if (!merge) {
        qm::shell::CommandNotAvailable(QStringLiteral("QMWordMerge.clsQMWordMerge"), this);
        return;
    }
    // Both contacts come from the boxes on the page, not from the database, so a choice that has
    // not been saved yet is the one used for the letter.
    const int landlord = GetComboItemData(ctl<QComboBox>("cmbInputOwnerID"));
    const int tenant = GetComboItemData(ctl<QComboBox>("cmbInputSignatory1ContactID"));
    const QString templates = qm::shell::TemplatesFolder();
    QString errorText;
    // The service shows its own messages; its result is not read.
    merge->OpenWordDoc(gDBAccess, gExRate, tenant, gDataFilePath, templates, errorText,
                       qm::TemplateFile(templates, QStringLiteral("Standing Order Setup.docx")), landlord);
}

void frmUserAssets::cmdTenantMatcher_Click()
{
    if (frmMain* main = frmMain::instance())
        main->ShowNamedForm(QStringLiteral("frmTenantPropertySearch"));
}

// Both key buttons come here and the index is ignored. The selection is tested before its type, so
// that with nothing selected the user is asked to select something and not told that the asset is
// of the wrong kind.
void frmUserAssets::cmdKeys_Click(int)
{
    const QString title = QStringLiteral("Select a property");
    if (m_activeSelectionID <= 0) {
        qm::MessageOK(title, QStringLiteral("Keys are managed on a property-by-property basis - please select a property first."));
        return;
    }
    if (GetSelectedItemType() != QLatin1String("PROP")) {
        qm::MessageOK(title, QStringLiteral("You cannot view keys for non-property assets - please select a property first."));
        return;
    }
    frmKeys keys(window());
    // The key window is given the full name of the data file, not the open database object.
    keys.Display(gDataFilePath + gDataFileName, m_activeSelectionID, GetSelectedAssetDisplayName());
}

// Reuses the browser held in gImageBrowser when its window is open, otherwise builds a new one and
// keeps it there for the next call. The browser is driven by method and property names only, so
// renaming one of them, or changing an argument type, breaks this at run time without a build
// error.
void frmUserAssets::cmdLaunchImageBrowser_Click()
{
    const int id = m_activeSelectionID;
    QString type;
    try {
        type = GetSelectedItemType();
        // The kept browser while its window is open (minimised too): back to the front on this holding.
        bool open = false;
        // If there is no browser, or it has no such method, the flag stays false and a new browser
        // is made.
        if (gImageBrowser && QMetaObject::invokeMethod(gImageBrowser, "IsWindowOpen", Q_RETURN_ARG(bool, open)) && open) {
            QMetaObject::invokeMethod(gImageBrowser, "SelectContainer", Q_ARG(int, id), Q_ARG(QString, type), Q_ARG(bool, true));
            return;
        }
        QObject* browser = qm::ComponentFactory::create(QStringLiteral("qm_ibr.clsibr"));
        if (!browser) {
            qm::shell::CommandNotAvailable(QStringLiteral("qm_ibr.clsibr"), this);
            return;
        }
        // The old browser is deleted only after the new one exists, so a failed creation leaves
        // gImageBrowser pointing at a live object.
        delete gImageBrowser;
        gImageBrowser = browser;
        browser->setProperty("DBAccess", QVariant::fromValue<QObject*>(gDBAccess));
        QWidget* main = frmMain::instance();
        SetHourglass(main ? main : this, true, this);
        setEnabled(false);
        // Enables the page and ends the hourglass on every way out, an exception from Display
        // included. Without it an error would leave the page disabled.
        struct Restore {
            frmUserAssets* page;
            QWidget* main;
            ~Restore()
            {
                page->setEnabled(true);
                SetHourglass(main ? main : page, false, page);
            }
        } restore{this, main};
        int result = 0;
        QMetaObject::invokeMethod(browser, "Display", Q_RETURN_ARG(int, result), Q_ARG(int, id), Q_ARG(QString, type));
    } catch (const qm::QmError& e) {
        qm::MessageOK(QStringLiteral("Error"),
                      QStringLiteral("There was a problem completing this operation. The error was : \n\n") + e.description());
    }
}

// Runs the revaluation dialog with refreshes held back, puts the latest valuation into the value
// box, then reloads the list and selects the same holding again. The dialog's outcome is not read,
// so the reload also follows a cancelled dialog or a reported error.
void frmUserAssets::cmdRevalue_Click()
{
    if (m_activeSelectionID <= 0)
        return;
    // Taken before anything reloads, because the row is found again by its key once the list has
    // been refilled.
    const QString key = SelectedKey();
    InhibitGuard inhibit(this);
    try {
        const QString type = GetSelectedItemType();
        // Copied before the dialog opens, so that the dialog and the valuation query work on the
        // same account even if the selection changes meanwhile.
        const int account = m_activeSelectionTransactionAccount;
        frmRevaluation dialog(window());
        dialog.Display(m_activeSelectionID, type, account, GetSelectedAssetDisplayName());
        double amount = 0;
        QDateTime when;
        if (frmMain* main = frmMain::instance())
            if (QWidget* transactions = main->UserForm(QStringLiteral("Transactions"))) {
                int status = 0;
                // The date and amount are passed as references and filled in by the called method.
                // The argument types must match its signature exactly, the reference signs
                // included, or the call is not made.
                QMetaObject::invokeMethod(transactions, "GetLatestValuationData", Q_RETURN_ARG(int, status), Q_ARG(int, account),
                                          Q_ARG(QDateTime&, when), Q_ARG(double&, amount));
            }
        ctl<QLineEdit>("txtInputCurrentValue")->setText(plainNumber(amount));
    } catch (const qm::QmError& e) {
        qm::shell::ReportError(QStringLiteral("A problem occurred in revalue in form frmUserAssets ") + e.description(), -1, true);
    }
    // The guard lives until the method returns, which is after the refresh below, so the hold is
    // lifted by hand here. The guard clearing it once more at the end changes nothing.
    SetRefreshInhibit(false);
    RefreshData(QString(), false, true, QVariantMap());
    if (!key.isEmpty())
        selectRow(key);
}

// Returns 2 when the list is empty or has no model, otherwise the print routine's own result. The
// button's connection drops that value, so it matters only to a direct caller.
int frmUserAssets::cmdPrintCorrespondence_Click()
{
    auto* view = ctl<QTreeView>("lstCorrespondence");
    if (!view->model() || view->model()->rowCount() == 0) {
        qm::MessageOK(QStringLiteral("No data to display"), QStringLiteral("There is no correspondence in the list to print!"));
        return 2;
    }
    CPrintListView printer;
    qm::ItemViewList list(view);
    // Nothing is reported: a cancelled printer dialog is the user's own choice.
    return modFormUtility::PrintListView(qm::shell::MainPrintHost(), ctl<QLabel>("lblCorrespondenceLabel")->text(), list, nullptr, printer,
                                         true, true, true, false, false);
}

// Prints the register list under the current page title. A failure is told to the user here and
// the method still returns 0, so a caller cannot learn from the result whether the printing
// worked.
int frmUserAssets::PrintUserForm()
{
    CPrintListView printer;
    qm::ItemViewList list(m_list);
    const int result = modFormUtility::PrintListView(qm::shell::MainPrintHost(), lblPageTitle->text(), list, nullptr, printer, true, true,
                                                     true, false, false);
    if (result != 0)
        qm::MessageOK(QStringLiteral("A problem has occurred"), QStringLiteral("A problem occurred in whilst trying to print ") +
                                                                   QStringLiteral("frmUserAssets") + QStringLiteral(". Error code was: ") +
                                                                   QString::number(result));
    return 0;
}

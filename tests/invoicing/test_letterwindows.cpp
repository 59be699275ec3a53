// The letter windows as a user meets them: the real main window at 1024x700 with the real contact page and
// asset register, reached by toolbar clicks; what the user typed reaches the letter; the letter selector
// shows whole and answers the mouse; the standing-order command fills the staged template with the owner's
// bank details.
#include "lettertest.h"

#include "mainwindowfixture.h"

#include "contacts/frmnavbarcontacts.h"
#include "contacts/frmusercontacts.h"
#include "controls/vbuflattextbutton.h"
#include "frmletterselector.h"
#include "lists/controlroutines.h"
#include "properties/frmuserassets.h"
#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"
#include "settings/templatesfolder.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeView>

namespace qm::letters::test {
namespace {

using namespace qm::shell::test;

// Every visible control of a window lies inside the control that holds it and shows its text whole, and
// the window lies on the screen.
void expectShowsWhole(QWidget* window)
{
    ASSERT_TRUE(window->isVisible());
    if (QScreen* screen = window->screen())
        EXPECT_TRUE(screen->availableGeometry().contains(window->geometry())) << window->objectName().toStdString();
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || c->isWindow())
            continue;
        const QString name = c->objectName().isEmpty() ? QString::fromLatin1(c->metaObject()->className()) : c->objectName();
        EXPECT_TRUE(c->parentWidget()->rect().contains(c->geometry())) << name.toStdString();
        if (auto* label = qobject_cast<QLabel*>(c); label && !label->text().isEmpty()) {
            if (label->wordWrap())
                EXPECT_GE(label->height(), label->heightForWidth(label->width())) << name.toStdString();
            else
                EXPECT_GE(label->width(), label->minimumSizeHint().width()) << name.toStdString();
        }
    }
}

// Whether the user can see a control of the main window to click it.
bool onScreen(QWidget* control, QWidget* window)
{
    return control->isVisible() && window->rect().contains(QRect(control->mapTo(window, QPoint(0, 0)), control->size()));
}

void leftClick(QWidget* w, const QPoint& at)
{
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at);
}
void leftClick(QWidget* w)
{
    leftClick(w, w->rect().center());
}

class LetterWindowTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        pageMaker = [](const QString& key) -> qm::shell::SectionPage* {
            if (key == QLatin1String("Contacts"))
                return new qm::contacts::frmUserContacts;
            if (key == QLatin1String("Properties and Assets"))
                return new frmUserAssets;
            return nullptr;
        };
        MainWindowTest::SetUp();
        ASSERT_FALSE(freshDataFile().isEmpty());
        qm::test::attachDataFile(db, folder());
        gDBAccess = &db;
        rates.setWrkConn(&db);
        rates.setHomeCurrency(24);
        rates.LoadExchangeRates();
        gExRate = &rates;
        gDataFilePath = folder() + QLatin1Char('/');
        gDataFileName = QStringLiteral("qm.mdb");
        gDefaultDBPath = folder() + QLatin1Char('/');
        gDefaultCurrency = 24;
        setNow(QDateTime(QDate(2024, 4, 10), QTime(9, 30)));
        // The staged program folder's templates, as the default data folder holds them.
        const QString staged = qm::test::stageDir() + QStringLiteral("/Data/Templates");
        QDir().mkpath(qm::shell::TemplatesFolder());
        for (const QString& name : QDir(staged).entryList(QDir::Files))
            QFile::copy(staged + QLatin1Char('/') + name, qm::shell::TemplatesFolder() + name);

        window->resize(1024, 700);
        window->show();
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        gExRate = nullptr;
        gDBAccess = nullptr;
        gDataFilePath.clear();
        gDataFileName.clear();
        gDefaultDBPath.clear();
        MainWindowTest::TearDown();
        db.Disconnect();
    }

    void run(const QString& sql, const QVariantList& params = {}) { ASSERT_EQ(db.RunCommand(sql, params), 0) << sql.toStdString(); }
    QVariant scalar(const QString& sql, const QVariantList& params = {})
    {
        if (db.RunCommand(sql, params) != 0 || db.RecordSet()->Eof())
            return QVariant();
        return db.RecordSet()->Fields(0);
    }
    // A toolbar button, clicked.
    void toolbar(const char* button)
    {
        QAction* action = window->findChild<QAction*>(QStringLiteral("tbrNav_") + QLatin1String(button));
        ASSERT_TRUE(action) << button;
        QWidget* w = window->Toolbar()->widgetForAction(action);
        ASSERT_TRUE(w && onScreen(w, window.get())) << button;
        leftClick(w);
    }
    // A row of a page's list, clicked on its second column.
    void clickRow(QTreeView* list, int row)
    {
        ASSERT_TRUE(list && onScreen(list, window.get()));
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        ASSERT_TRUE(cell.isValid());
        leftClick(list->viewport(), cell.center());
    }
    void clickTab(QTabWidget* tabs, int index)
    {
        ASSERT_TRUE(tabs);
        leftClick(tabs->tabBar(), tabs->tabBar()->tabRect(index).center());
        ASSERT_EQ(tabs->currentIndex(), index);
    }
    // Answers the letter selector with real clicks on `entry` and "Select", after checking it shows whole.
    void chooseInSelector(const QString& entry)
    {
        dialogs->setHandler([this, entry](const qm::DialogRequest& r) -> qm::DialogAnswer {
            if (r.kind != QLatin1String("frmLetterSelector")) {
                if (r.kind == QLatin1String("open-document"))
                    openedDocuments << r.text;
                else
                    others << r.kind + QLatin1Char('|') + r.title + QLatin1Char('|') + r.text;
                return {r.defaultAnswer};
            }
            auto* form = qobject_cast<frmLetterSelector*>(r.extra.value(QStringLiteral("form")).value<QObject*>());
            if (!form || selectorShown++ > 0)
                return {QVariant(), true};
            form->show();
            expectShowsWhole(form);
            auto* list = form->findChild<QListView*>(QStringLiteral("lstTemplates"));
            const int row = form->Entries().indexOf(entry);
            EXPECT_GE(row, 0) << form->Entries().join(',').toStdString();
            if (row < 0)
                return {QVariant(), true};
            leftClick(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
            leftClick(form->findChild<vbuFlatTextButton*>(QStringLiteral("cmdSelect")));
            return {QVariant(), false};
        });
    }

    clsADOAccess db;
    clsExchangeRates rates;
    int selectorShown = 0;
    QStringList openedDocuments;
    QStringList others;
};

TEST_F(LetterWindowTest, ALetterToAContactCarriesWhatTheUserTyped)
{
    run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, Title, LastName) VALUES (5, 'Ann Shaw', 'Mrs', 'Shaw')"));
    toolbar("Home");
    toolbar("Contacts");
    auto* page = qobject_cast<qm::contacts::frmUserContacts*>(window->UserForm(QStringLiteral("Contacts")));
    auto* bar = qobject_cast<qm::contacts::frmNavbarContacts*>(window->NavBar(QStringLiteral("Contacts")));
    ASSERT_TRUE(page && bar);
    ASSERT_EQ(window->GetActiveUserForm(), QStringLiteral("Contacts"));

    // Without a contact chosen, "Send letter" says so.
    QLabel* sendLetter = bar->lblSideBarActions().value(8);
    ASSERT_TRUE(sendLetter && onScreen(sendLetter, window.get()));
    leftClick(sendLetter, QPoint(2, 2));
    EXPECT_EQ(selectorShown, 0);

    // The user picks the contact, types the address and saves it.
    clickRow(page->findChild<QTreeView*>(QStringLiteral("lstContacts")), 0);
    auto* address = page->findChild<QLineEdit*>(QStringLiteral("txtInputAddress1"));
    ASSERT_TRUE(address && onScreen(address, window.get()));
    leftClick(address);
    ASSERT_EQ(QApplication::focusWidget(), address);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1 High & <Low> St"));
    auto* postcode = page->findChild<QLineEdit*>(QStringLiteral("txtInputPostcode"));
    leftClick(postcode);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("LS1 1AA"));
    vbuFlatTextButton* update = nullptr;
    for (auto* b : page->findChildren<vbuFlatTextButton*>(QStringLiteral("cmdUpdate")))
        if (b->isVisible())
            update = b;
    ASSERT_TRUE(update && onScreen(update, window.get()));
    leftClick(update);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Address1 FROM tblContacts WHERE ContactID=5")).toString(), QStringLiteral("1 High & <Low> St"));

    // "Send letter" in the side bar opens the selector on the templates' folder; the chosen template is merged.
    chooseInSelector(QStringLiteral("Letter.docx"));
    leftClick(sendLetter, QPoint(2, 2));
    EXPECT_EQ(selectorShown, 1);
    ASSERT_EQ(openedDocuments.size(), 1) << others.join('\n').toStdString();
    const QString document = openedDocuments.first();
    EXPECT_EQ(document, folder() + QStringLiteral("/Documents/Letter - Ann Shaw - 2024-04-10.docx"));
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("Address1")), QStringLiteral("1 High & <Low> St"));
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("PostCode")), QStringLiteral("LS1 1AA"));
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("Title")), QStringLiteral("Mrs"));
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("LastName")), QStringLiteral("Shaw"));

    // The page's own "Letter" button does the same; the .odt template too.
    selectorShown = 0;
    chooseInSelector(QStringLiteral("Letter.odt"));
    vbuFlatTextButton* letter = nullptr;
    for (auto* b : page->findChildren<vbuFlatTextButton*>(QStringLiteral("cmdContactAction")))
        if (b->property("Index").toInt() == 2)
            letter = b;
    ASSERT_TRUE(letter && onScreen(letter, window.get()));
    leftClick(letter);
    ASSERT_EQ(openedDocuments.size(), 2) << others.join('\n').toStdString();
    EXPECT_EQ(odfBookmarkText(openedDocuments.last(), QStringLiteral("Address1")), QStringLiteral("1 High & <Low> St"));
    EXPECT_TRUE(others.isEmpty()) << others.join('\n').toStdString();
}

TEST_F(LetterWindowTest, TheStandingOrderLetterCarriesTheOwnersBankDetails)
{
    run(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName, BankName, BankBranch, BankSortCode, BankAccountNumber) VALUES "
                       "(5, 'Tom Tenant', 'Tenant Bank', 'Leeds', '11-22-33', '11112222'), "
                       "(8, 'Olive Owner', 'Owner Bank', 'York', '44-55-66', '33334444')"));
    run(QStringLiteral("INSERT INTO tblAgreements (AgreementID, Signatory1ContactID, AgreementActive, StartDate, PaymentsPerYear, RentalAmount) "
                       "VALUES (3, 5, 1, ?, 12, 725)"),
        {qm::toOleDate(QDate(2024, 1, 1))});
    run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName, AgreementID, OwnerID, Currency, Active) "
                       "VALUES (7, '51 The Avenue', 3, 8, 24, 1)"));
    toolbar("Home");
    toolbar("Assets");
    auto* page = qobject_cast<frmUserAssets*>(window->UserForm(QStringLiteral("Properties and Assets")));
    ASSERT_TRUE(page);
    clickRow(page->findChild<QTreeView*>(QStringLiteral("lstProperties")), 0);
    clickTab(page->findChild<QTabWidget*>(QStringLiteral("tabInputSelection")), 4);
    clickTab(page->findChild<QTabWidget*>(QStringLiteral("tabCurTenant")), 3);
    auto* standingOrder = page->findChild<vbuFlatTextButton*>(QStringLiteral("cmdSendStandingOrder"));
    ASSERT_TRUE(standingOrder && onScreen(standingOrder, window.get()));
    chooseInSelector(QString());
    leftClick(standingOrder);

    EXPECT_EQ(selectorShown, 0) << "the command names its template";
    ASSERT_EQ(openedDocuments.size(), 1) << others.join('\n').toStdString();
    const QString document = openedDocuments.first();
    EXPECT_EQ(document, folder() + QStringLiteral("/Documents/Standing Order Setup - Tom Tenant - 2024-04-10.docx"));
    const struct {
        const char* bookmark;
        const char* text;
    } expected[] = {
        {"LandlordDisplayName", "Olive Owner"}, {"LandlordBankName", "Owner Bank"},  {"LandlordBankBranch", "York"},
        {"LandlordBankSortCode", "44-55-66"},   {"LandlordBankAccNum", "33334444"}, {"TenantBankName", "Tenant Bank"},
        {"TenantBankSortCode", "11-22-33"},     {"TenantBankAccNum", "11112222"},   {"RentAmount", "£725"},
        {"RentFrequency", "Monthly"},
    };
    for (const auto& e : expected)
        EXPECT_EQ(wordBookmarkText(document, QLatin1String(e.bookmark)), QString::fromUtf8(e.text)) << e.bookmark;
    EXPECT_EQ(wordBookmarkText(document, QStringLiteral("RentDue")), QLocale().toString(QDate(2024, 4, 1), QLocale::LongFormat));
    EXPECT_TRUE(others.isEmpty()) << others.join('\n').toStdString();
}

} // namespace
} // namespace qm::letters::test

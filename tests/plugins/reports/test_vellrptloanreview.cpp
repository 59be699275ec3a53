// The loan review "RptVellLoanRpt.LoanRpt", opened from the loans side bar and the report browser in the
// loaded main window: its rows, ratios and filters, the failure rule, the document shown under "Show me what
// will be sent...", and sending it to an advisor through the desktop's mail composer (a stand-in xdg-email on
// the PATH that records its arguments), and its print.
#include "reportpagefixture.h"

#include "reportcontrol.h"
#include "reportrowmodel.h"

#include "clock.h"
#include "dialogs/messagedialogs.h"
#include "qmflbutton.h"
#include "qmglobal.h"
#include "qmhltxt.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QToolBar>
#include <QToolButton>
#include <QXmlStreamReader>

#include <map>

namespace qm::reports::test {
namespace {

// Both the advisor's address and the partner list are read below this key, so the fixture and the
// address test must write to it before the send window is opened.
const QString kSettingsKey = qm::kProgramRegistryKey + QStringLiteral("\\Plugins\\VellRptLoanReview");

// One row of tblLoans with defaults for a plain active loan. An id of 0 means not attached, so a
// loan with all three ids at 0 lands under "OTHER LOANS". As the expected rows show, nature 2
// prints Fixed "Y" and 1 prints "N"; styles 1 and 3 print Int Only "Y" and 2 prints "N". The tests
// use designated initialisers, so callers must name the fields in the order declared here.
struct Loan {
    QString name;
    double amount = 0;
    int propertyId = 0;
    int assetId = 0;
    int portfolioId = 0;
    // A fraction, not a percentage: 0.05 is shown as "5.00%" in the rows and written as a
    // four-decimal fraction in the document.
    double rate = 0.05;
    int nature = 1;
    int style = 2;
    bool active = true;
    QString notes = QString();
    int ownerId = 0;
};

// Runs the real review in the main window while two outside parties are replaced: the mail
// composer by a script found through PATH, and the dialogs by a handler that hands each form to a
// callback. Tests fill the data first, then open the review, then register what to do with a form
// before clicking the button that opens it.
class LoanReviewTest : public ReportPageTest {
protected:
    void SetUp() override
    {
        ReportPageTest::SetUp();
        // A fatal assertion in the base SetUp leaves only that function, so without this check the
        // lines below would go on with a window or data file that may not exist.
        if (HasFatalFailure())
            return;
        // The desktop's mail composer: records its arguments (NUL-separated) and answers with QM_TEST_MAIL_EXIT.
        QDir().mkpath(path("bin"));
        // The script ends each argument with a NUL instead of a line break, so an argument that
        // itself holds line ends, such as the mail body, is still read back as one item.
        QFile composer(path("bin/xdg-email"));
        ASSERT_TRUE(composer.open(QIODevice::WriteOnly));
        composer.write("#!/bin/sh\nprintf '%s\\0' \"$@\" > \"$QM_TEST_MAIL_ARGS\"\nexit \"${QM_TEST_MAIL_EXIT:-0}\"\n");
        composer.close();
        // The execute bit is what lets a search of the PATH accept the script as a program. The
        // file is closed first so that its whole text is on disk before anything can start it.
        composer.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Kept for TearDown. The test directory goes in front of the existing PATH, so the script
        // wins over an installed xdg-email while the shell's other programs stay reachable.
        m_path = qgetenv("PATH");
        qputenv("PATH", path("bin").toLocal8Bit() + ':' + m_path);
        qputenv("QM_TEST_MAIL_ARGS", mailArgsFile().toLocal8Bit());
        // The environment belongs to the process, not to one test. An exit code left by a test of
        // refused mail would otherwise make later sends fail; unset, the script exits with 0.
        qunsetenv("QM_TEST_MAIL_EXIT");
        qm::RegistryStore::instance().writeInstallationValue(HKEY_LOCAL_MACHINE, kSettingsKey, QStringLiteral("AdvisorMailAddress"),
                                                             1, QStringLiteral("advisor@example.org"));
        // The one partner that the send window is expected to list, so lstPartners must hold
        // exactly one entry.
        qm::RegistryStore::instance().writeInstallationValue(HKEY_LOCAL_MACHINE, kSettingsKey, QStringLiteral("Partner1"), 1,
                                                             QStringLiteral("Harbour Mortgages - 01632 960001"));
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Forms are recognised by the "form" value in the request and are worked by the callback
        // for their kind, inside the request itself. Plain message boxes take the next queued
        // answer, or their own default once the queue is empty. When a test queues one Yes, the
        // first question uses it and the "details have been sent" box that follows gets its
        // default.
        dialogs->setHandler([this](const qm::DialogRequest& r) {
            if (QObject* form = r.extra.value(QStringLiteral("form")).value<QObject*>()) {
                const auto use = onForm.find(r.kind);
                // A form without a callback is still answered, just not touched. The second half
                // of the test matters because calling an empty std::function throws.
                if (use != onForm.end() && use->second)
                    use->second(qobject_cast<QDialog*>(form));
                return qm::DialogAnswer{QVariant(), true};
            }
            if (!answers.isEmpty())
                return qm::DialogAnswer{answers.takeFirst()};
            return qm::DialogAnswer{r.defaultAnswer};
        });
    }
    void TearDown() override
    {
        // Tests may point PATH at a directory that does not exist or leave a German default locale
        // behind. Both are process-wide, so they are put back here before the next test runs.
        qputenv("PATH", m_path);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        ReportPageTest::TearDown();
    }

    QString mailArgsFile() const { return path("mail-args"); }
    // Reads back what the composer script recorded, or an empty list if the script has not run
    // since the file was last removed. Tests that send more than once remove the file first, so
    // that old arguments cannot pass for new ones.
    QStringList mailArgs() const
    {
        QFile f(mailArgsFile());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList args = QString::fromUtf8(f.readAll()).split(QLatin1Char('\0'));
        // A NUL follows the last argument too, so two arguments split into three pieces, the third
        // empty. Only that last piece is dropped; an empty argument in the middle stays visible.
        if (!args.isEmpty() && args.last().isEmpty())
            args.removeLast();
        return args;
    }
    QString sentFile() const { return folder() + QStringLiteral("/private/QMLoanReview.xml"); }

    // Returns the new PropertyID, from which tests build the row key: id 1 is the row "PROP1". An
    // ownerId of 0 leaves the property without an owner, so it drops out as soon as a particular
    // owner is chosen.
    int addProperty(const QString& name, double value, bool active = true, int ownerId = 0)
    {
        return db.AddRecord({"PropertyName", "CurrentValue", "Currency", "Active", "OwnerID"}, {name, value, kPounds, active, ownerId},
                            "tblProperties", "PropertyID");
    }
    // Returns the new AssetID; the row key is "ASSE" followed by it.
    int addAsset(const QString& name, double value)
    {
        return db.AddRecord({"AssetName", "CurrentValue", "Currency", "Active"}, {name, value, kPounds, true}, "tblAssets", "AssetID");
    }
    // Field names and values are matched by position, so a new column has to be added at the same
    // place in both lists. The returned LoanID gives the row key "LOAN" plus the number.
    int addLoan(const Loan& l)
    {
        return db.AddRecord({"DisplayName", "AmountOutstanding", "PropertyID", "AssetID", "PortfolioID", "InterestRate",
                             "InterestNature", "LoanStyle", "Active", "Notes", "Currency", "OwnerID"},
                            {l.name, l.amount, l.propertyId, l.assetId, l.portfolioId, l.rate, l.nature, l.style, l.active, l.notes,
                             kPounds, l.ownerId},
                            "tblLoans", "LoanID");
    }
    // Writes the portfolio and one contents record per property, with the asset and loan ids at 0.
    // A loan taken by the portfolio itself is not listed here: it carries the portfolio's id in
    // its own PortfolioID field.
    int addPortfolio(const QString& name, const QList<int>& propertyIds)
    {
        const int id = db.AddRecord({"PortfolioName"}, {name}, "tblPortfolioList", "PortfolioID");
        for (int p : propertyIds)
            db.AddRecord({"PortfolioID", "PropertyID", "AssetID", "LoanID"}, {id, p, 0, 0}, "tblPortfolioContents", "RecordID");
        return id;
    }
    // "Elm Cottage" worth 100,000 with one loan.
    void elmCottageWithOneLoan()
    {
        elm = addProperty("Elm Cottage", 100000);
        // 60,000 owed on 100,000 gives the "60% LTV" that the first test expects.
        addLoan({.name = "Elm mortgage", .amount = 60000, .propertyId = elm, .rate = 0.05, .nature = 2, .style = 1});
    }

    QWidget* openFromBrowser() { return clickBrowserNode(QStringLiteral("VellRptLoanReview")); }
    ReportRowModel* rows() const { return reportRows(); }
    // The cells of the row with that key, "|"-joined in column order.
    QString cells(const QString& key) const { return reportRowCells(key, {"TITLE", "ITEM", "VALUE", "FIXED", "RATE", "INTONLY"}); }
    // A choice in a filter list made with the keyboard on the list itself.
    void choose(const char* combo, const QString& text) { chooseInReportCombo(combo, text); }

    // The send window as the user meets it: shown, active, fields reached by mouse clicks, text typed.
    static void showForm(QDialog* form)
    {
        // The dialog handler gets the form before it is on screen, so the callback has to show it.
        // Activating it matters as well, because QApplication::focusWidget() reports the focus of
        // the active window, and the typing relies on that.
        form->show();
        form->activateWindow();
        QApplication::setActiveWindow(form);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form));
    }
    // Clicks the field and then types into whatever widget has taken the focus, so a field that
    // cannot be reached with the mouse fails the test rather than being filled from behind.
    static void type(QDialog* form, const char* field, const QString& text)
    {
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(field));
        ASSERT_NE(w, nullptr) << field;
        // A QPlainTextEdit is a scroll area whose mouse events arrive at its viewport, so a click
        // on the outer widget would not reach the text.
        if (auto* edit = qobject_cast<QPlainTextEdit*>(w))
            clickWidget(edit->viewport());
        else
            clickWidget(w);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        for (const QChar c : text) {
            // keyClick takes a single char, which cannot carry a letter beyond ASCII. Such letters
            // are sent as a key event without a known key, with the letter as its text.
            if (c.unicode() < 0x80)
                QTest::keyClick(focused, c.toLatin1());
            else
                QTest::sendKeyEvent(QTest::Click, focused, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Fills the fields from first name to e-mail and leaves the comments and the title alone, so
    // the document then shows an empty Comments element and the default title "Mr". The e-mail and
    // last name can be replaced to try the field checks.
    static void fillAll(QDialog* form, const QString& email = QStringLiteral("ann@example.org"),
                        const QString& lastName = QStringLiteral("Example"))
    {
        type(form, "txtFirstName", QStringLiteral("Ann"));
        type(form, "txtLastName", lastName);
        type(form, "txtHouseNumber", QStringLiteral("12"));
        type(form, "txtPostCode", QStringLiteral("AB1 2CD"));
        type(form, "txtPhone", QStringLiteral("01632 960123"));
        type(form, "txtEmail", email);
    }
    static void click(QDialog* form, const char* name)
    {
        QWidget* w = form->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        clickWidget(w);
    }
    // "Reduce your loan costs" clicked; `use` works the send window while it is up.
    void openSendWindow(const std::function<void(QDialog*)>& use)
    {
        // The entry must be in place before the click, because the form is opened and worked
        // inside that click; when this method returns, `use` has already run. The callback is held
        // by value since the entry stays in the map after the call, until the next openSendWindow
        // replaces it.
        onForm["frmSendToAdvisor"] = [use](QDialog* form) {
            showForm(form);
            use(form);
        };
        clickWidget(reportChild<QWidget>("cmdEmail"));
    }
    // "Show me what will be sent..." clicked in the send window: the preview's text.
    QString preview(QDialog* form)
    {
        QString shown;
        onForm["frmInfoPreview"] = [&shown](QDialog* p) {
            shown = p->findChild<QPlainTextEdit*>(QStringLiteral("RichTextBox1"))->toPlainText();
            clickWidget(p->findChild<QWidget*>(QStringLiteral("cmdCancel")));
        };
        click(form, "cmdWhatWillBeSent");
        return shown;
    }
    // Gives "title|text" for each request of that kind made so far in the test, oldest first. The
    // list grows over repeated sends, which is why loops look at last() or compare the size with
    // the round number.
    QStringList titlesAsked(const char* kind) const
    {
        QStringList out;
        for (const qm::DialogRequest& r : dialogs->requests())
            if (r.kind == QLatin1String(kind))
                out << r.title + QLatin1Char('|') + r.text;
        return out;
    }

    // Keyed by the request's kind, such as "frmSendToAdvisor". A callback may add an entry for a
    // further form while it runs, as the privacy and preview steps do from inside the send window.
    std::map<QString, std::function<void(QDialog*)>> onForm;
    // Answers for message boxes without a form, used up from the front.
    QVariantList answers;
    // The id of "Elm Cottage", set by each test that adds it.
    int elm = 0;

private:
    // The PATH as it was before the composer's directory was put in front.
    QByteArray m_path;
};

TEST_F(LoanReviewTest, TheLoansSideBarOpensTheReviewOnTheReportsPageWithEveryNamedControl)
{
    elmCottageWithOneLoan();
    show(QStringLiteral("Loans"));
    // The link is taken by its place in the side bar, so the text check on the following line
    // guards against the entries being reordered.
    QLabel* link = window->NavBar(QStringLiteral("Loans"))->lblSideBarActions().at(5);
    ASSERT_EQ(link->text(), "Get your loans reviewed");
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
    ASSERT_EQ(window->GetActiveUserForm(), "Reports");
    QWidget* review = report();
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->objectName(), "REPORT");
    EXPECT_STREQ(review->metaObject()->className(), "LoanRpt");
    EXPECT_EQ(reportChild<QLabel>("lblTitle")->text(), "Review your loans");
    for (const char* name : {"cmbAssets", "cmbOwner", "lvwReport", "lblTitle"})
        EXPECT_NE(reportChild<QWidget>(name), nullptr) << name;
    QMFlButton* email = reportChild<QMFlButton>("cmdEmail");
    ASSERT_NE(email, nullptr);
    EXPECT_EQ(email->ButtonText(), "Reduce your loan costs");
    EXPECT_NE(reportChild<QMHLTxt>("cmdPrint"), nullptr);
    EXPECT_EQ(reportChild<QComboBox>("cmbAssets")->currentText(), "[All assets & properties]");
    EXPECT_EQ(reportChild<QComboBox>("cmbOwner")->currentText(), "[Any]");
    // The data file starts without properties, so the first one added has id 1 and its row can be
    // named directly.
    EXPECT_EQ(cells("PROP1"), "Elm Cottage|60% LTV|£100,000|||");

    // The browser's entry and the three windows with their controls.
    QStandardItem* node = reportBrowser()->Node("VellRptLoanReview");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->text(), "Review your loans");
    EXPECT_EQ(node->parent()->text(), "Valuation, loan and list reports");
    // The checks on the privacy window sit in a callback, which would pass in silence if the
    // window never opened. This flag proves that it ran.
    bool privacyShown = false;
    openSendWindow([&](QDialog* form) {
        EXPECT_EQ(form->windowTitle(), "Send my portfolio information to an advisor");
        for (const char* name : {"txtFirstName", "txtLastName", "txtHouseNumber", "txtPostCode", "txtPhone", "txtEmail", "txtComments",
                                 "cmbTitle", "lstPartners", "cmdSend", "cmdCancel", "cmdWhatWillBeSent", "cmdPrivacy"})
            EXPECT_NE(form->findChild<QWidget*>(QString::fromLatin1(name)), nullptr) << name;
        EXPECT_EQ(form->findChild<QComboBox*>("cmbTitle")->currentText(), "Mr");
        QListWidget* partners = form->findChild<QListWidget*>("lstPartners");
        ASSERT_EQ(partners->count(), 1);
        EXPECT_EQ(partners->currentItem()->text(), "Harbour Mortgages - 01632 960001");
        // Tab goes through the fields in the form's order, the title last.
        click(form, "txtFirstName");
        // The name is noted before each Tab, so eight rounds give the eight fields starting with
        // the one that was clicked. A field missing from the chain, or an extra stop, shifts all
        // the names after it.
        QStringList order;
        for (int i = 0; i < 8; ++i) {
            order << QApplication::focusWidget()->objectName();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        EXPECT_EQ(order, QStringList({"txtFirstName", "txtLastName", "txtHouseNumber", "txtPostCode", "txtPhone", "txtEmail",
                                      "txtComments", "cmbTitle"}));
        // Registered while the send window is up and before cmdPrivacy is clicked, since the click
        // runs the callback at once.
        onForm["frmPrivacy"] = [&](QDialog* privacy) {
            privacyShown = true;
            EXPECT_EQ(privacy->windowTitle(), "Privacy of your information");
            auto* text = privacy->findChild<QPlainTextEdit*>("Text1");
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(text->toPlainText().contains("What gets sent and how"));
            EXPECT_TRUE(text->toPlainText().contains("More questions?"));
            showForm(privacy);
            click(privacy, "cmdCancel");
            EXPECT_FALSE(privacy->isVisible());
        };
        click(form, "cmdPrivacy");
        click(form, "cmdCancel");
        EXPECT_FALSE(form->isVisible());
    });
    EXPECT_TRUE(privacyShown);
    // Opening the window, reading the privacy text and cancelling must not start the mail
    // composer; a recorded argument file would show that it had been.
    EXPECT_FALSE(QFileInfo::exists(mailArgsFile()));
}

// Covers the ratio of a holding with several loans, with none and without a value, and which
// inactive records are left out. An inactive loan still appears under its active property ("Barn
// loan"), while an inactive property ("Sold House") and an inactive loan attached to nothing ("Old
// loan") have no row.
TEST_F(LoanReviewTest, HoldingsLoansRatiosAndOtherLoans)
{
    // Gives the owner list an entry besides "[Any]", so the key presses near the end of the test
    // have somewhere to move to.
    db.AddRecord({"DisplayName"}, {"Ann Owner"}, "tblContacts", "ContactID");
    elm = addProperty("Elm Cottage", 100000);
    const int fixedIo = addLoan({.name = "Fixed IO", .amount = 30000, .propertyId = elm, .rate = 0.05, .nature = 2, .style = 1});
    const int styleThree = addLoan({.name = "Style three", .amount = 45000, .propertyId = elm, .rate = 0.0451, .style = 3});
    const int bare = addProperty("Bare Field", 50000);
    const int barn = addProperty("Derelict Barn", 0);
    const int barnLoan = addLoan({.name = "Barn loan", .amount = 10000, .propertyId = barn, .active = false});
    addProperty("Sold House", 90000, false);
    const int boat = addAsset("Boat", 20000);
    const int car = addLoan({.name = "Car loan", .amount = 5000, .rate = 0.0449, .style = 2});
    addLoan({.name = "Old loan", .amount = 7000, .active = false});

    ASSERT_NE(openFromBrowser(), nullptr);
    auto k = [](const char* word, int id) { return QString::fromLatin1(word) + QString::number(id); };
    // The complete list fixes both the content and the order: each section heading stands between
    // two spacers, holdings follow in the order they were added, and each holding's loans come
    // directly below it.
    EXPECT_EQ(rows()->Keys(), QStringList({"BLANK1", "PROPTITLE", "BLANK2", k("PROP", elm), k("LOAN", fixedIo), k("LOAN", styleThree),
                                           k("PROP", bare), k("PROP", barn), k("LOAN", barnLoan), "BLANK3", "ASSTITLE", "BLANK4",
                                           k("ASSE", boat), "BLANK5", "UNASSOCTITLE", "BLANK6", k("LOAN", car)}));
    // The heading's VALUE cell holds a single blank rather than nothing, hence the space between
    // the bars.
    EXPECT_EQ(cells("PROPTITLE"), "PROPERTIES|| |||");
    // Both loans count: 30,000 + 45,000 = 75,000 on a value of 100,000, which is 75%.
    EXPECT_EQ(cells(k("PROP", elm)), "Elm Cottage|75% LTV|£100,000|||");
    EXPECT_EQ(cells(k("LOAN", fixedIo)), "|Fixed IO|£30,000|Y|5.00%|Y");
    EXPECT_EQ(cells(k("LOAN", styleThree)), "|Style three|£45,000|N|4.51%|Y");
    EXPECT_EQ(cells(k("PROP", bare)), "Bare Field|(owned outright)|£50,000|||");
    // With a value of 0 no ratio can be worked out, so the row carries this text instead, although
    // the barn has a loan of 10,000.
    EXPECT_EQ(cells(k("PROP", barn)), "Derelict Barn|<no valuation>|£0|||");
    EXPECT_EQ(cells(k("LOAN", barnLoan)), "|Barn loan|£10,000|N|5.00%|N");
    EXPECT_EQ(cells(k("ASSE", boat)), "Boat|(owned outright)|£20,000|||");
    EXPECT_EQ(cells(k("LOAN", car)), "|Car loan|£5,000|N|4.49%|N");

    const int heading = rows()->Find("UNASSOCTITLE");
    EXPECT_EQ(rows()->Text(heading, "TITLE"), "OTHER LOANS");
    EXPECT_EQ(rows()->Colour(heading, "TITLE"), QColor(0, 0, 255));
    EXPECT_TRUE(rows()->Bold(heading, "TITLE"));
    const int holding = rows()->Find(k("PROP", elm));
    EXPECT_TRUE(rows()->Bold(holding, "TITLE"));
    EXPECT_EQ(rows()->Colour(holding, "VALUE"), QColor(0, 0, 0));
    // Loan amounts are red and not bold, holdings black and bold, so the reader can tell what is
    // owed from what is owned.
    EXPECT_EQ(rows()->Colour(rows()->Find(k("LOAN", car)), "VALUE"), QColor(255, 0, 0));
    EXPECT_FALSE(rows()->Bold(rows()->Find(k("LOAN", car)), "ITEM"));

    // A failed rebuild: the host's box, the description ending in two blanks and "0", no TaskComplete.
    QWidget* review = report();
    // Dropped only after the review has been shown once, so it is the rebuild that fails and not
    // the opening. The result 0 confirms that the table is really gone.
    ASSERT_EQ(db.RunCommand("DROP TABLE tblLoans"), 0);
    // The spies use the string form of the signals because the review is held here as a plain
    // QWidget, whose class does not declare them.
    QSignalSpy complete(review, SIGNAL(TaskComplete()));
    QSignalSpy error(review, SIGNAL(PluginError(int, QString, QString, bool)));
    choose("cmbOwner", "[Any]");
    QComboBox* owner = reportChild<QComboBox>("cmbOwner");
    // Choosing the entry already shown need not count as a change. Moving one up and one down
    // changes the selection and so makes the review rebuild.
    QTest::keyClick(owner, Qt::Key_Up);
    QTest::keyClick(owner, Qt::Key_Down);
    EXPECT_EQ(complete.count(), 0);
    // At least one, not exactly one: each change of the filter may start a rebuild of its own and
    // fail again.
    ASSERT_GE(error.count(), 1);
    EXPECT_TRUE(error.first().at(1).toString().endsWith("  0")) << error.first().at(1).toString().toStdString();
    EXPECT_EQ(error.first().at(2).toString(), "Sub: Display");
    // After a failure the old rows must not stay on screen as though they matched the filter.
    EXPECT_FALSE(reportChild<QWidget>("lvwReport")->isVisible());
}

// Without a portfolio chosen, inactive holdings are hidden; within one they are listed, as "Old
// Mill" shows. The portfolio's own loans are stricter: "Inactive facility" gets no row, which the
// row count further down confirms.
TEST_F(LoanReviewTest, APortfolioListsItsInactiveHoldingsAndItsOwnLoansAndTheOwnerNarrowsEverySection)
{
    const int ann = db.AddRecord({"DisplayName"}, {"Ann Owner"}, "tblContacts", "ContactID");
    db.AddRecord({"DisplayName"}, {"Bob Other"}, "tblContacts", "ContactID");
    elm = addProperty("Elm Cottage", 100000, true, ann);
    const int mill = addProperty("Old Mill", 80000, false);
    addProperty("Outside", 10000);
    const int north = addPortfolio("North", {elm, mill});
    // Tied to the portfolio and to no property, so it is listed under the other loans and does not
    // count towards any holding's ratio. Elm Cottage therefore stays "(owned outright)".
    const int portfolioLoan = addLoan({.name = "Portfolio facility", .amount = 20000, .portfolioId = north, .ownerId = ann});
    addLoan({.name = "Inactive facility", .amount = 1000, .portfolioId = north, .active = false});
    const int car = addLoan({.name = "Car loan", .amount = 5000});

    ASSERT_NE(openFromBrowser(), nullptr);
    QComboBox* assets = reportChild<QComboBox>("cmbAssets");
    // One portfolio plus the "all" entry. The portfolio comes first and "[All assets &
    // properties]" last, which is why a single Up key reaches "North" in the main window test.
    ASSERT_EQ(assets->count(), 2);
    EXPECT_EQ(assets->itemText(0), "North");
    EXPECT_NE(rows()->Find(QStringLiteral("LOAN%1").arg(car)), -1);

    choose("cmbAssets", "North");
    // The first display used BLANK1 to BLANK6, two for each of the three sections. The counter is
    // not reset, so the rebuild starts at 7.
    EXPECT_EQ(rows()->Key(0), "BLANK7") << "the spacers go on counting";
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(elm)), "Elm Cottage|(owned outright)|£100,000|||");
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(mill)), "Old Mill|(owned outright)|£80,000|||");
    // "Outside" is the third property added and belongs to no portfolio.
    EXPECT_EQ(rows()->Find("PROP3"), -1);
    EXPECT_EQ(cells(QStringLiteral("LOAN%1").arg(portfolioLoan)), "|Portfolio facility|£20,000|N|5.00%|N");
    EXPECT_EQ(rows()->Find(QStringLiteral("LOAN%1").arg(car)), -1);
    // Six spacers, three headings, two properties and one loan make 12. The assets section keeps
    // its heading and spacers although it is empty, and an extra loan would raise the count.
    EXPECT_EQ(rows()->Count(), 12);

    // Bob owns nothing, so both the property and the portfolio loan, which are Ann's, must go.
    choose("cmbOwner", "Bob Other");
    EXPECT_EQ(rows()->Find(QStringLiteral("PROP%1").arg(elm)), -1);
    EXPECT_EQ(rows()->Find(QStringLiteral("LOAN%1").arg(portfolioLoan)), -1);
    choose("cmbOwner", "Ann Owner");
    EXPECT_NE(rows()->Find(QStringLiteral("PROP%1").arg(elm)), -1);
    // "Old Mill" has no owner, so it is left out under Ann as well and comes back only with
    // "[Any]".
    EXPECT_EQ(rows()->Find(QStringLiteral("PROP%1").arg(mill)), -1);
    EXPECT_NE(rows()->Find(QStringLiteral("LOAN%1").arg(portfolioLoan)), -1);
    choose("cmbOwner", "[Any]");
    EXPECT_NE(rows()->Find(QStringLiteral("PROP%1").arg(mill)), -1);

    // Shown again: both lists back at their "all" entries, the rows as they were.
    const QStringList before = rows()->Keys();
    // The portfolio filter still stands at "North" here, so its return to the "all" entry is a
    // real change.
    report()->hide();
    report()->show();
    EXPECT_EQ(assets->currentText(), "[All assets & properties]");
    EXPECT_EQ(reportChild<QComboBox>("cmbOwner")->currentText(), "[Any]");
    // The keys include the spacer numbers, which rise with each rebuild. Equal keys therefore mean
    // that showing the page again resets the two lists without rebuilding the rows.
    EXPECT_EQ(rows()->Keys(), before);
}

// The document under "Show me what will be sent...", line by line, in the UK and with a German locale pinned.
TEST_F(LoanReviewTest, ThePreviewHoldsTheDocumentLineByLineWhateverTheLocale)
{
    elm = addProperty("Elm Cottage", 100000);
    // The amount and the rate have decimals on purpose: under the German locale a number formatted
    // with the default locale would read "60000,50" and the comparison would fail.
    addLoan({.name = "Elm mortgage", .amount = 60000.5, .propertyId = elm, .rate = 0.0525, .nature = 2, .style = 1});
    const QString currency = rates.GetDescription(kPounds);
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom), QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        // The review is closed and opened again so that it is built under the locale just set, not
        // under the one of the previous round.
        reportPage()->UnloadReport();
        ASSERT_NE(openFromBrowser(), nullptr);
        QString shown;
        openSendWindow([&](QDialog* form) {
            fillAll(form);
            shown = preview(form);
            // Twice in a row: the document once each time.
            EXPECT_EQ(preview(form), shown);
            click(form, "cmdCancel");
        });
        // Fields left empty become self-closing elements such as Comments and Notes. The empty
        // string at the end stands for the line break after the closing tag, since split() returns
        // the piece behind it too.
        const QStringList expected = {
            "<?xml version='1.0' encoding='windows-1252' standalone='yes'?>",
            "<qm.portfolio>",
            "   <Source>Quillmoor 2.0</Source>",
            "   <Title>Mr</Title>",
            "   <FirstName>Ann</FirstName>",
            "   <LastName>Example</LastName>",
            "   <HouseNumber>12</HouseNumber>",
            "   <PostCode>AB1 2CD</PostCode>",
            "   <Phone>01632 960123</Phone>",
            "   <Email>ann@example.org</Email>",
            "   <Comments/>",
            "   <PortfolioBaseCurrency>" + currency + "</PortfolioBaseCurrency>",
            "     <Property>",
            "          <Name>Elm Cottage</Name>",
            "          <LastValuation>100000.00</LastValuation>",
            "          <Loan>",
            "               <LoanName>Elm mortgage</LoanName>",
            "               <CurrentBalance>60000.50</CurrentBalance>",
            "               <InterestRate>0.0525</InterestRate>",
            "               <IsFixed>Y</IsFixed>",
            "               <InterestOnly>Y</InterestOnly>",
            "               <Notes/>",
            "          </Loan>",
            "     </Property>",
            "",
            "</qm.portfolio>",
            ""};
        EXPECT_EQ(shown.split('\n'), expected);
    }
}

// Compares the same data in two places. The preview is plain text that keeps any letter, while the
// file has to fit windows-1252 and replaces what that encoding lacks.
TEST_F(LoanReviewTest, TextsAreEscapedRatesRoundedAndTheFileIsWindows1252)
{
    elm = addProperty("Elm Cottage", 100000);
    // Rates keep four decimals, halves away from zero: 4.205 % and 4.20 %.
    addLoan({.name = "Up", .amount = 1, .propertyId = elm, .rate = 0.04205, .notes = "  Fix & save  "});
    // Written as 0.0420: the fourth decimal is kept even when it is 0. Having no notes, this loan
    // also supplies the empty Notes element looked for below.
    addLoan({.name = "Down", .amount = 2, .propertyId = elm, .rate = 0.042});
    ASSERT_NE(openFromBrowser(), nullptr);
    QString shown;
    openSendWindow([&](QDialog* form) {
        // Holds the five characters that XML escapes, plus a ready-made "&lt;". That one must come
        // out as "&amp;lt;", which shows that the ampersand is escaped whatever follows it.
        type(form, "txtComments", QStringLiteral("A&B <c> 'd' \"e\" &lt;"));
        type(form, "txtFirstName", QString::fromUtf8("\xc5\x82ukasz"));
        // Taken while the post code and the other fields are still empty, so the preview has an
        // empty PostCode element whereas the file sent later carries the typed one.
        shown = preview(form);
        type(form, "txtLastName", QStringLiteral("Example"));
        type(form, "txtHouseNumber", QStringLiteral("12"));
        type(form, "txtPostCode", QStringLiteral("AB1 2CD"));
        type(form, "txtPhone", QStringLiteral("01632 960123"));
        type(form, "txtEmail", QStringLiteral("ann@example.org"));
        click(form, "cmdSend");
    });
    const QStringList lines = shown.split('\n');
    for (const char* line : {"   <Comments>A&amp;B &lt;c&gt; &apos;d&apos; &quot;e&quot; &amp;lt;</Comments>", "   <PostCode/>",
                             "               <InterestRate>0.0421</InterestRate>", "               <InterestRate>0.0420</InterestRate>",
                             "               <Notes>Fix &amp; save</Notes>", "               <Notes/>"})
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line;
    // Checked apart from the list above, because fromLatin1 would turn the two UTF-8 bytes of this
    // letter into two separate characters.
    EXPECT_TRUE(lines.contains(QString::fromUtf8("   <FirstName>\xc5\x82ukasz</FirstName>")));

    // The sent file: the character windows-1252 lacks as a character reference, the rest as typed.
    QFile sent(sentFile());
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    const QByteArray bytes = sent.readAll();
    // The letter is U+0142, and hexadecimal 142 is 322 in decimal, hence the reference &#322;.
    EXPECT_TRUE(bytes.contains("   <FirstName>&#322;ukasz</FirstName>\r\n"));
    EXPECT_TRUE(bytes.contains("   <PostCode>AB1 2CD</PostCode>\r\n"));
    EXPECT_TRUE(bytes.contains("<Comments>A&amp;B &lt;c&gt; &apos;d&apos; &quot;e&quot; &amp;lt;</Comments>"));
}

// Follows sending from its first check to the file left on disk. An empty field stops it, a
// doubtful e-mail address only asks, and a second send must replace the file of the first.
TEST_F(LoanReviewTest, SendingChecksTheFieldsThenHandsThePrivateFileToTheMailComposer)
{
    elmCottageWithOneLoan();
    ASSERT_NE(openFromBrowser(), nullptr);

    // Every field empty: the e-mail field is the first checked; nothing is written or handed over.
    bool stillOpen = false;
    openSendWindow([&](QDialog* form) {
        click(form, "cmdSend");
        // Noted before cancelling, because the state after the callback would no longer tell
        // whether the failed check had left the window open.
        stillOpen = form->isVisible();
        EXPECT_EQ(QApplication::focusWidget(), form->findChild<QWidget*>("txtEmail"));
        click(form, "cmdCancel");
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(titlesAsked("frmMessageOK"), QStringList({"A required field was not specified|The indicated field cannot be empty."}));
    EXPECT_FALSE(QFileInfo::exists(sentFile()));
    EXPECT_FALSE(QFileInfo::exists(mailArgsFile()));

    // An address without an at sign: asked, Yes sends it. Twice, each file whole on its own.
    for (int send = 1; send <= 2; ++send) {
        SCOPED_TRACE(send);
        // Without this the arguments recorded in the first round would satisfy the second, even if
        // the composer were not started again.
        QFile::remove(mailArgsFile());
        // Queued for the question about the e-mail address. It is used up in each round, so it has
        // to be set again.
        answers = {6};
        bool closed = false;
        openSendWindow([&](QDialog* form) {
            // The last name consists of three blanks. It passes the check for empty fields, and
            // trimming then leaves an empty LastName element in the file.
            fillAll(form, QStringLiteral("annexample.org"), QStringLiteral("   "));
            click(form, "cmdSend");
            // A form that is merely hidden is not enough: the Accepted result tells a completed
            // send from a cancel.
            closed = !form->isVisible() && form->result() == QDialog::Accepted;
        });
        EXPECT_TRUE(closed);
        const QStringList questions = titlesAsked("frmMessageYesNo");
        ASSERT_EQ(questions.size(), send);
        EXPECT_TRUE(questions.last().endsWith("|The email you entered appears to be invalid. \r\n\r\nDo you want to use it anyway?"));
        EXPECT_EQ(titlesAsked("frmMessageOK").last(),
                  "Your details have been sent|A representative should contact you shortly. If you do not hear anything within "
                  "48hours, please contact the organisation direct.");
        // The whole command line is compared in order: the options with their values first, the
        // file as the value of --attach, and the address last.
        EXPECT_EQ(mailArgs(), QStringList({"--utf8", "--subject", "Quillmoor Enquiry", "--body",
                                           "Attachment automatically generated by Quillmoor\r \r   ", "--attach", sentFile(),
                                           "advisor@example.org"}));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                                QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
        const QFileDevice::Permissions file = QFileInfo(sentFile()).permissions();
        // The mask covers group, others and the owner's execute bit, all of which must be clear;
        // the next check requires the owner's read and write bits. Together they amount to mode
        // 0600, which matters because the file holds personal and financial details.
        EXPECT_EQ(file & (others | QFileDevice::ExeOwner), QFileDevice::Permissions()) << "mode 0600";
        EXPECT_EQ(file & (QFileDevice::ReadOwner | QFileDevice::WriteOwner), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        EXPECT_EQ(QFileInfo(folder() + "/private").permissions() & others, QFileDevice::Permissions()) << "mode 0700";
        QFile sent(sentFile());
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
        const QByteArray bytes = sent.readAll();
        // On the second round a count of 2 would mean that the document had been appended to the
        // earlier file instead of replacing it.
        EXPECT_EQ(bytes.count("<?xml"), 1);
        EXPECT_EQ(bytes.count("<qm.portfolio>"), 1);
        EXPECT_EQ(bytes.count("</qm.portfolio>"), 1);
        EXPECT_TRUE(bytes.contains("   <Email>annexample.org</Email>\r\n"));
        EXPECT_TRUE(bytes.contains("   <LastName/>\r\n")) << "blanks only pass and go trimmed";
        EXPECT_EQ(bytes.count("<Property>"), 1);
        // Equal counts mean that no line feed stands without a carriage return in front of it.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "every line ends CR LF";
        EXPECT_TRUE(bytes.endsWith("\r\n\r\n</qm.portfolio>\r\n"));
    }
}

// Whether the composer answers with an error or cannot be found, the user must get the reason,
// keep the window with everything typed, and not be told that the details were sent.
TEST_F(LoanReviewTest, ARefusedHandOverIsReportedAndTheWindowStays)
{
    elmCottageWithOneLoan();
    ASSERT_NE(openFromBrowser(), nullptr);
    struct Case {
        const char* name;
        const char* exitCode;  // nullptr: no composer on the PATH
        const char* reason;
    };
    // The refused case runs first, while the composer is still on the PATH. The second case
    // replaces the whole PATH with a directory that does not exist, rather than adding to it, so
    // that an xdg-email installed on the machine is not found either.
    for (const Case& c : {Case{"refused", "4", "The mail program refused the message (code 4)"},
                          Case{"missing", nullptr, "No mail program was found on this computer"}}) {
        SCOPED_TRACE(c.name);
        if (c.exitCode)
            qputenv("QM_TEST_MAIL_EXIT", c.exitCode);
        else
            qputenv("PATH", path("bin").toLocal8Bit() + "-none");
        bool stayed = false;
        QString typedName;
        openSendWindow([&](QDialog* form) {
            fillAll(form);
            click(form, "cmdSend");
            stayed = form->isVisible();
            // Read while the window is still up, to show that the failure did not clear the
            // fields.
            typedName = form->findChild<QLineEdit*>("txtFirstName")->text();
            click(form, "cmdCancel");
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(typedName, "Ann");
        const QString box = titlesAsked("frmMessageOK").last();
        EXPECT_TRUE(box.startsWith(QStringLiteral("A problem has occurred|Unable to send email! (") + c.reason)) << box.toStdString();
        EXPECT_TRUE(box.endsWith(") Try rebooting your PC, or contact support for assistance.")) << box.toStdString();
        // Looks through all the boxes so far, so a success message shown before or after the
        // failure would also be caught.
        EXPECT_FALSE(titlesAsked("frmMessageOK").join(' ').contains("Your details have been sent"));
    }
}

// Names in the data file holding each character XML 1.0 cannot carry (every control character but tab and
// line ends, U+FFFE, U+FFFF): the sent file still parses as XML, each name read back without that character.
TEST_F(LoanReviewTest, TheSentFileParsesWhateverControlCharactersTheNamesHold)
{
    // The number at the end keeps the expected names apart once the character is gone. For
    // character 1 the stored name is "Flat ", the character and " 1"; the file should give back
    // "Flat  1" with both blanks.
    std::vector<std::pair<QString, QString>> names; // as stored, as the file should give it back
    for (char16_t c = 0; c < 0x20; ++c)
        if (c != u'\t' && c != u'\n' && c != u'\r')
            names.push_back({QStringLiteral("Flat ") + QChar(c) + QStringLiteral(" %1").arg(int(c)), QStringLiteral("Flat  %1").arg(int(c))});
    for (const char16_t c : {char16_t(0xFFFE), char16_t(0xFFFF)})
        names.push_back({QStringLiteral("Flat ") + QChar(c) + QStringLiteral(" %1").arg(int(c)), QStringLiteral("Flat  %1").arg(int(c))});
    // The counterpart: a tab is allowed in XML, so this name must come back unchanged.
    names.push_back({QStringLiteral("Flat \t tab"), QStringLiteral("Flat \t tab")});
    for (const auto& [stored, kept] : names) {
        const int property = addProperty(stored, 100000);
        // The same text goes into the property's name, the loan's name and the notes, so each of
        // these has to be cleaned for the file to parse.
        addLoan({.name = stored + QStringLiteral(" loan"), .amount = 1000, .propertyId = property, .notes = stored});
    }
    ASSERT_NE(openFromBrowser(), nullptr);
    openSendWindow([&](QDialog* form) {
        fillAll(form);
        click(form, "cmdSend");
    });
    QFile sent(sentFile());
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    // The file is plain ASCII here (every name is), so its bytes read as they stand.
    QXmlStreamReader xml(QString::fromLatin1(sent.readAll()));
    QStringList propertyNames;
    QStringList loanNames;
    // Loan names sit in LoanName elements, so the plain Name elements belong to the properties
    // alone and the two lists do not mix.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("Name"))
            propertyNames << xml.readElementText();
        else if (xml.isStartElement() && xml.name() == QLatin1String("LoanName"))
            loanNames << xml.readElementText();
    }
    // atEnd() also becomes true on a parse error, so the loop alone cannot tell a complete file
    // from one broken off at a bad character.
    ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
    // One Name per stored property: none lost, and none written twice.
    ASSERT_EQ(propertyNames.size(), int(names.size()));
    for (const auto& [stored, kept] : names) {
        EXPECT_TRUE(propertyNames.contains(kept)) << kept.toStdString();
        EXPECT_TRUE(loanNames.contains(kept + QStringLiteral(" loan"))) << kept.toStdString();
    }
}

// The advisor's address of the installation's settings, as the mail program would take it: an option (a
// leading "-"), headers after "?" or "&" ("attach=" a file of the user's, a copy to someone else), a quote that
// would end xdg-email's own quoting, a control or format character: each is refused with a message and nothing
// is sent or written; plain addresses, with or without "mailto:", go through as the plain address alone.
TEST_F(LoanReviewTest, AnAdvisorAddressThatIsNoPlainAddressIsRefusedWithAMessage)
{
    elmCottageWithOneLoan();
    ASSERT_NE(openFromBrowser(), nullptr);
    // Each row is an address setting and the reason expected inside the message, word for word; a
    // null reason marks an address that must go through. The rows with a "mailto:" prefix show
    // that the rules apply to what follows it, so an option hidden behind the scheme is refused
    // too.
    const struct {
        const char* address;
        const char* reason; // nullptr: sent
    } cases[] = {
        {"--attach=/etc/shadow", "it begins with \"-\", which the mail program would take for one of its options"},
        {"-x@example.org", "it begins with \"-\", which the mail program would take for one of its options"},
        {"mailto:advisor@example.org?attach=/home/ann/.ssh/id_rsa",
         "it carries mail headers (\"?attach=/home/ann/.ssh/id_rsa\"), which could attach files or change the message"},
        {"advisor@example.org?cc=thief@example.net", "it carries mail headers (\"?cc=thief@example.net\"), which could attach files or change the message"},
        {"MAILTO:advisor@example.org?body=x&attach=/etc/passwd",
         "it carries mail headers (\"?body=x&attach=/etc/passwd\"), which could attach files or change the message"},
        {"advisor@example.org\nBcc: thief@example.net", "it holds a line break or another control character"},
        {"advisor@example.org\tx", "it holds a line break or another control character"},
        {"advisor\u202E@example.org", "it holds a line break or another control character"},
        {"mailto:advisor@example.org&attach=/etc/passwd",
         "it holds \"&\", which no plain mail address has (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"advisor'@example.org", "it holds \"'\", which no plain mail address has (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"mailto:'advisor@example.org' --attach /etc/passwd",
         "it holds \"'\", which no plain mail address has (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"advisor@example.org%26attach=x",
         "it holds \"%\", which no plain mail address has (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"-", "it begins with \"-\", which the mail program would take for one of its options"},
        {"mailto:--attach=/etc/passwd", "it begins with \"-\", which the mail program would take for one of its options"},
        {"advisor@example.org?", "it carries mail headers (\"?\"), which could attach files or change the message"},
        {"mailto:", "it is not a plain mail address (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"advisor@ex@ample.org", "it is not a plain mail address (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"advisor@-example.org", "it is not a plain mail address (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"advisor@example_x.org",
         "it holds \"_\" in its domain, which no plain mail address has (a name, \"@\" and a domain, as in advisor@example.org)"},
        {"advisor@example.org", nullptr},
        {"mailto:advisor@example.org", nullptr},
        {"Ann.O-Brien+loans@mail.example.co.uk", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        // The setting is changed while the review stays open, so the address has to be read afresh
        // for each send window or send.
        qm::RegistryStore::instance().writeInstallationValue(HKEY_LOCAL_MACHINE, kSettingsKey, QStringLiteral("AdvisorMailAddress"), 1,
                                                             QString::fromUtf8(c.address));
        // Both files are removed before each case, so that one left by an earlier case cannot be
        // mistaken for the result of this one.
        QFile::remove(mailArgsFile());
        QFile::remove(sentFile());
        bool stayed = false;
        openSendWindow([&](QDialog* form) {
            fillAll(form);
            click(form, "cmdSend");
            stayed = form->isVisible();
            // An accepted send has already closed the window; only a refused one still needs its
            // Cancel.
            if (stayed)
                click(form, "cmdCancel");
        });
        const QString box = titlesAsked("frmMessageOK").last();
        if (!c.reason) {
            EXPECT_FALSE(stayed);
            EXPECT_TRUE(box.startsWith("Your details have been sent|")) << box.toStdString();
            // Only the plain address reaches the composer, without its scheme.
            const QString address = QString::fromUtf8(c.address);
            // "mailto:" is seven characters long, so mid(7) leaves the address behind it.
            EXPECT_EQ(mailArgs().last(), address.startsWith("mailto:") ? address.mid(7) : address);
            continue;
        }
        EXPECT_TRUE(stayed);
        // The message shows the address with line breaks and tabs reduced to single blanks, so it
        // stays on one line. Both texts are given to one arg() call, which fills the places in a
        // single pass; a percent sign in the address is then not taken for a place marker.
        EXPECT_EQ(box, QStringLiteral("A problem has occurred|The advisor's address \"%1\" cannot be used: %2. Nothing was sent; the "
                                      "address is the setting AdvisorMailAddress of the loan review.")
                           .arg(QString::fromUtf8(c.address).simplified(), QString::fromUtf8(c.reason)));
        EXPECT_FALSE(QFileInfo::exists(mailArgsFile())) << "the mail program was not started";
        EXPECT_FALSE(QFileInfo::exists(sentFile())) << "nothing was written";
    }
}

// The real main window at 1024x700, every step a mouse click or a key: the toolbar's "Loans", its side bar's
// "Get your loans reviewed", the review's own filter, its print.
TEST_F(LoanReviewTest, InTheMainWindowAt1024x700TheReviewShowsWholeAnswersTheUserAndPrints)
{
    // The print is checked by its text, which needs this tool; without it the test is skipped
    // rather than failed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext missing";
    elm = addProperty("Elm Cottage", 100000);
    addLoan({.name = "First charge", .amount = 30000, .propertyId = elm, .rate = 0.05, .nature = 2, .style = 1});
    // Together with the first charge this makes 75,000 on 100,000, so the row must say 75% both
    // before and after the portfolio is chosen.
    addLoan({.name = "Second charge", .amount = 45000, .propertyId = elm, .style = 3});
    addPortfolio("North", {elm});
    window->resize(1024, 700);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QToolButton* loans = nullptr;
    // The button belongs to the toolbar's action and is found by the action's text, so its
    // position in the toolbar does not matter.
    for (QAction* action : window->Toolbar()->actions())
        if (action->text() == QLatin1String("Loans"))
            loans = qobject_cast<QToolButton*>(window->Toolbar()->widgetForAction(action));
    ASSERT_NE(loans, nullptr);
    QTest::mouseClick(loans, Qt::LeftButton);
    ASSERT_EQ(window->GetActiveUserForm(), "Loans");
    QLabel* link = window->NavBar(QStringLiteral("Loans"))->lblSideBarActions().at(5);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, link->rect().center());
    ASSERT_EQ(window->GetActiveUserForm(), "Reports");
    QWidget* review = report();
    ASSERT_NE(review, nullptr);
    // Lets pending layout events run, so that the sizes and positions measured below are the final
    // ones.
    QCoreApplication::processEvents();

    // The widgets have different parents, so their rectangles can be compared only in screen
    // coordinates.
    auto global = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    frmUserReports* page = reportPage();
    const QRect pageRect = global(page);
    EXPECT_TRUE(global(window.get()).contains(pageRect));
    EXPECT_FALSE(pageRect.intersects(global(reportBrowser())));
    for (const char* name : {"lblTitle", "cmbAssets", "cmbOwner", "cmdEmail", "cmdPrint", "lvwReport"}) {
        QWidget* w = review->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(w, nullptr) << name;
        EXPECT_TRUE(w->isVisible()) << name;
        EXPECT_TRUE(pageRect.contains(global(w))) << name;
        // For labels and lists the size hint is the room their text asks for, so a smaller width
        // would mean cut-off text. The table and buttons are checked for position alone.
        if (qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << name;
        }
    }
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(elm)), "Elm Cottage|75% LTV|£100,000|||");

    QComboBox* assets = reportChild<QComboBox>("cmbAssets");
    clickWidget(assets);
    // "[All assets & properties]" is the last entry, so one step up is "North"; Return takes it
    // and closes the list.
    QTest::keyClick(assets, Qt::Key_Up);
    QTest::keyClick(assets, Qt::Key_Return);
    EXPECT_EQ(assets->currentText(), "North");
    EXPECT_EQ(cells(QStringLiteral("PROP%1").arg(elm)), "Elm Cottage|75% LTV|£100,000|||");

    dialogs->setHandler({}); // the printer dialog takes the queued answer
    const QStringList pages = printReportToPdf();
    ASSERT_EQ(pages.size(), 1);
    const QString text = pages.first().simplified();
    // The printed heading names the date and the chosen portfolio. The date is taken from the
    // program's clock and written with the default locale, so the expected text is built the same
    // way.
    EXPECT_TRUE(text.contains(QStringLiteral("Review your loans as at ") +
                              QLocale().toString(qm::Clock::today(), QLocale::LongFormat) + QStringLiteral(": North")))
        << text.toStdString();
    // "OTHER LOANS" must be printed although this portfolio has no loan of its own, since an empty
    // section keeps its heading.
    for (const char* part : {"Item", "Value", "Fixed", "Rate", "Int Only", "PROPERTIES", "Elm Cottage", "75% LTV", "£100,000",
                             "First charge", "5.00%", "OTHER LOANS"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(part))) << part;
}

} // namespace
} // namespace qm::reports::test

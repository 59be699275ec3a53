// The tenancy documents in the real main window at 1024 x 700, reached with mouse clicks as a user reaches
// them (toolbar, then the report browser): each shows whole inside the window, answers real keys and clicks,
// and prints the letter it shows.
#include "documentpagefixture.h"

#include "pdftext.h"
#include "visual.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QToolBar>
#include <QToolButton>

namespace qm::documents::test {
namespace {

class DocumentWindowTest : public DocumentPageTest {
protected:
    void SetUp() override
    {
        DocumentPageTest::SetUp();
        if (HasFatalFailure())
            return;
        setNow(QDateTime(QDate(2026, 3, 31), QTime(9, 0)));
        addPartiesAndProperty();
        installSuppliedTemplate(QStringLiteral("Section 21 Notice.rtf"));
        installSuppliedTemplate(QStringLiteral("Assured Shorthold Tenancy Agreement.rtf"));
        window->setWindowState(Qt::WindowNoState);
        window->resize(1024, 700);
        window->show();
        QCoreApplication::processEvents();
    }

    // The toolbar's "Reports" button, clicked with the mouse, then the document's node in the browser.
    QWidget* reachByMouse(const QString& key)
    {
        auto* bar = window->findChild<QToolBar*>(QStringLiteral("tbrNav"));
        QAction* reports = window->findChild<QAction*>(QStringLiteral("tbrNav_Reports"));
        if (!bar || !reports)
            return nullptr;
        QWidget* button = bar->widgetForAction(reports);
        QTest::mouseClick(button, Qt::LeftButton);
        if (window->GetActiveUserForm() != QLatin1String("Reports"))
            return nullptr;
        return clickBrowserNode(key);
    }

    // Every visible control of the document lies inside the window's client area and inside the report page.
    void expectShownWhole(QWidget* ctl)
    {
        const QRect inWindow = window->rect();
        const QRect page(reportPage()->mapTo(window.get(), QPoint(0, 0)), reportPage()->size());
        for (QWidget* w : FormControls(ctl)) {
            if (!w->isVisible())
                continue;
            const QRect r(w->mapTo(window.get(), QPoint(0, 0)), w->size());
            EXPECT_TRUE(inWindow.contains(r)) << w->objectName().toStdString();
            EXPECT_TRUE(page.contains(r)) << w->objectName().toStdString() << " lies outside the report page";
            EXPECT_GE(w->width(), w->minimumSizeHint().width()) << w->objectName().toStdString() << " is cut";
        }
    }
};

TEST_F(DocumentWindowTest, TheNoticeShowsWholeAnswersKeysAndPrintsItsLetter)
{
    QWidget* ctl = reachByMouse(QStringLiteral("VellRptSect21"));
    ASSERT_TRUE(ctl);
    expectShownWhole(ctl);

    fillInNotice();
    EXPECT_EQ(combo("cmbContacts", 0)->currentText(), QStringLiteral("A Smith"));
    generate();
    ASSERT_EQ(tabs()->currentIndex(), 1);
    expectShownWhole(ctl);

    const QString pdf = path(QStringLiteral("notice.pdf"));
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    const qm::test::PdfPages pages = qm::test::readPdf(pdf);
    ASSERT_GE(pages.count(), 1);
    const QString text = pages.text();
    EXPECT_TRUE(text.contains(QStringLiteral("NOTICE REQUIRING POSSESSION")));
    EXPECT_TRUE(text.contains(QStringLiteral("1 HIGH ST, LEEDS, LS1 1AA, UNITED KINGDOM")));
    EXPECT_TRUE(text.contains(QStringLiteral("B Jones")));
    EXPECT_TRUE(text.contains(longDate(QDate(2026, 5, 31))));
    EXPECT_FALSE(text.contains(QLatin1Char('<')));
    qm::test::expectWordsInsideMargins(pages, 72.0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DocumentWindowTest, TheAgreementShowsWholeAnswersKeysAndPrintsItsAgreement)
{
    QWidget* ctl = reachByMouse(QStringLiteral("VellRptAST"));
    ASSERT_TRUE(ctl);
    expectShownWhole(ctl);

    fillInAgreement();
    // Enter in a box that does not use it generates, as the default button does.
    qm::reports::test::clickWidget(control("txtRentAmount"));
    QTest::keyClick(control("txtRentAmount"), Qt::Key_Return);
    ASSERT_EQ(tabs()->currentIndex(), 1);
    expectShownWhole(ctl);

    const QString pdf = path(QStringLiteral("agreement.pdf"));
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    const qm::test::PdfPages pages = qm::test::readPdf(pdf);
    ASSERT_GE(pages.count(), 2);
    const QString text = pages.text();
    EXPECT_TRUE(text.contains(QStringLiteral("ASSURED SHORTHOLD TENANCY AGREEMENT")));
    EXPECT_TRUE(text.contains(QStringLiteral("\u00a3650.00")));
    EXPECT_TRUE(text.contains(QStringLiteral("Not keep any pets at the Property.")));
    EXPECT_TRUE(text.contains(longDate(QDate(2026, 9, 29))));
    EXPECT_FALSE(text.contains(QLatin1Char('<')));
    qm::test::expectWordsInsideMargins(pages, 72.0);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DocumentWindowTest, TheCheckInInventoryShowsWholeAnswersTheMouseAndPrintsItsForm)
{
    const int property = db.AddRecord({QStringLiteral("PropertyName"), QStringLiteral("Address1"), QStringLiteral("City")},
                                      {QStringLiteral("Flat A"), QStringLiteral("1 High St"), QStringLiteral("Leeds")},
                                      QStringLiteral("tblProperties"), QStringLiteral("PropertyID"));
    for (const auto& [room, item] : {std::pair{"Kitchen", "Kettle"}, std::pair{"Lounge", "Sofa"}})
        db.AddRecord({QStringLiteral("PropertyID"), QStringLiteral("Room"), QStringLiteral("Description"), QStringLiteral("Condition")},
                     {property, QString::fromLatin1(room), QString::fromLatin1(item), 2}, QStringLiteral("tblInventory"),
                     QStringLiteral("InventoryID"));
    QWidget* ctl = reachByMouse(QStringLiteral("VellRptChkInv"));
    ASSERT_TRUE(ctl);
    expectShownWhole(ctl);
    QWidget* page = control("fraPage");
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->isVisible());

    // The list opened with a click and the property clicked in it.
    QComboBox* list = combo("cmbProperties");
    ASSERT_TRUE(list);
    qm::reports::test::clickWidget(list);
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(qm::test::waitFor([&] { return view->isVisible(); }));
    QTest::qWait(QApplication::doubleClickInterval() + 50); // a release this soon after the opening click is ignored
    const int row = list->findText(QStringLiteral("Flat A"));
    ASSERT_GE(row, 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(view->model()->index(row, 0)).center());
    ASSERT_TRUE(qm::test::waitFor([&] { return page->isVisible(); }));
    expectShownWhole(ctl);

    // Building fabric off with a click: the next build leaves it out.
    qm::reports::test::clickWidget(control("chkIncludeFabric"));
    reportPage()->ShowReport();
    auto* output = ctl->findChild<QTextEdit*>(QStringLiteral("txtOutput"));
    ASSERT_TRUE(output);
    EXPECT_FALSE(output->toPlainText().contains(QStringLiteral("Building fabric")));

    const QString pdf = path(QStringLiteral("inventory.pdf"));
    dialogs->push(QVariantMap{{QStringLiteral("outputFile"), pdf}});
    press("cmdPrint");
    const qm::test::PdfPages pages = qm::test::readPdf(pdf);
    ASSERT_GE(pages.count(), 2);
    const QString text = pages.text();
    for (const char* part : {"INVENTORY OF HOUSEHOLD ITEMS AND CONDITION OF PROPERTY", "1 High St, Leeds", "KITCHEN", "Kettle",
                             "LOUNGE", "Sofa", "Notes / comments", "SERVICES"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(part))) << part;
    EXPECT_FALSE(text.contains(QLatin1Char('<')));
    qm::test::expectWordsInsideMargins(pages, 72.0);
    EXPECT_TRUE(qm::test::readPdf(path(QStringLiteral("inventory-help.pdf"))).text(0).startsWith(QStringLiteral("FILLING IN")));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(DocumentWindowTest, BothDocumentsTakeThePagesHeightAndSayTheirSize)
{
    for (const QString& key : {QStringLiteral("VellRptSect21"), QStringLiteral("VellRptAST")}) {
        SCOPED_TRACE(key.toStdString());
        window->resize(1024, 700);
        QCoreApplication::processEvents();
        QWidget* ctl = reachByMouse(key);
        ASSERT_TRUE(ctl);
        EXPECT_EQ(ctl->height(), std::max(reportPage()->height(), ctl->minimumSizeHint().height()));
        const int before = ctl->height();

        // A taller window: the page grows and the document with it, without a new Display.
        window->resize(1024, 900);
        QCoreApplication::processEvents();
        EXPECT_EQ(ctl->height(), std::max(reportPage()->height(), ctl->minimumSizeHint().height()));
        EXPECT_GT(ctl->height(), before);
        EXPECT_EQ(ctl->width(), reportPage()->width() - reportPage()->findChild<QWidget*>(QStringLiteral("scrFormContainer"))->width());

        // The host's next Display says the size in twips.
        QSignalSpy resized(ctl, SIGNAL(Resize(int, QString)));
        reportPage()->ShowReport();
        ASSERT_EQ(resized.count(), 1);
        EXPECT_NEAR(resized.first().at(0).toInt(), qm::pixelsToTwipsX(ctl->width()), 1.0);
        EXPECT_NEAR(resized.first().at(1).toString().toDouble(), qm::pixelsToTwipsY(ctl->height()), 1.0);
    }
}

} // namespace
} // namespace qm::documents::test

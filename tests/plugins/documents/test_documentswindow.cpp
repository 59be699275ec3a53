// The tenancy documents in the real main window at 1024 x 700, reached with mouse clicks as a user reaches
// them (toolbar, then the report browser): each shows whole inside the window, answers real keys and clicks,
// and prints the letter it shows.
#include "documentpagefixture.h"

#include "pdftext.h"
#include "visual.h"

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

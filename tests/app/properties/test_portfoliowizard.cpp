// The add-portfolio wizard from the Wizards menu of a loaded main window: what it offers, moving entries,
// the name checks and the portfolio written with its contents.
#include "wizardfixture.h"

#include "controls/vbuflattextbutton.h"
#include "lists/controlroutines.h"
#include "properties/frmwizardaddportfolio.h"
#include "properties/portfoliowizard.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QTest>

using namespace qm::properties::test;

namespace {

// The rows go in before the menu opens the wizard, because the tests read its lists as they stand
// after opening and do not refill them. The helpers reach the controls by object name, so a
// renamed control breaks these tests at run time, not at compile time.
class PortfolioWizard : public WizardTest {
protected:
    void SetUp() override
    {
        WizardTest::SetUp();
        // Property 2 and asset 4 are in portfolio 7 already; loan 6 belongs to a property, loan 5 is free (US dollars).
        run(QStringLiteral("INSERT INTO tblProperties (PropertyID, PropertyName) VALUES (1, 'Oak Barn'), (2, 'Mill Cottage')"));
        run(QStringLiteral("INSERT INTO tblAssets (AssetID, AssetName) VALUES (3, 'ISA'), (4, 'Fund')"));
        // Both loans have PortfolioID 0, yet just loan 5 is offered: loan 6 has PropertyID 1. The
        // fraction in 12500.4 matters too, since the list is expected to show the amount without
        // decimals.
        run(QStringLiteral("INSERT INTO tblLoans (LoanID, DisplayName, AmountOutstanding, Currency, PropertyID, AssetID, PortfolioID) "
                           "VALUES (5, 'Bridging', 12500.4, 68, 0, 0, 0), (6, 'Mortgage', 90000, 24, 1, 0, 0)"));
        run(QStringLiteral("INSERT INTO tblPortfolioList (PortfolioID, PortfolioName) VALUES (7, 'Yorkshire')"));
        // These two rows are the baseline for the count of 2 at the end of the name test.
        run(QStringLiteral("INSERT INTO tblPortfolioContents (PortfolioID, PropertyID, AssetID, LoanID) VALUES (7, 2, 0, 0), (7, 0, 4, 0)"));
        w = fromMenu<frmWizardAddPortfolio>("mnuWizardsAddPortfolio", "frmWizardAddPortfolio");
        ASSERT_TRUE(w);
    }
    // Gives null when no QListWidget has this object name, and the callers use the result
    // directly, so the name has to match exactly.
    QListWidget* list(const char* name) { return w->findChild<QListWidget*>(QString::fromLatin1(name)); }
    static QStringList texts(const QListWidget* l)
    {
        QStringList t;
        for (int i = 0; i < l->count(); ++i)
            t << l->item(i)->text();
        return t;
    }
    void pick(const char* from, int row)
    {
        // What making a row current does to the selection depends on the list's selection mode, so
        // the row is also selected explicitly. The row must exist, as item(row) is dereferenced.
        list(from)->setCurrentRow(row);
        list(from)->item(row)->setSelected(true);
    }
    void click(const char* button) { w->findChild<vbuFlatTextButton*>(QString::fromLatin1(button))->Click(); }
    // A QPointer turns null when the form is destroyed, which is how the tests see that the wizard
    // has closed.
    QPointer<frmWizardAddPortfolio> w;
};

} // namespace

TEST_F(PortfolioWizard, OnlyItemsOfNoPortfolioAreOfferedAndEntriesMoveBothWays)
{
    const QStringList captions{"Add New Portfolio", "Portfolio Contents - Properties", "Portfolio Contents - Assets",
                               "Portfolio Contents - Loans", "Finished"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(w->StepCaption(i), captions.at(i));
    for (const char* name : {"txtPortfolioName", "lstSourceProperty", "lstDestinationProperty", "cmdAddProperty", "cmdRemoveProperty",
                             "lstSourceAsset", "lstDestinationAsset", "cmdAddAsset", "cmdRemoveAsset", "lstSourceLoan",
                             "lstDestinationLoan", "cmdAddLoan", "cmdRemoveLoan"}) {
        QWidget* c = FindControl(QString::fromLatin1(name), w);
        // The container is looked up from this pointer on the next line, so a missing control has
        // to end the test here.
        ASSERT_TRUE(c) << name;
        EXPECT_EQ(ControlContainer(c)->objectName(), QStringLiteral("fraStep")) << name;
    }
    EXPECT_EQ(w->findChild<QLineEdit*>(QStringLiteral("txtPortfolioName"))->maxLength(), 50);
    EXPECT_EQ(texts(list("lstSourceProperty")), QStringList{"Oak Barn"});
    EXPECT_EQ(texts(list("lstSourceAsset")), QStringList{"ISA"});
    EXPECT_EQ(texts(list("lstSourceLoan")), QStringList{"Bridging (" + rates.FormatInCurrency(12500.4, 68, 0) + ")"});
    // The expected text above comes from the same formatter as the list may use, so the dollar
    // sign is checked separately to show that currency 68 took effect.
    EXPECT_TRUE(texts(list("lstSourceLoan")).first().contains(QLatin1Char('$')));

    // "Add >" with nothing selected does nothing; a double click moves like the button.
    click("cmdAddProperty");
    EXPECT_EQ(list("lstDestinationProperty")->count(), 0);
    pick("lstSourceProperty", 0);
    click("cmdAddProperty");
    EXPECT_EQ(texts(list("lstDestinationProperty")), QStringList{"Oak Barn"});
    EXPECT_EQ(list("lstSourceProperty")->count(), 0);
    // The moved entry stays highlighted, so that "< Remove" takes it back at once.
    EXPECT_TRUE(list("lstDestinationProperty")->item(0)->isSelected());
    list("lstDestinationProperty")->clearSelection();
    // The signal is emitted by hand with a valid item but an empty selection. The entry stays put,
    // so the move goes by the selection and not by the item passed along.
    emit list("lstDestinationProperty")->itemDoubleClicked(list("lstDestinationProperty")->item(0));
    EXPECT_EQ(list("lstDestinationProperty")->count(), 1) << "a double click needs a selected entry";
    pick("lstDestinationProperty", 0);
    emit list("lstDestinationProperty")->itemDoubleClicked(list("lstDestinationProperty")->item(0));
    EXPECT_EQ(texts(list("lstSourceProperty")), QStringList{"Oak Barn"});
}

TEST_F(PortfolioWizard, FinishWritesThePortfolioItsContentsAndItsLoansInOneGo)
{
    w->findChild<QLineEdit*>(QStringLiteral("txtPortfolioName"))->setText(QStringLiteral("Leeds lets"));
    // Each next moves one step on: 0 name, 1 properties, 2 assets, 3 loans, 4 finished. The picks
    // below must keep this order.
    next(w);
    pick("lstSourceProperty", 0);
    click("cmdAddProperty");
    next(w);
    pick("lstSourceAsset", 0);
    click("cmdAddAsset");
    next(w);
    pick("lstSourceLoan", 0);
    click("cmdAddLoan");
    next(w);
    ASSERT_EQ(w->CurrentStep(), 4);
    // Drops what was recorded while stepping through, so that the signal checked below comes from
    // finishing.
    calls().clear();
    w->cmdNav_Click(WizardFrame::NavFinish);
    // No event loop runs between these lines, so a form closed through deleteLater would still
    // exist. Delivering the deferred deletes by hand lets w turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    // The new number is not known beforehand, so it is looked up by name. A missing row converts
    // to 0, which the next check stops on.
    const int id = value(QStringLiteral("SELECT PortfolioID AS v FROM tblPortfolioList WHERE PortfolioName='Leeds lets'")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioContents WHERE PortfolioID=?"), {id}).toInt(), 3);
    // Three rows in total and one match per column mean that every item has a row of its own.
    for (const char* column : {"PropertyID=1", "AssetID=3", "LoanID=5"})
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioContents WHERE PortfolioID=? AND %1").arg(column), {id}).toInt(),
                  1)
            << column;
    // A loan's membership is stored twice, as a contents row and in the loan's own PortfolioID,
    // and both must name the new portfolio.
    EXPECT_EQ(value(QStringLiteral("SELECT PortfolioID AS v FROM tblLoans WHERE LoanID=5")).toInt(), id);
    EXPECT_TRUE(calls().contains(QStringLiteral("Property Overview:Signal(0)")) || calls().contains(QStringLiteral("Property Overview:Signal(1)")));
    EXPECT_TRUE(window->isEnabled());
}

TEST_F(PortfolioWizard, ATakenOrEmptyNameIsRefusedAlsoAfterGoingBack)
{
    auto* name = w->findChild<QLineEdit*>(QStringLiteral("txtPortfolioName"));
    // Differs from the stored 'Yorkshire' in case alone, so the uniqueness check has to ignore
    // case.
    name->setText(QStringLiteral("yorkshire"));
    EXPECT_FALSE(w->txtPortfolioName_Validate());
    EXPECT_EQ(dialogs->last().title, QStringLiteral("Invalid value entered"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("The name of the portfolio is not unique. Enter a unique portfolio name."));
    name->setText(QStringLiteral("Harrogate"));
    for (int i = 0; i < 4; ++i)
        next(w);
    ASSERT_EQ(w->CurrentStep(), 4);
    for (int i = 0; i < 4; ++i)
        w->cmdNav_Click(WizardFrame::NavBack);
    // Finish stays enabled on the first step once the last one has been reached. The name can thus
    // be changed and finished without passing Next again, so finishing has to check it too.
    EXPECT_TRUE(w->NavButtonAt(WizardFrame::NavFinish)->isEnabled());
    const int portfolios = value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioList")).toInt();
    for (const QString& refused : {QStringLiteral("Yorkshire"), QString()}) {
        name->setText(refused);
        w->cmdNav_Click(WizardFrame::NavFinish);
        // A refused finish must leave the form open, and the following lines use it.
        ASSERT_TRUE(w);
        EXPECT_EQ(w->CurrentStep(), 0);
        EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioList")).toInt(), portfolios);
    }
    // An empty portfolio is still a portfolio; the unique name goes through.
    name->setText(QStringLiteral("Harrogate"));
    w->cmdNav_Click(WizardFrame::NavFinish);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioList")).toInt(), portfolios + 1);
    // Calls the writing function without the wizard's own checks. Harrogate was saved empty and
    // the fixture seeded two contents rows, so a count of 2 below proves that no row for property
    // 1 was left behind.
    EXPECT_THROW(qm::properties::CreatePortfolio(db, QStringLiteral("Harrogate"), {1}, {}, {}), qm::QmError);
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioContents")).toInt(), 2) << "a refused portfolio keeps nothing";
}

TEST_F(PortfolioWizard, EscWritesNothingAndGivesTheMainWindowBack)
{
    EXPECT_FALSE(window->isEnabled());
    w->findChild<QLineEdit*>(QStringLiteral("txtPortfolioName"))->setText(QStringLiteral("Leeds lets"));
    QTest::keyClick(w, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
    EXPECT_TRUE(window->isEnabled());
    // The one portfolio left is the seeded Yorkshire.
    EXPECT_EQ(value(QStringLiteral("SELECT Count(*) AS v FROM tblPortfolioList")).toInt(), 1);
}

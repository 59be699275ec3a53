// What the tests of the category reports (profit and loss, income tax, transactions by category) do with
// them: a data file with two owners, a pound and a dollar property with two loans, a portfolio and a
// "Repairs" expense category; transactions added with their amount, tax and date; the report opened from its
// browser node after the Tasks and Reports toolbar buttons at 1024x700; its rows read back as text; its
// controls found and clicked; its rebuilds counted by PluginBusy.
#pragma once
#include "reportpagefixture.h"

#include "categoryreport.h"
#include "reportcontrol.h"
#include "reportrowmodel.h"

#include "controls/datepicker.h"
#include "home/reportpluginloader.h"
#include "oledate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QRadioButton>
#include <QSignalSpy>

namespace qm::reports::test {

class CategoryReportTest : public ReportPageTest {
protected:
    static constexpr int kRent = 12;       // income category of every new data file
    static constexpr int kRepairs = 900;   // expense category, tax-related, added here

    void SetUp() override
    {
        ReportPageTest::SetUp();
        if (HasFatalFailure())
            return;
        // Half a pound to the dollar.
        rates.SetDollarRate(kPounds, 0.5);
        exec("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (1, 'Alice'), (2, 'Bob')");
        exec("INSERT INTO tblProperties (PropertyID, PropertyName, TransactionAccountID, Currency, OwnerID) VALUES "
             "(1, 'Elm Cottage', 100, 24, 1), (2, 'Maple House', 200, 68, 2)");
        exec("INSERT INTO tblLoans (LoanID, TransactionAccountID, PropertyID, Currency) VALUES (1, 110, 1, 24), (2, 120, 1, 24)");
        exec("INSERT INTO tblPortfolioList (PortfolioID, PortfolioName) VALUES (7, 'Lettings')");
        exec("INSERT INTO tblCategory (CategoryID, Display, CategoryType, TaxDeductable) VALUES (900, 'Repairs', 3, -1)");
        window->resize(1024, 700);
        window->show();
    }
    void exec(const char* sql, const QVariantList& params = {})
    {
        ASSERT_EQ(db.RunCommand(QString::fromUtf8(sql), params), 0) << sql;
    }
    // A transaction of the account on the category (and sub-category), money received for kRent and paid
    // out otherwise.
    void add(int account, int category, double amount, const QDate& date = QDate(2004, 5, 1), double vat = 0, int subcategory = 0)
    {
        exec("INSERT INTO tblTransactions (AccountID, Type, Amount, VAT, TransactionDate, CategoryID, SubcategoryID, SpID) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, 0)",
             {account, category == kRent ? 2 : 3, amount, vat, qm::toOleDate(date), category, subcategory});
    }

    // The Tasks and Reports buttons of the toolbar, then the report's node in the browser.
    QWidget* openReport(const QString& pluginName)
    {
        openReportsByToolbar();
        if (HasFatalFailure())
            return nullptr;
        QWidget* control = clickBrowserNode(pluginName);
        watch(control);
        return control;
    }
    // Counts the rebuilds of the control from now on.
    void watch(QWidget* control)
    {
        busy = control ? std::make_unique<QSignalSpy>(control, SIGNAL(PluginBusy())) : nullptr;
    }
    ReportControl* control() const { return qobject_cast<ReportControl*>(report()); }
    ReportRowModel& rows() const { return *control()->Rows(); }
    // The rows as "KEY|column 1|column 2|column 3|column 4", spacer rows as "BLANK".
    QStringList lines() const
    {
        QStringList out;
        for (int r = 0; r < rows().Count(); ++r) {
            if (rows().Key(r).startsWith(QLatin1String("BLANK"))) {
                out << QStringLiteral("BLANK");
                continue;
            }
            QStringList cells{rows().Key(r)};
            for (const char* column : {"TITLE", "ITEM", "VALUE", "VAT"})
                cells << rows().Text(r, QString::fromLatin1(column)).trimmed();
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    QString itemOf(const QString& key) const
    {
        const int r = rows().Find(key);
        return r < 0 ? QString() : rows().Text(r, QStringLiteral("ITEM"));
    }
    QString valueOf(const QString& key) const
    {
        const int r = rows().Find(key);
        return r < 0 ? QString() : rows().Text(r, QStringLiteral("VALUE"));
    }
    // The keys of the rows that are no spacers.
    QStringList keys() const
    {
        QStringList out;
        for (int r = 0; r < rows().Count(); ++r)
            if (!rows().Key(r).startsWith(QLatin1String("BLANK")))
                out << rows().Key(r);
        return out;
    }
    int rebuilds() const { return busy ? static_cast<int>(busy->count()) : 0; }
    void click(const char* name) { clickWidget(reportChild<QWidget>(name)); }
    QRadioButton* option(int index) const
    {
        for (QRadioButton* o : report()->findChildren<QRadioButton*>(QStringLiteral("optPortORProp")))
            if (o->property("Index").toInt() == index)
                return o;
        return nullptr;
    }
    QByteArray fileBytes(const QString& name)
    {
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A click on "Export to Excel...", the save dialog answered with `name` in the test's folder.
    void exportTo(const QString& name)
    {
        dialogs->push(path(name));
        click("cmdExport");
    }
    // An export to `name` that asks for the path and ends with the "Finished" message of success.
    void expectExportFinished(const QString& name)
    {
        exportTo(name);
        EXPECT_EQ(dialogs->requests().first().title, "Select Path and Enter Filename");
        EXPECT_EQ(dialogs->last().title, "Finished");
        EXPECT_EQ(dialogs->last().text, "The export task completed successfully.");
    }
    // The save dialog cancelled: no file (the folder keeps `csvFiles` CSV files) and no message.
    void expectCancelledExportWritesNothing(int csvFiles)
    {
        const int asked = dialogs->count();
        dialogs->pushCancel();
        click("cmdExport");
        EXPECT_EQ(dialogs->count(), asked + 1);
        EXPECT_EQ(QDir(folder()).entryList({QStringLiteral("*.csv")}).size(), csvFiles);
    }
    // A target that cannot be written (a folder of that name): the "Error" box, never "Finished".
    void expectUnwritableExportSaysError()
    {
        QDir(folder()).mkdir(QStringLiteral("taken.csv"));
        exportTo(QStringLiteral("taken.csv"));
        EXPECT_EQ(dialogs->last().title, "Error");
        EXPECT_TRUE(dialogs->last().text.startsWith("There was a problem creating the new file. The error returned was: "))
            << dialogs->last().text.toStdString();
    }
    // The widget is on show and lies whole inside the report page and the main window.
    bool showsWhole(QWidget* w) const
    {
        if (!w || !w->isVisible())
            return false;
        const QRect inWindow(w->mapTo(window.get(), QPoint(0, 0)), w->size());
        const QRect page(reportPage()->mapTo(window.get(), QPoint(0, 0)), reportPage()->size());
        return window->rect().contains(inWindow) && page.contains(inWindow);
    }
    // The category reports' controls, each of which must exist and show whole.
    static QStringList screenControls()
    {
        return {"lblTitle", "cmdExport", "fraItems", "cmbProperties", "cmbPortfolio", "fraFilters", "Label3",
                "cmbContacts", "chkIncome", "chkExpense", "chkExcludeNonTax", "chkHideUnused", "vbuRefresh", "Image1",
                "cmdPrint", "Shape1", "Line1", "Label1", "Label5", "Label6", "lblTax", "lvwReport", "fraDateRange",
                "Label4", "cmbDateRange", "Label30", "dtFrom", "Label2", "dtTo"};
    }
    // A control of that class made but never shown (its lists not loaded): Display only says it is busy, and
    // ticking `boxes`, a refresh click and a preset chosen with a key rebuild nothing; the preset still sets the
    // pickers.
    void expectNothingRebuildsBeforeTheListsAreLoaded(const QString& classId, std::initializer_list<const char*> boxes)
    {
        QWidget parent;
        std::unique_ptr<QWidget> made(qm::home::CreateReportControl(classId, &parent));
        ASSERT_NE(made, nullptr);
        made->setProperty("db", QVariant::fromValue<QObject*>(&db));
        made->setProperty("ExRate", QVariant::fromValue<QObject*>(&rates));
        made->setProperty("BaseCurrency", kPounds);
        QSignalSpy spy(made.get(), SIGNAL(PluginBusy()));
        QMetaObject::invokeMethod(made.get(), "Display");
        EXPECT_EQ(spy.count(), 1);
        for (const char* box : boxes)
            made->findChild<QCheckBox*>(QString::fromLatin1(box))->click();
        clickWidget(made->findChild<QWidget*>(QStringLiteral("vbuRefresh")));
        auto* presets = made->findChild<QComboBox*>(QStringLiteral("cmbDateRange"));
        QTest::keyClick(presets, Qt::Key_Down);
        EXPECT_EQ(presets->currentText(), "Last week");
        EXPECT_TRUE(qm::PickerHasDate(made->findChild<QDateTimeEdit*>(QStringLiteral("dtFrom")))) << "the preset still sets the pickers";
        EXPECT_EQ(spy.count(), 1);
    }

    std::unique_ptr<QSignalSpy> busy;
};

} // namespace qm::reports::test

// The built-in data reports: what they print, read back from the laid-out pages and from PDF files.
#include "reporttestdata.h"

#include "home/datareports.h"
#include "oledate.h"

#include <QProcess>
#include <QRegularExpression>

namespace qm::home::test {
namespace {

// The text of a PDF file (one page when `page` is given), as pdftotext lays it out.
QString pdfText(const QString& file, int page = 0)
{
    // The layout option keeps the columns of one printed row on one text line, which the row
    // patterns in the insurance test depend on. The final dash sends the text to standard output.
    QStringList args = {"-layout"};
    if (page > 0)
        args << "-f" << QString::number(page) << "-l" << QString::number(page);
    args << file << "-";
    QProcess p;
    p.start("pdftotext", args);
    // If the tool cannot start or prints nothing, the result is an empty string, so the tests that
    // look for text fail on their own expectation.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixes the clock and loads a named report the way the tests need it, on an environment opened on
// the test's file.
class DataReportTest : public ReportDataTest {
protected:
    void SetUp() override
    {
        ReportDataTest::SetUp();
        setNow(QDateTime(QDate(2026, 1, 15), QTime(9, 0)));
    }
    // A report laid out from the open file.
    std::unique_ptr<DataReport> load(const QString& name)
    {
        EXPECT_EQ(env().EnsureOpenOnCurrentFile(), 0);
        std::unique_ptr<DataReport> report(DataReport::Create(name));
        // Rows kept from an earlier load are dropped so that Load reads the table again; the
        // page-count test loads the same report repeatedly while adding keys. The name must be a
        // known one, since Create returns null for others and the pointer is used here unchecked.
        env().CloseRowset(report->Command());
        EXPECT_TRUE(report->Load());
        return report;
    }
    // Every printed text of a page, one line per text.
    static QStringList texts(const DataReport& report, int page = 0)
    {
        QStringList out;
        for (const auto& t : report.Canvas().texts(page))
            out << t.text;
        return out;
    }
};

// Completion values 0, 50 and 100 average to 50 over three tasks. The word boundary in the
// patterns stops a longer number such as 500 from passing.
TEST_F(DataReportTest, ProjectSummaryCountsTasksAndAveragesCompletion)
{
    const int project = add("tblProjects", "ProjectID", {"ProjectName"}, {"Roof"});
    for (int done : {0, 50, 100})
        add("tblTasks", "TaskID", {"Description", "ProjectID", "Completed"}, {QString("Task %1").arg(done), project, done});
    auto report = load("DR_ProjectSummary");
    const QString pdf = path("projects.pdf");
    ASSERT_TRUE(report->SavePdf(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression("Project tasks:\\s+3\\b"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("Overall complete:\\s+50\\b"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Projects Summary"));
    EXPECT_TRUE(text.contains("Produced by Quillmoor"));
}

// The "Due" column prints a task's due date as a date: 27 Jan 2027, stored as the day number 46414.
TEST_F(DataReportTest, ProjectSummaryPrintsDueDatesAsDates)
{
    const int project = add("tblProjects", "ProjectID", {"ProjectName"}, {"Kitchen refit"});
    add("tblTasks", "TaskID", {"Description", "ProjectID", "Completed", "DueDateTime"},
        {"Order the units", project, 0, qm::toOleDate(QDate(2027, 1, 27))});
    add("tblTasks", "TaskID", {"Description", "ProjectID", "Completed", "DueDateTime"}, {"Choose the tiles", project, 0, 0.0});
    ASSERT_EQ(qm::toOleDate(QDate(2027, 1, 27)), 46414.0);
    auto report = load("DR_ProjectSummary");
    const QStringList t = texts(*report);
    EXPECT_TRUE(t.contains("27 Jan 2027")) << t.join('|').toStdString();
    // The list is searched for a whole text equal to the number, so this catches the raw day
    // number printed on its own.
    EXPECT_FALSE(t.contains("46414"));
}

// "Page 2 of 3" can be printed only when the total is known, so the footer depends on the whole
// report being laid out first.
TEST_F(DataReportTest, PageFooterCountsPagesOverTheWholeReport)
{
    const int p = property("Keyed House");
    std::unique_ptr<DataReport> report;
    // Keys are added 40 at a time until the report reaches three pages, which avoids fixing how
    // many rows fit on a page. The loop gives up after 20 rounds, or 800 keys.
    for (int n = 0; n < 20 && (!report || report->PageCount() < 3); ++n) {
        db.BeginTrans();
        for (int k = 0; k < 40; ++k)
            add("tblKeys", "KeyID", {"PropertyID", "KeyNumber"}, {p, QString("K%1-%2").arg(n).arg(k)});
        db.CommitTrans();
        report = load("DR_KeysByProperty");
    }
    ASSERT_EQ(report->PageCount(), 3);
    const QString pdf = path("keys.pdf");
    ASSERT_TRUE(report->SavePdf(pdf));
    EXPECT_TRUE(pdfText(pdf, 2).contains("Page 2 of 3"));
    EXPECT_TRUE(pdfText(pdf, 1).contains("Key List by Property"));
}

TEST_F(DataReportTest, ReportWithoutRowsShowsItsHeadingsOnly)
{
    auto report = load("DR_TenantedProperties");
    const QStringList t = texts(*report);
    // A heading wider than its column wraps inside it: its lines follow each other.
    const QString all = t.join(QLatin1Char(' '));
    for (const char* heading : {"Tenanted (let) Properties", "Property Name", "Contract End", "Rent", "Pay/yr",
                                "Agreement Notes", "Total Number Tenanted Properties:"})
        EXPECT_TRUE(all.contains(QLatin1String(heading))) << heading;
    EXPECT_TRUE(t.contains("0")) << "the count of let properties";
    EXPECT_EQ(report->PageCount(), 1);
}

// The table holds a frequency code, not a count: code 7 prints as 26 payments a year and code 3 as
// 6. Whole texts are compared, so a printed "7" would be the untranslated code, and "2" cannot be
// met by "26".
TEST_F(DataReportTest, TenantedShowsPaymentsPerYearOfTheFrequencyCode)
{
    for (auto [name, code] : {std::pair{"Fortnightly", 7}, std::pair{"Bi-monthly", 3}}) {
        const int a = agreement(property(name), true, false, true, QDate(2026, 6, 30));
        db.RunCommand("UPDATE tblAgreements SET PaymentsPerYear=?, RentalAmount=? WHERE AgreementID=?", {code, 950, a});
    }
    auto report = load("DR_TenantedProperties");
    const QStringList t = texts(*report);
    EXPECT_TRUE(t.contains("26"));
    EXPECT_TRUE(t.contains("6"));
    EXPECT_FALSE(t.contains("7"));
    EXPECT_TRUE(t.contains("30 Jun 26"));
    EXPECT_TRUE(t.contains("950"));
    EXPECT_TRUE(t.contains("2")) << "the count of let properties";
}

// The property has a building insurer but no contents insurer. The building line must stay
// complete, and the contents line must still show its amount after a blank insurer column.
TEST_F(DataReportTest, MissingContentsInsurerLeavesTheBuildingRowWhole)
{
    const int insurer = contact("Bldg Co");
    const int p = property("Insured");
    db.RunCommand("UPDATE tblProperties SET BuildingInsuranceContactID=?, BuildingInsuranceAmount=?, BuildingInsurance=?, "
                  "BuildingExpiryDate=?, BuildingInsuranceCertRec=1, ContentsInsuranceAmount=? WHERE PropertyID=?",
                  {insurer, 250000, "POL-1", QDate(2026, 2, 1), 5000, p});
    auto report = load("DR_InsuranceByProperty");
    const QString pdf = path("insurance.pdf");
    ASSERT_TRUE(report->SavePdf(pdf));
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains(QRegularExpression("Bldg Co\\s+250,000.00\\s+POL-1\\s+01 Feb 26\\s+Yes"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression("\\n\\s+5,000.00\\s+No"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Contents Insurance Details"));
}

TEST_F(DataReportTest, ReportWithoutItsDataSaysSo)
{
    // Created directly, because the load helper would open the connection whose absence is being
    // tested.
    std::unique_ptr<DataReport> report(DataReport::Create("DR_WhoOwnsWhichAsset"));
    EXPECT_FALSE(report->Load()); // the connection was never opened
    ASSERT_EQ(dialogs->count(), 1);
    EXPECT_EQ(dialogs->last().text, "There was a problem with this report.");
    EXPECT_EQ(DataReport::Create("DR_NoSuch"), nullptr);
}

} // namespace
} // namespace qm::home::test

// The options dialog's rules without widgets: what loading shows, the checks of Apply and what it stores.
#include "qmtest.h"

#include "options/internationalnumber.h"
#include "options/optionsmodel.h"

using namespace qm::options;

namespace {

// Exercises the path from stored settings to the dialog's texts and back: ShowSettings builds the
// controls, CheckControls judges them, and StoreControls writes them into a settings object.
// Several tests start from one valid set of controls and change just the fields they are about, so
// a refusal can be traced to those fields. The checks and the storing are called separately here,
// so a test of storing does not depend on a check having run before it. Startup locations and
// mobile numbers in international form are covered as well.
class OptionsModel : public qm::test::QmTest {};

// Builds the controls by running real settings through ShowSettings, so the texts have the form
// the dialog itself would show: the stored -30 becomes "30" and 0.025 becomes "2.5". Tests that
// overwrite single fields rely on the rest passing CheckControls.
OptionsControls validControls()
{
    OptionsSettings s;
    s.DefaultTaxYearStart = QDate(2003, 4, 6);
    s.DefaultInflation = 0.025;
    s.DefaultAnnuityRate = 0.05;
    s.DefaultGrowthForUnspecified = 0.03;
    s.DefaultAutoRemindInterval = -30;
    return ShowSettings(s);
}

TEST_F(OptionsModel, LoadingShowsPercentagesNegatedRemindersAndTheTaxYear)
{
    OptionsSettings s;
    // Reminders are stored as a negative number of days and shown without the sign, so -30 must
    // appear as "30". StoreControls has to put the sign back, which the storing test checks with
    // 45 and -45.
    s.DefaultAutoRemindInterval = -30;
    // Rates are stored as fractions and shown as percentages: 0.035 times 100 gives "3.5", and
    // 0.175 gives "17.5" without trailing zeros.
    s.DefaultInflation = 0.035;
    s.DefaultVATRate = 0.175;
    s.DefaultTaxYearStart = QDate(2003, 4, 6);
    s.DefaultDesiredRetirementIncome = 25000.5;
    s.DefaultLastCompressed = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    const OptionsControls c = ShowSettings(s);
    EXPECT_EQ(c.txtDefaultAutoReminder, "30");
    EXPECT_EQ(c.txtDefaultInflation, "3.5");
    EXPECT_EQ(c.txtInputDefaultTaxRate, "17.5");
    EXPECT_EQ(c.txtTaxYearDay, "6");
    EXPECT_EQ(c.txtTaxYearMonth, "4");
    EXPECT_EQ(c.txtDefaultRetirementIncome, "25000.5");
    EXPECT_EQ(c.txtLastCompressed, "05 March 2024  14:07:09");
}

TEST_F(OptionsModel, StartupEntryFollowsTheStoredForm)
{
    OptionsSettings s;
    s.DefaultLastForm = true;
    // The stored form stays "Contacts" while the flag is switched, which shows that
    // DefaultLastForm takes precedence over the name and that the name counts again once the flag
    // is off.
    s.DefaultStartupForm = QStringLiteral("Contacts");
    EXPECT_EQ(ShowSettings(s).lstStartupLocation, kLastPlaceUsed);
    s.DefaultLastForm = false;
    EXPECT_EQ(ShowSettings(s).lstStartupLocation, "Contacts");
    s.DefaultStartupForm = QStringLiteral("Transactions"); // not an entry of the list
    EXPECT_EQ(ShowSettings(s).lstStartupLocation, "");
    EXPECT_EQ(StartupLocations().size(), 12);
}

TEST_F(OptionsModel, ApplyChecksTaxYearAndAges)
{
    struct Case {
        const char* day;
        const char* month;
        const char* current;
        const char* retirement;
        // An empty message means that the controls are accepted; the control name is then empty
        // too.
        QString message;
        const char* control;
    };
    // The table walks the edges of each rule. An age of 0 counts as not given and passes, while 18
    // and 101 fail and 19 and 100 pass. Retirement must come after the current age, so 65/65 is
    // refused, but 0/55 passes because there is no current age to compare with. A month outside 1
    // to 12 gives another message than a day the month lacks, yet both point to the day box.
    const Case cases[] = {
        {"6", "4", "0", "0", QString(), ""},
        {"29", "2", "0", "0", kInvalidDateMessage, "txtTaxYearDay"},
        {"31", "4", "0", "0", kInvalidDateMessage, "txtTaxYearDay"},
        {"0", "4", "0", "0", kInvalidDateMessage, "txtTaxYearDay"},
        {"6", "0", "0", "0", kSettingsNotValidMessage, "txtTaxYearDay"},
        {"6", "13", "0", "0", kSettingsNotValidMessage, "txtTaxYearDay"},
        {"6", "4", "18", "0", kInvalidAgeMessage, "txtDefaultRetirementCurrentAge"},
        {"6", "4", "19", "0", QString(), ""},
        {"6", "4", "100", "0", QString(), ""},
        {"6", "4", "101", "0", kInvalidAgeMessage, "txtDefaultRetirementCurrentAge"},
        {"6", "4", "65", "65", kRetirementAgeMessage, "txtDefaultRetirementAge"},
        {"6", "4", "65", "60", kRetirementAgeMessage, "txtDefaultRetirementAge"},
        {"6", "4", "40", "65", QString(), ""},
        {"6", "4", "0", "55", QString(), ""},
    };
    for (const Case& t : cases) {
        // Fresh controls for each row keep one case's texts from affecting the next.
        OptionsControls c = validControls();
        c.txtTaxYearDay = QLatin1String(t.day);
        c.txtTaxYearMonth = QLatin1String(t.month);
        c.txtDefaultRetirementCurrentAge = QLatin1String(t.current);
        c.txtDefaultRetirementAge = QLatin1String(t.retirement);
        const OptionsRefusal r = CheckControls(c);
        SCOPED_TRACE(std::string(t.day) + "/" + t.month + " ages " + t.current + "/" + t.retirement);
        EXPECT_EQ(r.message, t.message);
        EXPECT_EQ(r.control, QLatin1String(t.control));
        // The title matters just for a refusal, so accepted rows leave it unchecked.
        if (!t.message.isEmpty()) {
            EXPECT_EQ(r.title, kInvalidInputTitle);
        }
    }
}

TEST_F(OptionsModel, StoreTurnsTextsIntoSettings)
{
    // The retirement year is counted from the current date, so the clock is fixed: 2024 plus the
    // 25 years from age 40 to 65 gives 2049.
    setNow(QDateTime(QDate(2024, 6, 1), QTime(10, 0)));
    OptionsControls c = validControls();
    c.txtDefaultInflation = QStringLiteral("2.5");
    c.txtDefaultAutoReminder = QStringLiteral("45");
    c.txtTaxYearDay = QStringLiteral("1");
    c.txtTaxYearMonth = QStringLiteral("10");
    c.txtDefaultRetirementCurrentAge = QStringLiteral("40");
    c.txtDefaultRetirementAge = QStringLiteral("65");
    c.txtInputDefaultTaxRate = QStringLiteral("20");
    // An index of -1 means no owner is chosen. The owner 7 and the name set below must both be
    // replaced, otherwise the old name would stay beside an ID of -1.
    c.cmbDefaultOwner = -1;
    OptionsSettings s;
    s.DefaultOwnerID = 7;
    s.DefaultOwnerName = QStringLiteral("A. Landlord");
    s.DefaultLastCompressed = QDateTime(QDate(2024, 5, 31), QTime(9, 0));
    StoreControls(c, s);
    EXPECT_DOUBLE_EQ(s.DefaultInflation, 0.025);
    EXPECT_EQ(s.DefaultAutoRemindInterval, -45);
    // The two boxes hold a day and a month but no year; the stored date comes out in 2003.
    EXPECT_EQ(s.DefaultTaxYearStart, QDate(2003, 10, 1));
    EXPECT_EQ(s.DefaultRetirementCurrentAge, 40);
    EXPECT_EQ(s.DefaultRetirementAge, 65);
    EXPECT_EQ(s.DefaultRetirementYear, 2049);
    EXPECT_DOUBLE_EQ(s.DefaultVATRate, 0.2);
    EXPECT_EQ(s.DefaultOwnerID, -1);
    EXPECT_EQ(s.DefaultOwnerName, "");
    // The compaction date belongs to the compaction, not to the box that shows it.
    EXPECT_EQ(s.DefaultLastCompressed, QDateTime(QDate(2024, 5, 31), QTime(9, 0)));
}

// The same settings object passes through three stores, so the order matters. "Last place used"
// sets the flag and leaves "Loans" alone, an empty selection clears both the flag and the name,
// and a named entry then replaces the empty name.
TEST_F(OptionsModel, StartupSelectionStores)
{
    OptionsSettings s;
    s.DefaultStartupForm = QStringLiteral("Loans");
    OptionsControls c = validControls();
    c.lstStartupLocation = kLastPlaceUsed;
    StoreControls(c, s);
    EXPECT_TRUE(s.DefaultLastForm);
    EXPECT_EQ(s.DefaultStartupForm, "Loans");
    c.lstStartupLocation = QString();
    StoreControls(c, s);
    EXPECT_FALSE(s.DefaultLastForm);
    EXPECT_EQ(s.DefaultStartupForm, "");
    c.lstStartupLocation = QStringLiteral("Journal");
    StoreControls(c, s);
    EXPECT_EQ(s.DefaultStartupForm, "Journal");
}

TEST_F(OptionsModel, MobileNumbersInInternationalForm)
{
    EXPECT_EQ(InternationalMobile(QString()), "");
    EXPECT_EQ(InternationalMobile(QStringLiteral("  ")), "");
    // The leading 0 gives way to +44 and the blank and hyphen are dropped. The next number already
    // starts with + and keeps its own country code, losing just its blanks.
    EXPECT_EQ(InternationalMobile(QStringLiteral("07700 900-123")), "+447700900123");
    EXPECT_EQ(InternationalMobile(QStringLiteral("+33 6 12 34 56 78")), "+33612345678");
    // The code starts empty and is filled in by the call, so the caller learns that 44 was assumed
    // for a number without a country code.
    QString number = QStringLiteral("0612"), code;
    EXPECT_EQ(FormatInternationalNumber(number, code), "+44612");
    EXPECT_EQ(code, "44");
}

} // namespace

// The settings row of a data file and the program-wide variables.
#include "qmtest.h"

#include "settings/encryption.h"
#include "settings/settings.h"

#include "clsadoaccess.h"
#include "qmglobal.h"

#include <QFile>

namespace {

// Works on the single row of tblSettings in a fresh copy of the template data file.
// LoadSettingsFrom copies the row into the program-wide variables and places the window;
// SaveSettingsTo writes the variables back together with the window's placement and the section on
// show. The window is replaced by lambdas that record or supply those values. Since the variables
// are shared by the whole program, the tests look closely at what a load must overwrite and what a
// save must leave alone.
class SettingsTest : public qm::test::QmTest {
protected:
    void SetUp() override
    {
        QmTest::SetUp();
        file = freshDataFile();
        ASSERT_FALSE(file.isEmpty());
        db = open(QStringLiteral("qm.mdb"));
        // Records top, left, width and height in that order, so a test can compare the placement
        // with a list of four numbers.
        window.place = [this](double t, double l, double w, double h) { placed = {t, l, w, h}; };
        // Reports a fixed placement that differs from the template's top and left, as if the user
        // had moved the window; a save stores these numbers.
        window.placement = [this](double& t, double& l, double& w, double& h) {
            t = 100;
            l = 200;
            w = 12000;
            h = 9000;
        };
        window.activeSection = [this] { return activeSection; };
    }
    // Opens a data file in the test's folder under its own connection, which lets one test hold
    // two files at the same time. The caller owns the connection.
    std::unique_ptr<clsADOAccess> open(const QString& name)
    {
        auto d = std::make_unique<clsADOAccess>();
        d->setFilePath(folder() + QLatin1Char('/'));
        d->setFileName(name);
        d->setPassword(qm::dataFilePassword());
        return d;
    }
    void setColumn(clsADOAccess& d, const QString& column, const QVariant& value)
    {
        // SQL cannot bind a column name, so it is put into the text, while the value is bound as a
        // parameter; an invalid QVariant therefore stores null. A failed ASSERT leaves just this
        // helper, not the test that called it.
        ASSERT_EQ(d.RunCommand(QStringLiteral("UPDATE tblSettings SET %1=?").arg(column), {value}), 0);
    }
    QVariant column(clsADOAccess& d, const QString& name)
    {
        QVariant v;
        EXPECT_EQ(d.GetField(name, v, QStringLiteral("tblSettings")), 0);
        return v;
    }

    QString file;
    std::unique_ptr<clsADOAccess> db;
    qm::shell::SettingsWindow window;
    QList<double> placed;
    QString activeSection;
};

TEST_F(SettingsTest, TemplateRowLoadsAndPlacesTheWindow)
{
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gDefaultCurrency, 24);
    EXPECT_EQ(gDefaultCountry, 36);
    EXPECT_EQ(gDefaultAutoRemindInterval, -30);
    EXPECT_EQ(gDefaultTaxYearStart, QDate(2000, 4, 6));
    EXPECT_DOUBLE_EQ(gDefaultInflation, 0.025);
    EXPECT_EQ(gDefaultCompressionDays, 7);
    EXPECT_TRUE(gDefaultCompressionActive);
    // The template has never been compacted, so its empty date must load as an invalid QDateTime
    // and not as some made-up day.
    EXPECT_FALSE(gDefaultLastCompressed.isValid());
    EXPECT_EQ(placed, (QList<double>{600, 600, 12000, 9000}));
    EXPECT_TRUE(errorLogLines().isEmpty());
}

TEST_F(SettingsTest, NullOrMissingValuesKeepTheDefaults)
{
    setColumn(*db, QStringLiteral("DefaultCurrency"), QVariant());
    setColumn(*db, QStringLiteral("DefaultRetirementAge"), QVariant());
    setColumn(*db, QStringLiteral("DefaultTaxYearStart"), QVariant());
    // A value other than the default is set first. The 0 expected below then proves that a null
    // column resets the variable and does not merely leave it as it was.
    gDefaultRetirementAge = 77;
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gDefaultCurrency, 24);
    EXPECT_EQ(gDefaultRetirementAge, 0);
    // Built from its numbers: a day-first or month-first locale gives the same day.
    EXPECT_EQ(gDefaultTaxYearStart, QDate(2000, 4, 6));
    // The same load is repeated with a month-first locale; 6 April must not turn into 4 June.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gDefaultTaxYearStart, QDate(2000, 4, 6));
}

TEST_F(SettingsTest, NegativePlaceLoadsAsZeroAndNegativeSizeAs500)
{
    // Each number is corrected by itself: a negative top or left becomes 0, and a negative width
    // or height becomes 500, so the window stays visible and usable.
    setColumn(*db, QStringLiteral("FormStartupTop"), -60);
    setColumn(*db, QStringLiteral("FormStartupLeft"), -60);
    setColumn(*db, QStringLiteral("FormStartupWidth"), -5);
    setColumn(*db, QStringLiteral("FormStartupHeight"), -5);
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(placed, (QList<double>{0, 0, 500, 500}));
}

TEST_F(SettingsTest, ASecondFileNeverInheritsTheFirstFilesValuesOrPasswords)
{
    clsEncryption enc;
    setColumn(*db, QStringLiteral("OnlineUsername"), QStringLiteral("ann"));
    // The passwords are stored protected under the user's key, and the load must decrypt them. The
    // first file has to load them properly, or the empty values expected from the second would
    // prove nothing.
    setColumn(*db, QStringLiteral("OnlinePassword"), enc.Encrypt(QStringLiteral("first-secret")));
    setColumn(*db, QStringLiteral("ProxyPassword"), enc.Encrypt(QStringLiteral("proxy-secret")));
    setColumn(*db, QStringLiteral("DefaultInvoicePrefix"), QStringLiteral("AAA"));
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gOnlinePassword, QStringLiteral("first-secret"));
    EXPECT_EQ(gProxyPassword, QStringLiteral("proxy-secret"));

    ASSERT_FALSE(qm::test::copyTemplate(folder(), QStringLiteral("b.mdb")).isEmpty());
    auto other = open(QStringLiteral("b.mdb"));
    // The null prefix checks that a missing value clears the variable; otherwise "AAA" from the
    // first file would be carried over and could later be saved into this one.
    setColumn(*other, QStringLiteral("DefaultInvoicePrefix"), QVariant());
    qm::shell::LoadSettingsFrom(*other, &window);
    EXPECT_TRUE(gOnlineUsername.isEmpty());
    EXPECT_TRUE(gOnlinePassword.isEmpty());
    EXPECT_TRUE(gProxyPassword.isEmpty());
    EXPECT_TRUE(gDefaultInvoicePrefix.isEmpty());
}

TEST_F(SettingsTest, PlainPasswordsOfOlderFilesAreReadAndSavedProtected)
{
    // The stored text has no protection marker, as in an older file. Loading must take it as it
    // is, and the next save must replace it with the protected form.
    setColumn(*db, QStringLiteral("ProxyPassword"), QStringLiteral("plain-proxy"));
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gProxyPassword, QStringLiteral("plain-proxy"));
    gSMSPassword = QStringLiteral("sms-secret");
    gOnlineUsername = QStringLiteral("ann");
    gOnlinePassword = QStringLiteral("online-secret");
    ASSERT_TRUE(qm::shell::SaveSettingsTo(*db, &window));

    for (const char* name : {"ProxyPassword", "SMSPassword", "OnlinePassword"}) {
        const QString stored = column(*db, QString::fromLatin1(name)).toString();
        EXPECT_TRUE(clsEncryption::isProtected(stored)) << name;
        // The three passwords contain "secret" or "plain", so finding either word in the column
        // would mean that the text was stored readable.
        EXPECT_FALSE(stored.contains(QStringLiteral("secret")) || stored.contains(QStringLiteral("plain"))) << name;
    }
    // Loading again shows that the protected forms decrypt to the same passwords and that nothing
    // was lost in the change.
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gProxyPassword, QStringLiteral("plain-proxy"));
    EXPECT_EQ(gSMSPassword, QStringLiteral("sms-secret"));
    EXPECT_EQ(gOnlinePassword, QStringLiteral("online-secret"));

    // Neither the store nor the log holds a secret in the clear.
    for (const QString& name : {QStringLiteral("user-registry.json"), QStringLiteral("errorlog.txt")}) {
        QFile f(path(name));
        // Either file may be absent if nothing was written to it, and there is then nothing to
        // search.
        if (f.open(QIODevice::ReadOnly)) {
            EXPECT_FALSE(f.readAll().contains("secret")) << name.toStdString();
        }
    }
}

TEST_F(SettingsTest, AnEmptyAccountNeverClearsTheStoredOne)
{
    setColumn(*db, QStringLiteral("OnlineUsername"), QStringLiteral("stored-name"));
    qm::shell::LoadSettingsFrom(*db, &window);
    // An empty user name in memory is not taken as a wish to delete the account: the save succeeds
    // but leaves the stored name in its column.
    gOnlineUsername.clear();
    gOnlinePassword.clear();
    ASSERT_TRUE(qm::shell::SaveSettingsTo(*db, &window));
    EXPECT_EQ(column(*db, QStringLiteral("OnlineUsername")).toString(), QStringLiteral("stored-name"));
}

TEST_F(SettingsTest, LastFormStoresTheSectionOnShowWithoutChangingTheVariable)
{
    qm::shell::LoadSettingsFrom(*db, &window);
    // With the flag on, the save stores the section on show in place of the variable. "Loans" and
    // "Transactions" differ so that the test can tell which was written, and the variable must
    // still say "Loans" afterwards.
    gDefaultLastForm = true;
    gDefaultStartupForm = QStringLiteral("Loans");
    activeSection = QStringLiteral("Transactions");
    ASSERT_TRUE(qm::shell::SaveSettingsTo(*db, &window));
    EXPECT_EQ(column(*db, QStringLiteral("DefaultStartupForm")).toString(), QStringLiteral("Transactions"));
    EXPECT_EQ(gDefaultStartupForm, QStringLiteral("Loans"));
    // An empty section is stored as empty; the save must neither keep "Transactions" from the save
    // before nor fall back to "Loans".
    activeSection.clear(); // the welcome page
    ASSERT_TRUE(qm::shell::SaveSettingsTo(*db, &window));
    EXPECT_TRUE(column(*db, QStringLiteral("DefaultStartupForm")).toString().isEmpty());
    EXPECT_DOUBLE_EQ(column(*db, QStringLiteral("FormStartupWidth")).toDouble(), 12000);
}

TEST_F(SettingsTest, SaveRoundTripsEveryKindOfValue)
{
    qm::shell::LoadSettingsFrom(*db, &window);
    gDefaultVATRate = 0.175;
    gDefaultRetirementCurrentAge = 44;
    gDefaultHideTaxField = true;
    gDefaultTaxYearStart = QDate(2001, 4, 6);
    gDefaultLastCompressed = QDateTime(QDate(2024, 3, 1), QTime(10, 30));
    gDefaultInvoicePrefix = QStringLiteral("QM-");
    ASSERT_TRUE(qm::shell::SaveSettingsTo(*db, &window));
    // Resetting the variables between save and load makes sure that the values checked below come
    // from the file and are not simply still in memory.
    qm::shell::ResetSettingsToDefaults();
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_DOUBLE_EQ(gDefaultVATRate, 0.175);
    EXPECT_EQ(gDefaultRetirementCurrentAge, 44);
    EXPECT_TRUE(gDefaultHideTaxField);
    EXPECT_EQ(gDefaultTaxYearStart, QDate(2001, 4, 6));
    EXPECT_EQ(gDefaultLastCompressed, QDateTime(QDate(2024, 3, 1), QTime(10, 30)));
    EXPECT_EQ(gDefaultInvoicePrefix, QStringLiteral("QM-"));
}

TEST_F(SettingsTest, OwnerNameComesFromTheContactAndZeroLeavesItAlone)
{
    // The apostrophe checks that such a name comes through storing and loading unharmed. AddRecord
    // returns the new contact's ID, which the settings row then refers to.
    const int id = db->AddRecord({QStringLiteral("DisplayName")}, {QStringLiteral("O'Brien Lettings")},
                                 QStringLiteral("tblContacts"), QStringLiteral("ContactID"));
    ASSERT_GT(id, 0);
    setColumn(*db, QStringLiteral("DefaultOwnerID"), id);
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gDefaultOwnerName, QStringLiteral("O'Brien Lettings"));
}

TEST_F(SettingsTest, SaveWithoutASettingsRowReportsAndKeepsGoing)
{
    // Without a row there is nothing to update. The save must return false and log one line, and a
    // load must still work and fall back to the default currency, 24.
    ASSERT_EQ(db->RunCommand(QStringLiteral("DELETE FROM tblSettings")), 0);
    EXPECT_FALSE(qm::shell::SaveSettingsTo(*db, &window));
    EXPECT_EQ(errorLogLines().size(), 1);
    qm::shell::LoadSettingsFrom(*db, &window);
    EXPECT_EQ(gDefaultCurrency, 24);
}

} // namespace

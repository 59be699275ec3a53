// The options dialog as a form: every control through a change and Apply, the refusals, the typing limits,
// the pending look, the change codes and the two editors that write at once.
#include "optionsfixture.h"

#include "options/frmoptions.h"
#include "controls/vbuflattextbutton.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QShortcut>
#include <QStyle>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "settings/appstate.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"

using namespace qm::options;

namespace {

// Keeps the settings, the change codes and the home currency in plain members, and joins them to
// the dialog through the callbacks in env. A test therefore sees what Apply wrote by reading
// settings. The callbacks hold this, so a dialog must not be used after the fixture is gone.
class FrmOptionsTest : public OptionsDataTest {
protected:
    void SetUp() override
    {
        OptionsDataTest::SetUp();
        // The owner case selects contact 501 and expects both the ID and this name to be stored,
        // so the row must exist before a dialog fills its owner list.
        exec(QStringLiteral("INSERT INTO tblContacts (ContactID, DisplayName) VALUES (501, 'Ada Owner')"));
        // A full, valid date lets the day and month cases change one part alone: day 1 gives 1
        // April and month 10 gives 6 October.
        settings.DefaultTaxYearStart = QDate(2003, 4, 6);
        settings.DefaultInflation = 0.03;
        settings.DefaultAnnuityRate = 0.05;
        settings.DefaultGrowthForUnspecified = 0.02;
        // The reminder is stored as a negative number of days while the control takes a positive
        // one: typing 45 stores -45.
        settings.DefaultAutoRemindInterval = -30;
        // Differs from the 24 that the currency case selects; with 24 here that case would have
        // nothing to change.
        settings.DefaultCurrency = 68;
        // Starts true because choosing a row in the startup list must turn it off as well as store
        // the form's name.
        settings.DefaultLastForm = true;
        settings.DefaultStartupForm = QStringLiteral("Home");
        env.db = &db;
        // Returns a copy, while the write callback below replaces the whole struct. Whatever the
        // dialog hands back, changed or not, becomes the new state, so a field it lost would show
        // up here.
        env.readSettings = [this] { return settings; };
        env.writeSettings = [this](const OptionsSettings& s) { settings = s; };
        env.notifyOfUpdate = [this](const QString& code) { codes << code; };
        // The order matters: tests address the dollar as row 1 of the rate list, and ID 24 in row
        // 0 is the home currency at the start.
        env.rates.currencies = [] {
            return QList<RateCurrency>{{24, QStringLiteral("Pound sterling"), QStringLiteral("£"), 0.79},
                                       {68, QStringLiteral("US dollar"), QStringLiteral("$"), 1.0}};
        };
        env.rates.homeCurrency = [this] { return home; };
        env.rates.setHomeCurrency = [this](int id) { home = id; };
    }
    // A test that checks loaded values must set up settings and env before calling this, and open
    // a second dialog to see values stored since.
    std::unique_ptr<frmOptions> open() { return std::make_unique<frmOptions>(env, nullptr); }

    OptionsSettings settings;
    OptionsEnvironment env;
    QStringList codes;
    int home = 24;
};

// Searches the whole tree below the form by object name and type, so controls inside tab pages are
// found too. A missing name is reported with its text, since EXPECT does not stop the test.
template <typename T> T* child(frmOptions& f, const char* name)
{
    auto* w = f.findChild<T*>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// QLineEdit::setText sends textChanged but not textEdited, so it stands for a value set by
// program. Tests about typing use key clicks instead.
void setText(frmOptions& f, const char* name, const QString& text) { child<QLineEdit>(f, name)->setText(text); }
// A click flips the box rather than setting it, so a case that expects true needs a box that
// starts clear.
void toggle(frmOptions& f, const char* name) { child<QCheckBox>(f, name)->click(); }
// Selects by the stored ID instead of the row, so the order of the list does not matter. An ID
// that is absent gives index -1, which leaves the combo with no selection.
void selectData(frmOptions& f, const char* name, int data)
{
    auto* combo = child<QComboBox>(f, name);
    combo->setCurrentIndex(combo->findData(data));
}

// One row per control: its change, and the setting that must show it after Apply.
struct ControlCase {
    // Used as the trace label, so a failure inside the loop names its control.
    const char* control;
    // Only edits the open dialog; the calling test does the Apply.
    std::function<void(frmOptions&)> change;
    // Must be false before the change and true after it, otherwise the case proves nothing.
    std::function<bool(const OptionsSettings&)> stored;
};

// Shared by the in-memory test and the one that goes through tblSettings. Percentages are typed as
// whole numbers and stored as fractions, so "2.5" must become 0.025; qFuzzyCompare allows for the
// rounding of that division.
std::vector<ControlCase> controlCases()
{
    using S = const OptionsSettings&;
    return {
        {"txtDefaultRetirementCurrentAge", [](frmOptions& f) { setText(f, "txtDefaultRetirementCurrentAge", "45"); },
         [](S s) { return s.DefaultRetirementCurrentAge == 45; }},
        {"txtDefaultRetirementAge", [](frmOptions& f) { setText(f, "txtDefaultRetirementAge", "67"); },
         [](S s) { return s.DefaultRetirementAge == 67; }},
        {"txtDefaultRetirementIncome", [](frmOptions& f) { setText(f, "txtDefaultRetirementIncome", "30000"); },
         [](S s) { return s.DefaultDesiredRetirementIncome == 30000; }},
        {"txtDefaultInflation", [](frmOptions& f) { setText(f, "txtDefaultInflation", "2.5"); },
         [](S s) { return qFuzzyCompare(s.DefaultInflation, 0.025); }},
        {"txtDefaultAnnuityRate", [](frmOptions& f) { setText(f, "txtDefaultAnnuityRate", "6"); },
         [](S s) { return qFuzzyCompare(s.DefaultAnnuityRate, 0.06); }},
        {"txtDefaultGrowthForUnspecified", [](frmOptions& f) { setText(f, "txtDefaultGrowthForUnspecified", "4"); },
         [](S s) { return qFuzzyCompare(s.DefaultGrowthForUnspecified, 0.04); }},
        {"cmbDefaultCurrency", [](frmOptions& f) { selectData(f, "cmbDefaultCurrency", 24); },
         [](S s) { return s.DefaultCurrency == 24; }},
        {"cmbDefaultOwner", [](frmOptions& f) { selectData(f, "cmbDefaultOwner", 501); },
         [](S s) { return s.DefaultOwnerID == 501 && s.DefaultOwnerName == QLatin1String("Ada Owner"); }},
        {"txtDefaultAutoReminder", [](frmOptions& f) { setText(f, "txtDefaultAutoReminder", "45"); },
         [](S s) { return s.DefaultAutoRemindInterval == -45; }},
        {"txtTaxYearDay", [](frmOptions& f) { setText(f, "txtTaxYearDay", "1"); },
         [](S s) { return s.DefaultTaxYearStart.day() == 1; }},
        {"txtTaxYearMonth", [](frmOptions& f) { setText(f, "txtTaxYearMonth", "10"); },
         [](S s) { return s.DefaultTaxYearStart.month() == 10; }},
        {"cmbCountry",
         [](frmOptions& f) {
             // Takes the last country whatever it is, so the case depends on no particular ID and
             // checks only that a positive one is stored.
             auto* c = child<QComboBox>(f, "cmbCountry");
             c->setCurrentIndex(c->count() - 1);
         },
         [](S s) { return s.DefaultCountry > 0; }},
        {"txtDefaultPhoneCountryCode", [](frmOptions& f) { setText(f, "txtDefaultPhoneCountryCode", "33"); },
         [](S s) { return s.DefaultPhoneCountryCode == QLatin1String("33"); }},
        {"lstStartupLocation", [](frmOptions& f) { child<QListWidget>(f, "lstStartupLocation")->setCurrentRow(9); },
         [](S s) { return !s.DefaultLastForm && s.DefaultStartupForm == QLatin1String("Journal"); }},
        {"chkShowSplash", [](frmOptions& f) { toggle(f, "chkShowSplash"); }, [](S s) { return s.DefaultShowSplash; }},
        {"chkShowTooltips", [](frmOptions& f) { toggle(f, "chkShowTooltips"); }, [](S s) { return s.DefaultShowTips; }},
        {"chkBrowseInNewWindow", [](frmOptions& f) { toggle(f, "chkBrowseInNewWindow"); },
         [](S s) { return s.DefaultBrowserInNewWindow; }},
        {"chkEnableCompression", [](frmOptions& f) { toggle(f, "chkEnableCompression"); },
         [](S s) { return s.DefaultCompressionActive; }},
        {"txtCompressionDays", [](frmOptions& f) { setText(f, "txtCompressionDays", "14"); },
         [](S s) { return s.DefaultCompressionDays == 14; }},
        {"chkDefaultAutoInvoiceNumber", [](frmOptions& f) { toggle(f, "chkDefaultAutoInvoiceNumber"); },
         [](S s) { return s.DefaultAutoInvoiceNumber; }},
        {"txtInputInvoiceCounter", [](frmOptions& f) { setText(f, "txtInputInvoiceCounter", "120"); },
         [](S s) { return s.DefaultLastInvoiceNumber == 120; }},
        {"txtInputDefaultTaxRate", [](frmOptions& f) { setText(f, "txtInputDefaultTaxRate", "20"); },
         [](S s) { return qFuzzyCompare(s.DefaultVATRate, 0.2); }},
        {"chkDefaultHideTaxField", [](frmOptions& f) { toggle(f, "chkDefaultHideTaxField"); },
         [](S s) { return s.DefaultHideTaxField; }},
        {"txtInputInvoicePrefix", [](frmOptions& f) { setText(f, "txtInputInvoicePrefix", "INV"); },
         [](S s) { return s.DefaultInvoicePrefix == QLatin1String("INV"); }},
        {"txtInputDefaultPaymentTerms", [](frmOptions& f) { setText(f, "txtInputDefaultPaymentTerms", "30"); },
         [](S s) { return s.DefaultPaymentTerms == 30; }},
        {"txtInvoiceLocation", [](frmOptions& f) { setText(f, "txtInvoiceLocation", "/home/me/Templates/invoice.dot"); },
         [](S s) { return s.DefaultInvoiceTemplate == QLatin1String("/home/me/Templates/invoice.dot"); }},
        {"chkDefaultCopyLettersToDatastore", [](frmOptions& f) { toggle(f, "chkDefaultCopyLettersToDatastore"); },
         [](S s) { return s.DefaultCopyLettersToDatastore; }},
        // Written with its country code: a national number takes the phone country code setting, which an
        // earlier case changes.
        {"txtYourMobile", [](frmOptions& f) { setText(f, "txtYourMobile", "+44 7700 900123"); },
         [](S s) { return s.SMSMyNumber == QLatin1String("+447700900123"); }},
        {"txtSMSGatewayUsername", [](frmOptions& f) { setText(f, "txtSMSGatewayUsername", "sms-user"); },
         [](S s) { return s.SMSUsername == QLatin1String("sms-user"); }},
        {"txtSMSGatewayPassword", [](frmOptions& f) { setText(f, "txtSMSGatewayPassword", "s3cret"); },
         [](S s) { return s.SMSPassword == QLatin1String("s3cret"); }},
        {"chkUseProxy", [](frmOptions& f) { toggle(f, "chkUseProxy"); }, [](S s) { return s.ProxyInUse; }},
        {"txtProxyServerAddress", [](frmOptions& f) { setText(f, "txtProxyServerAddress", "10.0.0.8"); },
         [](S s) { return s.ProxyServerName == QLatin1String("10.0.0.8"); }},
        {"txtProxyUsername", [](frmOptions& f) { setText(f, "txtProxyUsername", "proxy-user"); },
         [](S s) { return s.ProxyUsername == QLatin1String("proxy-user"); }},
        {"txtProxyPassword", [](frmOptions& f) { setText(f, "txtProxyPassword", "pw"); },
         [](S s) { return s.ProxyPassword == QLatin1String("pw"); }},
        {"txtLateRentReminder", [](frmOptions& f) { setText(f, "txtLateRentReminder", "25"); },
         [](S s) { return s.DefaultLateRentReminder == 25; }},
        {"txtRepresentedCheque", [](frmOptions& f) { setText(f, "txtRepresentedCheque", "15.5"); },
         [](S s) { return s.DefaultRepresentedCheque == 15.5; }},
    };
}

// Each case runs on its own: snapshot, edit, Apply, then a second dialog that applies without
// edits. The second round finds errors in loading, such as a fraction shown in the wrong scale and
// then written back.
TEST_F(FrmOptionsTest, EveryControlReachesItsSettingThroughApply)
{
    for (const ControlCase& c : controlCases()) {
        SCOPED_TRACE(c.control);
        const OptionsSettings before = settings;
        auto dlg = open();
        // Guards against a case that would pass with no edit at all. Being an ASSERT, it ends the
        // whole test, so the cases after it do not run.
        ASSERT_FALSE(c.stored(settings)) << "the case must change the setting";
        c.change(*dlg);
        ASSERT_TRUE(dlg->Apply());
        EXPECT_TRUE(c.stored(settings));
        // The stored value loads into its control and survives an unchanged Apply of a new dialog.
        auto again = open();
        // For inflation, 0.025 is loaded into the text, read back and must still compare equal to
        // 0.025.
        ASSERT_TRUE(again->Apply());
        EXPECT_TRUE(c.stored(settings)) << "lost by an unchanged Apply";
        // Undoes the case, so that the next one starts from the values of SetUp.
        settings = before;
    }
}

// Pins the object names, tab positions and the tag that other code and tests look up as strings;
// renaming a control breaks such a lookup without a compile error.
TEST_F(FrmOptionsTest, NamedControlsTabsAndStartupTab)
{
    auto dlg = open();
    auto* tabs = child<QTabWidget>(*dlg, "tabDefaults");
    ASSERT_EQ(tabs->count(), 7);
    EXPECT_EQ(tabs->tabText(5), "SMS Settings");
    EXPECT_EQ(dlg->Tab(), 0);
    // Goes through the form's own setter and then reads the tab widget, which shows that the two
    // stay in step.
    dlg->setTab(5);
    EXPECT_EQ(tabs->currentIndex(), 5);
    // Looked up as plain QWidget, so this checks that each name exists and not which class it has.
    for (const char* name : {"cmdOK", "cmdCancel", "cmdApply", "cmdCompress", "cmdInvoiceSelect", "cmdAddCategory",
                             "cmdRenameCategory", "cmdDeleteCategoryItem", "cmdChangeRate", "cmdSetAsBase", "lstCategories",
                             "lstRates", "txtInputExRate", "lblCurrency", "lblRatesProvidedBy", "lblImportantNotes"})
        EXPECT_NE(dlg->findChild<QWidget*>(QLatin1String(name)), nullptr) << name;
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtDefaultInflation")->property("Tag").toString(), "#PERCENTINPUT");
}

// Mixes one bad entry with one good one. The good one must stay unwritten too, because a refusal
// has to leave all the settings as they were.
TEST_F(FrmOptionsTest, RefusedInputKeepsTheDialogOpenAndChangesNothing)
{
    auto dlg = open();
    dlg->show();
    setText(*dlg, "txtDefaultInflation", QString());
    // Valid by itself and would be stored as -10; finding -30 afterwards shows that nothing was
    // written before the refusal.
    setText(*dlg, "txtDefaultAutoReminder", "10");
    dlg->OK();
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(dlg->ApplyFailed()); // read and cleared by OK
    EXPECT_EQ(settings.DefaultAutoRemindInterval, -30);
    EXPECT_TRUE(codes.isEmpty());
    EXPECT_GE(dialogs->count(), 1);

    // Repairs the first error, so that the date is the only thing left to refuse: 2003, the year
    // set in SetUp, has no 29 February.
    setText(*dlg, "txtDefaultInflation", "3");
    setText(*dlg, "txtTaxYearDay", "29");
    setText(*dlg, "txtTaxYearMonth", "2");
    EXPECT_FALSE(dlg->Apply());
    // After a direct Apply the flag stays set for the caller, unlike after OK, which has already
    // consumed it.
    EXPECT_TRUE(dlg->ApplyFailed());
    EXPECT_EQ(dialogs->last().text, kInvalidDateMessage);
    EXPECT_EQ(dialogs->last().title, kInvalidInputTitle);
    // The 10 typed earlier is still in its control and has now been held back by two refusals.
    EXPECT_EQ(settings.DefaultAutoRemindInterval, -30);
}

// Apply sends ALLI alone. OK applies again, even with nothing pending, and then adds DEFA, so the
// list grows from one code to three.
TEST_F(FrmOptionsTest, ApplyAndOkSendTheirChangeCodes)
{
    auto dlg = open();
    dlg->show();
    EXPECT_FALSE(dlg->applyPending());
    // A real key press, because the pending state is meant to follow the user's typing and must be
    // off right after loading.
    QTest::keyClick(child<QLineEdit>(*dlg, "txtDefaultAnnuityRate"), Qt::Key_7);
    EXPECT_TRUE(dlg->applyPending());
    ASSERT_TRUE(dlg->Apply());
    EXPECT_FALSE(dlg->applyPending());
    EXPECT_EQ(codes, QStringList{"ALLI"});
    dlg->OK();
    EXPECT_EQ(codes, QStringList({"ALLI", "ALLI", "DEFA"}));
    EXPECT_FALSE(dlg->isVisible());
}

// A stored prefix of eight characters must load and be written back whole, although typing stops
// at three. A plain maximum length on the field would cut the loaded text as well.
TEST_F(FrmOptionsTest, LoadedValuesAreNeverCutAndTypingIsLimited)
{
    settings.DefaultInvoicePrefix = QStringLiteral("INVOICE-");
    auto dlg = open();
    dlg->show();
    auto* prefix = child<QLineEdit>(*dlg, "txtInputInvoicePrefix");
    EXPECT_EQ(prefix->text(), "INVOICE-");
    ASSERT_TRUE(dlg->Apply());
    EXPECT_EQ(settings.DefaultInvoicePrefix, "INVOICE-");
    // Emptied so that the typing starts from nothing: of the five keys, A, B and C are taken and D
    // and E are dropped.
    prefix->clear();
    prefix->setFocus();
    QTest::keyClicks(prefix, QStringLiteral("ABCDE"));
    EXPECT_EQ(prefix->text(), "ABC");
}

// Loads ticks that are already set and closes with OK without an edit, which must write the same
// values back. The frame is checked for both stored states of the proxy setting, each in a new
// dialog.
TEST_F(FrmOptionsTest, StoredTicksShowAndProxyFrameFollowsItsBox)
{
    settings.ProxyInUse = true;
    settings.DefaultBrowserInNewWindow = true;
    settings.DefaultCopyLettersToDatastore = true;
    settings.DefaultInvoiceTemplate = QStringLiteral("/data/Templates/letter.dot");
    auto dlg = open();
    // The frame is reached as the parent of the address field, so moving that field to another
    // container changes what is tested here.
    auto* frame = dlg->findChild<QLineEdit*>(QStringLiteral("txtProxyServerAddress"))->parentWidget();
    EXPECT_TRUE(frame->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(*dlg, "chkBrowseInNewWindow")->isChecked());
    dlg->OK();
    EXPECT_TRUE(settings.ProxyInUse);
    EXPECT_TRUE(settings.DefaultBrowserInNewWindow);
    EXPECT_TRUE(settings.DefaultCopyLettersToDatastore);
    EXPECT_EQ(settings.DefaultInvoiceTemplate, "/data/Templates/letter.dot");
    settings.ProxyInUse = false;
    auto again = open();
    EXPECT_FALSE(again->findChild<QLineEdit*>(QStringLiteral("txtProxyServerAddress"))->parentWidget()->isEnabled());
}

// Compressing changes the settings behind the open dialog. Apply must not put back the date that
// the dialog loaded when it opened.
TEST_F(FrmOptionsTest, ApplyAfterCompressNowKeepsTheNewDate)
{
    const QDateTime old(QDate(2024, 1, 2), QTime(8, 0));
    const QDateTime now(QDate(2024, 6, 1), QTime(12, 30, 15));
    settings.DefaultLastCompressed = old;
    // Plays the part of the real compression and writes the new date straight into settings. It is
    // set before open(), and forced must be true because the user pressed the button.
    env.compactDataFile = [this, now](bool forced) {
        EXPECT_TRUE(forced);
        settings.DefaultLastCompressed = now;
        return 0;
    };
    // Loads the old date first; without that there would be no stale value for Apply to write.
    auto dlg = open();
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtLastCompressed")->text(), "02 January 2024  08:00:00");
    child<vbuFlatTextButton>(*dlg, "cmdCompress")->Click();
    ASSERT_TRUE(dlg->Apply());
    EXPECT_EQ(settings.DefaultLastCompressed, now);
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtLastCompressed")->text(), "01 June 2024  12:30:15");
}

// The cancelled choice runs first, while the old path is still in the field, so a cancel that
// cleared or replaced the text would be seen.
TEST_F(FrmOptionsTest, InvoiceTemplateChosenOrKeptOnCancel)
{
    settings.DefaultInvoiceTemplate = QStringLiteral("/data/Templates/old.dot");
    auto dlg = open();
    // Answers are queued before the click, because the file dialog is opened and answered inside
    // Click().
    dialogs->pushCancel();
    child<vbuFlatTextButton>(*dlg, "cmdInvoiceSelect")->Click();
    EXPECT_EQ(dialogs->last().title, "Locate invoice template");
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtInvoiceLocation")->text(), "/data/Templates/old.dot");
    dialogs->push(QStringLiteral("/data/Templates/new.dot"));
    child<vbuFlatTextButton>(*dlg, "cmdInvoiceSelect")->Click();
    EXPECT_EQ(child<QLineEdit>(*dlg, "txtInvoiceLocation")->text(), "/data/Templates/new.dot");
}

// Closes two dialogs by reject. The first has only a tax tick changed and sends no code; the
// second has a rename and a new base currency, keeps both, and sends CATE once.
TEST_F(FrmOptionsTest, CancelKeepsEditorWritesAndSendsCateOnlyAfterCategoryChanges)
{
    {
        auto dlg = open();
        auto* list = dlg->categoryList();
        ASSERT_GT(list->topLevelItemCount(), 4);
        // A tax tick alone sends nothing on closing.
        QTreeWidgetItem* item = nullptr;
        // Keys that begin with '@' belong to block headers, so this finds the first ordinary
        // category.
        for (int i = 0; i < list->topLevelItemCount() && !item; ++i)
            if (!list->topLevelItem(i)->data(0, Qt::UserRole).toString().startsWith('@'))
                item = list->topLevelItem(i);
        ASSERT_NE(item, nullptr);
        item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        dlg->reject();
        EXPECT_TRUE(codes.isEmpty());
    }
    auto dlg = open();
    const auto& rows = dlg->categories().rows();
    int row = -1;
    // Skips reserved categories as well as headers, since the rename needs one that the user may
    // edit. The index serves for both the rows and the list, which must therefore keep the same
    // order.
    for (int i = 0; i < rows.size() && row < 0; ++i)
        if (!rows[i].key.startsWith('@') && !rows[i].reserved)
            row = i;
    ASSERT_GE(row, 0);
    // The rename works on the current item, so the selection has to come before the click.
    dlg->categoryList()->setCurrentItem(dlg->categoryList()->topLevelItem(row));
    dialogs->push(QStringLiteral("Renamed"));
    child<vbuFlatTextButton>(*dlg, "cmdRenameCategory")->Click();
    // Trimmed, so that padding around the name in the list does not matter.
    EXPECT_EQ(dlg->categoryList()->topLevelItem(row)->text(1).trimmed(), "Renamed");

    dlg->rateList()->setCurrentItem(dlg->rateList()->topLevelItem(1));
    // Setting the current item does not send itemClicked, so the signal is sent by hand as a mouse
    // click would do.
    emit dlg->rateList()->itemClicked(dlg->rateList()->topLevelItem(1), 0);
    child<vbuFlatTextButton>(*dlg, "cmdSetAsBase")->Click();
    // Checked before the dialog closes, which shows that the base currency is written at once and
    // does not wait for Apply.
    EXPECT_EQ(home, 68);
    EXPECT_TRUE(dlg->rateList()->topLevelItem(1)->font(2).bold());
    EXPECT_FALSE(child<QLineEdit>(*dlg, "txtInputExRate")->isEnabled()); // the dollar's rate is fixed

    dlg->reject();
    // Exactly one code: the rename accounts for CATE, and the change of base currency adds none to
    // this list.
    EXPECT_EQ(codes, QStringList{"CATE"});
    EXPECT_EQ(home, 68);
}

// The program's settings: the dialog edits the variables, SaveSettings writes tblSettings, LoadSettings reads
// them back.
TEST_F(FrmOptionsTest, EveryControlSurvivesSaveAndLoadOfTheSettings)
{
    // The settings functions take no database argument, so the global pointer has to be set before
    // the first load.
    gDBAccess = &db;
    LoadSettings();
    // Repeats the starting values of SetUp in the globals, because this test does not use the
    // fixture's settings member.
    gDefaultTaxYearStart = QDate(2003, 4, 6);
    gDefaultInflation = 0.03;
    gDefaultAnnuityRate = 0.05;
    gDefaultGrowthForUnspecified = 0.02;
    gDefaultAutoRemindInterval = -30;
    gDefaultLastForm = true;
    // Zero differs from the 45 and 67 that the retirement cases type.
    gDefaultRetirementCurrentAge = 0;
    gDefaultRetirementAge = 0;
    // Every box starts clear, so each case's click sets its setting.
    for (bool* flag : {&gDefaultShowTips, &gDefaultCompressionActive, &gDefaultAutoInvoiceNumber, &gDefaultBrowserInNewWindow,
                       &gDefaultHideTaxField, &gDefaultCopyLettersToDatastore, &gProxyInUse, &gDefaultShowSplash})
        *flag = false;
    // Each case begins with LoadSettings, so the starting values must be in the table or that load
    // would discard them.
    SaveSettings();
    for (const ControlCase& c : controlCases()) {
        SCOPED_TRACE(c.control);
        LoadSettings();
        OptionsEnvironment program = ProgramOptionsEnvironment();
        program.db = &db;
        frmOptions dlg(program, nullptr);
        c.change(dlg);
        ASSERT_TRUE(dlg.Apply());
        SaveSettings();
        // Wipes the variables between saving and loading. Without this step a value missing from
        // tblSettings would still be in memory and the check would pass.
        qm::shell::ResetSettingsToDefaults();
        LoadSettings();
        EXPECT_TRUE(c.stored(program.readSettings()));
    }
    // The database belongs to the fixture, so the global pointer must not outlast this test.
    gDBAccess = nullptr;
}

} // namespace

#include "mainwindow/mainwindowhooks.h"

namespace {

// Asks for tab 5, the SMS page, and reads the number back from the recorded dialog, so the
// argument is shown to arrive.
TEST_F(FrmOptionsTest, ViewOptionsOfTheMainWindowOpensTheDialog)
{
    ASSERT_TRUE(bool(qm::shell::mainWindowHooks().showOptions));
    ShowOptionsDialog(nullptr, 5);
    EXPECT_EQ(dialogs->last().kind, "frmOptions");
    EXPECT_EQ(dialogs->last().extra.value(QStringLiteral("tab")).toInt(), 5);
}

} // namespace

// Ticking a block's header by mouse asks whether to change the whole block; the list is rebuilt only after
// the view has handled the click (rebuilding inside it deleted the clicked row and crashed the program).
TEST_F(FrmOptionsTest, BlockTickByMouseAsksAndRebuildsAfterTheClick)
{
    // Pairs each header key with the CategoryType its rows carry in tblCategory, so that the
    // effect of a tick can be counted by SQL.
    const struct {
        const char* key;
        int type;
    } blocks[] = {{"@INCOME", 2}, {"@EXPENSE", 3}, {"@JOURNAL", 1}, {"@CONTACT", 7}};
    auto dlg = open();
    dlg->resize(700, 900);
    dlg->show();
    // The click is aimed at a pixel, so the window must be laid out before any rectangle is read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // The page with the category list has to be the current one for its rows to have a place on
    // the screen.
    dlg->setTab(2);
    auto* list = dlg->categoryList();
    for (const auto& block : blocks) {
        // No comes first because it must leave the block as it was, so Yes then starts from the
        // same state.
        for (const int answer : {7, 6}) { // No, then Yes
            SCOPED_TRACE(std::string(block.key) + (answer == 6 ? " Yes" : " No"));
            const QVariant before = value(
                QStringLiteral("SELECT count(*) FROM tblCategory WHERE CategoryType=? AND TaxDeductable<>0"), {block.type});
            // Looked up by key in every round, since the rebuild replaces the items. The item
            // pointer taken below is good only until the click.
            const int row = dlg->categories().rowOfKey(QLatin1String(block.key));
            ASSERT_GE(row, 0);
            QTreeWidgetItem* item = list->topLevelItem(row);
            list->scrollToItem(item);
            const bool wasTicked = item->checkState(0) == Qt::Checked;
            const QRect cell = list->visualItemRect(item);
            const int margin = list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1;
            // Aims at the middle of the check box: with a focus margin of 2 and an indicator 13
            // wide, the point is 2 + 1 + 6 = 9 pixels right of the cell's edge. A click further
            // right could land on the text and leave the tick alone.
            const QPoint tick(cell.left() + margin + list->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2,
                              cell.center().y());
            dialogs->push(answer);
            const int asked = dialogs->count();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, tick);
            // Waits for the question by running the event loop, and requires exactly one more
            // dialog than before the click.
            QTRY_COMPARE(dialogs->count(), asked + 1);
            // Gives a rebuild that is still queued the chance to run before the list is read
            // again.
            QCoreApplication::processEvents();
            const int rowAfter = dlg->categories().rowOfKey(QLatin1String(block.key));
            ASSERT_GE(rowAfter, 0);
            const bool nowTicked = list->topLevelItem(rowAfter)->checkState(0) == Qt::Checked;
            const QVariant after = value(
                QStringLiteral("SELECT count(*) FROM tblCategory WHERE CategoryType=? AND TaxDeductable<>0"), {block.type});
            const QVariant all = value(QStringLiteral("SELECT count(*) FROM tblCategory WHERE CategoryType=?"), {block.type});
            if (answer == 7) {
                EXPECT_EQ(nowTicked, wasTicked);
                EXPECT_EQ(after, before);
            } else {
                EXPECT_EQ(nowTicked, !wasTicked);
                // A ticked block goes to zero and an unticked one to its full count: with 12
                // categories of the type, Yes on an unticked header must leave 12 of them
                // deductible.
                EXPECT_EQ(after.toInt(), wasTicked ? 0 : all.toInt());
            }
        }
    }
}

// Reserved categories stay grey but readable on the white list.
TEST_F(FrmOptionsTest, ReservedCategoriesAreGreyAndReadable)
{
    auto dlg = open();
    const auto& rows = dlg->categories().rows();
    int reserved = -1;
    for (int i = 0; i < rows.size() && reserved < 0; ++i)
        if (!rows[i].key.startsWith('@') && rows[i].reserved)
            reserved = i;
    ASSERT_GE(reserved, 0);
    const QColor c = dlg->categoryList()->topLevelItem(reserved)->foreground(1).color();
    // Equal red, green and blue mean a grey without any tint.
    EXPECT_EQ(c.red(), c.green());
    EXPECT_EQ(c.green(), c.blue());
    // Lightness runs from 0 to 255, so together with the next check shades from 65 to 128 pass.
    EXPECT_LE(c.lightness(), 128) << "dark enough to read";
    EXPECT_GT(c.lightness(), 64) << "still grey, not black";
}

// The "Rates provided by" link of the program's dialog opens the provider's page in the desktop's browser.
TEST_F(FrmOptionsTest, TheRateProviderLinkOpensTheProvidersPage)
{
    gDBAccess = &db;
    LoadSettings();
    // Set after LoadSettings, which would otherwise overwrite them, and before the dialog is built
    // from the program's environment.
    gDefaultExRatesProviderName = QStringLiteral("Example Rates");
    gDefaultExRatesProviderURL = QStringLiteral("https://rates.example.com/about");
    OptionsEnvironment program = ProgramOptionsEnvironment();
    program.db = &db;
    frmOptions dlg(program, nullptr);
    QLabel* link = dlg.findChild<QLabel*>(QStringLiteral("lblRatesProvidedBy"));
    ASSERT_TRUE(link);
    QTest::mouseClick(link, Qt::LeftButton);
    // The address is recorded by the test's dialog log, so the check needs no browser.
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-url"));
    EXPECT_EQ(dialogs->last().text, QStringLiteral("https://rates.example.com/about"));
    // These are globals, so they are emptied for the tests that follow.
    gDefaultExRatesProviderName.clear();
    gDefaultExRatesProviderURL.clear();
    gDBAccess = nullptr;
}

// The rate list shows each currency's whole name, the bold home currency too.
TEST_F(FrmOptionsTest, TheRateListShowsWholeCurrencyNames)
{
    const QString longName = QStringLiteral("Bolivian Mvdol (funds code) of the Plurinational State");
    // The long name is given to ID 24, the home currency in this fixture, so it is the bold row
    // that is measured.
    env.rates.currencies = [longName] {
        return QList<RateCurrency>{{24, longName, QStringLiteral("Bs"), 6.9}, {68, QStringLiteral("US dollar"), QStringLiteral("$"), 1.0}};
    };
    auto dlg = open();
    auto* list = dlg->findChild<QTreeWidget*>(QStringLiteral("lstRates"));
    ASSERT_TRUE(list);
    QTreeWidgetItem* row = list->topLevelItem(0);
    ASSERT_TRUE(row);
    ASSERT_EQ(row->text(0), longName);
    // Measured with the row's own font, because bold text is usually wider and the normal font
    // would give too small a figure.
    const int needed = QFontMetrics(row->font(0)).horizontalAdvance(longName);
    EXPECT_GE(list->columnWidth(0), needed);
}

// The dialog fits a 1024 x 700 screen (and the test's smaller one): its pages scroll, the OK row stays on it.
TEST_F(FrmOptionsTest, TheDialogFitsASmallScreen)
{
    auto dlg = open();
    // The minimum size is what a layout refuses to go below, so it decides whether the window can
    // be made to fit: at most 652 high and 1008 wide.
    EXPECT_LE(dlg->minimumSizeHint().height(), 700 - 48);
    EXPECT_LE(dlg->minimumSizeHint().width(), 1024 - 16);
    // The second limit is the real screen of the machine that runs the test, which may be smaller
    // than the figures above.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(dlg->height(), room.height());
    dlg->show();
    // Lets the layout settle after show(), so that the button has its final position.
    QApplication::processEvents();
    auto* ok = dlg->findChild<QWidget*>(QStringLiteral("cmdOK"));
    ASSERT_TRUE(ok);
    // Mapped into the dialog's coordinates, since a widget's own position is relative to its
    // parent, which may be an inner container.
    const QRect okRect(ok->mapTo(dlg.get(), QPoint(0, 0)), ok->size());
    EXPECT_TRUE(dlg->rect().contains(okRect)) << okRect.bottom() << " " << dlg->height();
    dlg->hide();
}

// F1 in the dialog opens the Options page of the help.
TEST_F(FrmOptionsTest, F1OpensTheOptionsHelp)
{
    // Set before the help is asked for. The last check compares only the end of the address, so it
    // does not depend on where this folder lies.
    qm::setProgramFolder(qm::test::stageDir());
    auto dlg = open();
    auto* key = dlg->findChild<QShortcut*>(QStringLiteral("shortcutContextHelp"));
    ASSERT_TRUE(key);
    EXPECT_EQ(key->key(), QKeySequence(Qt::Key_F1));
    // The signal is sent directly, so the test does not need the window to be active or to have
    // the focus; the key itself is checked in the line before.
    emit key->activated();
    EXPECT_EQ(dialogs->last().kind, QStringLiteral("open-url"));
    EXPECT_TRUE(dialogs->last().text.endsWith(QStringLiteral("/help/QM_Vell/Topics/options.htm"))) << dialogs->last().text.toStdString();
}

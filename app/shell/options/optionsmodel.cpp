// The options dialog's rules: what each control shows for a setting, the checks of Apply, and what Apply
// stores.
#include "optionsmodel.h"

#include "clock.h"
#include "convert/conversions.h"
#include "errorlog.h"
#include "internationalnumber.h"
#include "validation/validateform.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace qm::options {

// Turns program settings into the texts and ticks of the dialog's controls and back again, with
// the checks in between. ShowSettings fills the controls, CheckControls returns the first refusal
// it finds, and StoreControls parses the texts into the settings. Run CheckControls before
// StoreControls, because a value that cannot be taken raises an error in StoreControls partway
// through its writing. Both directions must keep the same scaling: rates are fractions in the
// settings and percentages on screen, and the reminder interval changes its sign.
QStringList StartupLocations()
{
    return {kLastPlaceUsed,        QStringLiteral("Welcome"), QStringLiteral("Property Overview"),
            QStringLiteral("Reports"), QStringLiteral("Home"), QStringLiteral("Contacts"),
            QStringLiteral("Analysis"), QStringLiteral("Tasks"), QStringLiteral("Properties and Assets"),
            QStringLiteral("Journal"), QStringLiteral("Loans"), QStringLiteral("Inventory")};
}

QString NumberText(double value)
{
    QLocale loc;
    // Without this option 12000 would appear with the locale's thousands separator in an edit box.
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide the binary noise of a fraction times 100 (0.035 -> "3.5").
    if (std::fabs(value) < 1e15)
        return loc.toString(value, 'g', 15);
    // From 1e15 upwards the 'g' format with 15 digits would switch to an exponent, so large values
    // are written out as whole numbers.
    return loc.toString(value, 'f', 0);
}

QString LastCompressedText(const QDateTime& when)
{
    if (!when.isValid())
        return QString();
    return QLocale().toString(when, QStringLiteral("dd MMMM yyyy  hh:mm:ss"));
}

QString InternationalMobile(const QString& number)
{
    // A number nobody gave stays unset instead of becoming a bare country code.
    if (number.trimmed().isEmpty())
        return QString();
    // FormatInternationalNumber takes both arguments by non-const reference and may fill in the
    // country code, so it works on local copies and the caller's text stays as it was.
    QString n = number;
    // Left empty on purpose: the formatter then uses the program-wide country code, or 44 when
    // there is none. With 44, "07700 900123" becomes "+447700900123".
    QString code;
    return FormatInternationalNumber(n, code);
}

// Whatever is not assigned here keeps the default of OptionsControls, empty text or -1.
// DefaultRetirementYear has no control; StoreControls works it out from the two ages.
OptionsControls ShowSettings(const OptionsSettings& s)
{
    OptionsControls c;
    c.chkShowSplash = s.DefaultShowSplash;
    c.cmbDefaultCurrency = s.DefaultCurrency;
    c.cmbDefaultOwner = s.DefaultOwnerID;
    c.cmbDefaultOwnerText = s.DefaultOwnerName;
    c.cmbCountry = s.DefaultCountry;
    // The interval is held negative and shown positive: -3 appears as "3". Converting to double
    // before negating keeps the lowest int from overflowing.
    c.txtDefaultAutoReminder = NumberText(-double(s.DefaultAutoRemindInterval));
    // An unset date leaves both boxes empty rather than showing the parts of an invalid QDate.
    if (s.DefaultTaxYearStart.isValid()) {
        c.txtTaxYearDay = QString::number(s.DefaultTaxYearStart.day());
        c.txtTaxYearMonth = QString::number(s.DefaultTaxYearStart.month());
    }
    // Fractions are shown as percentages. 0.07 * 100 gives 7.000000000000001 in binary, which
    // NumberText shows as "7".
    c.txtDefaultInflation = NumberText(s.DefaultInflation * 100);
    c.txtDefaultAnnuityRate = NumberText(s.DefaultAnnuityRate * 100);
    c.txtDefaultRetirementAge = NumberText(s.DefaultRetirementAge);
    c.txtDefaultRetirementIncome = NumberText(s.DefaultDesiredRetirementIncome);
    c.txtDefaultRetirementCurrentAge = NumberText(s.DefaultRetirementCurrentAge);
    c.chkShowTooltips = s.DefaultShowTips;
    c.chkBrowseInNewWindow = s.DefaultBrowserInNewWindow;
    c.chkDefaultCopyLettersToDatastore = s.DefaultCopyLettersToDatastore;
    c.txtLateRentReminder = NumberText(s.DefaultLateRentReminder);
    c.txtRepresentedCheque = NumberText(s.DefaultRepresentedCheque);
    c.txtYourMobile = s.SMSMyNumber;
    c.txtSMSGatewayUsername = s.SMSUsername;
    c.txtSMSGatewayPassword = s.SMSPassword;
    c.chkUseProxy = s.ProxyInUse;
    c.txtProxyServerAddress = s.ProxyServerName;
    c.txtProxyUsername = s.ProxyUsername;
    c.txtProxyPassword = s.ProxyPassword;
    c.txtDefaultPhoneCountryCode = s.DefaultPhoneCountryCode;
    c.txtDefaultGrowthForUnspecified = NumberText(s.DefaultGrowthForUnspecified * 100);
    // The "last place" flag wins over a stored start-up name. A name that is not in the list
    // leaves no entry selected.
    if (s.DefaultLastForm)
        c.lstStartupLocation = kLastPlaceUsed;
    else if (StartupLocations().contains(s.DefaultStartupForm))
        c.lstStartupLocation = s.DefaultStartupForm;
    c.txtCompressionDays = NumberText(s.DefaultCompressionDays);
    c.chkEnableCompression = s.DefaultCompressionActive;
    c.txtLastCompressed = LastCompressedText(s.DefaultLastCompressed);
    c.chkDefaultAutoInvoiceNumber = s.DefaultAutoInvoiceNumber;
    c.txtInputInvoiceCounter = NumberText(s.DefaultLastInvoiceNumber);
    c.chkDefaultHideTaxField = s.DefaultHideTaxField;
    c.txtInputDefaultTaxRate = NumberText(s.DefaultVATRate * 100);
    c.txtInputInvoicePrefix = s.DefaultInvoicePrefix;
    c.txtInputDefaultPaymentTerms = NumberText(s.DefaultPaymentTerms);
    c.txtInvoiceLocation = s.DefaultInvoiceTemplate;
    return c;
}

QDate TaxYearStartOf(const QString& dayText, const QString& monthText, bool* monthOutOfRange)
{
    const double day = qm::LeadingNumber(dayText);
    // The month is rounded while the day must be whole: month "3.6" counts as April, but day "5.5"
    // is refused below.
    const double month = std::round(qm::LeadingNumber(monthText));
    const bool badMonth = month < 1 || month > 12;
    if (monthOutOfRange)
        *monthOutOfRange = badMonth;
    // The ranges are tested on the doubles, so a huge number is turned away before the casts to
    // int.
    if (badMonth || day != std::floor(day) || day < 1 || day > 31)
        return QDate();
    return QDate(2003, int(month), int(day)); // invalid for 29 February or 31 April
}

// Reports one problem at a time: the first failed check fills the refusal and returns, so the
// later ones assume the earlier ones passed.
OptionsRefusal CheckControls(const OptionsControls& c)
{
    OptionsRefusal r;
    r.title = kInvalidInputTitle;
    bool badMonth = false;
    if (!TaxYearStartOf(c.txtTaxYearDay, c.txtTaxYearMonth, &badMonth).isValid()) {
        r.message = badMonth ? kSettingsNotValidMessage : kInvalidDateMessage;
        // The day box takes the focus even when the month is at fault.
        r.control = QStringLiteral("txtTaxYearDay");
        return r;
    }
    const double current = qm::LeadingNumber(c.txtDefaultRetirementCurrentAge);
    // Zero means no age given and passes. Otherwise 19 and 100 are the accepted ends; 18 is
    // refused, and so is 18.9, since nothing is rounded here.
    if (current != 0 && (current < 19 || current > 100)) {
        r.message = kInvalidAgeMessage;
        r.control = QStringLiteral("txtDefaultRetirementCurrentAge");
        r.selectAll = true;
        return r;
    }
    const double retirement = qm::LeadingNumber(c.txtDefaultRetirementAge);
    // A retirement age of 0 also counts as not given. With a current age of 45, 45 is refused and
    // 46 accepted; with a current age of 0, any positive retirement age passes.
    if (retirement != 0 && !(current < retirement)) {
        r.message = kRetirementAgeMessage;
        r.control = QStringLiteral("txtDefaultRetirementAge");
        r.selectAll = true;
        return r;
    }
    // A fresh object, because r already carries the title and an accepted input should return an
    // empty refusal.
    return OptionsRefusal{};
}

namespace {

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3. The range is tested before the
// cast because converting a double outside the int range is undefined in C++.
int wholeNumber(const QString& text)
{
    const double v = std::round(qm::LeadingNumber(text));
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min())
        qm::RaiseError(6, QStringLiteral("Overflow"), QStringLiteral("frmOptions"));
    return int(v);
}

} // namespace

void StoreControls(const OptionsControls& c, OptionsSettings& s)
{
    bool badMonth = false;
    const QDate taxYear = TaxYearStartOf(c.txtTaxYearDay, c.txtTaxYearMonth, &badMonth);
    // Raised before the first assignment, so a bad date leaves s untouched. The overflow errors
    // further down come after some fields have been written.
    if (!taxYear.isValid())
        qm::RaiseError(13, QStringLiteral("Type mismatch"), QStringLiteral("frmOptions"));
    s.DefaultTaxYearStart = taxYear;
    s.DefaultShowSplash = c.chkShowSplash;
    s.DefaultCurrency = c.cmbDefaultCurrency;
    s.DefaultCountry = c.cmbCountry;
    // Any negative item data means no owner; the name is cleared with the number so that the two
    // stay in step.
    if (c.cmbDefaultOwner < 0) {
        s.DefaultOwnerID = -1;
        s.DefaultOwnerName.clear();
    } else {
        s.DefaultOwnerID = c.cmbDefaultOwner;
        s.DefaultOwnerName = c.cmbDefaultOwnerText;
    }
    // Turns the sign back, so "3" is stored as -3.
    s.DefaultAutoRemindInterval = -wholeNumber(c.txtDefaultAutoReminder);
    s.DefaultInflation = StrToDbl(c.txtDefaultInflation) / 100;
    s.DefaultAnnuityRate = StrToDbl(c.txtDefaultAnnuityRate) / 100;
    // The retirement year is derived from today's date: ages 65 and 45 give 20 years to go, so in
    // 2030 the result is 2050.
    const int yearsToGo = wholeNumber(c.txtDefaultRetirementAge) - wholeNumber(c.txtDefaultRetirementCurrentAge);
    s.DefaultRetirementYear = qm::Clock::today().addYears(yearsToGo).year();
    s.DefaultDesiredRetirementIncome = StrToDbl(c.txtDefaultRetirementIncome);
    const int currentAge = StrToLng(c.txtDefaultRetirementCurrentAge);
    // The field has 16 bits: 40000 fits the int but would not survive the cast, so it raises an
    // error instead.
    if (currentAge > std::numeric_limits<qint16>::max() || currentAge < std::numeric_limits<qint16>::min())
        qm::RaiseError(6, QStringLiteral("Overflow"), QStringLiteral("frmOptions"));
    s.DefaultRetirementCurrentAge = qint16(currentAge);
    s.DefaultRetirementAge = StrToLng(c.txtDefaultRetirementAge);
    s.DefaultShowTips = c.chkShowTooltips;
    s.DefaultBrowserInNewWindow = c.chkBrowseInNewWindow;
    s.DefaultGrowthForUnspecified = StrToDbl(c.txtDefaultGrowthForUnspecified) / 100;
    // Choosing the last place leaves DefaultStartupForm alone, so the place named earlier is kept
    // in the settings.
    if (c.lstStartupLocation == kLastPlaceUsed) {
        s.DefaultLastForm = true;
    } else {
        s.DefaultStartupForm = c.lstStartupLocation;
        s.DefaultLastForm = false;
    }
    s.DefaultCompressionDays = wholeNumber(c.txtCompressionDays);
    s.DefaultCompressionActive = c.chkEnableCompression;
    s.DefaultAutoInvoiceNumber = c.chkDefaultAutoInvoiceNumber;
    s.DefaultLastInvoiceNumber = StrToLng(c.txtInputInvoiceCounter);
    s.DefaultHideTaxField = c.chkDefaultHideTaxField;
    s.DefaultVATRate = StrToDbl(c.txtInputDefaultTaxRate) / 100;
    s.DefaultInvoicePrefix = c.txtInputInvoicePrefix;
    s.DefaultPaymentTerms = StrToLng(c.txtInputDefaultPaymentTerms);
    s.DefaultCopyLettersToDatastore = c.chkDefaultCopyLettersToDatastore;
    s.DefaultInvoiceTemplate = c.txtInvoiceLocation;
    s.DefaultLateRentReminder = StrToDbl(c.txtLateRentReminder);
    s.DefaultRepresentedCheque = StrToDbl(c.txtRepresentedCheque);
    s.SMSMyNumber = InternationalMobile(c.txtYourMobile);
    s.SMSUsername = c.txtSMSGatewayUsername;
    s.SMSPassword = c.txtSMSGatewayPassword;
    s.ProxyInUse = c.chkUseProxy;
    s.ProxyServerName = c.txtProxyServerAddress;
    s.ProxyUsername = c.txtProxyUsername;
    s.ProxyPassword = c.txtProxyPassword;
    s.DefaultPhoneCountryCode = c.txtDefaultPhoneCountryCode;
}

} // namespace qm::options

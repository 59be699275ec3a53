// What the options dialog shows and stores: the program-wide settings it edits (as one plain value), the
// contents of its controls, and the rules that turn one into the other. No widgets here, so the rules are
// tested on their own; frmOptions only copies these texts into its controls and back.
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace qm::options {

// The settings the dialog edits, with the names of the program-wide variables (without the "g").
struct OptionsSettings {
    qint16 DefaultRetirementCurrentAge = 0;
    int DefaultRetirementAge = 0;
    int DefaultRetirementYear = 0;
    double DefaultDesiredRetirementIncome = 0;
    double DefaultInflation = 0;
    double DefaultAnnuityRate = 0;
    double DefaultGrowthForUnspecified = 0;
    int DefaultCurrency = -1;
    int DefaultOwnerID = 0;
    QString DefaultOwnerName;
    int DefaultAutoRemindInterval = 0;
    QDate DefaultTaxYearStart;
    int DefaultCountry = -1;
    QString DefaultPhoneCountryCode;
    bool DefaultLastForm = false;
    QString DefaultStartupForm;
    bool DefaultShowSplash = false;
    bool DefaultShowTips = false;
    bool DefaultBrowserInNewWindow = false;
    bool DefaultCompressionActive = false;
    int DefaultCompressionDays = 0;
    QDateTime DefaultLastCompressed;
    bool DefaultAutoInvoiceNumber = false;
    int DefaultLastInvoiceNumber = 0;
    double DefaultVATRate = 0;
    bool DefaultHideTaxField = false;
    QString DefaultInvoicePrefix;
    int DefaultPaymentTerms = 0;
    QString DefaultInvoiceTemplate;
    bool DefaultCopyLettersToDatastore = false;
    QString SMSMyNumber;
    QString SMSUsername;
    QString SMSPassword;
    bool ProxyInUse = false;
    QString ProxyServerName;
    QString ProxyUsername;
    QString ProxyPassword;
    double DefaultLateRentReminder = 0;
    double DefaultRepresentedCheque = 0;
};

// The contents of the dialog's controls. Combo boxes are held by the item data of their selected entry (-1:
// none), the start-up list by the text of its selected entry (empty: none).
struct OptionsControls {
    QString txtDefaultRetirementCurrentAge, txtDefaultRetirementAge, txtDefaultRetirementIncome;
    QString txtDefaultInflation, txtDefaultAnnuityRate, txtDefaultGrowthForUnspecified;
    int cmbDefaultCurrency = -1;
    int cmbDefaultOwner = -1;
    QString cmbDefaultOwnerText;
    QString txtDefaultAutoReminder, txtTaxYearDay, txtTaxYearMonth;
    int cmbCountry = -1;
    QString txtDefaultPhoneCountryCode;
    QString lstStartupLocation;
    bool chkShowSplash = false, chkShowTooltips = false, chkBrowseInNewWindow = false;
    bool chkEnableCompression = false;
    QString txtCompressionDays, txtLastCompressed;
    bool chkDefaultAutoInvoiceNumber = false;
    QString txtInputInvoiceCounter, txtInputDefaultTaxRate;
    bool chkDefaultHideTaxField = false;
    QString txtInputInvoicePrefix, txtInputDefaultPaymentTerms, txtInvoiceLocation;
    bool chkDefaultCopyLettersToDatastore = false;
    QString txtYourMobile, txtSMSGatewayUsername, txtSMSGatewayPassword;
    bool chkUseProxy = false;
    QString txtProxyServerAddress, txtProxyUsername, txtProxyPassword;
    QString txtLateRentReminder, txtRepresentedCheque;
};

// The entries of the start-up list, in order; the first stands for "the last place used".
QStringList StartupLocations();
inline const QString kLastPlaceUsed = QStringLiteral("[Last Place Used]");

// A number as the dialog shows it: no thousands separators, as many decimals as needed.
QString NumberText(double value);
// The "Last compressed" text: "dd mmmm yyyy  hh:mm:ss", empty for never.
QString LastCompressedText(const QDateTime& when);
// The own mobile number in international form; an empty number stays empty.
QString InternationalMobile(const QString& number);

// The controls as loading shows them for these settings (the owner's combo keeps its item data; the form
// finds the entry).
OptionsControls ShowSettings(const OptionsSettings& s);

// Why Apply refused the input (the checks after the tag validation).
struct OptionsRefusal {
    QString title;
    QString message;
    QString control;     // the control that takes the focus
    bool selectAll = false;
};

// The tax-year start the two boxes give (year 2003), or an invalid date. `monthOutOfRange` tells a month
// below 1 or above 12 (which Apply reports as a general failure, not as a date refused).
QDate TaxYearStartOf(const QString& dayText, const QString& monthText, bool* monthOutOfRange = nullptr);

// Checks the tax-year date and the two ages in that order; an empty `message` means accepted.
OptionsRefusal CheckControls(const OptionsControls& c);

// Writes every setting the dialog edits from the controls into `s`, in the order of the dialog's Apply.
// DefaultLastCompressed is left alone: the box only shows it, and "Compress Now" sets it itself. Throws
// qm::QmError when a value cannot be taken (a month out of range), after the settings before it were written.
void StoreControls(const OptionsControls& c, OptionsSettings& s);

// The messages of the dialog.
inline const QString kInvalidInputTitle = QStringLiteral("Invalid input");
inline const QString kInvalidDateMessage = QStringLiteral("The date settings you entered are not valid.");
inline const QString kInvalidAgeMessage =
    QStringLiteral("The age setting you entered is not valid. Enter a value between 19 and 100.");
inline const QString kRetirementAgeMessage =
    QStringLiteral("You cannot enter a retirement age less than or equal to your current age.");
inline const QString kSettingsNotValidMessage = QStringLiteral("One or more of the settings you entered are not valid.");

} // namespace qm::options

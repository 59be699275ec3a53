// Reading and writing the settings row of tblSettings (see settings.h).
#include "settings/appstate.h"
#include "settings/encryption.h"
#include "settings/settings.h"

#include "clsadoaccess.h"
#include "errorlog.h"
#include "oledate.h"

#include <cmath>
#include <optional>
#include <variant>

namespace {

// One column with a program-wide variable. Protected texts are kept in the data file in their protected form.
struct ProtectedText {
    // Points at the plain text in memory. Being a type of its own, apart from QString*, it lets
    // the load decrypt and valueOf encrypt just these columns.
    QString* value;
};
using Target = std::variant<int*, qint16*, double*, bool*, QString*, QDate*, QDateTime*, ProtectedText>;
struct Column {
    const char* name;
    Target target;
};

// The columns in the order the save writes them (the window's place and the owner's name are handled apart).
const std::vector<Column>& columns()
{
    // Built once, at the first call, and holding addresses rather than values, so each save sees
    // the variables as they are then. Both directions walk this list: a column added here is
    // loaded and saved without further code, but it also needs its default in
    // ResetSettingsToDefaults. The name must match the field in tblSettings, as a load passes over
    // names that the row lacks.
    static const std::vector<Column> list = {
        {"DefaultCurrency", &gDefaultCurrency},
        {"DefaultOwnerID", &gDefaultOwnerID},
        {"DefaultAutoRemindInterval", &gDefaultAutoRemindInterval},
        {"DefaultTaxYearStart", &gDefaultTaxYearStart},
        {"DefaultInflation", &gDefaultInflation},
        {"DefaultAnnuityRate", &gDefaultAnnuityRate},
        {"DefaultRetirementYear", &gDefaultRetirementYear},
        {"DefaultDesiredRetirementIncome", &gDefaultDesiredRetirementIncome},
        {"DefaultRetirementAge", &gDefaultRetirementAge},
        {"DefaultRetirementCurrentAge", &gDefaultRetirementCurrentAge},
        {"DefaultShowTips", &gDefaultShowTips},
        {"DefaultStartupForm", &gDefaultStartupForm},
        {"DefaultGrowthForUnspecified", &gDefaultGrowthForUnspecified},
        {"DefaultLastForm", &gDefaultLastForm},
        {"DefaultCountry", &gDefaultCountry},
        {"DefaultViewerLargeIcons", &gDefaultViewerLargeIcons},
        {"DefaultLastTreeView", &gDefaultLastTreeView},
        {"DefaultLastTransAcc", &gDefaultLastTransAcc},
        {"DefaultAutoInvoiceNumber", &gDefaultAutoInvoiceNumber},
        {"DefaultLastInvoiceNumber", &gDefaultLastInvoiceNumber},
        {"DefaultHideTaxField", &gDefaultHideTaxField},
        {"DefaultHomeCurrency", &gDefaultHomeCurrency},
        {"DefaultVATRate", &gDefaultVATRate},
        {"DefaultInvoicePrefix", &gDefaultInvoicePrefix},
        {"DefaultPaymentTerms", &gDefaultPaymentTerms},
        {"DefaultBrowserInNewWindow", &gDefaultBrowserInNewWindow},
        {"DefaultCopyLettersToDatastore", &gDefaultCopyLettersToDatastore},
        {"DefaultInvoiceTemplate", &gDefaultInvoiceTemplate},
        {"DefaultLateRentReminder", &gDefaultLateRentReminder},
        {"DefaultRepresentedCheque", &gDefaultRepresentedCheque},
        {"SMSMyNumber", &gSMSMyNumber},
        {"SMSUsername", &gSMSUsername},
        {"SMSPassword", ProtectedText{&gSMSPassword}},
        {"ProxyInUse", &gProxyInUse},
        {"ProxyServerName", &gProxyServerName},
        {"ProxyUsername", &gProxyUsername},
        {"ProxyPassword", ProtectedText{&gProxyPassword}},
        {"DefaultPhoneCountryCode", &gDefaultPhoneCountryCode},
        {"OnlineUsername", &gOnlineUsername},
        {"OnlinePassword", ProtectedText{&gOnlinePassword}},
        {"DefaultCompressionDays", &gDefaultCompressionDays},
        {"DefaultCompressionActive", &gDefaultCompressionActive},
        {"DefaultLastCompressed", &gDefaultLastCompressed},
    };
    return list;
}

// Brings the forms a column may arrive in to one number. True becomes -1, and text is trimmed and
// must use a decimal point, so " 0.025 " gives 0.025 but "0,025" gives nothing. Infinite and
// not-a-number values are refused, which keeps them away from the integer rounding in load.
std::optional<double> number(const QVariant& v)
{
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    bool ok = false;
    const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : v.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

// Accepts a real date, a date with time, or a day number, also as text. Day numbers count from 30
// December 1899, so 36622 is 6 April 2000 and its fraction is the time of day. A date without a
// time becomes the start of that day.
std::optional<QDateTime> dateTime(const QVariant& v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().isValid() ? std::optional<QDateTime>(v.toDateTime()) : std::nullopt;
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? std::optional<QDateTime>(v.toDate().startOfDay()) : std::nullopt;
    const auto d = number(v);
    // 0 is "no date", as the data file writes it.
    if (!d || *d == 0)
        return std::nullopt;
    const QDateTime when = qm::fromOleDate(*d);
    return when.isValid() ? std::optional<QDateTime>(when) : std::nullopt;
}

// Stores a column's value in its variable; a value that does not convert leaves the variable as it was.
void load(const Target& target, const QVariant& v)
{
    // Null has to stop here: converted further, it could replace a default with 0 or an empty
    // text.
    if (!v.isValid() || v.isNull())
        return;
    std::visit(
        [&v](auto* p) {
            using T = std::remove_pointer_t<decltype(p)>;
            if constexpr (std::is_same_v<T, int>) {
                // The range is tested before rounding, so the cast cannot overflow. Halves round
                // away from zero: 2.5 is stored as 3 and -2.5 as -3.
                if (auto d = number(v); d && std::abs(*d) <= 2147483647.0)
                    *p = static_cast<int>(std::llround(*d));
            } else if constexpr (std::is_same_v<T, qint16>) {
                // The same test with the 16-bit limit: 32767 is taken, while 40000 leaves the
                // variable as it was.
                if (auto d = number(v); d && std::abs(*d) <= 32767.0)
                    *p = static_cast<qint16>(std::llround(*d));
            } else if constexpr (std::is_same_v<T, double>) {
                if (auto d = number(v))
                    *p = *d;
            } else if constexpr (std::is_same_v<T, bool>) {
                // Any number other than 0 counts as true, so both -1 and 1 are accepted.
                if (auto d = number(v))
                    *p = *d != 0;
            } else if constexpr (std::is_same_v<T, QString>) {
                *p = v.toString();
            } else if constexpr (std::is_same_v<T, QDate>) {
                if (auto when = dateTime(v))
                    *p = when->date();
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                if (auto when = dateTime(v))
                    *p = *when;
            }
        },
        std::visit(
            [](auto t) -> std::variant<int*, qint16*, double*, bool*, QString*, QDate*, QDateTime*> {
                // Unwraps a protected column to its plain QString pointer, so the code above needs
                // no case for it. The text must already be decrypted by then, which
                // LoadSettingsFrom sees to.
                if constexpr (std::is_same_v<decltype(t), ProtectedText>)
                    return t.value;
                else
                    return t;
            },
            target));
}

// The value written for a variable.
QVariant valueOf(const Target& target)
{
    // The counterpart of load. An invalid date is written as the number 0, which dateTime takes as
    // no date, so the next load keeps the default. Other values keep their own type.
    return std::visit(
        [](auto t) -> QVariant {
            using T = decltype(t);
            if constexpr (std::is_same_v<T, ProtectedText>)
                return clsEncryption().Encrypt(*t.value);
            else if constexpr (std::is_same_v<T, QDate*>)
                return t->isValid() ? QVariant(*t) : QVariant(0.0);
            else if constexpr (std::is_same_v<T, QDateTime*>)
                return t->isValid() ? QVariant(*t) : QVariant(0.0);
            else
                return QVariant::fromValue(*t);
        },
        target);
}

// Created empty at first use, so its address can be handed out even before start-up has set a
// window. Its functions may be empty and have to be tested before each call.
qm::shell::SettingsWindow& settingsWindow()
{
    static qm::shell::SettingsWindow window;
    return window;
}

} // namespace

namespace qm::shell {

void setSettingsWindow(const SettingsWindow& window)
{
    settingsWindow() = window;
}

void clearSettingsWindow()
{
    // Drops the stored functions along with whatever they captured. Anything they refer to must
    // live until this is called, since SaveSettings may call them.
    settingsWindow() = SettingsWindow{};
}

void LoadSettingsFrom(clsADOAccess& db, const SettingsWindow* window)
{
    // Must come first: every failure below relies on the defaults already being in place.
    ResetSettingsToDefaults();
    double top = 0, left = 0, width = -1, height = -1;
    bool havePlace = false;
    if (db.RunCommand(QStringLiteral("SELECT * FROM tblSettings")) == clsADOAccess::Done) {
        clsRecordset* rs = db.RecordSet();
        if (rs->isOpen() && !rs->Eof()) {
            for (const Column& c : columns()) {
                const QString name = QString::fromLatin1(c.name);
                if (!rs->HasField(name))
                    continue;
                QVariant v;
                // Each field is guarded separately, so one unreadable column costs only its own
                // value and the loop goes on.
                try {
                    v = rs->Fields(name);
                } catch (const qm::QmError&) {
                    continue;
                }
                // Null is left for load to ignore. A form that cannot be opened decrypts to the
                // empty text, so the password in memory is then empty.
                if (std::holds_alternative<ProtectedText>(c.target) && v.isValid() && !v.isNull())
                    v = clsEncryption().Decrypt(v.toString());
                load(c.target, v);
            }
            auto place = [rs](const char* name, double& out) {
                const QString field = QString::fromLatin1(name);
                if (!rs->HasField(field))
                    return false;
                try {
                    const auto d = number(rs->Fields(field));
                    if (!d)
                        return false;
                    out = *d;
                    return true;
                } catch (const qm::QmError&) {
                    return false;
                }
            };
            // The four reads are separate statements, yet the window is moved only if all of them
            // succeed and neither size is 0. A row with three good values leaves the window where
            // it is.
            const bool t = place("FormStartupTop", top);
            const bool l = place("FormStartupLeft", left);
            const bool w = place("FormStartupWidth", width);
            const bool h = place("FormStartupHeight", height);
            havePlace = t && l && w && h && width != 0 && height != 0;
        }
    }
    // For example, a top and left of -60 with a size of 15000 by 9000 places the window at 0, 0 in
    // that size, while a width of -1 becomes 500.
    if (havePlace && window && window->place) {
        // A window saved while maximised has a negative place; a broken row a negative size.
        window->place(top < 0 ? 0 : top, left < 0 ? 0 : left, width < 0 ? 500 : width, height < 0 ? 500 : height);
    }

    // This has to follow the column loop, which supplies the owner's number. If the contact is
    // missing or its name is Null, the name stays empty from the reset.
    if (gDefaultOwnerID >= 1) {
        QVariant owner;
        if (db.GetField(QStringLiteral("DisplayName"), owner, QString(),
                        QStringLiteral("SELECT DisplayName FROM tblContacts WHERE ContactID=?"), {gDefaultOwnerID}) ==
                clsADOAccess::Done &&
            !owner.isNull())
            gDefaultOwnerName = owner.toString();
    }
}

// Selects the row, sets its fields one by one, and stores them together with a single Update at
// the end.
bool SaveSettingsTo(clsADOAccess& db, const SettingsWindow* window)
{
    // The order of the tests matters: the record set is looked at only after the command has
    // succeeded.
    if (db.RunCommand(QStringLiteral("SELECT * FROM tblSettings")) != clsADOAccess::Done || !db.RecordSet()->isOpen() ||
        db.RecordSet()->Eof()) {
        LogError(3021, QStringLiteral("The settings of the data file could not be saved: no settings row."));
        return false;
    }
    for (const Column& c : columns()) {
        const QString name = QString::fromLatin1(c.name);
        // An account once stored is never cleared by the program.
        if ((name == QLatin1String("OnlineUsername") && gOnlineUsername.isEmpty()) ||
            (name == QLatin1String("OnlinePassword") && gOnlinePassword.isEmpty()))
            continue;
        // An empty result has two meanings for a password. If the variable is empty too, the empty
        // text is written for the SMS and proxy passwords; if it holds text, encryption gave
        // nothing and the column is skipped.
        const QVariant value = valueOf(c.target);
        // A password whose protection failed keeps its stored form rather than going out in the clear.
        if (const auto* prot = std::get_if<ProtectedText>(&c.target); prot && !prot->value->isEmpty() && value.toString().isEmpty())
            continue;
        db.SetField(name, value);
        // Overwrites the value set just above with the section on show when the last form is to be
        // reopened. gDefaultStartupForm itself does not change.
        if (name == QLatin1String("DefaultStartupForm") && gDefaultLastForm && window && window->activeSection)
            db.SetField(name, window->activeSection());
    }
    // Without this function the four place columns are left as stored, so a save with no window
    // does not lose the last position.
    if (window && window->placement) {
        double top = 0, left = 0, width = 0, height = 0;
        window->placement(top, left, width, height);
        db.SetField(QStringLiteral("FormStartupTop"), top);
        db.SetField(QStringLiteral("FormStartupLeft"), left);
        db.SetField(QStringLiteral("FormStartupWidth"), width);
        db.SetField(QStringLiteral("FormStartupHeight"), height);
    }
    try {
        // Until this succeeds the save counts as failed; an error here is logged and reported as
        // false, not passed on.
        db.RecordSet()->Update();
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("The settings of the data file could not be saved: ") + e.description());
        return false;
    }
    return true;
}

void SaveCompactionSettings(clsADOAccess& db)
{
    try {
        // Names and values pair up by position, so both lists must keep the same order. Going
        // through UpdateField leaves the other settings alone, and a date that is not valid is
        // stored as 0.
        db.UpdateField({QStringLiteral("DefaultLastCompressed"), QStringLiteral("DefaultCompressionActive")},
                       {gDefaultLastCompressed.isValid() ? QVariant(gDefaultLastCompressed) : QVariant(0.0),
                        gDefaultCompressionActive},
                       QStringLiteral("tblSettings"));
    } catch (const qm::QmError&) {
        // The outcome of the compaction is then lost; the file itself is whole.
    }
}

} // namespace qm::shell

void LoadSettings()
{
    // With no file open the variables still get their defaults, so nothing from an earlier file
    // lingers.
    if (!gDBAccess) {
        qm::shell::ResetSettingsToDefaults();
        return;
    }
    qm::shell::LoadSettingsFrom(*gDBAccess, &settingsWindow());
}

void SaveSettings()
{
    // With no file open there is nowhere to write, so nothing happens. The result of the save is
    // not passed on; a failure shows only in the error log.
    if (gDBAccess)
        qm::shell::SaveSettingsTo(*gDBAccess, &settingsWindow());
}

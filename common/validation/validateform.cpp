// Form validation by tag and the busy pointer (see validateform.h).
#include "validateform.h"

#include "clock.h"
#include "convert/conversions.h"
#include "dialogs/messagedialogs.h"
#include "lists/controlroutines.h"
#include "lists/numberformat.h"

#include <QApplication>
#include <QLocale>
#include <QWidget>

#include <cmath>

namespace qm {

// Reads the number a text begins with and ignores what follows it, whatever the regional settings:
// the decimal sign is a point and a comma ends the number. Blanks are dropped first, even between
// digits, so "12 345.5kg" gives 12345.5, "1,234" gives 1 and "abc" gives 0.
double LeadingNumber(const QString& text)
{
    QString s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    }
    qsizetype i = 0;
    QString number;
    if (i < s.size() && (s.at(i) == QLatin1Char('-') || s.at(i) == QLatin1Char('+')))
        number.append(s.at(i++));
    bool digits = false;
    while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
        number.append(s.at(i++));
        digits = true;
    }
    if (i < s.size() && s.at(i) == QLatin1Char('.')) {
        number.append(s.at(i++));
        while (i < s.size() && s.at(i).isDigit() && s.at(i).unicode() < 128) {
            number.append(s.at(i++));
            digits = true;
        }
    }
    // A sign or a point with no digit, such as "-" or ".", counts as no number.
    if (!digits)
        return 0.0;
    if (i < s.size() && (s.at(i).toLower() == QLatin1Char('e') || s.at(i).toLower() == QLatin1Char('d'))) {
        QString exponent = QStringLiteral("e");
        qsizetype j = i + 1;
        if (j < s.size() && (s.at(j) == QLatin1Char('-') || s.at(j) == QLatin1Char('+')))
            exponent.append(s.at(j++));
        bool expDigits = false;
        while (j < s.size() && s.at(j).isDigit() && s.at(j).unicode() < 128) {
            exponent.append(s.at(j++));
            expDigits = true;
        }
        // The exponent is gathered apart and joined only once it has a digit, so "5 eggs" still
        // reads as 5.
        if (expDigits)
            number += exponent;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

// Tells whether the whole text is a number in the default locale, allowing for a currency symbol,
// group separators and brackets around it. In US English "($1,234.50)" is reduced to "1234.50" and
// accepted; an empty text is not a number.
bool IsRegionalNumber(const QString& text)
{
    const QLocale loc;
    QString t = text.trimmed();
    if (t.size() >= 2 && t.startsWith(QLatin1Char('(')) && t.endsWith(QLatin1Char(')')))
        t = t.mid(1, t.size() - 2).trimmed();
    const QString symbol = loc.currencySymbol(QLocale::CurrencySymbol);
    if (!symbol.isEmpty())
        t.remove(symbol);
    t = t.trimmed();
    t.remove(loc.groupSeparator());
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double v = loc.toDouble(t, &ok);
    // The locale also reads words such as "inf" and "nan" as numbers; these are refused here.
    return ok && std::isfinite(v);
}

} // namespace qm

namespace {

const QString kRequiredTitle = QStringLiteral("A required field was not specified");
const QString kInvalidTitle = QStringLiteral("Invalid value entered");
const QString kInvalidLead = QStringLiteral("The value you entered is invalid. \r\n\r\n");
constexpr double kValueLimit = 9999999999.0;
// The message for PERCENTINPUT spells this range out as plain text, so the two must be changed
// together; the message for kValueLimit is built from the constant.
constexpr double kPercentLimit = 999.0;

// What the control's check found.
enum class Outcome { Pass, Required, PastDate, Negative, Invalid, EmailRefused };

// A default-made Failure means the check passed, which is why the checks return {} for success.
struct Failure {
    Outcome outcome = Outcome::Pass;
    QString title;
    QString text;
};

// A numeric text, a lone minus sign (as while typing a negative number) or nothing reads without a fault.
bool readsAsNumber(const QString& text)
{
    QString expanded = ExpandNumberSuffixes(text);
    expanded = expanded.trimmed();
    return expanded.isEmpty() || expanded == QLatin1String("-") || qm::IsRegionalNumber(expanded);
}

// Empty text passes, and the limits themselves are allowed: with a limit of 999, "999" passes and
// "999.5" fails.
bool failsNumericTest(const QString& text, double limit)
{
    if (!text.isEmpty() && !qm::IsRegionalNumber(text))
        return true;
    const double v = qm::LeadingNumber(text);
    return v > limit || v < -limit;
}

// A number beyond the limit stays as typed (never rewritten as "1e+20") and is refused.
bool outOfRange(const QString& text, double limit)
{
    const double v = StrToDbl(ExpandNumberSuffixes(text).trimmed());
    // The finite test is needed for NaN, which compares false against both limits and would
    // otherwise pass.
    return !std::isfinite(v) || v > limit || v < -limit;
}

QString rangeText(double limit)
{
    // Converted to a 64-bit whole number so the message shows 9999999999 in full; as a double it
    // would print as "1e+10", and it does not fit in 32 bits.
    const QString l = QString::number(static_cast<qint64>(limit));
    return kInvalidLead + QStringLiteral("Enter a value in the range -") + l + QStringLiteral(" to ") + l;
}

Failure invalid(const QString& text)
{
    return {Outcome::Invalid, kInvalidTitle, text};
}

// Tidies the control's text by its type word, writes it back and checks it.
Failure checkTypeWord(QWidget* ctl, const QString& word, QString text, bool silent)
{
    // The parameter is a copy, so a change to it reaches the control only through this call.
    auto write = [ctl](const QString& t) { SetControlText(ctl, t); };
    if (word == QLatin1String("DATEINPUT")) {
        if (!text.isEmpty() && !StrToDate(text, true).isValid())
            return invalid(kInvalidLead + QStringLiteral("Enter a valid date."));
    } else if (word == QLatin1String("PERCENTINPUT")) {
        // One percent sign is taken off and the control rewritten before the test, so "1200%" is
        // refused but stays on screen as "1200".
        if (text.endsWith(QLatin1Char('%'))) {
            text.chop(1);
            write(text);
        }
        if (failsNumericTest(text, kPercentLimit))
            return invalid(kInvalidLead + QStringLiteral("Enter a value in the range -999 to 999"));
    } else if (word == QLatin1String("VALUEINPUT") || word == QLatin1String("INTEGERINPUT")) {
        // A text that is no number stays as typed and fails, rather than quietly becoming 0.
        if (!readsAsNumber(text) || outOfRange(text, kValueLimit))
            return invalid(rangeText(kValueLimit));
        text = qm::FormatNumberPattern(StrToDbl(text), QString());
        write(text);
        if (failsNumericTest(text, kValueLimit))
            return invalid(rangeText(kValueLimit));
        // Looks for a point in the reformatted text, so it must come after the formatting above.
        if (word == QLatin1String("INTEGERINPUT") && text.contains(QLatin1Char('.')))
            return invalid(QStringLiteral("The field must be an integer number"));
    } else if (word == QLatin1String("CURRENCYINPUT")) {
        text.remove(QLatin1Char(' '));
        if (!readsAsNumber(text) || outOfRange(text, kValueLimit)) {
            write(text);
            return invalid(QStringLiteral("The currency value you entered is invalid."));
        }
        // Rounds to two decimals: 12.347 becomes 1234.7, then 1235, then 12.35. Empty text and a
        // lone minus get this far but are not regional numbers, so they skip the rounding.
        if (qm::IsRegionalNumber(text))
            text = qm::FormatNumberPattern(std::round(StrToDbl(text) * 100.0) / 100.0, QString());
        text = qm::FormatNumberPattern(StrToDbl(text), QString());
        write(text);
        if (failsNumericTest(text, kValueLimit))
            return invalid(QStringLiteral("The currency value you entered is invalid."));
    } else if (word == QLatin1String("EMAILINPUT")) {
        if (!text.isEmpty() && !ValidateEmail(text)) {
            // A silent check cannot ask the user, so it lets the address through.
            if (silent)
                return {};
            const int answer = qm::MessageYesNo(QStringLiteral("The email you entered appears to be invalid. \r\n\r\n"
                                                               "Do you want to use it anyway?"),
                                                QString(), 7, 0);
            // An answer other than 6 refuses the address.
            if (answer != 6)
                return {Outcome::EmailRefused, QString(), QString()};
        }
    } else if (word == QLatin1String("TEXTINPUT")) {
        qsizetype start = 0;
        qsizetype end = text.size();
        while (start < end && text.at(start) == QLatin1Char(' '))
            ++start;
        while (end > start && text.at(end - 1) == QLatin1Char(' '))
            --end;
        // Writes only when blanks were trimmed, so an already tidy control is left untouched. Text
        // of blanks alone becomes empty.
        if (start > 0 || end < text.size())
            write(text.mid(start, end - start));
    }
    // A type word not listed above, or none at all, passes.
    return {};
}

// A tag is an optional single prefix (#, + or >) followed by a type word: "#DATEINPUT" first
// demands some text, then a valid date. The prefix is removed before the type word is compared.
Failure checkControl(QWidget* ctl, QString tag, bool silent)
{
    QString text;
    if (!ControlText(ctl, text))
        return {}; // a tag on a control without text has nothing to check
    if (tag.startsWith(QLatin1Char('#'))) {
        if (text.isEmpty())
            return {Outcome::Required, kRequiredTitle, QStringLiteral("The indicated field cannot be empty.")};
        tag.remove(0, 1);
    } else if (tag.startsWith(QLatin1Char('+'))) {
        const QDateTime when = StrToDate(text, false);
        // Text that is not a date passes here and is left to the type word. Today's date is
        // accepted too.
        if (when.isValid() && when.date() < qm::Clock::today())
            return {Outcome::PastDate, kRequiredTitle, QStringLiteral("The indicated field must be a date in the future.")};
        tag.remove(0, 1);
    } else if (tag.startsWith(QLatin1Char('>'))) {
        if (StrToDbl(text) < 0)
            return {Outcome::Negative, kRequiredTitle, QStringLiteral("The indicated field must be a positive number.")};
        tag.remove(0, 1);
    }
    return checkTypeWord(ctl, tag, text, silent);
}

} // namespace

// Checks the controls in order and stops at the first failure, leaving that control's name in
// failedControl. Even a silent run may rewrite controls, since the type checks tidy their text. A
// null form counts as valid.
int ValidateForm(QWidget* frm, bool silent, QString& failedControl, QWidget* container, bool singleControl)
{
    failedControl.clear();
    if (!frm)
        return ValidateOK;
    const QList<QWidget*> controls = singleControl ? QList<QWidget*>{frm} : FormControls(frm);
    for (QWidget* ctl : controls) {
        // Set before the check so that each failing return below already carries the name; it is
        // cleared again once all controls have passed.
        failedControl = ctl->objectName();
        const QString tag = ctl->property("Tag").toString();
        if (container && ControlContainer(ctl) != container)
            continue;
        if (tag.isEmpty())
            continue;
        const Failure f = checkControl(ctl, tag, silent);
        switch (f.outcome) {
        case Outcome::Pass:
            continue;
        case Outcome::Required:
            // Silent callers get a code of their own for an empty required field, and the focus
            // stays where it is.
            if (silent)
                return ValidateRequiredEmpty;
            FocusControl(ctl);
            qm::MessageOK(f.title, f.text);
            return ValidateFailed;
        case Outcome::PastDate:
        case Outcome::Negative:
            if (!silent) {
                FocusControl(ctl);
                qm::MessageOK(f.title, f.text);
            }
            return ValidateFailed;
        case Outcome::Invalid:
            SelectAllText(ctl);
            if (!silent)
                qm::MessageOK(f.title, f.text);
            return ValidateFailed;
        // The user has already answered a question about this address, so no second message is
        // shown.
        case Outcome::EmailRefused:
            SelectAllText(ctl);
            return ValidateFailed;
        }
    }
    failedControl.clear();
    return ValidateOK;
}

int ValidateForm(QWidget* frm, bool silent)
{
    QString failed;
    return ValidateForm(frm, silent, failed);
}

void SetHourglass(QWidget* frm, bool busy, QWidget* other)
{
    // Either widget may be null and is then skipped.
    for (QWidget* w : {frm, other}) {
        if (!w)
            continue;
        if (busy)
            w->setCursor(Qt::WaitCursor);
        else
            w->unsetCursor();
    }
    // Lets the new pointer appear before the caller begins long work. Other pending events are
    // handled here as well, so their handlers can run before this call returns.
    QCoreApplication::processEvents();
}

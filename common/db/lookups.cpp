// Lookup lists from the data file and showing fields in controls (see lookups.h).
#include "lookups.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "dbconnection.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "lists/comboitems.h"
#include "lists/controlroutines.h"
#include "lists/listroutines.h"
#include "lists/numberformat.h"
#include "oledate.h"
#include "qmglobal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QListWidget>
#include <QLocale>
#include <QMetaProperty>

#include <cmath>

namespace {

// Error numbers the loader reports when the data layer gives none.
constexpr long kErrInvalidNull = 94;
// Reported when an id is not null but cannot be read as a whole number, such as the text abc.
constexpr long kErrTypeMismatch = 13;
constexpr long kErrObjectClosed = 3704;

// A Long from a field value, as a conversion to Long reads it (halves to the even neighbour).
bool toLong(const QVariant& v, int& out)
{
    if (v.isNull() || !v.isValid())
        return false;
    bool ok = false;
    const double d = v.toString().isEmpty() ? 0.0 : QLocale::c().toDouble(v.toString().trimmed(), &ok);
    if (!ok || !std::isfinite(d) || d < -2147483648.5 || d > 2147483647.5)
        return false;
    // nearbyint follows the current rounding mode, by default to the nearest even number on a
    // half: 2.5 gives 2 and 3.5 gives 4.
    out = static_cast<int>(std::nearbyint(d));
    return true;
}

// Shared by the reporting and the passing-on loaders. It neither logs nor shows a box; it returns
// a status and leaves the details in the current error record for the caller.
int loadItems(clsADOAccess* DB, clsComboBoxItems& items, const QString& sql, const QString& textField, const QString& idField,
              const QVariantList& params)
{
    if (!DB) {
        SetCurrentError(kErrObjectClosed, QStringLiteral("No data file is open"), QStringLiteral("GetLUT"));
        return kErrObjectClosed;
    }
    // An error left from earlier work would otherwise pass for the cause of this failure, as the
    // checks below keep a number that is already set.
    ClearCurrentError();
    const int rc = DB->RunCommand(sql, params);
    if (rc != clsADOAccess::Done) {
        // The data layer's own error is kept when it recorded one; the general text only fills the
        // gap.
        if (CurrentError().number == 0)
            SetCurrentError(rc, QStringLiteral("The data file could not be read"), QStringLiteral("GetLUT"));
        return rc;
    }
    clsRecordset* rs = DB->RecordSet();
    if (!rs || !rs->isOpen()) {
        SetCurrentError(kErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."), QStringLiteral("GetLUT"));
        return kErrObjectClosed;
    }
    try {
        while (!rs->Eof()) {
            clsComboBoxItem item;
            const QVariant id = rs->Fields(idField);
            int number = 0;
            // One unreadable id stops the whole load. Rows before it are already in items, so a
            // caller that wants all or nothing must load into a list of its own, as fillCombo
            // does.
            if (!toLong(id, number)) {
                if (id.isNull())
                    SetCurrentError(kErrInvalidNull, QStringLiteral("Invalid use of Null"), QStringLiteral("GetLUT"));
                else
                    SetCurrentError(kErrTypeMismatch, QStringLiteral("Type mismatch"), QStringLiteral("GetLUT"));
                return int(CurrentError().number);
            }
            item.setItemNumber(number);
            const QVariant text = rs->Fields(textField);
            item.setItemText(text.isNull() ? QString() : text.toString());
            items.append(item);
            rs->MoveNext();
        }
    } catch (const qm::QmError& e) {
        // An error already recorded is kept. An exception without a number returns -1, because 0
        // would tell the caller that the load succeeded.
        if (CurrentError().number == 0)
            SetCurrentError(e.number(), e.description(), e.source());
        return e.number() != 0 ? int(e.number()) : -1;
    }
    return 0;
}

} // namespace

int GetLUT(clsADOAccess* DB, clsComboBoxItems& items, const QString& sql, const QString& textField, const QString& idField,
           const QString&, const QString&, const QString&, const QString&, const QVariantList& params)
{
    const int rc = loadItems(DB, items, sql, textField, idField, params);
    if (rc == 0)
        return 0;
    // Depends on loadItems having set the current error, which is written to the log before the
    // box opens.
    LogCurrentError(QStringLiteral("A problem occurred getting LUT. Item was: ") + sql);
    qm::DialogSeam::message(nullptr, qm::kProductTitle, QStringLiteral("A problem occurred getting LUT. Select was: ") + sql + QStringLiteral("\r\n\r\n"),
                            {QStringLiteral("OK")}, 0, 3);
    return rc;
}

namespace {

// Reported failures go through GetLUT (log line and box); passed-on ones only leave the current error set.
int fillCombo(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField, const QString& idField,
              const QVariantList& params, bool clearFirst, bool passOn = false)
{
    // The rows are loaded into a local list first, so the combo is not touched until the whole
    // query has succeeded. Without a combo the query still runs and its status is returned.
    clsComboBoxItems items;
    const int rc = passOn ? loadItems(DB, items, sql, textField, idField, params)
                          : GetLUT(DB, items, sql, textField, idField, QString(), QString(), QString(), QString(), params);
    if (rc != 0 || !combo)
        return rc;
    if (clearFirst)
        combo->clear();
    // Both lists are filled in the same pass, so a text and its id share one index when they are
    // handed over together.
    QStringList texts;
    QVariantList numbers;
    texts.reserve(items.size());
    numbers.reserve(items.size());
    for (const clsComboBoxItem& item : items) {
        texts.append(item.ItemText());
        numbers.append(item.ItemNumber());
    }
    AppendComboItems(combo, texts, numbers);
    return 0;
}

} // namespace

int FillComboFromLUT(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField, const QString& idField,
                     const QString&, const QString&, const QString&, const QString&, const QVariantList& params)
{
    return fillCombo(DB, combo, sql, textField, idField, params, true);
}

int AppendComboFromLUT(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField, const QString& idField,
                       const QString&, const QString&, const QString&, const QString&, const QVariantList& params)
{
    return fillCombo(DB, combo, sql, textField, idField, params, false);
}

int FillComboFromLUTPassOn(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField,
                           const QString& idField, const QVariantList& params)
{
    return fillCombo(DB, combo, sql, textField, idField, params, true, true);
}

int AppendComboFromLUTPassOn(clsADOAccess* DB, QComboBox* combo, const QString& sql, const QString& textField,
                             const QString& idField, const QVariantList& params)
{
    return fillCombo(DB, combo, sql, textField, idField, params, false, true);
}

// Runs the query once for the texts and, with a valueField, a second time for the values. The list
// box is cleared only after both runs succeeded, so a failure keeps its old lines.
int FillListFromLUT(clsADOAccess* DB, const CurrencyFormatter& exRate, int currencyId, QListWidget* list, const QString& sql,
                    const QString& textField, const QString& idField, const QString&, const QString&, const QString&, const QString&,
                    const QString& valueField, const QString& formatString, bool inCurrency, const QVariantList& params)
{
    clsComboBoxItems items;
    int rc = GetLUT(DB, items, sql, textField, idField, QString(), QString(), QString(), QString(), params);
    if (rc != 0)
        return rc;
    clsComboBoxItems values;
    if (!valueField.isEmpty()) {
        // The value column is loaded as item text with the same ids, and the rows are then paired
        // by position. The query should therefore have a fixed order, or the two runs could pair a
        // text with another row's value.
        rc = GetLUT(DB, values, sql, valueField, idField, QString(), QString(), QString(), QString(), params);
        if (rc != 0)
            return rc;
    }
    if (!list)
        return 0;
    list->clear();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const clsComboBoxItem& item = items.at(i);
        QString line;
        if (valueField.isEmpty()) {
            line = item.ItemText();
        } else {
            // The second run may return fewer rows than the first; those lines get an empty value
            // text.
            const QString valueText = i < values.size() ? values.at(i).ItemText() : QString();
            bool ok = false;
            const double value = QLocale::c().toDouble(valueText, &ok);
            // A value that is no number counts as 0 in the currency. Without a formatter this case
            // is passed over, and the line falls to the pattern or, with no pattern either, to the
            // value alone.
            if (inCurrency && exRate)
                line = item.ItemText() + QStringLiteral(" (") + exRate(ok ? value : 0.0, currencyId, 0) + QStringLiteral(")");
            else if (!formatString.isEmpty())
                line = item.ItemText() + QStringLiteral(" (") + (ok ? qm::FormatNumberPattern(value, formatString) : valueText) +
                       QStringLiteral(")");
            else
                line = valueText;
        }
        auto* entry = new QListWidgetItem(line, list);
        // The id goes under the role the list helpers share, so a chosen line can be traced back
        // to its row.
        entry->setData(kItemDataRole, item.ItemNumber());
    }
    return 0;
}

namespace {

// Only numeric and Boolean types count, so a text field holding 0 is not zero here and is still
// shown.
bool isZero(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return v.toDouble() == 0.0;
    default:
        return false;
    }
}

// Unlike isZero this leaves Bool out, so a Boolean is neither scaled nor taken for a date.
bool isNumber(const QVariant& v)
{
    const int t = v.typeId();
    return t == QMetaType::Int || t == QMetaType::UInt || t == QMetaType::LongLong || t == QMetaType::ULongLong ||
           t == QMetaType::Double || t == QMetaType::Float;
}

// A single-precision number as a text box shows it: no group separators, up to 7 significant digits.
QString singleText(double v)
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc.toString(v, 'g', 7);
}

// A date picker that may be empty shows nothing at its minimum.
void setOptionalDate(QDateTimeEdit* edit, const QDateTime& when)
{
    // Qt shows the special text in place of the date at the minimum, but only if that text is not
    // empty; hence a single blank. A picker that has its own text keeps it.
    if (edit->specialValueText().isEmpty())
        edit->setSpecialValueText(QStringLiteral(" "));
    if (when.isValid())
        edit->setDateTime(when);
    else
        edit->setDateTime(edit->minimumDateTime());
}

QDateTime dateOf(const QVariant& v)
{
    return qm::dateFromField(v);
}

} // namespace

// Each kind reads the field through readField, which raises an error when no recordset is open.
// The combo and the default kind catch such errors, and the others let them through to the caller.
int SetControlFromField(clsADOAccess* DB, const QString& fieldName, QWidget* ctl, int controlKind, bool showZero, int multiplier)
{
    clsRecordset* rs = DB ? DB->RecordSet() : nullptr;
    auto readField = [&]() -> QVariant {
        if (!rs || !rs->isOpen())
            qm::RaiseError(kErrObjectClosed, QStringLiteral("Operation is not allowed when the object is closed."),
                           QStringLiteral("SetControlFromField"));
        return rs->Fields(fieldName);
    };
    // Gives null when the column is not known, so the text case must test it before looking at the
    // kind or the declared type.
    auto column = [&]() -> const qm::dcu::ColumnInfo* {
        const int index = rs ? rs->FieldIndex(fieldName) : -1;
        return index >= 0 ? rs->FieldColumn(index) : nullptr;
    };

    switch (controlKind) {
    case CtlText: {
        // Cleared before reading, so a null, a hidden zero or an error does not leave the previous
        // record's text in the box.
        SetControlText(ctl, QString());
        const QVariant value = readField();
        if (value.isNull() || !value.isValid())
            return 0;
        if (isZero(value) && !showZero)
            return 0;
        const qm::dcu::ColumnInfo* col = column();
        QString text;
        // Dates stored as numbers are tested before the multiplier, so a date is not scaled. A
        // date of 0 gets this far only with showZero.
        if (col && col->kind == qm::dcu::ColumnInfo::Kind::Date && isNumber(value)) {
            text = DateToStr(dateOf(value));
        } else if (multiplier > 0 && isNumber(value)) {
            // Columns declared as single precision are multiplied as floats and shown with up to 7
            // digits. In double arithmetic 0.07 times 100 gives 7.000000000000001, while here the
            // box shows 7.
            const QString declared = col ? col->declaredType.toUpper() : QString();
            if (declared == QLatin1String("FLOAT") || declared == QLatin1String("SINGLE") || declared == QLatin1String("REAL4"))
                text = singleText(double(float(value.toDouble()) * float(multiplier)));
            else
                text = qm::FormatNumberPattern(value.toDouble() * multiplier, QString());
        } else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
            // Reached for fractional types when multiplier is 0 or less. Whole numbers then take
            // the plain text below.
            text = qm::FormatNumberPattern(value.toDouble(), QString());
        } else {
            text = value.toString();
        }
        SetControlText(ctl, text);
        return 0;
    }
    case CtlOptionalDate:
    case CtlDate: {
        // Read before the control is checked, so an unreadable field raises its error even when
        // ctl is not a date control.
        const QVariant value = readField();
        auto* edit = qobject_cast<QDateTimeEdit*>(ctl);
        if (!edit)
            return 0;
        QDateTime when = dateOf(value);
        if (controlKind == CtlDate) {
            // No date (0 or Null alike) shows today.
            if (!when.isValid())
                when = qm::Clock::today().startOfDay();
            // CtlDate has no empty state, so saving the shown date would store today for a record
            // that had none.
            edit->setDateTime(when);
        } else {
            setOptionalDate(edit, when);
        }
        return 0;
    }
    case CtlCombo: {
        auto* combo = qobject_cast<QComboBox*>(ctl);
        if (!combo)
            return 0;
        // Index -1 means no selection in Qt. It stands when the field is null, is no number or
        // cannot be read, so the previous record's choice does not remain.
        int index = -1;
        try {
            int id = 0;
            if (toLong(readField(), id))
                index = FindComboItemData(combo, id);
        } catch (const qm::QmError&) {
            index = -1;
        }
        combo->setCurrentIndex(index);
        return 0;
    }
    case CtlCheck: {
        const QVariant value = readField();
        bool on = false;
        // A text is on when it says true in any letter case or is a nonzero number: TRUE and -1
        // check the box, false and 0 do not. Null leaves it unchecked.
        if (!value.isNull() && value.isValid())
            on = value.typeId() == QMetaType::QString ? (value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                                                         value.toString().toDouble() != 0.0)
                                                      : value.toDouble() != 0.0;
        if (auto* check = qobject_cast<QCheckBox*>(ctl))
            check->setCheckState(on ? Qt::Checked : Qt::Unchecked);
        return 0;
    }
    default: {
        try {
            const QVariant value = readField();
            if (ctl) {
                // The user property is the one a Qt widget class marks as its main value, such as
                // the text of a QLineEdit.
                const QMetaProperty user = ctl->metaObject()->userProperty();
                if (user.isValid())
                    user.write(ctl, value);
            }
        } catch (const qm::QmError&) {
            // The default property is set where it can be; a failure is ignored.
        }
        return 0;
    }
    }
}

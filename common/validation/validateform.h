// Form validation by tag. Each input control carries a short rule in its dynamic property "Tag": an optional
// prefix ("#" required, "+" a date not before today, ">" a number not below 0) and a type word
// ("TEXTINPUT", "CURRENCYINPUT", "INTEGERINPUT", "DATEINPUT", "PERCENTINPUT", "VALUEINPUT", "EMAILINPUT"),
// both case-sensitive. Before a form saves or calculates it calls ValidateForm, which tidies the texts and
// stops at the first control that fails, telling the user what is wrong.
//
// SetHourglass shows the busy pointer around long work.
#pragma once
#include <QString>

class QWidget;

// Result codes of ValidateForm.
enum ValidateResult : int {
    ValidateOK = 0,
    ValidateFailed = 2,          // a control failed (message shown, or Silent and a rule failed)
    ValidateRequiredEmpty = 3,   // Silent and a required control was empty
};

// Checks the controls of frm in the form's control order (with singleControl, frm alone). With silent no
// message or question is shown. failedControl names the control that failed, empty on success. With a
// container only the controls that sit directly in it are checked.
int ValidateForm(QWidget* frm, bool silent, QString& failedControl, QWidget* container = nullptr, bool singleControl = false);
int ValidateForm(QWidget* frm, bool silent = false);

// Busy pointer on frm (and other, when given) while busy, else the normal pointer; then pending window
// events run once so the pointer shows at once.
void SetHourglass(QWidget* frm, bool busy, QWidget* other = nullptr);

namespace qm {

// The number at the start of a text read with the full stop as decimal point: spaces are skipped, reading
// stops at the first other character, so "" and "abc" read as 0 and "12.5%" as 12.5.
double LeadingNumber(const QString& text);
// True when the text is a number by the regional rules (separators, the currency symbol, "(5)").
bool IsRegionalNumber(const QString& text);

} // namespace qm

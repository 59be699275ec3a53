// The entry a typed text names (see typedentry.h).
#include "typedentry.h"

#include <QComboBox>

// Matches the trimmed text against the entries from the strictest test to the loosest, changing
// the selection only on a match or blank text.
bool ChooseTypedEntry(QComboBox* combo)
{
    if (!combo)
        return true;
    const QString text = combo->currentText().trimmed();
    if (text.isEmpty()) {
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
        return true;
    }
    const int current = combo->currentIndex();
    // Keeps the chosen entry where several share one text; a search would jump to the first.
    if (current >= 0 && combo->itemText(current).trimmed() == text)
        return true;
    int found = combo->findText(text, Qt::MatchFixedString | Qt::MatchCaseSensitive);
    if (found < 0)
        found = combo->findText(text, Qt::MatchFixedString);
    if (found < 0)
        return false;
    combo->setCurrentIndex(found);
    return true;
}

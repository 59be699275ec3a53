// Text typed as a keyboard types it, for tests of what a user types: a capital or a shifted sign comes after
// a press of Shift that carries no text, as every real keyboard sends it (QTest::keyClicks sends the capital
// alone, which hides a control that loses what was typed at the press of Shift).
#pragma once
#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace qm::test {

// Types `text` into the focused widget as a UK keyboard does: Shift pressed (no text) before a capital or a
// shifted sign (":", "!", ...), held for it, then released.
inline void typeOnKeyboard(const QString& text)
{
    static const QString shiftedSigns = QStringLiteral("~!\"$%^&*()_+{}|:@<>?");
    for (QChar c : text) {
        const bool shifted = c.isUpper() || shiftedSigns.contains(c);
        QTest::keyClick(QApplication::focusWidget(), c.toLatin1(), shifted ? Qt::ShiftModifier : Qt::NoModifier);
    }
}

} // namespace qm::test

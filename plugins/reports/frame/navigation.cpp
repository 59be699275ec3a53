// Moving the main window to a record (see navigation.h).
#include "navigation.h"

#include "errorlog.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QRegularExpression>

namespace qm::reports {

// Sends the main window to a record by calling its methods by name, so this code needs no
// knowledge of its class. ShowItemInMainWindow chooses the section for a kind of item and passes
// on to NavigateMainWindow. SplitItemKey yields the kind and id that ShowItemInMainWindow takes.
bool NavigateMainWindow(QObject* mainForm, const QString& section, int itemId, const QString& itemType)
{
    QPointer<QObject> main = mainForm;
    if (!main)
        return false;
    // The chain stops at the first call that fails. The guarded pointer is tested between calls
    // because it turns null if a call destroys the window.
    const bool ok = QMetaObject::invokeMethod(main, "SetNavBarForm", Q_ARG(QString, section)) && main &&
                    QMetaObject::invokeMethod(main, "SetUserForm", Q_ARG(QString, section), Q_ARG(bool, false)) && main &&
                    QMetaObject::invokeMethod(main, "SetSelectedItem", Q_ARG(QString, section), Q_ARG(int, itemId),
                                              Q_ARG(QString, itemType));
    if (!ok)
        LogError(438, QStringLiteral("A report could not move the main window to ") + section + QStringLiteral(" item ") +
                          itemType + QString::number(itemId));
    return ok;
}

bool ShowItemInMainWindow(QObject* mainForm, const QString& itemType, int itemId)
{
    if (itemId <= 0)
        return false;
    if (itemType == QLatin1String("PROP") || itemType == QLatin1String("ASSE"))
        return NavigateMainWindow(mainForm, QStringLiteral("Properties and Assets"), itemId, itemType);
    if (itemType == QLatin1String("LOAN"))
        return NavigateMainWindow(mainForm, QStringLiteral("Loans"), itemId, itemType);
    return false;
}

bool SplitItemKey(const QString& key, QString& itemType, int& itemId)
{
    // Nine digits at most keep the number within an int: 999999999 fits, while ten digits might
    // not. On a mismatch both outputs stay untouched.
    static const QRegularExpression pattern(QStringLiteral("^([A-Z]{4})(\\d{1,9})$"));
    const QRegularExpressionMatch m = pattern.match(key);
    if (!m.hasMatch())
        return false;
    itemType = m.captured(1);
    itemId = m.captured(2).toInt();
    return true;
}

} // namespace qm::reports

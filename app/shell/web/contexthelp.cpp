// F1 help pages (see contexthelp.h).
#include "web/contexthelp.h"

#include "lists/controlroutines.h"
#include "qmglobal.h"

#include <QFileInfo>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace qm::shell {

namespace {
// Maps a context name to a topic of the help file and opens it from F1. The shortcut asks its
// callback for the context at each press, so the page follows what is shown at that moment.
QString helpFile()
{
    return qm::programFolder() + QStringLiteral("/help/QM_Vell.chm");
}
} // namespace

QString ContextHelpTopic(const QString& context)
{
    QString page;
    for (const QChar c : context)
        if (c.isLetterOrNumber())
            page += c.toLower();
    const QString folder = qm::programFolder() + QStringLiteral("/help/QM_Vell/Topics/");
    // The .htm files in the folder are what is tested, though the topic is opened from the .chm,
    // so both must hold the same pages.
    if (page.isEmpty() || !QFileInfo::exists(folder + page + QStringLiteral(".htm")))
        page = QStringLiteral("welcome");
    return QStringLiteral("Topics\\") + page + QStringLiteral(".htm");
}

void ShowContextHelp(const QString& context)
{
    ShowHelpTopic(helpFile(), ContextHelpTopic(context));
}

void InstallContextHelpKey(QWidget* window, std::function<QString()> context)
{
    auto* key = new QShortcut(QKeySequence(Qt::Key_F1), window);
    key->setObjectName(QStringLiteral("shortcutContextHelp"));
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, window, [context = std::move(context)] { ShowContextHelp(context()); });
}

} // namespace qm::shell

// The letter templates' folder (see templatesfolder.h).
#include "settings/templatesfolder.h"

#include "settings/appstate.h"
#include "settings/registrydefaults.h"

#include <QDir>

namespace qm::shell {

QString TemplatesFolder()
{
    QString folder = !gDefaultDBPath.isEmpty() ? gDefaultDBPath : gDataFilePath;
    // A bare file name opened in the working folder has no folder text.
    if (folder.isEmpty())
        folder = QDir::currentPath();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("Templates/");
}

} // namespace qm::shell

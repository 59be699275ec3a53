// F1: the help page of what the user is looking at (a section page, the Options window, a wizard).
#pragma once
#include <QString>
#include <functional>

class QWidget;

namespace qm::shell {

// The help topic of a context: "Topics\<letters of the key in lower case>.htm" ("Properties and Assets" gives
// "Topics\propertiesandassets.htm"), the contents page "Topics\welcome.htm" when the help has no such page.
QString ContextHelpTopic(const QString& context);
// Opens that page in the desktop's browser.
void ShowContextHelp(const QString& context);
// Makes F1 anywhere in `window` open the help of the context that `context` names when it is pressed.
void InstallContextHelpKey(QWidget* window, std::function<QString()> context);

} // namespace qm::shell

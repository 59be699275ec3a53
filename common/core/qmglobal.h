// Names every deliverable shares: the product, the registry key of the program and the data-file password
// setting.
#pragma once
#include <QString>

namespace qm {

// Product name as the version information of every deliverable records it.
inline const QString kProductName = QStringLiteral("Quillmoor");
// Product name with its major version, as captions and messages show it.
inline const QString kProductTitle = QStringLiteral("Quillmoor 2.0");
// The program's key in the store (machine-wide values, "Plugins" and "Hotfix" below it).
inline const QString kProgramRegistryKey = QStringLiteral("SOFTWARE\\Brackenfold Software\\Quillmoor 2.0");

// The data-file password: a setting of the installation, overridable through QM_DATAFILE_PASSWORD (tests).
QString dataFilePassword();

// The folder of the running program (the staged program folder). Tests point it elsewhere.
QString programFolder();
void setProgramFolder(const QString& folder);

} // namespace qm

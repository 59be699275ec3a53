// Choosing, checking and opening data files: the start-up's choice of the file from the command line and the
// store, its presence and version checks, and File > Open and File > New while the program runs.
#pragma once
#include <QString>
#include <QStringList>
#include <QVariant>

class clsADOAccess;
class QWidget;

namespace qm::shell {

class frmMain;

// The start-up's file choice.
struct DataFileChoice {
    QString name;      // file name, without folder
    QString path;      // its folder, ending with "/"
    bool noSplash = false;
};
// Reads the arguments ("-ns" suppresses the splash; "-d" and "Open" are ignored; anything else names a data
// file) and applies the defaults: the store's default file when none is named, "qm.mdb" instead of an empty
// name or the sample file, and the program's "Data/" folder for a name without a folder.
DataFileChoice ChooseDataFile(const QStringList& args, const QString& defaultPath, const QString& defaultName,
                              const QString& programFolder);
// Splits a full file name at its last "/": the folder (with the "/") and the name. No "/": empty folder.
void SplitFileName(const QString& fullName, QString& folder, QString& name);

// The title and filter of the open dialogs for data files.
QString dataFileDialogTitle();
QString dataFileDialogFilter();

// True when the file exists as a plain, visible file (a hidden file counts as missing).
bool DataFilePresent(const QString& fullName);
// Makes the file writable by its owner when it is not. False when the file is missing or cannot be changed.
bool ClearDataFileAttributes(const QString& fullName, QString* errorText = nullptr);
// Why this user cannot write the data file (empty when they can): the file refuses writing (another owner's
// read-only file, a read-only file system) or its folder takes no new file, which the engine's journal and the
// compaction need beside it.
QString DataFileWriteProblem(const QString& fullName);
// Tells the user, naming the file, that the open data file cannot be written and will be read, not changed
// (nothing when it can be written). True when it was said.
bool SayWhenDataFileReadOnly(const QString& fullName);

// The version rule: the first character of the version text is a digit of 2 or more.
bool DataFileVersionAccepted(const QVariant& version);
// The message of a refused file.
QString invalidDataFileTitle();
QString invalidDataFileMessage();
// The message of a file that is no data file of ours, or one that this installation's data-file key does not
// open (shown under the same title).
QString notADataFileMessage();
// Reads System.Version through `db` and answers whether the file can be used. A file the key does not open, or
// one without the System table, gets notADataFileMessage; a file that cannot be read says why; a refused
// version gets the version message. An accepted file of an earlier build has its reserved categories mended
// (qm::books::MendReservedCategories).
bool CheckDataFileVersion(clsADOAccess& db);

// A new data-access object for a file, keyed with the data-file password. Raises qm::QmError (429) when the
// data-access component is missing.
clsADOAccess* CreateDataAccess(const QString& name, const QString& folder);

// File > Open Existing File (and the welcome page's sample file). `DefinedFile` empty asks with the open
// dialog. The file is checked (attributes, version, file password) through its own data-access object before
// it replaces the open one; a file that fails leaves the open one as it was.
void OpenExisting(frmMain& main, const QString& DefinedFile);
// File > Create New File: a copy of the template "ndb.mdb" under a name the user chooses (written under a
// temporary name, then renamed), the folders "Documents", "Images", "Templates" and "Backups" beside it, then
// opened through OpenExisting.
void CreateNewDataFile(frmMain& main);
// The copy and folders of File > New without the dialogs: false (and an error text) when the template could
// not be copied; the folders are made best effort. An existing file is replaced only with `replaceExisting`
// (the user has said so); the open data file never is.
bool CreateDataFileFromTemplate(const QString& target, QString* errorText, bool replaceExisting = false);

} // namespace qm::shell

// Choosing, checking and opening data files (see datafiles.h).
#include "files/datafiles.h"

#include "files/filepassword.h"
#include "settings/appstate.h"
#include "settings/dataaccesslink.h"
#include "settings/registrydefaults.h"
#include "settings/settings.h"

#include "bookrules.h"
#include "clsadoaccess.h"
#include "dialogs/messagedialogs.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "factory.h"
#include "mainwindow/frmmain.h"
#include "mainwindow/mainwindowhooks.h"
#include "qmglobal.h"
#include "shippedtemplates.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace qm::shell {

void SplitFileName(const QString& fullName, QString& folder, QString& name)
{
    const qsizetype slash = fullName.lastIndexOf(QLatin1Char('/'));
    if (slash < 0) {
        folder.clear();
        name = fullName;
        return;
    }
    folder = fullName.left(slash + 1);
    name = fullName.mid(slash + 1);
}

DataFileChoice ChooseDataFile(const QStringList& args, const QString& defaultPath, const QString& defaultName,
                              const QString& programFolder)
{
    DataFileChoice choice;
    for (const QString& arg : args) {
        if (arg == QLatin1String("-ns")) {
            choice.noSplash = true;
        } else if (arg == QLatin1String("-d") || arg == QLatin1String("Open") || arg.isEmpty()) {
            continue;
        } else {
            // A later file overrides an earlier one; a bare name keeps the folder an earlier one gave.
            QString folder;
            QString name;
            SplitFileName(arg, folder, name);
            choice.name = name;
            if (!folder.isEmpty())
                choice.path = folder;
        }
    }
    if (choice.name.isEmpty() && choice.path.isEmpty()) {
        choice.path = defaultPath;
        choice.name = defaultName;
    }
    // The sample file is never opened at start-up: the default file is.
    if (choice.name.isEmpty() || choice.name == QLatin1String("sample.mdb")) {
        choice.name = QStringLiteral("qm.mdb");
        choice.path.clear();
    }
    if (choice.path.isEmpty()) {
        QString folder = programFolder;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        choice.path = folder + QStringLiteral("Data/");
    }
    return choice;
}

QString dataFileDialogTitle()
{
    return QStringLiteral("Open Existing Quillmoor File");
}

QString dataFileDialogFilter()
{
    return qm::kProductTitle + QStringLiteral(" Files (*.mdb)");
}

bool DataFilePresent(const QString& fullName)
{
    const QFileInfo info(fullName);
    return info.exists() && info.isFile() && !info.isHidden();
}

bool ClearDataFileAttributes(const QString& fullName, QString* errorText)
{
    const QFileInfo info(fullName);
    if (!info.exists() || !info.isFile()) {
        if (errorText)
            *errorText = QStringLiteral("File not found");
        return false;
    }
    QFile file(fullName);
    const QFile::Permissions perms = file.permissions();
    if (perms & QFile::WriteOwner)
        return true;
    if (!file.setPermissions(perms | QFile::WriteOwner | QFile::ReadOwner)) {
        if (errorText)
            *errorText = QStringLiteral("Permission denied");
        return false;
    }
    return true;
}

QString DataFileWriteProblem(const QString& fullName)
{
    // Opening for writing changes nothing in the file and asks exactly what a write would be asked. It is asked
    // while the engine holds no lock on the file (no transaction is open), so closing this handle frees none.
    const QByteArray path = QFile::encodeName(fullName);
    const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    const QByteArray folder = QFile::encodeName(QFileInfo(fullName).absolutePath());
    if (::faccessat(AT_FDCWD, folder.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return QStringLiteral("its folder takes no new files: ") + QString::fromLocal8Bit(std::strerror(errno));
    return QString();
}

bool SayWhenDataFileReadOnly(const QString& fullName)
{
    const QString problem = DataFileWriteProblem(fullName);
    if (problem.isEmpty())
        return false;
    LogError(0, QStringLiteral("The data file %1 is read-only here (%2): it is read, not changed.").arg(fullName, problem));
    qm::MessageOK(QStringLiteral("Read-only data file"),
                  QStringLiteral("The data file \"%1\" is read-only for you (%2). Quillmoor will read it but not change it: "
                                 "nothing you enter is saved in it, and it is not compacted. To work in it, open a copy "
                                 "that you may change, or ask its owner to let you write it.")
                      .arg(QDir::toNativeSeparators(fullName), problem));
    return true;
}

bool DataFileVersionAccepted(const QVariant& version)
{
    if (!version.isValid() || version.isNull())
        return false;
    const QString text = version.toString();
    if (text.isEmpty() || !text.at(0).isDigit())
        return false;
    return text.at(0).digitValue() >= 2;
}

QString invalidDataFileTitle()
{
    return QStringLiteral("Invalid datafile - unable to continue");
}

QString invalidDataFileMessage()
{
    return QStringLiteral("The datafile you are attempting to open is an old version that cannot be automatically") +
           QStringLiteral(" upgraded. If you are sure that this file is not corrupt, contact your support centre to have") +
           QStringLiteral(" it upgraded to a compatible version.");
}

QString notADataFileMessage()
{
    return QStringLiteral("The file you are attempting to open is not a Quillmoor datafile, or it was made with a") +
           QStringLiteral(" different datafile key than this installation's, so it cannot be opened.");
}

bool CheckDataFileVersion(clsADOAccess& db)
{
    if (!db.isConnected() && db.Connect() != clsADOAccess::Done) {
        // A file that can be read but not opened holds no database, or one the data-file key does not open.
        QFile file(db.FilePath() + db.FileName());
        if (file.open(QIODevice::ReadOnly))
            qm::MessageOK(invalidDataFileTitle(), notADataFileMessage());
        else
            qm::MessageOK(invalidDataFileTitle(), QStringLiteral("The datafile \"%1\" could not be opened. The error returned was: %2")
                                                      .arg(QDir::toNativeSeparators(file.fileName()), file.errorString()));
        return false;
    }
    QVariant version;
    if (db.GetField(QStringLiteral("Version"), version, QStringLiteral("System")) != clsADOAccess::Done) {
        // Opened, but without the table every data file has.
        qm::MessageOK(invalidDataFileTitle(), notADataFileMessage());
        return false;
    }
    if (DataFileVersionAccepted(version)) {
        // A file of an earlier build gets the reserved categories' types and flags once.
        qm::books::MendReservedCategories(db);
        return true;
    }
    qm::MessageOK(invalidDataFileTitle(), invalidDataFileMessage());
    return false;
}

clsADOAccess* CreateDataAccess(const QString& name, const QString& folder)
{
    auto* db = qm::ComponentFactory::createAs<clsADOAccess>(QStringLiteral("qm_dcu.clsADOAccess"));
    if (!db)
        qm::RaiseError(429, QStringLiteral("ActiveX component can't create object: qm_dcu.clsADOAccess"),
                       QStringLiteral("CreateDataAccess"));
    db->setFileName(name);
    db->setFilePath(folder);
    db->setPassword(qm::dataFilePassword());
    return db;
}

namespace {

void reportOpenProblem(const QString& description)
{
    qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem opening the file. The error returned was: ") + description);
}

} // namespace

void OpenExisting(frmMain& main, const QString& DefinedFile)
{
    QString folder;
    QString name;
    if (!DefinedFile.isEmpty()) {
        SplitFileName(DefinedFile, folder, name);
    } else {
        const QString chosen = qm::DialogSeam::openFileName(&main, dataFileDialogTitle(), gDataFilePath, dataFileDialogFilter());
        if (chosen.isEmpty())
            return;
        SplitFileName(chosen, folder, name);
    }

    // Until the switch the open file stays the program's file; a refused file changes nothing.
    std::unique_ptr<clsADOAccess> candidate;
    try {
        QString problem;
        // A file that cannot be made writable (another owner's) is still opened, to be read; the user is told.
        if (!ClearDataFileAttributes(folder + name, &problem) && !DataFilePresent(folder + name))
            qm::RaiseError(53, problem, QStringLiteral("OpenExisting"));
        candidate.reset(CreateDataAccess(name, folder));
        if (!CheckDataFileVersion(*candidate))
            return;
        if (!PromptForFilePassword(*candidate))
            return;
        SayWhenDataFileReadOnly(folder + name);
    } catch (const qm::QmError& e) {
        reportOpenProblem(e.description());
        return;
    }

    // The file's settings hold its own window place (a new file the template's, 800 x 600 at the screen's
    // corner): a file opened from the running program leaves the window where and as large as the user has it,
    // and the file keeps that place from its next save on.
    const QRect kept = main.geometry();
    try {
        if (!gDataFileName.isEmpty())
            SaveSettings();
        clsADOAccess* previous = gDBAccess;
        gDataFileName = name;
        gDataFilePath = folder;
        // Set before the pages reload, so that the home page marks the sample file from its first load.
        gSampleFile = gDataFileName == QLatin1String("sample.mdb");
        gDBAccess = candidate.release();
        SaveRegistryDefaults();
        LoadSettings();
        if (!(main.windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)))
            main.setGeometry(kept);
        // Everything that held the previous object works on the new one from here.
        if (gExRate) {
            gExRate->setProperty("wrkConn", QVariant::fromValue<QObject*>(gDBAccess));
            QMetaObject::invokeMethod(gExRate, "LoadExchangeRates");
        }
        NotifyDataAccessReplaced(gDBAccess);
        if (previous) {
            previous->Disconnect();
            previous->deleteLater();
        }
        main.NotifyOfUpdate(QStringLiteral("ALLI"));
        main.SetDataFileName(gDataFileName);
        main.SetStatusBar(QStringLiteral("Looking for scheduled payments... "));
        if (mainWindowHooks().scheduledCatchUp)
            mainWindowHooks().scheduledCatchUp(main);
        try {
            main.SetUserForm(QStringLiteral("Home"), false);
            main.SetNavBarForm(QStringLiteral("Home"));
        } catch (const qm::QmError&) {
            // A build without the home page stays on the page it shows.
        }
        if (QAction* setPassword = main.MenuAction(QStringLiteral("mnuFileSetPassword")))
            setPassword->setEnabled(!gSampleFile);
    } catch (const qm::QmError& e) {
        reportOpenProblem(e.description());
    }
}

bool CreateDataFileFromTemplate(const QString& target, QString* errorText, bool replaceExisting)
{
    const QString source = qm::programFolder() + QStringLiteral("/ndb.mdb");
    const QFileInfo targetInfo(target);
    const QString folder = targetInfo.absolutePath();
    auto fail = [errorText](const QString& text) {
        if (errorText)
            *errorText = text;
        return false;
    };
    if (!QFileInfo(source).isFile())
        return fail(QStringLiteral("File not found: ndb.mdb"));
    // The open data file is in use: it is never replaced by an empty one.
    if (gDBAccess && !gDataFileName.isEmpty()) {
        const QFileInfo open(gDataFilePath + gDataFileName);
        if (open.exists() && targetInfo.exists() && open.canonicalFilePath() == targetInfo.canonicalFilePath())
            return fail(QStringLiteral("Permission denied: the file is open"));
    }
    // The copy goes to a temporary name first, so the chosen name never holds half a file.
    const QString temp = folder + QStringLiteral("/~QMnew-") + QString::number(QCoreApplication::applicationPid()) +
                         QStringLiteral(".tmp");
    QFile::remove(temp);
    if (!QFile::copy(source, temp))
        return fail(QStringLiteral("Path/File access error"));
    QFile::setPermissions(temp, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QByteArray tempName = QFile::encodeName(temp);
    const QByteArray targetName = QFile::encodeName(target);
    if (replaceExisting) {
        if (std::rename(tempName.constData(), targetName.constData()) != 0) {
            QFile::remove(temp);
            return fail(QStringLiteral("Path/File access error"));
        }
    } else {
        // A link fails when the name exists, so a file that appeared meanwhile is never replaced.
        const bool linked = ::link(tempName.constData(), targetName.constData()) == 0;
        const int linkError = errno;
        QFile::remove(temp);
        if (!linked)
            return fail(linkError == EEXIST ? QStringLiteral("File already exists")
                                            : QStringLiteral("Path/File access error"));
    }
    // The folders that go with a data file; one that exists or cannot be made is skipped.
    QDir dir(folder);
    for (const char* sub : {"Documents", "Images", "Templates", "Backups"})
        dir.mkdir(QString::fromLatin1(sub));
    // The templates that come with the program go with every new file (a template already there stays).
    qm::CopyShippedTemplates(dir.absoluteFilePath(QStringLiteral("Templates")));
    return true;
}

void CreateNewDataFile(frmMain& main)
{
    // The dialog does not ask about an existing file: the name it gives may still take its extension here, so
    // the question is asked below for the name as it will be written.
    QString chosen = qm::DialogSeam::saveFileName(&main, QStringLiteral("Enter Path and New Filename"), gDataFilePath,
                                                  dataFileDialogFilter(), false);
    if (chosen.isEmpty())
        return;
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".mdb");
    const bool exists = QFileInfo::exists(chosen) || QFileInfo(chosen).isSymLink();
    if (exists && qm::MessageYesNo(QStringLiteral("The file \"%1\" already exists. Do you want to replace it?")
                                       .arg(QDir::toNativeSeparators(chosen)),
                                   QStringLiteral("Create New File"), 7, 48) != 6)
        return;
    QString problem;
    if (!CreateDataFileFromTemplate(chosen, &problem, exists)) {
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("There was a problem creating the new file. The error returned was: ") + problem);
        return;
    }
    OpenExisting(main, QFileInfo(chosen).absoluteFilePath());
}

} // namespace qm::shell

// Compaction of a data file and unique temporary names.
//
// The compacted copy is written into a temporary file in the data file's own folder, synced, checked and then
// renamed over the original in one step, so the user's file name always holds a whole data file, whenever
// the process stops. The exclusive lock on the data file keeps every other connection out meanwhile, and a
// connection that is already open makes compaction fail.
#include "clsadoaccess.h"

#include <sqlite3.h>

#include <QDir>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

clsADOAccess::CompactionHook& compactionHook()
{
    static clsADOAccess::CompactionHook hook;
    return hook;
}

void report(clsADOAccess::CompactionStep step)
{
    if (compactionHook())
        compactionHook()(step);
}

QString withSlash(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool syncPath(const QString& path, bool directory)
{
    const int fd = ::open(QFile::encodeName(path).constData(), (directory ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

struct Failure {
    long number = 0;
    QString description;
};

Failure sqliteFailure(sqlite3* db, int rc)
{
    return {-long(db ? sqlite3_extended_errcode(db) : rc), QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc))};
}

Failure systemFailure(const QString& what)
{
    return {75, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno))};
}

int progressTick(void*)
{
    report(clsADOAccess::CompactionStep::Exporting);
    return 0;
}

// Opens and keys a file; false when it cannot be read with the password.
bool openKeyed(const QString& file, const QString& password, sqlite3** db, Failure* failure)
{
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), db, SQLITE_OPEN_READWRITE, nullptr);
    if (rc == SQLITE_OK && !password.isEmpty()) {
        const QByteArray key = password.toUtf8();
        rc = sqlite3_key(*db, key.constData(), int(key.size()));
    }
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(*db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *failure = sqliteFailure(*db, rc);
        sqlite3_close(*db);
        *db = nullptr;
        return false;
    }
    sqlite3_extended_result_codes(*db, 1);
    return true;
}

// Copies every table, index, trigger, the AutoNumber counters and the user version into `target`.
bool exportInto(sqlite3* source, const QString& target, const QString& password, Failure* failure)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(source, "ATTACH DATABASE ?1 AS qm_compact KEY ?2", -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray path = QFile::encodeName(target);
        const QByteArray key = password.toUtf8();
        sqlite3_bind_text(st, 1, path.constData(), int(path.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, key.constData(), int(key.size()), SQLITE_TRANSIENT);
        rc = sqlite3_step(st);
        rc = (rc == SQLITE_DONE) ? SQLITE_OK : rc;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
        *failure = sqliteFailure(source, rc);
        return false;
    }
    int userVersion = 0;
    if (sqlite3_prepare_v2(source, "PRAGMA main.user_version", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        userVersion = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);

    sqlite3_progress_handler(source, 1000, &progressTick, nullptr);
    rc = sqlite3_exec(source, "SELECT sqlcipher_export('qm_compact')", nullptr, nullptr, nullptr);
    sqlite3_progress_handler(source, 0, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray pragma = QByteArrayLiteral("PRAGMA qm_compact.user_version=") + QByteArray::number(userVersion);
        rc = sqlite3_exec(source, pragma.constData(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        *failure = sqliteFailure(source, rc);
        sqlite3_exec(source, "DETACH DATABASE qm_compact", nullptr, nullptr, nullptr);
        return false;
    }
    rc = sqlite3_exec(source, "DETACH DATABASE qm_compact", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        *failure = sqliteFailure(source, rc);
        return false;
    }
    return true;
}

// The compacted copy must open with the password and pass the data file's own check.
bool verify(const QString& file, const QString& password, Failure* failure)
{
    sqlite3* db = nullptr;
    if (!openKeyed(file, password, &db, failure))
        return false;
    sqlite3_stmt* st = nullptr;
    bool ok = false;
    if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        ok = qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
    if (!ok)
        *failure = {-SQLITE_CORRUPT, QStringLiteral("The compacted copy failed its integrity check.")};
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

} // namespace

void clsADOAccess::setCompactionHook(CompactionHook hook)
{
    compactionHook() = std::move(hook);
}

QString clsADOAccess::GenTempName(const QString& sPath)
{
    const QString folder = withSlash(sPath.isEmpty() ? QDir::tempPath() : sPath);
    const quint32 start = QRandomGenerator::global()->bounded(1u, 0x10000u);
    for (quint32 k = 0; k < 0x10000u; ++k) {
        const quint32 n = (start + k) & 0xFFFFu;
        if (n == 0)
            continue;
        const QString name = folder + QStringLiteral("~QM") + QString::number(n, 16).toUpper() + QStringLiteral(".TMP");
        const int fd = ::open(QFile::encodeName(name).constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::close(fd);
            return name;
        }
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}

int clsADOAccess::RemoveCompactionLeftovers(const QString& folder)
{
    // Our own pattern only: "~QM", one to four hexadecimal digits, ".TMP" (and SQLite's journal beside it).
    static const QRegularExpression pattern(QStringLiteral("^~QM[0-9A-F]{1,4}\\.TMP(-journal)?$"));
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    int removed = 0;
    const QStringList names = dir.entryList({QStringLiteral("~QM*.TMP"), QStringLiteral("~QM*.TMP-journal")},
                                            QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        if (!pattern.match(name).hasMatch())
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(name));
        const QString base = name.endsWith(QLatin1String("-journal")) ? name.chopped(8) : name;
        // A running compaction holds its copy locked; a journal goes with its copy.
        const int fd = ::open(QFile::encodeName(dir.filePath(base)).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd >= 0) {
            const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
            if (free && ::unlink(path.constData()) == 0)
                ++removed;
            ::close(fd); // releases the lock
        } else if (errno == ENOENT && ::unlink(path.constData()) == 0) {
            ++removed; // a journal whose copy is gone
        }
    }
    return removed;
}

int clsADOAccess::CompressDB(QString FileName, QString FilePath)
{
    const QString folder = withSlash(FilePath.isEmpty() ? QStringLiteral(".") : FilePath);
    const QString full = folder + FileName;
    QString temp;
    int lockFd = -1;
    int tempLockFd = -1;
    sqlite3* source = nullptr;
    const auto releaseTemp = [&] {
        if (tempLockFd >= 0) {
            ::close(tempLockFd);
            tempLockFd = -1;
        }
    };

    const auto fail = [&](const Failure& f) {
        if (source)
            sqlite3_close(source);
        if (!temp.isEmpty()) {
            QFile::remove(temp);
            QFile::remove(temp + QStringLiteral("-journal"));
        }
        releaseTemp();
        if (lockFd >= 0) {
            ::flock(lockFd, LOCK_UN);
            ::close(lockFd);
        }
        SetCurrentError(f.number, f.description, QStringLiteral("CompressDB"), 0);
        LogCurrentError(QStringLiteral("Error %1 (%2) in procedure CompressDB of Class Module clsADOAccess")
                            .arg(f.number)
                            .arg(f.description));
        return int(StatementFailed);
    };

    // 1. The file to ourselves: no other connection may hold it, and none may open it meanwhile.
    lockFd = ::open(QFile::encodeName(full).constData(), O_RDONLY | O_CLOEXEC);
    if (lockFd < 0 || !QFileInfo(full).isFile())
        return fail({qm::dcu::kErrFileNotFound, QStringLiteral("Could not find file '%1'.").arg(full)});
    if (::flock(lockFd, LOCK_EX | LOCK_NB) != 0)
        return fail({qm::dcu::kErrFileInUse, QStringLiteral("Could not use '%1'; file already in use.").arg(full)});
    report(CompactionStep::Locked);
    // Copies left by a compaction that was killed before its rename are whole files: they go now.
    RemoveCompactionLeftovers(folder);

    // 2. The temporary file beside the data file, so the final rename stays on one file system. It stays
    // locked while this compaction runs, so that another program's clean-up leaves it alone.
    temp = GenTempName(folder);
    if (temp.isEmpty())
        return fail(systemFailure(QStringLiteral("Could not create a temporary file in '%1'").arg(folder)));
    tempLockFd = ::open(QFile::encodeName(temp).constData(), O_RDONLY | O_CLOEXEC);
    if (tempLockFd < 0 || ::flock(tempLockFd, LOCK_EX | LOCK_NB) != 0)
        return fail(systemFailure(QStringLiteral("Could not lock the temporary file '%1'").arg(temp)));
    report(CompactionStep::TempCreated);

    // 3. Export into it, keyed with the same password.
    Failure failure;
    if (!openKeyed(full, m_password, &source, &failure))
        return fail(failure);
    if (!exportInto(source, temp, m_password, &failure))
        return fail(failure);
    sqlite3_close(source);
    source = nullptr;
    report(CompactionStep::Exported);

    // 4. On disk and whole before it takes the user's name; it keeps the original's permissions.
    struct stat st {};
    if (::fstat(lockFd, &st) == 0)
        ::chmod(QFile::encodeName(temp).constData(), st.st_mode & 07777);
    if (!syncPath(temp, false))
        return fail(systemFailure(QStringLiteral("Could not sync '%1'").arg(temp)));
    if (!verify(temp, m_password, &failure))
        return fail(failure);
    report(CompactionStep::Synced);

    // 5. One atomic step replaces the original.
    if (::rename(QFile::encodeName(temp).constData(), QFile::encodeName(full).constData()) != 0)
        return fail(systemFailure(QStringLiteral("Could not rename '%1' to '%2'").arg(temp, full)));
    temp.clear();
    releaseTemp();
    syncPath(folder, true);
    report(CompactionStep::Renamed);

    ::flock(lockFd, LOCK_UN);
    ::close(lockFd);
    return Done;
}

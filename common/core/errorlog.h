// The error log "errorlog.txt", the current error record and the error carrier clsError.
//
// Every deliverable writes its own log beside its own file: LogError finds the module of its caller through
// an anchor that each module compiles in (the static function below has internal linkage, so its address
// lies in the module that calls it).
#pragma once
#include <QString>
#include <QDateTime>
#include <exception>

// The current error of the running code: number (0 when none), description, source and the last system
// error code. A failing operation sets it; handlers read it when they log or report.
struct CurrentErrorRecord {
    long number = 0;
    QString description;
    QString source;
    long lastSystemError = 0;
};

// The program-wide current error record.
CurrentErrorRecord& CurrentError();
// Sets the current error; the last system error is taken from errno unless given.
void SetCurrentError(long number, const QString& description, const QString& source, long systemError = -1);
void ClearCurrentError();

// Error carrier filled by routines that report failure details to their caller.
class clsError {
public:
    void Clear()
    {
        m_source.clear();
        m_number = 0;
        m_description.clear();
    }
    void setSource(const QString& v) { m_source = v; }
    QString Source() const { return m_source; }
    void setNumber(long v) { m_number = v; }
    long Number() const { return m_number; }
    void setDescription(const QString& v) { m_description = v; }
    QString Description() const { return m_description; }

private:
    QString m_source;
    long m_number = 0;
    QString m_description;
};

namespace qm {

// The one exception type: operations that "raise" throw it after setting the current error.
class QmError : public std::exception {
public:
    QmError(long number, QString description, QString source = QString());
    long number() const { return m_number; }
    const QString& description() const { return m_description; }
    const QString& source() const { return m_source; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    long m_number;
    QString m_description;
    QString m_source;
    QByteArray m_what;
};

// The program's error for an exception of the standard library: 7 "Out of memory" for std::bad_alloc, else
// 51 with the exception's text. Sets the current error, as RaiseError would.
QmError ErrorFromException(const std::exception& e, const QString& source = QString());

// Sets the current error and throws it.
[[noreturn]] void RaiseError(long number, const QString& description, const QString& source = QString());

// Logging with an explicit module: the log goes beside the file that holds `anchor`.
long LogErrorFrom(const void* anchor, long code, const QString& text);
// The folder whose "errorlog.txt" a line from `anchor`'s module goes to.
QString ErrorLogFolderFor(const void* anchor);
// Tests (and nothing else) send every log of the process to one folder; empty restores the normal places.
void SetErrorLogFolderOverride(const QString& folder);

// The general date form of the regional settings (date, blank, time), as the log writes it.
QString GeneralDateTime(const QDateTime& when);

} // namespace qm

namespace qm_detail {
// Internal linkage: each module that includes this header owns its own copy, so its address names the module.
static inline void moduleAnchor() {}
} // namespace qm_detail

// Appends one line built from Code, Text and the current error; 1 when written, else the current error's number.
static inline long LogError(long code, const QString& text)
{
    return qm::LogErrorFrom(reinterpret_cast<const void*>(&qm_detail::moduleAnchor), code, text);
}

// LogError with the current error's number as Code; Flag has no effect.
static inline void LogCurrentError(const QString& text, long flag = -1)
{
    (void)flag;
    LogError(CurrentError().number, text);
}

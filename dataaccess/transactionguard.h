// One multi-step write in one transaction of the data file: the guard begins it, commit() ends it, and a
// guard dropped without commit (a failure on the way) rolls everything back.
#pragma once
#include "clsadoaccess.h"
#include "errorlog.h"

#include <optional>

namespace qm {

class TransactionGuard {
public:
    // Begins the transaction; raises (source `source`) when the data file cannot be opened for writing.
    TransactionGuard(clsADOAccess* db, const QString& source) : m_db(db), m_source(source)
    {
        if (m_db->BeginTrans() != 0)
            raise(QStringLiteral("The data file could not be opened for writing."));
        m_open = true;
    }
    ~TransactionGuard()
    {
        if (m_open)
            m_db->RollbackTrans();
    }
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Commits; raises with `failureText` when the data file refuses (everything is rolled back then).
    void commit(const QString& failureText)
    {
        if (m_db->CommitTrans() != 0)
            raise(failureText);
        m_open = false;
    }

private:
    [[noreturn]] void raise(const QString& text) const
    {
        qm::RaiseError(CurrentError().number ? CurrentError().number : 102, text, m_source);
    }

    clsADOAccess* m_db;
    QString m_source;
    bool m_open = false;
};

// Thrown by the steps of an all-or-nothing run when the user stops it (the Cancel of its progress window).
struct RunCancelled {};

// What RunAllOrNothing returns when the user stopped the run.
constexpr int kRunCancelled = 2;

// One all-or-nothing write, as the imports run it: `prepare()` reads what is to be written (outside the
// transaction), then `write(count)` writes it inside one transaction, counting the rows. Returns 0 with
// `written` = the count; on any raised error returns 1 with `written` 0, `errorText` the error's description
// followed by `nothingKept`, and nothing of the run left in the data file. A step that throws RunCancelled
// ends the run with kRunCancelled: nothing of it is kept and `written` and `errorText` are left as they were.
template <typename Prepare, typename Write>
int RunAllOrNothing(clsADOAccess* db, const QString& source, const QString& commitFailure, const QString& nothingKept, int& written,
                    QString& errorText, Prepare prepare, Write write)
{
    std::optional<TransactionGuard> transaction;
    int count = 0;
    try {
        if (!db)
            qm::RaiseError(91, QStringLiteral("The import has no data file to write to."), source);
        prepare();
        transaction.emplace(db, source);
        write(count);
        transaction->commit(commitFailure);
        written = count;
        return 0;
    } catch (const RunCancelled&) {
        transaction.reset();
        return kRunCancelled;
    } catch (const qm::QmError& e) {
        transaction.reset();
        written = 0;
        errorText = e.description() + nothingKept;
        return 1;
    } catch (const std::exception& e) {
        // Running out of memory on a huge file, say: reported like the program's own errors.
        transaction.reset();
        written = 0;
        errorText = qm::ErrorFromException(e, source).description() + nothingKept;
        return 1;
    }
}

} // namespace qm

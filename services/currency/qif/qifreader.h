// Reading QIF bank files: the reader turns the lines of a file into records and hands each transaction record
// to the caller; the value routines below read the fields of a record. Nothing here touches the data file.
//
// A file holds sections, each opened by a "!" line. Transactions are read from the sections of a bank, cash,
// credit-card or other asset or liability account ("!Type:Bank" and its kin, matched without regard to case
// or surrounding blanks); an "!Account" block (the names and types of accounts) is skipped, and so are
// category, class, memorised-transaction and investment lists. A file that describes several accounts gives
// the transactions of its first account only: the import writes into one account, and the next "!Account"
// after a transaction of it starts another one (the transactions of later accounts are only counted). "!Option:MDY" and "!Option:DMY" set the date order of the
// D lines that follow.
#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>

#include "progress/frmprocessing.h"

namespace qm::qif {

enum class DateOrder { Locale, MonthFirst, DayFirst };

struct QifLine {
    int number = 0;   // 1-based line number in the file
    QChar code;       // the first character
    QString value;    // the rest of the line, as it stands
};

struct QifRecord {
    QList<QifLine> lines;      // the record's lines without its "^" line and without blank lines
    int firstLine = 0;         // line number where the record starts
    bool terminated = false;   // ended by a "^" line (not by the end of the file or a new section)
    DateOrder dateOrder = DateOrder::Locale; // the order set by the last "!Option" line before the record
};

struct QifReadSummary {
    bool headerFound = false;        // a transaction section or an "!Account" block was found
    bool transactionSection = false; // a transaction section was found
    bool cancelled = false;          // the progress callback asked to stop
    int transactionRecords = 0;      // transaction records handed to the caller
    int otherAccountRecords = 0;     // transaction records of the file's later accounts, not handed over
};

// Lines longer than this are not QIF: the reader refuses the file.
constexpr int kMaxQifLineLength = 65536;

class QifReader {
public:
    using RecordHandler = std::function<void(const QifRecord&)>;

    explicit QifReader(QStringList lines) : m_lines(std::move(lines)) {}
    // Reads the file at `path` line by line on each read, never holding the whole of it.
    static QifReader forFile(const QString& path);

    // Reads the whole file. `onTransaction` gets every transaction record of the imported section(s);
    // `onAccount` (optional) every record of an "!Account" block. `progress` is asked before each record and
    // stops the reading when it answers false. Raises an error (qm::QmError) for a line that is too long, and
    // for a file that cannot be opened, is empty or is not text.
    QifReadSummary read(const RecordHandler& onTransaction, const RecordHandler& onAccount = {},
                        const ProgressCallback& progress = {}) const;

private:
    QifReader() = default;
    QStringList m_lines;
    QString m_path;
};

// The fields of one transaction record as read from its lines (a later line of a code overwrites an earlier
// one). Matching to contacts and categories happens after the whole record has been read.
struct QifTransaction {
    bool hasAmount = false;
    double amount = 0;       // never negative
    int type = 0;            // 2 money received (zero or positive T), 3 money paid out (negative T)
    QDate date;              // invalid when there was no D line
    QString payee;           // P, without surrounding blanks
    QString category;        // L
    QString memo;            // M: its first 25 characters, trimmed
    bool unconfirmed = false;// a bare C line
    int firstLine = 0;
};

// Reads the fields of a transaction record. `fileOrder` replaces DateOrder::Locale when the whole file is
// known to use one order. Raises error 13 naming the line for a D value that is not a date or a T value that
// is not a number. `dates` (optional) keeps the dates already read in one order, so that a file repeating a
// date text reads it once.
QifTransaction readTransaction(const QifRecord& record, DateOrder fileOrder, const QLocale& locale,
                               QHash<QString, QDate>* dates = nullptr);

// A QIF date: an apostrophe stands for the year's slash ("1/15'04"), the fields may be separated by "/", "-"
// or "." and padded with blanks ("6/ 1' 0"), a year of four digits may come first (ISO), and a year of one or
// two digits means 1930 to 2029. `order` MonthFirst/DayFirst is strict; Locale reads in the locale's order and
// falls back to the other order when that gives no date, as the system's date conversion does.
QDate parseQifDate(const QString& value, DateOrder order, const QLocale& locale);
// The locale's order of day and month.
DateOrder localeDateOrder(const QLocale& locale);
// A QIF amount. Blanks are skipped; the separators are read as the locale has them, except that where the
// text itself shows otherwise ("1,000.00" under a comma-decimal locale, "12,34" with two digits after a
// lone comma) the text wins. Empty or not a number: false.
bool parseQifAmount(const QString& value, const QLocale& locale, double& amount);
// Splits an L value into category and subcategory: ":" counts as "/", the category is the text before the
// first "/", the subcategory everything after it. Both parts are trimmed.
void splitCategory(const QString& value, QString& category, QString& subcategory);
// True for an L value that names a transfer to another account ("[Savings]").
bool isTransfer(const QString& categoryValue);

} // namespace qm::qif

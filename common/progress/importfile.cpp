// Opening outside files for the imports (see importfile.h).
#include "importfile.h"

#include <QFile>
#include <QFileInfo>

#include "textfile.h"

namespace qm {

// Reads import files in two ways: readImportFile loads and splits the whole file, while
// ImportLineReader fetches one line per call of next(). Both ask importFileProblem first, then
// open the file, then test for emptiness, and report a failure as status, number and sentence.
// Because next() returns false at the end as well as at a NUL byte, callers must look at status()
// once it stops.
ImportFile readImportFile(const QString& path)
{
    ImportFile out;
    const QString name = QFileInfo(path).fileName();
    QString problem;
    if (const long number = importFileProblem(path, &problem)) {
        out.status = ImportFileStatus::CannotOpen;
        out.errorNumber = number;
        out.errorText = problem;
        return out;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        out.status = ImportFileStatus::CannotOpen;
        out.errorNumber = 75;
        out.errorText = QStringLiteral("The file \"%1\" cannot be opened: %2.").arg(visibleText(name), f.errorString());
        return out;
    }
    const QByteArray bytes = f.readAll();
    if (bytes.isEmpty()) {
        out.status = ImportFileStatus::Empty;
        out.errorNumber = 62;
        out.errorText = QStringLiteral("The file \"%1\" is empty.").arg(visibleText(name));
        return out;
    }
    // Tested on the whole file before decoding, so a single NUL anywhere leaves the list of lines
    // empty.
    if (bytes.contains('\0')) {
        out.status = ImportFileStatus::Binary;
        out.errorNumber = 321;
        out.errorText = binaryFileText(name);
        return out;
    }
    out.lines = decodeLines(bytes);
    return out;
}

ImportLineReader::ImportLineReader(const QString& path, qint64 maxLineBytes) : m_file(path), m_name(QFileInfo(path).fileName())
{
    QString problem;
    if (const long number = importFileProblem(path, &problem)) {
        m_status = ImportFileStatus::CannotOpen;
        m_errorNumber = number;
        m_errorText = problem;
        return;
    }
    if (!m_file.open(QIODevice::ReadOnly)) {
        m_status = ImportFileStatus::CannotOpen;
        m_errorNumber = 75;
        m_errorText = QStringLiteral("The file \"%1\" cannot be opened: %2.").arg(visibleText(m_name), m_file.errorString());
        return;
    }
    if (m_file.size() == 0) {
        m_status = ImportFileStatus::Empty;
        m_errorNumber = 62;
        m_errorText = QStringLiteral("The file \"%1\" is empty.").arg(visibleText(m_name));
        return;
    }
    // Made only after the checks pass: a null reader makes next() return false and percent()
    // return 0. It works on m_file, which is declared earlier and so destroyed later.
    m_reader = std::make_unique<TextLineReader>(m_file, maxLineBytes);
}

// Defined here because the header only forward-declares TextLineReader, and unique_ptr needs the
// complete type to delete it.
ImportLineReader::~ImportLineReader() = default;

bool ImportLineReader::next(QString& line)
{
    line.clear();
    if (m_status != ImportFileStatus::Ok || !m_reader)
        return false;
    QByteArray raw;
    if (!m_reader->nextRaw(raw))
        return false;
    // Lines before this one have already been handed out; the changed status makes later calls
    // stop at the first check.
    if (raw.contains('\0')) {
        m_status = ImportFileStatus::Binary;
        m_errorNumber = 321;
        m_errorText = binaryFileText(m_name);
        return false;
    }
    line = decodeLine(raw);
    return true;
}

int ImportLineReader::percent() const
{
    return m_reader ? m_reader->percent() : 0;
}

LineSource linesOf(const QStringList& lines)
{
    // The position is shared so that copies of the returned function advance together: after one
    // yields item 0, another yields item 1.
    auto at = std::make_shared<qsizetype>(0);
    return [lines, at](QString& line) {
        if (*at >= lines.size())
            return false;
        line = lines.at((*at)++);
        return true;
    };
}

QString binaryFileText(const QString& fileName)
{
    return QStringLiteral("The file \"%1\" is not a text file (it may be a program file, a picture or text saved as "
                          "UTF-16).")
        .arg(visibleText(fileName));
}

} // namespace qm

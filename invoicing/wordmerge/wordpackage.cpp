// Merged documents written from letter templates (see wordpackage.h).
#include "wordpackage.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <zip.h>

namespace qm::wordmerge {

namespace {

const QString kWordTemplateType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml");
const QString kWordDocumentType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
const QString kOdfTemplateType = QStringLiteral("application/vnd.oasis.opendocument.text-template");
const QString kOdfDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

constexpr zip_uint64_t kMaxPartBytes = zip_uint64_t(kMaxPartMegabytes) * 1024 * 1024;

QString zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

// An open copy of a package: parts are read, swapped and finally written, or the whole copy is dropped.
class Package {
public:
    ~Package()
    {
        if (m_zip)
            zip_discard(m_zip);
    }

    // Opens the package at `path`; `readOnly` only reads it (the template itself is never written).
    bool open(const QString& path, bool readOnly = false)
    {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), readOnly ? ZIP_RDONLY : 0, &code);
        if (!m_zip)
            m_error = zipErrorText(code);
        return m_zip != nullptr;
    }

    // Whether `name` is there and small enough to be read; its index and size when it is.
    bool fits(const QString& name, zip_int64_t* index = nullptr, zip_uint64_t* size = nullptr)
    {
        const zip_int64_t at = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        if (at < 0) {
            m_error = QStringLiteral("it has no part \"%1\"").arg(name);
            return false;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(at), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) {
            m_error = QStringLiteral("its part \"%1\" cannot be read").arg(name);
            return false;
        }
        // Refused before a byte is read: what a part unpacks to is held several times over while it is filled.
        if (stat.size > kMaxPartBytes) {
            m_error = QStringLiteral("its part \"%1\" unpacks to %2 MB, more than the %3 MB a letter template may hold")
                          .arg(name)
                          .arg(double(stat.size) / (1024 * 1024), 0, 'f', 0)
                          .arg(kMaxPartBytes / (1024 * 1024));
            return false;
        }
        if (index)
            *index = at;
        if (size)
            *size = stat.size;
        return true;
    }

    // The bytes of `name`; false when the package has no such entry or it cannot be read.
    bool read(const QString& name, QByteArray& data)
    {
        zip_int64_t index = -1;
        zip_uint64_t size = 0;
        if (!fits(name, &index, &size))
            return false;
        zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file) {
            m_error = QString::fromUtf8(zip_strerror(m_zip));
            return false;
        }
        data.resize(qsizetype(size));
        const zip_int64_t got = size ? zip_fread(file, data.data(), size) : 0;
        zip_fclose(file);
        if (got != zip_int64_t(size)) {
            m_error = QStringLiteral("its part \"%1\" is damaged").arg(name);
            return false;
        }
        return true;
    }

    bool has(const QString& name) const { return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0; }

    // Swaps in new bytes for `name`, compressed as the old entry was.
    bool replace(const QString& name, const QByteArray& data)
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (index < 0 || zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0) {
            m_error = QStringLiteral("its part \"%1\" cannot be replaced").arg(name);
            return false;
        }
        // The bytes must live until the package is written.
        m_kept.append(data);
        const QByteArray& kept = m_kept.last();
        zip_source_t* source = zip_source_buffer(m_zip, kept.constData(), zip_uint64_t(kept.size()), 0);
        if (!source || zip_file_replace(m_zip, zip_uint64_t(index), source, 0) != 0) {
            if (source)
                zip_source_free(source);
            m_error = QString::fromUtf8(zip_strerror(m_zip));
            return false;
        }
        const zip_int32_t method = (stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method == ZIP_CM_STORE ? ZIP_CM_STORE : ZIP_CM_DEFLATE;
        if (zip_set_file_compression(m_zip, zip_uint64_t(index), method, 0) != 0) {
            m_error = QString::fromUtf8(zip_strerror(m_zip));
            return false;
        }
        return true;
    }

    bool write()
    {
        if (zip_close(m_zip) != 0) {
            m_error = QString::fromUtf8(zip_strerror(m_zip));
            return false;
        }
        m_zip = nullptr;
        return true;
    }

    QString error() const { return m_error; }

private:
    zip_t* m_zip = nullptr;
    QString m_error;
    QList<QByteArray> m_kept;
};

// Rewrites one part of the package through `rewrite`.
bool rewritePart(Package& package, const QString& name, const std::function<PartRewrite(const QByteArray&)>& rewrite, QString& error,
                 QStringList* filled = nullptr)
{
    QByteArray data;
    if (!package.read(name, data)) {
        error = package.error();
        return false;
    }
    const PartRewrite rewritten = rewrite(data);
    if (!rewritten.ok) {
        error = QStringLiteral("its part \"%1\" is not readable XML: %2").arg(name, rewritten.error);
        return false;
    }
    if (filled)
        *filled = rewritten.filled;
    if (!package.replace(name, rewritten.xml)) {
        error = package.error();
        return false;
    }
    return true;
}

// Fills every bookmark of the open document's text part; `filled` gets the bookmarks that got a text.
bool FillBookmarks(Package& package, PackageKind kind, const BookmarkText& textFor, QStringList& filled, QString& error)
{
    if (kind == PackageKind::WordDocument || kind == PackageKind::WordTemplate)
        return rewritePart(
            package, QStringLiteral("word/document.xml"), [&](const QByteArray& xml) { return FillWordBookmarks(xml, textFor); }, error,
            &filled);
    return rewritePart(
        package, QStringLiteral("content.xml"), [&](const QByteArray& xml) { return FillOdfBookmarks(xml, textFor); }, error, &filled);
}

// The parts a merge of `kind` reads: the text part, and for a template the part that says what it is
// (OpenDocument's manifest only where the package has one).
QStringList partsRead(Package& package, PackageKind kind)
{
    if (kind == PackageKind::WordDocument)
        return {QStringLiteral("word/document.xml")};
    if (kind == PackageKind::WordTemplate)
        return {QStringLiteral("word/document.xml"), QStringLiteral("[Content_Types].xml")};
    QStringList parts{QStringLiteral("content.xml")};
    if (kind == PackageKind::OdfTemplate && package.has(QStringLiteral("META-INF/manifest.xml")))
        parts << QStringLiteral("META-INF/manifest.xml");
    return parts;
}

// Why the template cannot be filled, found in the template itself before anything is copied or written: it
// is no package, or a part the merge reads is missing or unpacks to more than a template may hold.
QString packageProblem(const QString& templatePath, PackageKind kind)
{
    Package package;
    if (!package.open(templatePath, true))
        return QStringLiteral("it is not a word-processor document (") + package.error() + QLatin1Char(')');
    for (const QString& part : partsRead(package, kind))
        if (!package.fits(part))
            return package.error();
    return QString();
}

// A template's package made a document's: the main part's content type, or the "mimetype" entry and the
// manifest's root entry.
bool MarkAsDocument(Package& package, PackageKind kind, QString& error)
{
    if (kind == PackageKind::WordTemplate)
        return rewritePart(package, QStringLiteral("[Content_Types].xml"),
                           [](const QByteArray& xml) { return ReplaceAttributeValue(xml, kWordTemplateType, kWordDocumentType); }, error);
    if (kind != PackageKind::OdfTemplate)
        return true;
    if (package.has(QStringLiteral("mimetype")) && !package.replace(QStringLiteral("mimetype"), kOdfDocumentType.toLatin1())) {
        error = package.error();
        return false;
    }
    return !package.has(QStringLiteral("META-INF/manifest.xml"))
           || rewritePart(package, QStringLiteral("META-INF/manifest.xml"),
                          [](const QByteArray& xml) { return ReplaceAttributeValue(xml, kOdfTemplateType, kOdfDocumentType); }, error);
}

// The start of the names of the files a merge works in: ".qm-letter-<process id>-" and six letters or digits
// of its own. The zip library's own temporary file takes the name of the file it rewrites with "." and six
// more. No letter has such a name (a letter's name always holds " - " before its date), however its template
// is named: only names of exactly that form are work files.
const QString kWorkFilePrefix = QStringLiteral(".qm-letter-");
const QRegularExpression kWorkFileName(QStringLiteral("^\\.qm-letter-([0-9]+)-[A-Za-z0-9]{6}(\\.[A-Za-z0-9]{6})?$"));

QString workFilePrefix(qint64 pid)
{
    return kWorkFilePrefix + QString::number(pid) + QLatin1Char('-');
}

// Removes the work files a merge left in `folder` when its process ended half way (killed, or the power cut):
// those of a process that is no longer running, and this process's own (its merges run one at a time, so
// none is in use now).
void removeLeftovers(const QString& folder)
{
    const QDir dir(folder);
    const qint64 self = QCoreApplication::applicationPid();
    for (const QString& name : dir.entryList({kWorkFilePrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        const QRegularExpressionMatch work = kWorkFileName.match(name);
        if (!work.hasMatch())
            continue;
        bool ok = false;
        const qint64 pid = work.captured(1).toLongLong(&ok);
        if (!ok || pid <= 0)
            continue;
        const bool gone = pid != self && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
        if (pid == self || gone)
            QFile::remove(dir.filePath(name));
    }
}

// A new, empty work file in `folder`; its path, or empty (with the reason) when none can be made.
QString newWorkFile(const QString& folder, QString& error)
{
    QTemporaryFile file(QDir(folder).filePath(workFilePrefix(QCoreApplication::applicationPid()) + QStringLiteral("XXXXXX")));
    file.setAutoRemove(false);
    if (!file.open()) {
        error = file.errorString();
        return QString();
    }
    return file.fileName();
}

// Copies the template's bytes into the work file.
bool copyInto(QFile& from, const QString& to, QString& error)
{
    QFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        error = out.errorString();
        return false;
    }
    QByteArray chunk;
    while (!(chunk = from.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size()) {
            error = out.errorString();
            return false;
        }
    }
    if (from.error() != QFileDevice::NoError) {
        error = from.errorString();
        return false;
    }
    if (!out.flush()) {
        error = out.errorString();
        return false;
    }
    return true;
}

// Makes the filled work file durable before it takes its name.
void syncFile(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

PackageKind KindOfTemplate(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("docx"))
        return PackageKind::WordDocument;
    if (suffix == QLatin1String("dotx"))
        return PackageKind::WordTemplate;
    if (suffix == QLatin1String("odt"))
        return PackageKind::OdfDocument;
    if (suffix == QLatin1String("ott"))
        return PackageKind::OdfTemplate;
    return PackageKind::Unknown;
}

QString DocumentExtension(PackageKind kind)
{
    switch (kind) {
    case PackageKind::WordDocument:
    case PackageKind::WordTemplate: return QStringLiteral("docx");
    case PackageKind::OdfDocument:
    case PackageKind::OdfTemplate: return QStringLiteral("odt");
    case PackageKind::Unknown: break;
    }
    return QString();
}

MergeOutcome WriteMergedDocument(const QString& templatePath, const QString& documentPath, const BookmarkText& textFor)
{
    MergeOutcome outcome;
    const QFileInfo templateInfo(templatePath);
    const QString templateName = templateInfo.fileName();
    const QString documentName = QFileInfo(documentPath).fileName();
    const PackageKind kind = KindOfTemplate(templatePath);
    outcome.templateFault = true;
    if (kind == PackageKind::Unknown) {
        outcome.error = QStringLiteral("The template \"%1\" is not a document that can be filled (.docx, .dotx, .odt or .ott).").arg(templateName);
        return outcome;
    }
    if (const QString problem = TemplateFileProblem(templatePath); !problem.isEmpty()) {
        outcome.error = problem;
        return outcome;
    }
    QFile templateFile(templatePath);
    if (!templateFile.open(QIODevice::ReadOnly)) {
        outcome.error = QStringLiteral("The template \"%1\" could not be read: %2").arg(templateName, templateFile.errorString());
        return outcome;
    }
    // Measured in the template itself: a template the merge would refuse is refused before a byte is copied.
    if (const QString problem = packageProblem(templatePath, kind); !problem.isEmpty()) {
        outcome.error = QStringLiteral("The template \"%1\" could not be filled: %2.").arg(templateName, problem);
        return outcome;
    }

    // The letter is made in a work file beside it and takes its name only when whole, so that no kill or
    // failure on the way leaves a letter that looks finished but is not; what an earlier run left is removed.
    const QString folder = QFileInfo(documentPath).absolutePath();
    removeLeftovers(folder);
    outcome.templateFault = false;
    QString error;
    const QString work = newWorkFile(folder, error);
    if (work.isEmpty()) {
        outcome.error = QStringLiteral("The document \"%1\" could not be written: %2").arg(documentName, error);
        return outcome;
    }
    auto fail = [&](const QString& why, bool templateFault = true) {
        outcome.templateFault = templateFault;
        outcome.error = templateFault ? QStringLiteral("The template \"%1\" could not be filled: %2.").arg(templateName, why)
                                      : QStringLiteral("The document \"%1\" could not be written: %2.").arg(documentName, why);
        QFile::remove(work);
        return outcome;
    };
    if (!copyInto(templateFile, work, error))
        return fail(error, false);
    templateFile.close();
    // The letter is the user's to change whatever the template's permissions (the work file starts private).
    QFile::setPermissions(work, QFile::permissions(templatePath) | QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    {
        Package package;
        if (!package.open(work))
            return fail(QStringLiteral("it is not a word-processor document (") + package.error() + QLatin1Char(')'));
        if (!FillBookmarks(package, kind, textFor, outcome.filled, error) || !MarkAsDocument(package, kind, error))
            return fail(error);
        if (!package.write())
            return fail(package.error(), false);
    }
    syncFile(work);
    // The name was free when it was chosen; a file that took it since is never replaced.
    if (!QFile::rename(work, documentPath))
        return fail(QFileInfo::exists(documentPath) ? QStringLiteral("a file of that name was made meanwhile")
                                                     : QStringLiteral("the finished letter could not be given its name"),
                    false);
    outcome.ok = true;
    return outcome;
}

QString TemplateFileProblem(const QString& templatePath)
{
    const QFileInfo info(templatePath);
    if (!info.exists() && !info.isSymLink())
        return QStringLiteral("The template \"%1\" was not found.").arg(info.fileName());
    if (!info.exists())
        return QStringLiteral("The template \"%1\" was not found (it is a link to a file that is not there).").arg(info.fileName());
    if (!info.isFile())
        return QStringLiteral("The template \"%1\" is not a regular file (%2), so it cannot be read as a document.")
            .arg(info.fileName(), info.isDir() ? QStringLiteral("it is a folder") : QStringLiteral("it is a pipe, socket or device"));
    return QString();
}

} // namespace qm::wordmerge

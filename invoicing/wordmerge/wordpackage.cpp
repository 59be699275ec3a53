// Merged documents written from letter templates (see wordpackage.h).
#include "wordpackage.h"

#include <QFile>
#include <QFileInfo>
#include <QList>

#include <zip.h>

namespace qm::wordmerge {

namespace {

const QString kWordTemplateType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.template.main+xml");
const QString kWordDocumentType = QStringLiteral("application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml");
const QString kOdfTemplateType = QStringLiteral("application/vnd.oasis.opendocument.text-template");
const QString kOdfDocumentType = QStringLiteral("application/vnd.oasis.opendocument.text");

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

    bool open(const QString& path)
    {
        int code = 0;
        m_zip = zip_open(QFile::encodeName(path).constData(), 0, &code);
        if (!m_zip)
            m_error = zipErrorText(code);
        return m_zip != nullptr;
    }

    // The bytes of `name`; false when the package has no such entry or it cannot be read.
    bool read(const QString& name, QByteArray& data)
    {
        const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
        if (index < 0) {
            m_error = QStringLiteral("it has no part \"%1\"").arg(name);
            return false;
        }
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)
            || stat.size > zip_uint64_t(256) * 1024 * 1024) {
            m_error = QStringLiteral("its part \"%1\" cannot be read").arg(name);
            return false;
        }
        zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
        if (!file) {
            m_error = QString::fromUtf8(zip_strerror(m_zip));
            return false;
        }
        data.resize(qsizetype(stat.size));
        const zip_int64_t got = stat.size ? zip_fread(file, data.data(), stat.size) : 0;
        zip_fclose(file);
        if (got != zip_int64_t(stat.size)) {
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
    const QString templateName = QFileInfo(templatePath).fileName();
    const PackageKind kind = KindOfTemplate(templatePath);
    outcome.templateFault = true;
    if (kind == PackageKind::Unknown) {
        outcome.error = QStringLiteral("The template \"%1\" is not a document that can be filled (.docx, .dotx, .odt or .ott).").arg(templateName);
        return outcome;
    }
    if (!QFileInfo(templatePath).isFile()) {
        outcome.error = QStringLiteral("The template \"%1\" was not found.").arg(templatePath);
        return outcome;
    }
    QFile templateFile(templatePath);
    outcome.templateFault = false;
    if (!templateFile.copy(documentPath)) {
        outcome.error = QStringLiteral("The document \"%1\" could not be written: %2").arg(documentPath, templateFile.errorString());
        return outcome;
    }
    // Whatever fails from here, no half-made document stays behind.
    auto fail = [&](const QString& why, bool templateFault = true) {
        outcome.templateFault = templateFault;
        outcome.error = QStringLiteral("The template \"%1\" could not be filled: %2.").arg(templateName, why);
        QFile::remove(documentPath);
        return outcome;
    };
    // The copy is written by the user's process: it must be writable whatever the template's permissions.
    QFile::setPermissions(documentPath, QFile::permissions(documentPath) | QFileDevice::WriteOwner | QFileDevice::ReadOwner);

    QString error;
    {
        Package package;
        if (!package.open(documentPath))
            return fail(QStringLiteral("it is not a word-processor document (") + package.error() + QLatin1Char(')'));
        const bool word = kind == PackageKind::WordDocument || kind == PackageKind::WordTemplate;
        if (word) {
            if (!rewritePart(package, QStringLiteral("word/document.xml"),
                             [&](const QByteArray& xml) { return FillWordBookmarks(xml, textFor); }, error, &outcome.filled))
                return fail(error);
            if (kind == PackageKind::WordTemplate
                && !rewritePart(package, QStringLiteral("[Content_Types].xml"),
                                [](const QByteArray& xml) { return ReplaceAttributeValue(xml, kWordTemplateType, kWordDocumentType); },
                                error))
                return fail(error);
        } else {
            if (!rewritePart(package, QStringLiteral("content.xml"),
                             [&](const QByteArray& xml) { return FillOdfBookmarks(xml, textFor); }, error, &outcome.filled))
                return fail(error);
            if (kind == PackageKind::OdfTemplate) {
                if (package.has(QStringLiteral("mimetype")) && !package.replace(QStringLiteral("mimetype"), kOdfDocumentType.toLatin1()))
                    return fail(package.error());
                if (package.has(QStringLiteral("META-INF/manifest.xml"))
                    && !rewritePart(package, QStringLiteral("META-INF/manifest.xml"),
                                    [](const QByteArray& xml) { return ReplaceAttributeValue(xml, kOdfTemplateType, kOdfDocumentType); },
                                    error))
                    return fail(error);
            }
        }
        if (!package.write())
            return fail(package.error(), false);
    }
    outcome.ok = true;
    return outcome;
}

} // namespace qm::wordmerge

// Build tool that writes the program's data files from the schema: the empty template "ndb.mdb", the
// sample portfolio "sample.mdb", and the user's first data file "Data/qm.mdb" (a copy of the template, made
// only when there is none, so a rebuild never overwrites what a user has entered).
//
//   qm_mkdata template <file>          write the empty template
//   qm_mkdata sample <file>            write the sample file
//   qm_mkdata ensure <template> <file> copy the template to <file> when <file> does not exist
//
// The data-file password is the installation's setting; --program-folder <dir> names the installation whose
// settings apply (the staged program folder).
#include "qmglobal.h"
#include "qmschema.h"
#include "sampledata.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "qm_mkdata: %s\n", qPrintable(text));
    return 1;
}

int ensureCopy(const QString& templateFile, const QString& target)
{
    if (QFileInfo::exists(target))
        return 0;
    if (!QFileInfo::exists(templateFile))
        return fail(QStringLiteral("template %1 is missing").arg(templateFile));
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return fail(QStringLiteral("cannot create the folder of %1").arg(target));
    // Copy under a temporary name first, so an interrupted build never leaves half a data file.
    const QString temp = target + QStringLiteral(".new");
    QFile::remove(temp);
    if (!QFile::copy(templateFile, temp) || !QFile::rename(temp, target)) {
        QFile::remove(temp);
        return fail(QStringLiteral("cannot copy %1 to %2").arg(templateFile, target));
    }
    QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int folderAt = args.indexOf(QStringLiteral("--program-folder"));
    if (folderAt >= 0 && folderAt + 1 < args.size()) {
        qm::setProgramFolder(args.at(folderAt + 1));
        args.remove(folderAt, 2);
    }
    if (args.size() < 2)
        return fail(QStringLiteral("usage: qm_mkdata template|sample <file> | ensure <template> <file>"));

    const QString verb = args.at(0);
    const std::string password = qm::dataFilePassword().toStdString();
    if (verb == QStringLiteral("template")) {
        const std::string err = qm::schema::writeTemplateFile(QDir::cleanPath(args.at(1)).toStdString(), password);
        return err.empty() ? 0 : fail(QString::fromStdString(err));
    }
    if (verb == QStringLiteral("sample")) {
        const std::string err = qm::sample::writeSampleFile(QDir::cleanPath(args.at(1)).toStdString(), password,
                                                            QDate::currentDate());
        return err.empty() ? 0 : fail(QString::fromStdString(err));
    }
    if (verb == QStringLiteral("ensure") && args.size() >= 3)
        return ensureCopy(args.at(1), args.at(2));
    return fail(QStringLiteral("unknown command ") + verb);
}

// Writes a benchmark data file: qm_mkbenchdata <file> [properties] [transactions] (default 500 and 200,000),
// keyed with the installation's data-file password.
#include "benchdata.h"
#include "qmglobal.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

// Turns the command line into a file name and two optional sizes, has writeLargeDataFile do the
// work and maps its error text to the exit code: empty gives 0, anything else is printed and gives
// 1.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: qm_mkbenchdata <file> [properties] [transactions]\n");
        return 1;
    }
    qm::bench::DataSize size;
    // Text that is not a number becomes 0 here and replaces the default.
    if (args.size() > 1)
        size.properties = args.at(1).toInt();
    if (args.size() > 2)
        size.transactions = args.at(2).toInt();
    const std::string err = qm::bench::writeLargeDataFile(args.at(0).toStdString(), qm::dataFilePassword().toStdString(), size);
    if (!err.empty()) {
        std::fprintf(stderr, "qm_mkbenchdata: %s\n", err.c_str());
        return 1;
    }
    return 0;
}

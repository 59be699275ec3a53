// The command line: blanks separate arguments, double quotes keep a part together.
#include <gtest/gtest.h>

#include "settings/commandline.h"

namespace {

struct SplitCase {
    const char* text;
    QStringList expected;
};

class SplitCommandLineTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLineTable, SplitsAsTheUserTypedIt)
{
    QStringList args{QStringLiteral("left over")};
    SplitCommandLine(args, QString::fromUtf8(GetParam().text));
    EXPECT_EQ(args, GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SplitCommandLineTable,
    ::testing::Values(
        SplitCase{"", {QString()}},
        SplitCase{"-ns", {QStringLiteral("-ns")}},
        SplitCase{"\"/home/ann/My Files/qm.mdb\" -ns", {QStringLiteral("/home/ann/My Files/qm.mdb"), QStringLiteral("-ns")}},
        SplitCase{"-ns \"/home/ann/My Files/qm.mdb\"", {QStringLiteral("-ns"), QStringLiteral("/home/ann/My Files/qm.mdb")}},
        // An odd number of quotes gives no arguments at all, even beside unquoted ones.
        SplitCase{"\"\"\"", {QString()}},
        SplitCase{"-ns a\"b c", {QString()}},
        SplitCase{"-ns x", {QStringLiteral("-ns"), QStringLiteral("x")}},
        // Two blanks give an empty argument between; an empty first argument is replaced by the next one.
        SplitCase{"a  b", {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        SplitCase{" a", {QStringLiteral("a")}},
        // The character after a closing quote is skipped like a blank.
        SplitCase{"\"a b\"Xc d", {QStringLiteral("a b"), QStringLiteral("c"), QStringLiteral("d")}},
        SplitCase{"qm.mdb", {QStringLiteral("qm.mdb")}}));

TEST(CountOccurrences, CountsNonOverlappingFromTheLeftWithCase)
{
    EXPECT_EQ(CountOccurrences(QStringLiteral("aaaa"), QStringLiteral("aa")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("aAa"), QStringLiteral("a")), 2);
    EXPECT_EQ(CountOccurrences(QStringLiteral("abc"), QString()), 0);
}

TEST(CommandLineText, QuotesArgumentsWithBlanksSoTheyComeBackWhole)
{
    qm::shell::setCommandLineArguments({QStringLiteral("/tmp/My Data/x.mdb"), QStringLiteral("-ns")});
    QStringList args;
    SplitCommandLine(args);
    EXPECT_EQ(args, (QStringList{QStringLiteral("/tmp/My Data/x.mdb"), QStringLiteral("-ns")}));
    qm::shell::setCommandLineArguments({});
    SplitCommandLine(args);
    EXPECT_EQ(args, QStringList{QString()});
}

} // namespace

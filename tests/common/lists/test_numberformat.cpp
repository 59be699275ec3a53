// Number-format patterns for list lines.
#include "qmtest.h"

#include "lists/numberformat.h"

namespace {

// Runs a table of values through the pattern formatter and compares the text, with the pattern and
// value printed on a mismatch.
class NumberFormat : public qm::test::QmTest {};

TEST_F(NumberFormat, PatternsAndNamedFormats)
{
    struct Case {
        double value;
        QString pattern;
        QString expected;
    };
    // A second section after the semicolon formats negatives without adding a minus, so -5 gives
    // "(5)". A value that rounds to zero loses its sign: -0.001 gives "0.00".
    const QList<Case> cases = {
        {1234.5, "", "1234.5"},
        {-0.0, "", "0"},
        {1234.5, "#,##0.00", "1,234.50"},
        {1234.5, "0", "1235"},
        {0.125, "0.0%", "12.5%"},
        {0.4, "#.##", ".4"},
        {2.5, "0.00 \"months\"", "2.50 months"},
        {-1234.5, "#,##0", "-1,235"},
        {-5, "0;(0)", "(5)"},
        {-0.001, "0.00", "0.00"},
        {1234.567, "Standard", "1,234.57"},
        {0.05, "Percent", "5.00%"},
        {3, "Fixed", "3.00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(qm::FormatNumberPattern(c.value, c.pattern), c.expected) << c.pattern.toStdString() << " " << c.value;
}

} // namespace

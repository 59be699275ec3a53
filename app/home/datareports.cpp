// The built-in data reports (see datareports.h).
#include "home/datareports.h"

#include "home/dataenvironment.h"

#include "clock.h"
#include "clsrecordset.h"
#include "convert/conversions.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "oledate.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QShortcut>
#include <QRegularExpression>
#include <QFileInfo>
#include <QVBoxLayout>
#include <cmath>
#include <functional>

namespace qm::home {

namespace {

// Selects the branch of layout() that writes the rows. Plain writes one row per record, References
// adds two lines under each row, Insurance writes a block of two parts per record, and Grouped
// walks the parent rows and puts headings under each one.
enum class Kind { Plain, Grouped, References, Insurance };
// Count and MoneyTotals are written once, after the last row. ProjectTotals is written inside the
// group loop, after the rows of each group.
enum class Footer { None, Count, MoneyTotals, ProjectTotals };

// One column of a report. The width is in twips (1440 to the inch) and includes the 80-twip gap
// that row() keeps free at its right edge.
struct Column {
    QString heading;
    QString field;
    QString format; // empty: the general form
    int width;
    bool grows = false;
};

// The fixed description of one report, from which layout() works. The column widths add up to
// `width`: in DR_UntenantedProperties 2800 + 2200 + 2000 + 1835 = 8835. Keep that sum when
// changing a column, because rules, the date and the page number are placed by `width` while the
// cells are placed by the column widths.
struct ReportDef {
    QString name;
    QString command;
    int width;
    // Only the starting value of m_title, which is what layout() prints. Where it is empty and
    // m_title stays empty, the title line is left blank but keeps its height.
    QString title;
    bool pageOfPages;
    QString windowTitle;
    Kind kind;
    // For Insurance reports the columns carry headings and widths only; the fields are named in
    // layout(), as each record fills the columns twice.
    QList<Column> columns;
    QString subtitle;
    bool ruleUnderHeadings = false;
    Footer footer = Footer::None;
    QString countLabel;
    QString groupField;
};

const QString kGenerator = QStringLiteral("Quillmoor Report Generator");
const QString kProcessor = QStringLiteral("QM Report Processor");

// The table of reports, built on the first call and kept for the whole run, so references into it
// stay valid. A report is known by its position here: ReportNames() lists the names in the same
// order and m_index points into both.
const QList<ReportDef>& definitions()
{
    static const QList<ReportDef> defs = {
        {QStringLiteral("DR_UntenantedProperties"), QStringLiteral("SQL_UntenantedProperties"), 8835,
         QStringLiteral("Untenanted Properties"), false, kProcessor, Kind::Plain,
         {{"Property Name", "PropertyName", {}, 2800}, {"Address 1", "Address1", {}, 2200},
          {"Address 2", "Address2", {}, 2000}, {"City", "City", {}, 1835}},
         {}, true, Footer::Count, QStringLiteral("Total Number Untenanted Properties:"), {}},
        {QStringLiteral("DR_TenantedProperties"), QStringLiteral("SQL_TenantedProperties"), 8835,
         QStringLiteral("Tenanted (let) Properties"), false, kGenerator, Kind::Plain,
         {{"Property Name", "PropertyName", {}, 2400}, {"Contract End", "EndDate", "dd MMM yy", 1200},
          {"Rent", "RentalAmount", {}, 1100}, {"Pay/yr", "PaymentsPerYear", "payments", 800},
          {"Agreement Notes", "AgreementNotes", {}, 3335, true}},
         {}, true, Footer::Count, QStringLiteral("Total Number Tenanted Properties:"), {}},
        {QStringLiteral("DR_PropAvailSoon"), QStringLiteral("SQL_PropAvailSoon"), 8970,
         QStringLiteral("Properties Available Soon"), true, kGenerator, Kind::Plain,
         {{"Property Name", "PropertyName", {}, 2600}, {"Available", "tblProperties.AvailableToRentFrom", "d.MMMyyyy", 1300},
          {"Income/yr", "EstimatedIncome", "#,##0.00", 1300}, {"Expense/yr", "EstimatedCosts", "#,##0.00", 1300},
          {"Notes", "Notes", {}, 2470, true}},
         QStringLiteral("These properties will be ready to let out within the next month."), false, Footer::None, {}, {}},
        {QStringLiteral("DR_AgreeExpire10Wk"), QStringLiteral("SQL_AgreeExpire10Wk"), 8970, QString(), true, kGenerator,
         Kind::Plain,
         {{"Property Name", "PropertyName", {}, 2400}, {"Start", "StartDate", "dd MMM yyyy", 1300},
          {"Expires", "EndDate", "dd MMM yyyy", 1300}, {"Type", "AgreeTypeDisplay", {}, 1500},
          {"Notes", "AgreementNotes", {}, 2470, true}},
         QStringLiteral("These contracts will expire within the next 10 weeks. If you need to issue possession or other "
                        "notices you may not have long left to do so."),
         false, Footer::None, {}, {}},
        {QStringLiteral("DR_OutstandingRefs"), QStringLiteral("SQL_ReferencesOutstanding"), 12435,
         QStringLiteral("Outstanding References"), false, kGenerator, Kind::References,
         {{"Property Name", "PropertyName", {}, 2200}, {"Contract Starts", "StartDate", "dd MMM yy", 1300},
          {"Rent", "RentalAmount", "#,##0.00", 1200}, {"Tenant1", "Sig1DisplayName", {}, 1900},
          {"Reference1", "Ref1DisplayName", {}, 1900}, {"Reference2", "Ref2DisplayName", {}, 1900},
          {"Agreement Notes", "AgreementNotes", {}, 2035, true}},
         {}, true, Footer::Count, QStringLiteral("Total Number Outstanding References:"), {}},
        {QStringLiteral("DR_ProjectSummary"), QStringLiteral("SQL_ProjectSummary_Grouping"), 8805,
         QStringLiteral("Projects Summary"), true, kGenerator, Kind::Grouped,
         {{"Task", "Description", {}, 3000, true}, {"Due", "TaskDueDateTime", "dd MMM yyyy", 1300},
          {"%", "TaskCompleted", "0", 600}, {"Estimate Cost", "EstimatedCost", "#,##0.00", 1300},
          {"Notes", "Notes", {}, 2605, true}},
         {}, false, Footer::ProjectTotals, {}, QStringLiteral("ProjectName")},
        {QStringLiteral("DR_InsuranceByProperty"), QStringLiteral("SQL_AllInsurance"), 8820,
         QStringLiteral("Insurance Details by Property"), true, kGenerator, Kind::Insurance,
         {{"Insurer", {}, {}, 3000}, {"Cover Amt", {}, {}, 1500}, {"Policy #", {}, {}, 1800}, {"Expiry", {}, {}, 1300},
          {"Certificate", {}, {}, 1220}},
         {}, false, Footer::None, {}, {}},
        {QStringLiteral("DR_WhoOwnsWhichProperty"), QStringLiteral("SQL_WhoOwnsWhichProperty_Grouping"), 8745,
         QStringLiteral("Who Owns Which Property"), false, kGenerator, Kind::Grouped,
         {{"Property Name", "PropertyName", {}, 3300}, {"Current Value", "CurrentValue", "#,##0", 1800},
          {"Purchase Cost", "PurchaseCost", "#,##0", 1800}, {"Target Rent", "DesiredRent", "#,##0.00", 1845}},
         {}, false, Footer::None, {}, QStringLiteral("ContactDisplay")},
        {QStringLiteral("DR_WhoOwnsWhichAsset"), QStringLiteral("SQL_WhoOwnsWhichAsset_Grouping"), 8790,
         QStringLiteral("Who Owns Which Asset"), false, kGenerator, Kind::Grouped,
         {{"Asset Name", "AssetName", {}, 3300}, {"Current Value", "CurrentValue", "#,##0", 1800},
          {"Purchase Cost", "PurchaseCost", "#,##0", 1800}, {"Maturity Date", "MaturityDate", "dd MMM yyyy", 1890}},
         {}, false, Footer::None, {}, QStringLiteral("ContactDisplay")},
        {QStringLiteral("DR_KeysByProperty"), QStringLiteral("SQL_KeysByProperty_Grouping"), 8820,
         QStringLiteral("Key List by Property"), true, kGenerator, Kind::Grouped,
         {{"Key Number", "KeyNumber", {}, 1400}, {"Serial", "KeySerial", {}, 1600}, {"Key Type", "KeyType", {}, 1600},
          {"Location", "PresentLocation", {}, 1800}, {"Notes", "Notes", {}, 2420, true}},
         {}, false, Footer::None, {}, QStringLiteral("PropertyName")},
        {QStringLiteral("DR_TenantStatement"), QStringLiteral("SQL_TenStat_Income"), 8820, QString(), true, kProcessor,
         Kind::Plain,
         {{"Date", "TransactionDate", "dd MMM yy", 1000}, {"Amount", "Amount", {}, 1100}, {"VAT", "VAT", {}, 900},
          {"Payment by", "PaymentType", {}, 1200}, {"Category", "Category", {}, 1500}, {"Invoice", "Invoice", {}, 900},
          {"Notes", "Notes", {}, 2220, true}},
         {}, false, Footer::MoneyTotals, {}, {}},
        {QStringLiteral("DR_AllMaintenance"), QStringLiteral("SQL_Maint_Trans"), 9105, QString(), true, kGenerator,
         Kind::Plain,
         {{"Date", "TransactionDate", {}, 1000}, {"Payee", "DisplayName", {}, 1500}, {"Amount", "Amount", {}, 1000},
          {"VAT", "VAT", {}, 800}, {"Payment by", "PaymentType", {}, 1100}, {"SubCategory", "SubCatDisplay", {}, 1300},
          {"Invoice", "Invoice", {}, 800}, {"Notes", "Notes", {}, 1605, true}},
         {}, false, Footer::MoneyTotals, {}, {}},
        {QStringLiteral("DR_ContactComms"), QStringLiteral("SQL_CommsWithContact"), 8970, QString(), true, kGenerator,
         Kind::Plain,
         {{"Priority", "PriorityDisplay", {}, 1200}, {"Date / Time", "TIMESTAMP", "m/d/yy h:nn", 1500},
          {"Category", "CategoryDisplay", {}, 1500}, {"Property", "PropertyName", {}, 1800},
          {"Notes", "Notes", {}, 2970, true}},
         {}, false, Footer::None, {}, {}},
    };
    return defs;
}

QDateTime asDateTime(const QVariant& v)
{
    return qm::dateFromField(v);
}

// Decides the alignment in row(): "#,##0.00", "#,##0" and "0" go to the right. A number in the
// general form, such as Rent in DR_TenantedProperties, stays on the left, and so do "payments" and
// "yesno".
bool isNumericFormat(const QString& format)
{
    return format.startsWith(QLatin1Char('#')) || format == QLatin1String("0");
}

// A field's value in the report's display format.
QString formatValue(const QVariant& v, const QString& format)
{
    // A null field prints as an empty cell, not as 0 or "No".
    if (v.isNull() || !v.isValid())
        return {};
    // The default locale supplies the separators and month names; with an English one 1234.5
    // becomes "1,234.50" in the first format below.
    const QLocale loc;
    if (format == QLatin1String("#,##0.00"))
        return loc.toString(v.toDouble(), 'f', 2);
    // Rounds halves away from zero before formatting, so 1234.5 prints as 1,235 and 2.5 as 3.
    if (format == QLatin1String("#,##0"))
        return loc.toString(std::round(v.toDouble()), 'f', 0);
    if (format == QLatin1String("0"))
        return QString::number(std::llround(v.toDouble()));
    if (format == QLatin1String("yesno"))
        return v.toDouble() != 0 ? QStringLiteral("Yes") : QStringLiteral("No");
    // Prints the result of PaymentsPerYear() for the stored integer, not the stored integer
    // itself.
    if (format == QLatin1String("payments"))
        return QString::number(PaymentsPerYear(v.toInt()));
    // Any format not caught above is taken as a date pattern, so a new named format has to be
    // tested before this point.
    if (!format.isEmpty()) {
        const QDateTime dt = asDateTime(v);
        // A value that gives no valid date prints as an empty cell.
        if (!dt.isValid())
            return {};
        QString pattern = format;
        // This one pattern is not in Qt's notation, where M is the month, m the minute and n means
        // nothing. Passed on unchanged it would print minutes in the month's place. Translated, 5
        // March 2024 14:07 prints as 3/5/24 14:07.
        if (format == QLatin1String("m/d/yy h:nn"))
            pattern = QStringLiteral("M/d/yy h:mm");
        return loc.toString(dt, pattern);
    }
    // The general form.
    switch (v.typeId()) {
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QDateTime dt = asDateTime(v);
        if (!dt.isValid())
            return {};
        QString s = loc.toString(dt.date(), QLocale::ShortFormat);
        // The time is added only when it is not midnight, so a plain date does not get a row of
        // zeros behind it. A moment at exactly midnight therefore shows as the date alone.
        if (dt.time() != QTime(0, 0))
            s += QLatin1Char(' ') + loc.toString(dt.time(), QLocale::LongFormat);
        return s;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        // Whole numbers print without decimals or separators: 950.0 gives "950". The limit of 1e15
        // keeps the cast well inside the range of qint64; larger values fall through to the
        // 15-digit form.
        if (d == std::floor(d) && std::fabs(d) < 1e15)
            return QString::number(static_cast<qint64>(d));
        // Keeps the locale's decimal sign but drops the thousands separator, so 1234.5 prints as
        // "1234.5" in English. Fifteen significant digits hide binary rounding noise: 0.1 + 0.2
        // prints as 0.3.
        QLocale plain = loc;
        plain.setNumberOptions(QLocale::OmitGroupSeparator);
        return plain.toString(d, 'g', 15);
    }
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

QFont reportFont(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

// Breaks a text into lines that fit `width` twips in the canvas's current font.
QStringList wrapText(const PrintCanvas& c, const QString& text, double width)
{
    // The caller sets the font first, because TextWidth() measures in the canvas's current one. An
    // empty text still gives one empty line, so the result is never empty and a blank cell counts
    // as one line high.
    QStringList out;
    // The pair \r\n stands first in the pattern so that it counts as one break; otherwise it would
    // add an empty line.
    for (const QString& para : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QString line;
        for (const QString& word : para.split(QLatin1Char(' '))) {
            const QString tryLine = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            // Words are added while the line still fits. The first word of a line is taken
            // whatever its width, as otherwise an empty line would be put out ahead of it.
            if (line.isEmpty() || c.TextWidth(tryLine) <= width) {
                line = tryLine;
                continue;
            }
            out << line;
            line = word;
        }
        // A single word longer than the column is cut into pieces.
        while (c.TextWidth(line) > width && line.size() > 1) {
            // Looks for the longest beginning that fits, from the end backwards. At least one
            // character is taken each time, so the loop ends even in a column narrower than a
            // single character.
            int n = line.size() - 1;
            while (n > 1 && c.TextWidth(line.left(n)) > width)
                --n;
            out << line.left(n);
            line = line.mid(n);
        }
        out << line;
    }
    return out;
}

// Writes one report onto a canvas: positions, page breaks and page footers.
class Writer {
public:
    Writer(PrintCanvas& canvas, const ReportDef& def, int totalPages)
        : c(canvas)
        , d(def)
        , total(totalPages)
    {
        // Centres the report on the page: on a canvas 11835 twips wide, a report of 8835 starts at
        // 1500. One wider than the canvas starts at 0 instead of left of the page.
        left = std::max(0.0, (c.ScaleWidth() - d.width) / 2.0);
        // A margin of a quarter of an inch (360 twips), used at the foot of the page as well.
        top = 360;
        // The height of an 8-point line, the body size. It has to be known before `bottom` is
        // worked out.
        lineHeight = [&] {
            c.setFont(reportFont(8));
            return c.TextHeight(QStringLiteral("Ag"));
        }();
        // Rows stop two lines above the lower margin. pageFooter() writes in the lower of the two,
        // which leaves a blank line between the rows and the footer.
        bottom = c.ScaleHeight() - 360 - 2 * lineHeight;
        y = top;
    }

    // Sets font and position for every piece, because Print() writes at the canvas's current point
    // in its current font. It does not move `y`; that is left to the caller.
    void text(double x, double at, const QString& s, const QFont& f)
    {
        if (s.isEmpty())
            return;
        c.setFont(f);
        c.setCurrentX(x);
        c.setCurrentY(at);
        c.Print(s);
    }
    // The font is set before measuring, since the width of `s` depends on it.
    void textRight(double right, double at, const QString& s, const QFont& f)
    {
        c.setFont(f);
        text(right - c.TextWidth(s), at, s, f);
    }
    double textHeight(const QFont& f)
    {
        c.setFont(f);
        return c.TextHeight(QStringLiteral("Ag"));
    }
    // Draws a line across the report, 40 twips below `y`, and a second one at 80 if asked. `y`
    // moves on by 100 or 140, so the next text starts 60 below the last line in both cases.
    void rule(bool twice = false)
    {
        c.Line(left, y + 40, left + d.width, y + 40);
        if (twice)
            c.Line(left, y + 80, left + d.width, y + 80);
        y += twice ? 140 : 100;
    }
    // Written at a fixed place below `bottom`, without touching `y`. Depending on the report it
    // shows "Page 2 of 5" or just "2". The total is whatever the constructor was given, which is 0
    // in the counting pass of Load().
    void pageFooter()
    {
        const double at = c.ScaleHeight() - 360 - lineHeight;
        text(left, at, QStringLiteral("Produced by Quillmoor"), reportFont(8));
        const QString page = d.pageOfPages ? QStringLiteral("Page %1 of %2").arg(c.Page()).arg(total)
                                           : QString::number(c.Page());
        textRight(left + d.width, at, page, reportFont(8));
    }
    // Starts a new page when `height` does not fit on this one.
    void ensure(double height)
    {
        // At the top of a page nothing has been written yet, so a block too high for any page is
        // written there instead of leaving an empty page behind.
        if (y + height <= bottom || y == top)
            return;
        // The footer goes first because it belongs to the page being left and takes its number
        // from c.Page(). The last page has no successor, so layout() writes its footer itself.
        pageFooter();
        c.NewPage();
        y = top;
        // The header itself calls ensure() through row(), but finds `y` at the top, so it does not
        // start yet another page. Grouped reports set no header, and a group that runs over
        // continues without headings.
        if (pageHeader)
            pageHeader();
    }
    // One line of column texts; a text wider than its column wraps downwards inside it, so that it never
    // runs over the next column.
    void row(const QList<Column>& cols, const QStringList& texts, const QFont& f)
    {
        // Needed before wrapText(), which measures in the canvas's current font.
        c.setFont(f);
        QList<QStringList> lines;
        int most = 1;
        for (int i = 0; i < cols.size(); ++i) {
            // Wraps to 80 twips less than the column, which is the gap to the next one. A missing
            // text counts as an empty one.
            lines << wrapText(c, texts.value(i), cols[i].width - 80);
            most = std::max(most, int(lines.last().size()));
        }
        const double h = textHeight(f);
        // Room is asked for after the highest cell is known and before anything is drawn, because
        // ensure() may move `y` to a new page. The new page's header may also change the font,
        // which text() sets again for each line.
        ensure(most * h);
        double x = left;
        for (int i = 0; i < cols.size(); ++i) {
            for (int l = 0; l < lines[i].size(); ++l) {
                // Numbers end 80 twips short of the next column. In a column of 1300 that starts
                // at 3000 they end at 4220.
                if (isNumericFormat(cols[i].format))
                    textRight(x + cols[i].width - 80, y + l * h, lines[i][l], f);
                else
                    text(x, y + l * h, lines[i][l], f);
            }
            x += cols[i].width;
        }
        y += most * h;
    }
    // Goes through row() with the same columns, so a heading wraps and aligns like the cells below
    // it.
    void headings(const QList<Column>& cols)
    {
        QStringList t;
        for (const Column& col : cols)
            t << col.heading;
        row(cols, t, reportFont(8, true));
    }

    PrintCanvas& c;
    const ReportDef& d;
    int total;
    double left = 0;
    double top = 0;
    double bottom = 0;
    // Where the next line goes, in twips from the top of the page. The writing methods that fill
    // lines move it down, and ensure() sets it back to `top` on a new page.
    double y = 0;
    double lineHeight = 0;
    // What ensure() repeats at the top of each new page. It is set only after the title is
    // written, so that the title appears on the first page alone.
    std::function<void()> pageHeader;
};

// A field the row set does not have gives an empty text, so its column stays blank and the rest of
// the report is still laid out.
QString fieldText(const clsRecordset& rs, int row, const QString& field, const QString& format)
{
    const int index = rs.FieldIndex(field);
    return index < 0 ? QString() : formatValue(rs.value(row, index), format);
}

} // namespace

const QStringList& DataReport::ReportNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const ReportDef& d : definitions())
            n << d.name;
        return n;
    }();
    return names;
}

// Gives null for a name that is not in the table. The new window belongs to `parent` if there is
// one, otherwise to the caller, as closing it does not delete it.
DataReport* DataReport::Create(const QString& reportName, QWidget* parent)
{
    const int index = ReportNames().indexOf(reportName);
    return index < 0 ? nullptr : new DataReport(index, parent);
}

DataReport::DataReport(int index, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_index(index)
    , m_canvas(std::make_unique<PrintCanvas>())
{
    const ReportDef& d = definitions().at(index);
    m_name = d.name;
    m_title = d.title;
    setObjectName(d.name);
    setWindowTitle(d.windowTitle);
    // Closing only hides the window, so the object and its pages remain and Show() can bring it
    // back.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Esc closes the preview, as it closes every window of the program.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

DataReport::~DataReport() = default;

QString DataReport::Command() const
{
    return definitions().at(m_index).command;
}

// Writes the whole report onto `canvas`. Load() calls it twice, and both passes must break pages
// at the same places. `totalPages` may therefore affect only the footer text, never a height.
void DataReport::layout(PrintCanvas& canvas, int totalPages) const
{
    const ReportDef& d = definitions().at(m_index);
    // Comes before the Writer, whose constructor takes its margins from the canvas's width and
    // height.
    canvas.setOrientation(m_orientation);
    Writer w(canvas, d, totalPages);
    // The rows of the command's last run; holding the pointer keeps them alive during the layout.
    // Without a row set only the header, headings and footer are written.
    const auto rs = DataEnvironment1::instance().Rowset(d.command);
    const int count = rs ? rs->RecordCount() : 0;

    // Report header: the title and today's date, then the line under the title where there is one.
    const QFont titleFont = reportFont(14, true);
    w.text(w.left, w.y, m_title, titleFont);
    w.textRight(w.left + d.width, w.y, QLocale().toString(Clock::today(), QLocale::LongFormat), reportFont(8));
    w.y += w.textHeight(titleFont) + 120;
    if (!d.subtitle.isEmpty()) {
        // Sets the font wrapText() measures in, as the title or the date may have left another
        // one.
        w.c.setFont(reportFont(8));
        for (const QString& line : wrapText(w.c, d.subtitle, d.width)) {
            w.text(w.left, w.y, line, reportFont(8));
            w.y += w.lineHeight;
        }
        w.y += 120;
    }

    if (d.kind == Kind::Plain || d.kind == Kind::References || d.kind == Kind::Insurance) {
        // Grouped reports are left out because they write their headings under each group's name.
        w.pageHeader = [&] {
            w.headings(d.columns);
            if (d.ruleUnderHeadings)
                w.rule();
            else
                w.y += 60;
        };
        // Called by hand for the first page, since ensure() runs it only after a page break.
        w.pageHeader();
    }

    const QFont body = reportFont(8);
    int withName = 0;
    double sumAmount = 0;
    double sumVat = 0;
    // Writes one source row through the report's columns. It uses `rs` without a test, so it may
    // be called only in the branches that have checked it.
    auto detail = [&](int r) {
        QStringList texts;
        for (const Column& col : d.columns)
            texts << fieldText(*rs, r, col.field, col.format);
        w.row(d.columns, texts, body);
    };

    if (rs && (d.kind == Kind::Plain || d.kind == Kind::References)) {
        for (int r = 0; r < count; ++r) {
            // The Count footer shows rows that have a property name, not all rows: ten rows of
            // which one has an empty name give 9.
            if (!fieldText(*rs, r, QStringLiteral("PropertyName"), {}).isEmpty())
                ++withName;
            // The totals are added up from the stored values, not the printed texts, so formatting
            // does not affect them. Only the MoneyTotals footer prints them.
            sumAmount += rs->value(r, rs->FieldIndex(QStringLiteral("Amount"))).toDouble();
            sumVat += rs->value(r, rs->FieldIndex(QStringLiteral("VAT"))).toDouble();
            if (d.kind == Kind::Plain) {
                detail(r);
                continue;
            }
            // Three lines an agreement: the agreement, when each reference was taken up, when accepted.
            w.ensure(3 * w.lineHeight + 60);
            // The room asked for above fits a row of one line and its two reference lines. A row
            // that wraps asks for its full height again in row().
            detail(r);
            // The labels stand under the fourth column and the dates under the fifth and sixth,
            // the two references. With the widths in the table these start 4700, 6600 and 8500
            // twips from the left edge.
            const double refX = w.left + d.columns[0].width + d.columns[1].width + d.columns[2].width;
            const double ref1X = refX + d.columns[3].width;
            const double ref2X = ref1X + d.columns[4].width;
            const QList<std::pair<QString, QString>> lines = {{QStringLiteral("Taken up on:"), QStringLiteral("TakenUp")},
                                                              {QStringLiteral("Accepted on:"), QStringLiteral("Accepted")}};
            // The suffix completes the field name, so the first line reads Reference1TakenUp and
            // Reference2TakenUp, the second Reference1Accepted and Reference2Accepted.
            for (const auto& [label, suffix] : lines) {
                w.text(refX, w.y, label, body);
                w.text(ref1X, w.y, fieldText(*rs, r, QStringLiteral("Reference1") + suffix, QStringLiteral("dd MMM yy")), body);
                w.text(ref2X, w.y, fieldText(*rs, r, QStringLiteral("Reference2") + suffix, QStringLiteral("dd MMM yy")), body);
                w.y += w.lineHeight;
            }
            w.y += 60;
        }
    } else if (rs && d.kind == Kind::Insurance) {
        const QFont bold = reportFont(8, true);
        for (int r = 0; r < count; ++r) {
            // Enough for the property name, two part headings, two rows of one line and the double
            // rule, so a property whose rows do not wrap stays on one page.
            w.ensure(6 * w.lineHeight + 200);
            w.text(w.left, w.y, fieldText(*rs, r, QStringLiteral("PropertyName"), {}), reportFont(10, true));
            w.y += w.textHeight(reportFont(10, true));
            // Each list holds the part's heading followed by five field names in the order of the
            // report's columns: insurer, amount, policy, expiry, certificate.
            const QList<QStringList> parts = {
                {QStringLiteral("Building Insurance Details"), QStringLiteral("BuildingDisplayName"),
                 QStringLiteral("BuildingInsuranceAmount"), QStringLiteral("BuildingInsurance"),
                 QStringLiteral("BuildingExpiryDate"), QStringLiteral("BuildingInsuranceCertRec")},
                {QStringLiteral("Contents Insurance Details"), QStringLiteral("ContentsDisplayName"),
                 QStringLiteral("ContentsInsuranceAmount"), QStringLiteral("ContentsInsurance"),
                 QStringLiteral("ContentsExpiryDate"), QStringLiteral("ContentsInsuranceCertRec")}};
            for (const QStringList& p : parts) {
                w.text(w.left, w.y, p[0], bold);
                w.y += w.lineHeight;
                // The texts are formatted here because the columns have no format of their own.
                // For the same reason the amount is aligned left, unlike amounts in other reports.
                w.row(d.columns,
                      {fieldText(*rs, r, p[1], {}), fieldText(*rs, r, p[2], QStringLiteral("#,##0.00")),
                       fieldText(*rs, r, p[3], {}), fieldText(*rs, r, p[4], QStringLiteral("dd MMM yy")),
                       fieldText(*rs, r, p[5], QStringLiteral("yesno"))},
                      body);
            }
            w.rule(true);
        }
    } else if (rs && d.kind == Kind::Grouped) {
        const QFont big = reportFont(12, true);
        // The row numbers in each group point into `rs`, so both have to come from the same run of
        // the command.
        const QList<ReportGroup> groups = DataEnvironment1::instance().Groups(d.command);
        for (const ReportGroup& g : groups) {
            // Room for the group's name, the rule, the headings and a first row of one line, so
            // that a name is not left alone at the foot of a page.
            w.ensure(w.textHeight(big) + 3 * w.lineHeight + 200);
            w.text(w.left, w.y, g.value.toString(), big);
            w.y += w.textHeight(big);
            if (d.name != QLatin1String("DR_KeysByProperty"))
                w.rule(true);
            else
                w.y += 60;
            // Written here for each group, as Grouped reports have no page header to do it.
            w.headings(d.columns);
            double completed = 0;
            for (int r : g.rows) {
                detail(r);
                completed += rs->value(r, rs->FieldIndex(QStringLiteral("TaskCompleted"))).toDouble();
            }
            if (d.footer == Footer::ProjectTotals) {
                w.ensure(2 * w.lineHeight + 100);
                w.rule();
                const QFont bold = reportFont(8, true);
                // The plain mean over the group's tasks, each counting the same whatever its cost:
                // 100, 100 and 0 give 66.67, printed as 67. The test avoids a division by zero for
                // a group without rows.
                const double average = g.rows.isEmpty() ? 0 : completed / g.rows.size();
                w.text(w.left, w.y, QStringLiteral("Project tasks:"), bold);
                w.text(w.left + 1800, w.y, QString::number(g.rows.size()), body);
                w.text(w.left + 3600, w.y, QStringLiteral("Overall complete:"), bold);
                w.text(w.left + 5400, w.y, formatValue(average, QStringLiteral("0")), body);
                w.y += w.lineHeight;
            }
            w.y += 200;
        }
    }

    // Report footer.
    const QFont bold = reportFont(8, true);
    if (d.footer == Footer::Count) {
        // Covers the rule and the line below it, so the count is not parted from its rule by a
        // page break.
        w.ensure(2 * w.lineHeight + 100);
        w.rule();
        w.text(w.left, w.y, d.countLabel, bold);
        w.text(w.left + 3600, w.y, QString::number(withName), body);
        w.y += w.lineHeight;
    } else if (d.footer == Footer::MoneyTotals) {
        // Covers the rule and both totals, which therefore stay together on one page.
        w.ensure(3 * w.lineHeight + 100);
        w.rule();
        const QLocale loc;
        w.text(w.left, w.y, QStringLiteral("Grand Total:"), bold);
        w.text(w.left + 1800, w.y, loc.toString(sumAmount, 'f', 2), body);
        w.y += w.lineHeight;
        w.text(w.left, w.y, QStringLiteral("Total VAT:"), bold);
        w.text(w.left + 1800, w.y, loc.toString(sumVat, 'f', 2), body);
        w.y += w.lineHeight;
    }
    // ensure() writes a footer only when it leaves a page, so the last page gets its footer here.
    w.pageFooter();
}

// Lays the report out into m_canvas, which Show(), printing and saving then draw from. The
// connection must be open, and for a command with parameters the caller must have run it before.
// On failure it logs the reason, shows a message, leaves an empty canvas and returns false.
bool DataReport::Load()
{
    auto& env = DataEnvironment1::instance();
    const QString command = Command();
    QString why;
    if (!env.IsOpen()) {
        why = QStringLiteral("the report connection is not open");
    } else if (!env.IsRowsetOpen(command)) {
        // A command without parameters runs when the report binds to it; one with parameters is run by the caller.
        if (!DataEnvironment1::ParameterNames(command).isEmpty() || env.Run(command) != 0)
            why = QStringLiteral("the command ") + command + QStringLiteral(" did not run");
    }
    if (why.isEmpty()) {
        try {
            // The number of pages is known only once everything is placed, yet each footer may
            // need it. A first pass on a throwaway canvas counts the pages and the second writes
            // the real ones with that total.
            PrintCanvas counting;
            layout(counting, 0);
            const int total = counting.pageCount();
            m_canvas = std::make_unique<PrintCanvas>();
            layout(*m_canvas, total);
            return true;
        } catch (const QmError& e) {
            why = e.description();
        }
    }
    LogError(0, QStringLiteral("Report ") + m_name + QStringLiteral(" could not be laid out: ") + why);
    // Drops whatever a broken second pass has already written, so no half-finished report can be
    // shown or printed.
    m_canvas = std::make_unique<PrintCanvas>();
    DialogSeam::message(this, windowTitle(), QStringLiteral("There was a problem with this report."));
    return false;
}

// Draws the stored pages on any printer: the preview, a PDF or a real one. It does not lay
// anything out again, so all three show the same page breaks.
void DataReport::paintTo(QPrinter* printer) const
{
    // Set before the painter begins, so it holds from the first page. It also overrides an
    // orientation chosen in the print dialog.
    printer->setPageOrientation(m_orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    for (int i = 0; i < m_canvas->pageCount(); ++i) {
        // Beginning to paint opens the first page by itself; only the later ones need newPage().
        // With no pages the painter is never started, which is why it is tested before end().
        if (i == 0) {
            if (!painter.begin(printer))
                return;
        } else if (!printer->newPage()) {
            break;
        }
        // Saved and restored around each page, because scale() multiplies into the current
        // transformation and the second page would otherwise be scaled twice.
        painter.save();
        // Turns twips into the printer's dots: at 600 dots per inch the factor is about 0.417, and
        // 1440 twips become 600 dots.
        const double scale = printer->resolution() / 1440.0;
        painter.scale(scale, scale);
        m_canvas->renderPage(i, painter);
        painter.restore();
    }
    if (painter.isActive())
        painter.end();
}

bool DataReport::SavePdf(const QString& fileName) const
{
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    pdf.setOutputFileName(fileName);
    // Takes paper size and margins from the canvas's own printer, so the PDF page matches the one
    // the report was laid out for.
    pdf.setPageLayout(m_canvas->printer().pageLayout());
    paintTo(&pdf);
    // Judged by the file on disk, as paintTo() returns nothing. A file that does not exist has
    // size 0 and counts as a failure.
    return QFileInfo(fileName).size() > 0;
}

void DataReport::printReport()
{
    QPrinter& printer = m_canvas->printer();
    DialogRequest req;
    req.kind = QStringLiteral("print");
    req.title = windowTitle();
    // An intercepted request takes the dialog's place: unless it was cancelled, the report is
    // printed with the printer's present settings.
    if (auto answer = DialogSeam::intercept(req)) {
        if (!answer->cancelled)
            paintTo(&printer);
        return;
    }
    // The dialog works on the canvas's own printer object, so the choices made in it are already
    // in place when paintTo() draws.
    QPrintDialog dlg(&printer, this);
    if (dlg.exec() == QDialog::Accepted)
        paintTo(&printer);
}

void DataReport::savePdfAsked()
{
    const QString file = DialogSeam::saveFileName(this, QStringLiteral("Save Report"), m_name + QStringLiteral(".pdf"),
                                                   QStringLiteral("PDF files (*.pdf)"));
    // An empty file name saves nothing and shows no message; the message is only for a save that
    // failed.
    if (!file.isEmpty() && !SavePdf(file))
        DialogSeam::message(this, windowTitle(), QStringLiteral("The report could not be saved to ") + file + QStringLiteral("."));
}

// Shows the pages that Load() has stored and does not load anything itself, so Load() comes first.
void DataReport::Show()
{
    DialogRequest req;
    req.kind = QStringLiteral("print-preview");
    req.title = windowTitle();
    req.text = m_title;
    req.extra.insert(QStringLiteral("report"), m_name);
    req.extra.insert(QStringLiteral("pages"), PageCount());
    // A scripted answer stands for the user looking at the preview; the window stays open, unshown (unless
    // the answer asks for the window itself).
    if (const auto answer = DialogSeam::intercept(req); answer)
        return;
    // The buttons and the preview are built on the first showing and reused after that, because a
    // widget can have only one layout.
    if (!m_preview) {
        auto* layoutBox = new QVBoxLayout(this);
        auto* buttons = new QHBoxLayout;
        auto* print = new QPushButton(QStringLiteral("Print..."), this);
        auto* save = new QPushButton(QStringLiteral("Save PDF..."), this);
        auto* zoomIn = new QPushButton(QStringLiteral("Zoom In"), this);
        auto* zoomOut = new QPushButton(QStringLiteral("Zoom Out"), this);
        buttons->addWidget(print);
        buttons->addWidget(save);
        buttons->addWidget(zoomIn);
        buttons->addWidget(zoomOut);
        buttons->addStretch();
        layoutBox->addLayout(buttons);
        m_preview = new QPrintPreviewWidget(&m_canvas->printer(), this);
        layoutBox->addWidget(m_preview, 1);
        // The preview holds no pages of its own: whenever it needs them it asks through this
        // signal, and paintTo() draws them from m_canvas.
        connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* p) { paintTo(p); });
        connect(print, &QPushButton::clicked, this, &DataReport::printReport);
        connect(save, &QPushButton::clicked, this, &DataReport::savePdfAsked);
        connect(zoomIn, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
        connect(zoomOut, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    }
    // Makes the preview ask for its pages again, so a window shown a second time is redrawn from
    // the stored pages.
    m_preview->updatePreview();
    show();
    raise();
}

} // namespace qm::home

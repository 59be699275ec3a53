// The report frame: the contract members of every staged plug-in, FitListHeight, AddTitleRow and the blank-row
// counter, Display's skeleton and failure rule, the row model, the filter combos and the navigation routine.
#include "reportpagefixture.h"

#include "navigation.h"
#include "reportcombos.h"
#include "reportcontrol.h"
#include "reportplugin.h"
#include "home/reportpluginloader.h"

#include "visual.h"

#include <QComboBox>
#include <QHeaderView>
#include <QMetaMethod>
#include <QPluginLoader>
#include <QSignalSpy>

namespace qm::reports::test {
namespace {

// ---- The contract members of every plug-in listed in the staged store

struct ContractRow {
    // contractOf matches this without regard to case, so the spelling here need not follow that of
    // the store.
    const char* classId;
    // For this flag and the two below, false is a demand as well: the control must then lack the
    // property altogether.
    bool exRate;
    bool baseCurrency;
    bool taxYearStart;
    const char* mainForm; // "set, get", "set" or "" (none)
    bool printMe;
    // Only the names are looked up, so a change in the parameters of one of these operations goes
    // unnoticed here.
    QStringList further;  // further operations, by name
};

// One row per report control; a plug-in whose class identifier has no row here fails the test until it gets one.
const ContractRow kContract[] = {
    {"VellRptTransByCat.TransByCat", true, true, true, "set, get", false, {"GetTransAcc"}},
    {"VellRptPropSum.PropSum", true, true, false, "", true, {}},
    {"VellRptPerformance.Performance", true, true, false, "set, get", false, {}},
    {"VellRptProfLoss.ProfLoss", true, true, true, "set, get", false, {"GetTransAcc"}},
    {"RptVellLoanRpt.LoanRpt", true, true, false, "set, get", false, {}},
    {"VellRptIncomeTax.IncomeTax", true, true, true, "set, get", false, {"GetTransAcc"}},
    {"VellRptAssAlloc.AssAlloc", true, true, false, "set", false, {}},
    {"VellRptAssLia.AssLia", true, true, false, "set, get", false, {}},
    {"VellRptCapGain.CapGain", true, true, false, "set, get", false, {"ReOrderPage"}},
    {"VellRptInv.Inv", true, true, false, "set, get", false, {"ReOrderPage"}},
    {"VellRptHistPrice.HistPrice", true, false, false, "set, get", false, {"Navigate", "GetAssetTransactionAccount"}},
    {"VellRptToDo.ToDo", true, true, false, "set, get", false, {}},
    {"RentCoverSheet.RentCover", false, false, false, "", false, {}},
    {"VellRptAST.AST", false, false, false, "set", false, {"DateExtension"}},
    {"VellRptSect21.S21", false, false, false, "set", false, {"DateExtension"}},
};

// Returns a pointer into the static table, so it stays valid for the whole run, or null when no
// row matches. The caller has to check for null before it reads the flags.
const ContractRow* contractOf(const QString& classId)
{
    for (const ContractRow& row : kContract)
        if (classId.compare(QLatin1String(row.classId), Qt::CaseInsensitive) == 0)
            return &row;
    return nullptr;
}

// Walks the whole meta-object, inherited methods included, and compares bare names. indexOfMethod
// would need the exact signature, which the contract table does not hold.
bool hasMethodNamed(const QMetaObject* meta, const char* name)
{
    for (int i = 0; i < meta->methodCount(); ++i)
        if (meta->method(i).name() == name)
            return true;
    return false;
}

using ContractTest = ReportPageTest;

// Takes the plug-ins from the store and the expectations from kContract, makes each control
// through the loader and inspects its meta-object. A new plug-in therefore needs a row in the
// table before this passes, while a row whose plug-in is not staged is simply not used.
TEST_F(ContractTest, EveryStagedPluginEntryMakesAControlWithItsContractMembersOnly)
{
    // Without this an empty store would pass, because the loop below would have nothing to check.
    ASSERT_GT(gPlugins.Count(), 0) << "the staged store lists no plug-in";
    const QStringList groups = {QStringLiteral("Financial reports"), QStringLiteral("Valuation, loan and list reports"),
                                QStringLiteral("Tenancy documents")};
    for (const auto& entry : gPlugins.items()) {
        SCOPED_TRACE(entry->PluginName.toStdString());
        EXPECT_EQ(entry->PluginType, 1);
        EXPECT_TRUE(groups.contains(entry->GroupName)) << entry->GroupName.toStdString();
        EXPECT_FALSE(entry->Display.isEmpty());
        const ContractRow* row = contractOf(entry->LinkedObject);
        // The assertion ends the whole test, so entries after one without a row are not examined
        // in that run. It also protects the row pointer that is read from here on.
        ASSERT_NE(row, nullptr) << "no contract row for " << entry->LinkedObject.toStdString();

        // The plug-in file is named as the deliverable and lists the class identifier in its metadata.
        const QString file = qm::home::ReportPluginFolder() + entry->PluginName + QStringLiteral(".so");
        // The folder and the name are joined without a separator, so ReportPluginFolder has to end
        // in one. This lookup is case-sensitive, unlike contractOf: store and metadata must spell
        // the identifier alike.
        EXPECT_TRUE(qm::ReportPluginClassIds(file).contains(entry->LinkedObject)) << file.toStdString();

        // The parent is declared before the owning pointer so that the control is destroyed first
        // and takes itself off the parent's child list. In the reverse order the parent would
        // delete it and the pointer would delete it again.
        QWidget parent;
        std::unique_ptr<QWidget> ctl(qm::home::CreateReportControl(entry->LinkedObject, &parent));
        ASSERT_NE(ctl, nullptr);
        const QMetaObject* meta = ctl->metaObject();
        // A property that is not there comes back as a default QMetaProperty, which is neither
        // valid nor writable. A missing member so shows up as a failed expectation.
        auto property = [&](const char* name) {
            const int i = meta->indexOfProperty(name);
            return i >= 0 ? meta->property(i) : QMetaProperty();
        };
        EXPECT_TRUE(property("db").isWritable());
        // Comparing validity with the flag checks both directions: a missing property fails, and
        // so does one that the table does not grant.
        EXPECT_EQ(property("ExRate").isValid(), row->exRate);
        EXPECT_EQ(property("BaseCurrency").isValid(), row->baseCurrency);
        if (row->baseCurrency) {
            EXPECT_EQ(property("BaseCurrency").metaType().id(), QMetaType::Int);
        }
        EXPECT_EQ(property("TaxYearStart").isValid(), row->taxYearStart);
        if (row->taxYearStart) {
            EXPECT_EQ(property("TaxYearStart").metaType().id(), QMetaType::QDate);
        }
        // The text holds three cases: empty means no property, "set" asks for a writable one, and
        // "set, get" also asks that the value written can be read back.
        const QString mainForm = QString::fromLatin1(row->mainForm);
        EXPECT_EQ(property("MainForm").isValid(), !mainForm.isEmpty());
        if (!mainForm.isEmpty()) {
            EXPECT_TRUE(property("MainForm").isWritable());
        }
        if (mainForm == QLatin1String("set, get")) {
            // The window is passed as a plain QObject pointer in the variant, and the same pointer
            // type has to be used for reading it back.
            ctl->setProperty("MainForm", QVariant::fromValue<QObject*>(window.get()));
            EXPECT_EQ(ctl->property("MainForm").value<QObject*>(), window.get());
        }
        for (const char* absent : {"DataBaseName", "DataBasePath"})
            EXPECT_FALSE(property(absent).isValid()) << absent;

        // These lookups need the full signature and give -1 when nothing matches. A changed
        // parameter type in one of the signals below therefore fails just as a missing signal
        // does.
        EXPECT_GE(meta->indexOfMethod("Display()"), 0);
        EXPECT_GE(meta->indexOfMethod("PrintControl()"), 0);
        for (const char* signal : {"PluginError(int,QString,QString,bool)", "Resize(int,QString)", "PluginBusy()", "TaskComplete()"})
            EXPECT_GE(meta->indexOfSignal(signal), 0) << signal;
        EXPECT_EQ(meta->indexOfSignal("PrintMe()") >= 0, row->printMe);
        for (const QString& further : row->further)
            EXPECT_TRUE(hasMethodNamed(meta, further.toLatin1().constData())) << further.toStdString();
    }
}

// Covers both ends of the choice: files are judged by the metadata they carry, and the factory
// inside a real plug-in must offer exactly the identifiers that its metadata lists.
TEST_F(ContractTest, TheLoaderChoosesByMetadataAndPassesOverFilesThatAreNoPlugins)
{
    // A broken file and a library without report metadata beside the real plug-ins.
    QFile broken(path("plugins/aaa-broken.so"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("not a library");
    // Closing flushes the text to disk before the file is opened again by name.
    broken.close();
    EXPECT_TRUE(qm::ReportPluginClassIds(broken.fileName()).isEmpty());

    // entryList gives bare file names, so the folder is put in front of each one below.
    for (const QString& file : QDir(stagedPluginFolder()).entryList({QStringLiteral("*.so")}, QDir::Files)) {
        SCOPED_TRACE(file.toStdString());
        const QString full = stagedPluginFolder() + QLatin1Char('/') + file;
        const QStringList listed = qm::ReportPluginClassIds(full);
        ASSERT_FALSE(listed.isEmpty());
        // What the metadata promises is what the plug-in makes.
        QPluginLoader loader(full);
        // The cast gives null both when the library does not load and when its root object is not
        // a ReportPluginFactory, so the one assertion catches either.
        auto* factory = qobject_cast<ReportPluginFactory*>(loader.instance());
        ASSERT_NE(factory, nullptr);
        // List equality takes order into account: the factory has to name its classes in the same
        // order as the metadata.
        EXPECT_EQ(factory->ClassIds(), listed);
    }
    QWidget parent;
    // The identifier is given in lower case to show that the loader finds a control whatever the
    // case. The line after next shows that an unlisted class in a known library yields null.
    std::unique_ptr<QWidget> todo(qm::home::CreateReportControl(QStringLiteral("vellrpttodo.todo"), &parent));
    EXPECT_NE(todo, nullptr);
    EXPECT_EQ(qm::home::CreateReportControl(QStringLiteral("VellRptToDo.Nothing"), &parent), nullptr);
}

TEST_F(ContractTest, NavigationMovesTheMainWindowAndTheCallingReportIsRemoved)
{
    // A QPointer turns null when its widget is destroyed, which is how the removal of the calling
    // report is seen further down.
    QPointer<QWidget> ctl = clickBrowserNode(QStringLiteral("VellRptToDo"));
    ASSERT_TRUE(ctl);
    // Opening the report may already have recorded calls, so the record is emptied to make the
    // check for no calls meaningful.
    qm::shell::test::calls().clear();
    // Three refusals, each with a single thing wrong: an item type that has no place to go, an id
    // of 0, and no window. A refusal returns false and leaves the recorded calls empty.
    EXPECT_FALSE(ShowItemInMainWindow(window.get(), QStringLiteral("TASK"), 3));
    EXPECT_FALSE(ShowItemInMainWindow(window.get(), QStringLiteral("PROP"), 0));
    EXPECT_FALSE(ShowItemInMainWindow(nullptr, QStringLiteral("PROP"), 3));
    EXPECT_TRUE(qm::shell::test::calls().isEmpty());

    EXPECT_TRUE(ShowItemInMainWindow(window.get(), QStringLiteral("PROP"), 12));
    EXPECT_EQ(window->GetActiveUserForm(), "Properties and Assets");
    EXPECT_EQ(window->GetActiveNavBarForm(), "Properties and Assets");
    EXPECT_TRUE(qm::shell::test::calls().contains("Properties and Assets:SetSelectedItem(12,PROP)"))
        << qm::shell::test::calls().join(' ').toStdString();
    // The report is removed by a deferred delete, which waits for the event loop. No loop runs
    // here, so the event is delivered by hand; otherwise the pointer would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ctl.isNull());

    // Loans are selected by id alone, so the second argument in the recorded call is empty,
    // whereas properties pass "PROP" along.
    EXPECT_TRUE(ShowItemInMainWindow(window.get(), QStringLiteral("LOAN"), 4));
    EXPECT_EQ(window->GetActiveUserForm(), "Loans");
    EXPECT_TRUE(qm::shell::test::calls().contains("Loans:SetSelectedItem(4,)"));

    // The type and id count only for accepted keys; for refused ones the outputs are left
    // unchecked.
    struct KeyCase {
        const char* key;
        bool ok;
        const char* type;
        int id;
    };
    // A key is accepted when it is a known upper-case type followed by digits and nothing else:
    // "PROP12" gives PROP and 12. "PROP12AGRE305" has more after the number, "BLANK3" is the key
    // of a spacer row, "PROP" has no number and "prop4" is in lower case.
    for (const KeyCase& c : {KeyCase{"PROP12", true, "PROP", 12}, KeyCase{"LOAN7", true, "LOAN", 7},
                             KeyCase{"PROP12AGRE305", false, "", 0}, KeyCase{"BLANK3", false, "", 0},
                             KeyCase{"PROP", false, "", 0}, KeyCase{"prop4", false, "", 0}}) {
        QString type;
        int id = 0;
        EXPECT_EQ(SplitItemKey(QString::fromLatin1(c.key), type, id), c.ok) << c.key;
        if (c.ok) {
            EXPECT_EQ(type, QLatin1String(c.type));
            EXPECT_EQ(id, c.id);
        }
    }
}

// ---- The frame on a report of its own

class FrameReport : public ReportControl {
    Q_OBJECT
public:
    // Builds the smallest report the frame can run: a title, three columns and a log of the
    // frame's signals. The connections are made in the constructor so that nothing emitted by a
    // later Display or show is missed.
    explicit FrameReport(QWidget* parent = nullptr)
        : ReportControl(parent, 10935, 8445)
    {
        MakeTitle(QStringLiteral("Frame report"));
        // Each column has a key, a heading and a width. The extra 1 on DUE sets its alignment,
        // which the row model test reads back as right-aligned.
        MakeReportList({{QStringLiteral("NAME"), QStringLiteral("Name"), 2200},
                        {QStringLiteral("TASK"), QStringLiteral("Task"), 3000},
                        {QStringLiteral("DUE"), QStringLiteral("Due"), 1300, 1}});
        connect(this, &ReportControl::PluginBusy, this, [this] { events << QStringLiteral("busy"); });
        connect(this, &ReportControl::TaskComplete, this, [this] { events << QStringLiteral("complete"); });
        connect(this, &ReportControl::PluginError, this, [this](int n, const QString& d, const QString& o, bool c) {
            // Gives, for instance, "error 13|Type mismatch|Sub: Display|1". The two texts are
            // filled in by one call, so a percent sign in the first cannot be taken for the
            // second's placeholder.
            events << QStringLiteral("error %1|%2|%3|%4").arg(n).arg(d, o).arg(c);
        });
        // The height goes into the log as text; the width is kept apart in lastWidth, since the
        // tests compare it with the actual widget and not with a fixed number.
        connect(this, &ReportControl::Resize, this, [this](int x, const QString& y) {
            events << QStringLiteral("resize %1").arg(y);
            lastWidth = x;
        });
    }

    // The tests change these switches between calls of Display; LoadFilters and BuildReport read
    // them anew each time.
    int rows = 0;
    bool failFilters = false;
    bool failBuild = false;
    int filterLoads = 0;
    // Becomes true only if the frame held both its loading flag and its ignore-filter-events flag
    // while the filters were being filled.
    bool loadingWhileFilling = false;
    QStringList events;
    int lastWidth = 0;

    using ReportControl::AddTitleRow;
    using ReportControl::FitListHeight;

protected:
    void LoadFilters() override
    {
        // Counted before the possible failure, so a load that fails counts as well.
        ++filterLoads;
        loadingWhileFilling = IsLoading() && FilterEventsIgnored();
        if (failFilters)
            qm::RaiseError(3021, QStringLiteral("No current record"));
    }
    void BuildReport() override
    {
        // Keys start at 1 while row indexes start at 0, so ROW3 is found at index 2. A failing
        // build raises its error only after these rows have been added.
        for (int i = 1; i <= rows; ++i)
            Rows()->AddRow(QStringLiteral("ROW%1").arg(i), QStringLiteral("Row %1").arg(i));
        if (failBuild)
            qm::RaiseError(13, QStringLiteral("Type mismatch"));
    }
};

using FrameTest = qm::test::QmTest;

// Drives the growth through Display with two rows, none and 300, then calls FitListHeight directly
// with a limit of its own. The order matters, as the empty case inherits the height of 1000 from
// the first build.
TEST_F(FrameTest, FitListHeightGrowsToItsRowsAndStopsNearTheBottom)
{
    FrameReport report;
    report.rows = 2;
    report.Display();
    EXPECT_EQ(report.events, QStringList({"busy", "resize 1000", "complete"}));
    EXPECT_EQ(report.lvwReport()->height(), qm::twipsToPixelsY(1000));
    EXPECT_EQ(report.lastWidth, std::lround(qm::pixelsToTwipsX(report.lvwReport()->width())));
    // The report itself is not shown, so isVisible would be false in any case; isVisibleTo asks
    // only whether the list has been hidden within the report.
    EXPECT_TRUE(report.lvwReport()->isVisibleTo(&report));

    // An empty list keeps its height and still reports it.
    report.rows = 0;
    report.events.clear();
    report.Display();
    EXPECT_EQ(report.events, QStringList({"busy", "resize 1000", "complete"}));

    // A long list stops growing within the last 500 twips above the control's bottom.
    report.rows = 300;
    report.events.clear();
    report.Display();
    const double limit = qm::pixelsToTwipsY(report.height());
    // The second event is "resize " and a number; dropping its first seven characters leaves the
    // list's height in twips.
    const double bottom = qm::pixelsToTwipsY(report.lvwReport()->y()) + report.events.at(1).mid(7).toDouble();
    EXPECT_GT(bottom, limit - 500);
    EXPECT_LE(bottom, limit);

    // A panel's top as the limit.
    report.FitListHeight(qm::pixelsToTwipsY(report.lvwReport()->y()) + 2100);
    EXPECT_EQ(report.events.last(), "resize 2000");
}

TEST(FitListHeightTwips, TheGrowthLoopAndItsCap)
{
    // Stands for rows that do not fit at whatever height, so that only the limit or the step count
    // can end the growth.
    const auto never = [](double) { return false; };
    // The arguments are the row count, the present height, the list's top, the limit and a test
    // for whether the rows show. With no rows the present height comes back unchanged.
    EXPECT_EQ(FitListHeightTwips(0, 1234, 0, 8445, never), 1234);
    // Growth starts at 500 whatever the present height of 1234 and goes up in steps of 500. The
    // next case needs 3200 and so ends on the following step, 3500.
    EXPECT_EQ(FitListHeightTwips(2, 1234, 0, 8445, [](double h) { return h >= 1000; }), 1000);
    EXPECT_EQ(FitListHeightTwips(40, 500, 300, 8445, [](double h) { return h >= 3200; }), 3500);
    // The limit: top + height passes 8445 - 500.
    EXPECT_EQ(FitListHeightTwips(500, 500, 300, 8445, never), 8000);
    // 1001 steps and the rows still do not show.
    EXPECT_EQ(FitListHeightTwips(100000, 500, 0, 1e9, never), 500 + 500 * 1001);
}

TEST_F(FrameTest, TitleRowsAndSpacersWithACounterThatKeepsCounting)
{
    FrameReport report;
    report.Display();
    ReportRowModel& rows = *report.Rows();

    // The two flags ask for a blank row before and after the title. With both set the title lands
    // at index 1, and the returned row refers to the title and not to a spacer.
    const ReportRow middle = report.AddTitleRow(QStringLiteral("PROPTITLE1"), QStringLiteral("Elm Cottage"), true, true);
    EXPECT_EQ(rows.Keys(), QStringList({"BLANK1", "PROPTITLE1", "BLANK2"}));
    EXPECT_EQ(middle.Index(), 1);
    EXPECT_EQ(middle.Text("NAME"), "Elm Cottage");
    // Cells other than the first hold a single space and not an empty text, and the same goes for
    // the spacer rows.
    EXPECT_EQ(middle.Text("DUE"), " ");
    // The number has red in its lowest byte and blue in its highest, so 0xFF0000 is blue. Only the
    // first column gets the colour and the bold type.
    EXPECT_EQ(rows.Colour(1, "NAME"), qm::colorFromVb(0xFF0000));
    EXPECT_EQ(rows.Colour(1, "NAME"), QColor(0, 0, 255));
    EXPECT_TRUE(rows.Bold(1, "NAME"));
    EXPECT_FALSE(rows.Bold(1, "TASK"));
    EXPECT_FALSE(rows.Colour(1, "TASK").isValid());
    for (int spacer : {0, 2}) {
        EXPECT_EQ(rows.Text(spacer, "NAME"), " ");
        EXPECT_FALSE(rows.Bold(spacer, "NAME"));
        EXPECT_FALSE(rows.Colour(spacer, "NAME").isValid());
    }
    const ReportRow single = report.AddTitleRow(QStringLiteral("VALUETOTALSEP"), QString(), false, false);
    EXPECT_EQ(rows.Count(), 4);
    EXPECT_EQ(single.Key(), "VALUETOTALSEP");

    // The list form with a bold flag of its own.
    long counter = 40;
    const ReportRow plain = AddTitleRow(rows, counter, QStringLiteral("CATTITLE3"), QStringLiteral("Repairs"), true, false, false);
    EXPECT_EQ(plain.Key(), "CATTITLE3");
    EXPECT_EQ(rows.Key(4), "BLANK41");
    EXPECT_FALSE(rows.Bold(plain.Index(), "NAME"));
    EXPECT_EQ(rows.Colour(plain.Index(), "NAME"), QColor(0, 0, 255));

    // A rebuild clears the rows and goes on numbering.
    report.Display();
    EXPECT_EQ(rows.Count(), 0);
    report.AddTitleRow(QStringLiteral("PROPTITLE1"), QStringLiteral("Elm Cottage"), true, false);
    EXPECT_EQ(rows.Key(0), "BLANK3");
    EXPECT_EQ(report.BlankRowCount(), 3);
}

// Runs three builds on one report: a failure in the filters, a success, and a failure in the rows.
// Each failure must put the frame back into a state from which Display can be called again.
TEST_F(FrameTest, DisplayLoadsFiltersOnceAndAFailureEndsInPluginError)
{
    FrameReport report;
    report.failFilters = true;
    report.Display();
    // An assertion, because the two entries are read by index next. Two events also mean that
    // neither a resize nor a completion was reported.
    ASSERT_EQ(report.events.size(), 2);
    EXPECT_EQ(report.events[0], "busy");
    EXPECT_EQ(report.events[1], "error 3021|No current record|Sub: Display|1");
    // The first show counts as done only after the filters have loaded, so the next Display tries
    // them again. The loading flag must be cleared even on failure.
    EXPECT_TRUE(report.IsFirstShow());
    EXPECT_FALSE(report.IsLoading());
    EXPECT_FALSE(report.lvwReport()->isVisibleTo(&report));

    report.failFilters = false;
    report.rows = 3;
    report.events.clear();
    report.Display();
    // One failed load and one good one make 2; the third build below leaves the number alone.
    EXPECT_EQ(report.filterLoads, 2);
    EXPECT_TRUE(report.loadingWhileFilling);
    EXPECT_FALSE(report.IsFirstShow());
    EXPECT_FALSE(report.FilterEventsIgnored());
    EXPECT_EQ(report.events.last(), "complete");

    report.failBuild = true;
    report.events.clear();
    report.Display();
    EXPECT_EQ(report.filterLoads, 2);
    EXPECT_EQ(report.events, QStringList({"busy", "error 13|Type mismatch|Sub: Display|1"}));
    // The build had added three rows before it failed, and the list is hidden so that a half-built
    // report does not show.
    EXPECT_FALSE(report.lvwReport()->isVisibleTo(&report));
}

TEST_F(FrameTest, ShowingTheControlReportsItsSize)
{
    // Display is not called here: showing the control alone reports its own size, whereas a build
    // reports the height of the list.
    FrameReport report;
    report.resize(qm::twipsToPixelsX(10935), qm::twipsToPixelsY(8445));
    report.show();
    ASSERT_FALSE(report.events.isEmpty());
    // The expected size is worked out from the widget's real pixels, because converting twips to
    // whole pixels and back need not give 8445 again. Only the last event is compared, as earlier
    // ones may carry other sizes.
    EXPECT_EQ(report.events.last(), QStringLiteral("resize %1").arg(std::lround(qm::pixelsToTwipsY(report.height()))));
    EXPECT_EQ(report.lastWidth, std::lround(qm::pixelsToTwipsX(report.width())));
}

TEST_F(FrameTest, TheRowModelKeepsUniqueKeysAndItsOrderWhateverTheHeaderClick)
{
    FrameReport report;
    report.rows = 3;
    report.resize(800, 600);
    report.show();
    report.Display();
    ReportRowModel& rows = *report.Rows();
    // Turns an error into its number and gives 0 when nothing was raised. The 0 is a long because
    // both returns of a lambda without a declared type must agree.
    auto raised = [&](const std::function<void()>& f) {
        try {
            f();
        } catch (const qm::QmError& e) {
            return e.number();
        }
        return 0L;
    };
    // A duplicate key and an empty key raise the same number; an unknown column and a row out of
    // range share the other.
    EXPECT_EQ(raised([&] { rows.AddRow(QStringLiteral("ROW2"), QString()); }), 35602);
    EXPECT_EQ(raised([&] { rows.AddRow(QString(), QString()); }), 35602);
    EXPECT_EQ(raised([&] { rows.SetText(0, QStringLiteral("NOPE"), QString()); }), 35601);
    EXPECT_EQ(raised([&] { rows.SetText(99, QStringLiteral("TASK"), QString()); }), 35601);
    EXPECT_EQ(rows.Find(QStringLiteral("ROW3")), 2);
    // Column keys are found whatever their case.
    EXPECT_EQ(rows.ColumnIndex(QStringLiteral("due")), 2);

    // Cells by column key, as the views read them.
    rows.SetText(2, QStringLiteral("DUE"), QStringLiteral("05 Mar 2004"));
    rows.SetBold(2, QStringLiteral("DUE"), true);
    // The low byte is red, so 0x80 reads back as a dark red of 128, 0, 0.
    rows.SetColour(2, QStringLiteral("DUE"), 0x80);
    const QModelIndex due = rows.index(2, 2);
    EXPECT_EQ(due.data().toString(), "05 Mar 2004");
    EXPECT_TRUE(due.data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(due.data(Qt::ForegroundRole).value<QColor>(), QColor(128, 0, 0));
    EXPECT_EQ(due.data(ReportRowModel::KeyRole).toString(), "ROW3");
    EXPECT_TRUE(rows.headerData(2, Qt::Horizontal, Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    // Rows added during a rebuild reach the views together.
    rows.Clear();
    // The texts run against the alphabet on purpose: a sort on the first column would swap the two
    // rows and be noticed.
    rows.AddRow(QStringLiteral("A1"), QStringLiteral("z"));
    rows.AddRow(QStringLiteral("A2"), QStringLiteral("a"));
    EXPECT_EQ(rows.rowCount(), 0);
    rows.Publish();
    EXPECT_EQ(rows.rowCount(), 2);

    QHeaderView* header = report.lvwReport()->header();
    // The click goes to the header's viewport, which receives the mouse events, five pixels inside
    // the first section and so clear of the edge used for resizing.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(header->sectionViewportPosition(0) + 5, header->height() / 2));
    EXPECT_EQ(rows.Keys(), QStringList({"A1", "A2"}));
    // Checks the model that the view itself uses as well, in case the order were changed between
    // the row model and the display.
    EXPECT_EQ(report.lvwReport()->model()->index(0, 0).data().toString(), "z");
}

using ComboTest = qm::test::QmDataTest;

TEST_F(ComboTest, FilterCombosPassTheirFailureOnAndKeepTheirEntries)
{
    QComboBox combo;
    // A return of 0 means success. Each entry carries its stored value as item data beside the
    // text.
    EXPECT_EQ(LoadLookupItems(db, &combo, 7), 0);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "Low");
    EXPECT_EQ(combo.itemData(2).toInt(), 3);

    long number = 0;
    // The table does not exist, so the query fails. The error must reach the caller with the three
    // earlier entries still in place, which means the combo may not be emptied before the query
    // has succeeded.
    try {
        LoadComboFromSQL(db, &combo, QStringLiteral("SELECT PropertyID, PropertyName FROM tblNoSuch"),
                         QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    } catch (const qm::QmError& e) {
        number = e.number();
    }
    EXPECT_NE(number, 0);
    EXPECT_EQ(combo.count(), 3);
    // The failure is left to the caller to report: no dialog appears, and the loader's own message
    // is not in the log.
    EXPECT_EQ(dialogs->count(), 0);
    EXPECT_FALSE(errorLogLines().join('\n').contains("A problem occurred getting LUT"));

    ASSERT_GT(db.AddRecord({"PropertyName"}, {"Elm Cottage"}, "tblProperties", "PropertyID"), 0);
    // The name is bound to the question mark in the query, and the final true appends to the list
    // instead of replacing it: 3 entries become 4, with the new one last.
    EXPECT_EQ(LoadComboFromSQL(db, &combo, QStringLiteral("SELECT PropertyID, PropertyName FROM tblProperties WHERE PropertyName=?"),
                               QStringLiteral("PropertyName"), QStringLiteral("PropertyID"), {"Elm Cottage"}, true),
              0);
    EXPECT_EQ(combo.count(), 4);
    EXPECT_EQ(combo.itemText(3), "Elm Cottage");
}

} // namespace
} // namespace qm::reports::test

#include "test_reportframe.moc"

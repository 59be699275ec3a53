// The price history (see histprice.h).
#include "histprice.h"

#include "chartprint.h"
#include "charts/qmchart.h"
#include "clsadoaccess.h"
#include "clsexchangerates.h"
#include "controls/datepicker.h"
#include "controls/vbutranstextbox.h"
#include "dialogseam.h"
#include "errorlog.h"
#include "lists/listroutines.h"
#include "oledate.h"
#include "printing/cprintchart.h"
#include "reportcombos.h"
#include "chartformat.h"
#include "qmglobal.h"
#include "visual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace qm::reports;

namespace {

// Charts the valuations of one property or asset. LoadFilters fills the two lists with nothing
// chosen; picking an entry or a date, or calling Navigate, asks Display for a redraw. BuildReport
// finds the holding's transaction account, reads that account's valuations in date order and hands
// them to the chart. It hides the chart first and shows it again only once there are at least two
// valuations, so an early return leaves the "No data" message in view. PrintControl prints
// whichever of the two is showing.
constexpr int kValuation = 6;

QString shortDate(const QDate& day)
{
    return QLocale().toString(day, QLocale::ShortFormat);
}

} // namespace

HistPrice::HistPrice(QWidget* parent)
    : ReportControl(parent, 10935, 8445)
{
    setObjectName(QStringLiteral("HistPrice"));
    MakeTitle(QStringLiteral("Price History"));
    auto* intro = new QLabel(QStringLiteral("The price history of your holdings is shown below. To add date restriction "
                                            "enter a date in the date filter fields below."),
                             TopArea());
    intro->setWordWrap(true);
    Top()->addWidget(intro);

    auto* item = new QHBoxLayout;
    item->setSpacing(8);
    item->addWidget(new QLabel(QStringLiteral("Item:"), TopArea()));
    const char* captions[] = {"Property", "Asset"};
    for (int i = 0; i < 2; ++i) {
        m_options[i] = new QRadioButton(QString::fromLatin1(captions[i]), TopArea());
        // Both buttons share this object name, so the Index property is what tells them apart: 0
        // for Property, 1 for Asset.
        m_options[i]->setObjectName(QStringLiteral("optItem1"));
        m_options[i]->setProperty("Index", i);
        item->addWidget(m_options[i]);
        // The clicked signal comes from the user's action and not from setChecked, so code that
        // checks a button must call showList itself, as Navigate does.
        connect(m_options[i], &QRadioButton::clicked, this, [this, i] { showList(i); });
    }
    // Safe to do before the lists exist, because setChecked does not emit clicked and so showList
    // does not run on null pointers.
    m_options[0]->setChecked(true);
    m_properties = new QComboBox(TopArea());
    m_properties->setObjectName(QStringLiteral("cmbProperty"));
    m_assets = new QComboBox(TopArea());
    m_assets->setObjectName(QStringLiteral("cmbAsset"));
    for (QComboBox* list : {m_properties, m_assets}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        list->setMinimumContentsLength(24);
        item->addWidget(list);
        connect(list, &QComboBox::currentIndexChanged, this, [this] {
            // Lets the lists be filled or reset without a redraw for each change while filter
            // events are ignored.
            if (!FilterEventsIgnored())
                Display();
        });
    }
    // Matches the Property option checked above; from here on showList keeps the visible list and
    // the option in step.
    m_assets->hide();
    item->addStretch(1);
    item->addWidget(MakePrintLink(TopArea()));
    Top()->addLayout(item);

    auto* dates = new QHBoxLayout;
    dates->setSpacing(8);
    dates->addWidget(new QLabel(QStringLiteral("From:"), TopArea()));
    m_from = qm::NewDatePicker(TopArea());
    m_from->setObjectName(QStringLiteral("dtFrom"));
    dates->addWidget(m_from);
    dates->addWidget(new QLabel(QStringLiteral("To:"), TopArea()));
    m_to = qm::NewDatePicker(TopArea());
    m_to->setObjectName(QStringLiteral("dtTo"));
    dates->addWidget(m_to);
    for (QDateTimeEdit* picker : {m_from, m_to})
        qm::OnDateTaken(picker, this, [this] {
            if (!FilterEventsIgnored())
                Display();
        });
    m_regression = new QCheckBox(QStringLiteral("Show trend line"), TopArea());
    m_regression->setObjectName(QStringLiteral("chkRegression"));
    m_regression->setToolTip(QStringLiteral("Show/hide straight-line trend"));
    m_regression->setChecked(true);
    dates->addWidget(m_regression);
    dates->addStretch(1);
    Top()->addLayout(dates);

    // The chart over the message that shows whenever the chart is hidden.
    auto* chartArea = new QWidget(TopArea());
    chartArea->setObjectName(QStringLiteral("fraChart"));
    // 5400 twips are 3.75 inches at 1440 to the inch, which is 360 pixels at 96 dots per inch.
    chartArea->setFixedHeight(qm::twipsToPixelsY(5400));
    auto* stack = new QGridLayout(chartArea);
    stack->setContentsMargins(0, 0, 0, 0);
    m_noData = new QLabel(QStringLiteral("No data to display!"), chartArea);
    m_noData->setObjectName(QStringLiteral("lblNoData"));
    m_noData->setAlignment(Qt::AlignCenter);
    // The label and the chart share cell 0,0. The chart is created later and so lies on top;
    // hiding it uncovers the label.
    stack->addWidget(m_noData, 0, 0);
    m_chart = new qm::QmChart(chartArea);
    m_chart->setObjectName(QStringLiteral("chtPrice"));
    m_chart->SetTrendLine(true);
    // The tip reads the labels and m_chartCurrency when it is asked for, so it follows the holding
    // last drawn without being set again.
    m_chart->SetPointTip([this](int, int row, double value) {
        return m_chart->RowLabels().value(row) + QStringLiteral(": ") + FormatInCurrency(value, m_chartCurrency, 0);
    });
    stack->addWidget(m_chart, 0, 0);
    m_chart->hide();
    Top()->addWidget(chartArea);

    // The trend line follows the box at once; the data stay as they are.
    connect(m_regression, &QCheckBox::toggled, this, [this](bool on) { m_chart->SetTrendLine(on); });
}

// The option decides which list counts, not which list is visible. BuildReport and PrintControl
// both go through here or test the same button.
QComboBox* HistPrice::chosenList() const
{
    return m_options[0]->isChecked() ? m_properties : m_assets;
}

// Changes visibility only: each list keeps its own chosen entry, and nothing is redrawn.
void HistPrice::showList(int option)
{
    m_properties->setVisible(option == 0);
    m_assets->setVisible(option == 1);
}

void HistPrice::LoadFilters()
{
    LoadComboFromSQL(Db(), m_assets, QStringLiteral("SELECT AssetName,AssetID FROM tblAssets"), QStringLiteral("AssetName"),
                     QStringLiteral("AssetID"));
    LoadComboFromSQL(Db(), m_properties, QStringLiteral("SELECT PropertyName,PropertyID FROM tblProperties"),
                     QStringLiteral("PropertyName"), QStringLiteral("PropertyID"));
    // Clears any entry selected by the loading, so BuildReport stops at its first check until the
    // user or Navigate chooses a holding.
    m_assets->setCurrentIndex(-1);
    m_properties->setCurrentIndex(-1);
}

void HistPrice::Navigate(int ID, const QString& IType)
{
    const bool property = IType == QLatin1String("PROP");
    // The option must be set before the list's index: changing the index can call Display at once,
    // and BuildReport takes the holding from the list that the option selects.
    m_options[property ? 0 : 1]->setChecked(true);
    showList(property ? 0 : 1);
    QComboBox* list = property ? m_properties : m_assets;
    const int entry = FindComboItemData(list, ID);
    // Kept from before the change because Qt emits currentIndexChanged only when the index
    // differs. If entry 3 is already current, setting 3 again emits nothing, and the check below
    // has to draw.
    const int before = list->currentIndex();
    list->setCurrentIndex(entry);
    // Choosing the entry shown already draws it all the same.
    if (entry == before && entry >= 0)
        Display();
}

// Each way of failing ends up as text in one string, and a single message is shown after the try
// block. The caller gets 0 both for a failure and for a holding without an account, so it needs
// only one test.
int HistPrice::GetAssetTransactionAccount(const QString& AssType, int AssID, const QString& DBName, const QString& DBPath,
                                          const QString& /*UID*/, const QString& /*Pwd*/)
{
    const bool property = AssType == QLatin1String("PROP");
    QString failure;
    int account = 0;
    try {
        clsADOAccess& db = Db();
        // The error text is read back below if the command fails; clearing it first keeps an
        // earlier error from being reported as this one.
        ClearCurrentError();
        // A holding that is not there has no account; a look-up that cannot run is a failure.
        if (db.RunCommand(property ? QStringLiteral("SELECT TransactionAccountID FROM tblProperties WHERE PropertyID=?")
                                   : QStringLiteral("SELECT TransactionAccountID FROM tblAssets WHERE AssetID=?"),
                          {AssID}, DBName, DBPath) != clsADOAccess::Done ||
            !db.RecordSet() || !db.RecordSet()->isOpen()) {
            failure = CurrentError().description;
            if (failure.isEmpty())
                failure = QStringLiteral("The data file could not be read");
        } else {
            clsRecordset& rs = *db.RecordSet();
            if (rs.RecordCount() > 0) {
                const QVariant v = rs.value(0, 0);
                // An empty account field counts as no account, the same result as a missing row.
                account = v.isNull() ? 0 : v.toInt();
            }
            rs.Close();
        }
    } catch (const qm::QmError& e) {
        failure = e.description();
    }
    if (!failure.isEmpty()) {
        qm::DialogSeam::message(this, qm::kProductTitle, QStringLiteral("Transaction Account lookup failed: ") + failure);
        return 0;
    }
    return account;
}

void HistPrice::BuildReport()
{
    QComboBox* list = chosenList();
    // Leaves before the title or the chart is touched, so with nothing chosen the page stays as it
    // was.
    if (list->currentIndex() < 0)
        return;
    lblTitle()->setText(QStringLiteral("Price History for ") + list->currentText());

    // Hidden first, then held: a widget hidden while it does not repaint leaves its last picture on the
    // screen, so the message beneath it would never show.
    m_chart->hide();
    m_chart->SetRepaint(false);
    // Lets the hidden chart disappear from the screen before the queries start. User input is held
    // back, so a click on another entry cannot start a second drawing in the middle of this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    clsADOAccess& db = Db();
    const int account = GetAssetTransactionAccount(m_options[0]->isChecked() ? QStringLiteral("PROP") : QStringLiteral("ASSE"),
                                                   list->currentData(kItemDataRole).toInt(), db.FileName(), db.FilePath());
    // Undone here, before the account is tested, because the return below would otherwise leave
    // the chart held.
    m_chart->SetRepaint(true);
    if (account <= 0)
        return;

    QString sql = QStringLiteral("SELECT TransactionDate,Amount FROM tblTransactions WHERE AccountID=? AND Type=?");
    // The values are bound by position, so each condition added below must append its "?" and its
    // value together. With both dates set the order is account, type, from, to.
    QVariantList params{account, kValuation};
    // Both bounds take the pickers' full value, time of day included.
    if (qm::PickerHasDate(m_from)) {
        sql += QStringLiteral(" AND TransactionDate>=?");
        params << qm::toOleDate(m_from->dateTime());
    }
    if (qm::PickerHasDate(m_to)) {
        sql += QStringLiteral(" AND TransactionDate<=?");
        params << qm::toOleDate(m_to->dateTime());
    }
    sql += QStringLiteral(" ORDER BY TransactionDate");
    if (db.RunCommand(sql, params) != clsADOAccess::Done || !db.RecordSet() || !db.RecordSet()->isOpen()) {
        const CurrentErrorRecord error = CurrentError();
        // Keeps the data file's own number and text where there are any; otherwise 102 and a
        // general text are used. The lines after this block rely on the recordset being open, so
        // they must not be reached after a failure.
        qm::RaiseError(error.number != 0 ? error.number : 102,
                       error.description.isEmpty() ? QStringLiteral("The data file could not be read") : error.description,
                       QStringLiteral("Display"));
    }
    clsRecordset& rs = *db.RecordSet();
    const int count = rs.RecordCount();
    // A single valuation gives no line to draw. The chart is still hidden at this point, so the
    // message stays.
    if (count < 2) {
        rs.Close();
        return;
    }
    QStringList labels;
    QList<QList<qm::QmChart::Cell>> rows;
    const int cDate = rs.FieldIndex(QStringLiteral("TransactionDate"));
    const int cAmount = rs.FieldIndex(QStringLiteral("Amount"));
    for (int r = 0; r < count; ++r) {
        // Labels and rows grow together, one of each per record, because the point tip looks up
        // the label by row number.
        labels << shortDate(qm::dateFromField(rs.value(r, cDate)).date());
        const QVariant amount = rs.value(r, cAmount);
        // A null amount becomes an empty cell instead of a zero, and its date still keeps its
        // place.
        rows << QList<qm::QmChart::Cell>{amount.isNull() ? qm::QmChart::Cell() : qm::QmChart::Cell(amount.toDouble())};
    }
    // The rows have been copied by now; the same db object runs the currency queries next.
    rs.Close();

    // Held while data, trend line and axis format change, so that the chart is not painted half
    // set up.
    m_chart->SetRepaint(false);
    m_chart->SetData(labels, rows);
    m_chart->SetTrendLine(m_regression->isChecked());

    // The currency of the holding that owns the account.
    m_chartCurrency = 0;
    const QString owners[] = {QStringLiteral("SELECT Currency FROM tblProperties WHERE TransactionAccountID=?"),
                              QStringLiteral("SELECT Currency FROM tblAssets WHERE TransactionAccountID=?"),
                              QStringLiteral("SELECT Currency FROM tblLoans WHERE TransactionAccountID=?")};
    // Tried in the order properties, assets, loans, and the first table with a matching row wins,
    // even if its currency is null, which gives 0. A query that fails is passed over.
    for (const QString& owner : owners) {
        if (db.RunCommand(owner, {account}) != clsADOAccess::Done || !db.RecordSet())
            continue;
        clsRecordset& found = *db.RecordSet();
        const bool has = found.RecordCount() > 0;
        if (has) {
            const QVariant currency = found.value(0, found.FieldIndex(QStringLiteral("Currency")));
            m_chartCurrency = currency.isNull() ? 0 : currency.toInt();
        }
        found.Close();
        if (has)
            break;
    }
    // Without exchange rates the axis format is left alone and the chart is still shown.
    if (clsExchangeRates* rates = Rates()) {
        try {
            SetChartCurrencyFormat(*rates, m_chart->chart(), 2, m_chartCurrency);
        } catch (const qm::QmError& e) {
            // A currency that is not loaded keeps the plain number format.
            LogError(e.number(), QStringLiteral("Price history: no axis format for currency %1 (%2)")
                                     .arg(m_chartCurrency)
                                     .arg(e.description()));
        }
    }
    m_chart->show();
    m_chart->SetRepaint(true);
}

int HistPrice::PrintControl()
{
    // The callback takes the holding, dates and chart from the controls as they stand when it
    // runs.
    return RunReportPrintJob(this, [this](qm::PrintCanvas& canvas) {
        CPrintChart chart(canvas);
        chart.setImageList(&ImageList1());
        // isHidden tells whether the chart itself was hidden. isVisible would also be false when a
        // parent window is not on screen, and would then print the message in place of the chart.
        chart.setControl(!m_chart->isHidden() ? static_cast<QWidget*>(m_chart) : static_cast<QWidget*>(m_noData));
        SetUpChartReportPage(chart.Page(), chart.Title());
        // With neither date set, the title for a holding called Flat 2 reads "Price history for
        // Flat 2: [all dates] to [all dates]".
        const QString from = qm::PickerHasDate(m_from) ? shortDate(m_from->date()) : QStringLiteral("[all dates]");
        const QString to = qm::PickerHasDate(m_to) ? QStringLiteral(" to ") + shortDate(m_to->date())
                                                   : QStringLiteral(" to [all dates]");
        chart.Title().setText(modPrintFunctions::CaptionToText(QStringLiteral("Price history for ") + chosenList()->currentText() +
                                                               QStringLiteral(": ") + from + to));
        return chart.PrintControl(false, nullptr, true);
    });
}

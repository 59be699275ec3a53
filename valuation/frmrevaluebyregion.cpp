// The dialog of a revaluation by region (see frmrevaluebyregion.h).
#include "frmrevaluebyregion.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

#include "clsadoaccess.h"
#include "dialogs/messagedialogs.h"
#include "lists/listroutines.h"
#include "lookups.h"

namespace {

// Asks where a revaluation by region gets its figures: from a download, or from one percentage
// typed for one region. The two radio buttons drive the form through optSource_Click, which
// enables the typed fields for the second choice alone. RefreshDropdowns fills the region and
// country lists. inputAccepted checks the typed entry, and TypedRegion later turns it into a
// clsRegion; both read the figure through readFigure, so they agree on its number format.
const QString kDateStampTip =
    QStringLiteral("This is the datestamp of the last download that was used. This prevents you using the same data twice by accident.");

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// The typed figure in the user's number format; false when it is not a number.
bool readFigure(const QString& text, double& value)
{
    bool ok = false;
    // QLocale returns 0 for text it cannot read, so value is 0 after a failure. The locale decides
    // the decimal mark: 2,5 is two and a half under a German locale.
    value = QLocale().toDouble(text.trimmed(), &ok);
    return ok;
}

} // namespace

frmRevalueByRegion::frmRevalueByRegion(QWidget* parent)
    : FlatButtonDialog(QStringLiteral("frmRevalueByRegion"), QStringLiteral("Revalue by Region"), parent)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xEF, 0xEF, 0xE7));
    setPalette(pal);
    auto* outer = new QVBoxLayout(this);

    auto* title = label(this, QStringLiteral("lblPageTitle"), QStringLiteral("Revalue by region"));
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    auto* head = new QHBoxLayout;
    auto* picture = label(this, QStringLiteral("imgDownload"), QString());
    picture->setPixmap(style()->standardIcon(QStyle::SP_ArrowDown).pixmap(32, 32));
    head->addWidget(picture);
    head->addWidget(title, 1);
    outer->addLayout(head);

    auto* explanation = label(this, QStringLiteral("Label2"),
                              QStringLiteral("Revalue all your properties by region. Either use the automated process to download and "
                                             "apply price inflation figures (selected countries only), or manually specify a value to "
                                             "apply to a region."));
    explanation->setWordWrap(true);
    explanation->setToolTip(kDateStampTip);
    outer->addWidget(explanation);
    m_lastDataDate = label(this, QStringLiteral("lblLastDataDate"), QString());
    m_lastDataDate->setToolTip(kDateStampTip);
    outer->addWidget(m_lastDataDate);

    const QString captions[2] = {QStringLiteral("Download regional price inflation data from the Quillmoor website"),
                                 QStringLiteral("Revalue a region using an estimate supplied by me")};
    for (int i = 0; i < 2; ++i) {
        m_source[i] = new QRadioButton(captions[i], this);
        m_source[i]->setObjectName(QStringLiteral("optSource"));
        // Both buttons carry the same object name, so this property is what tells them apart.
        m_source[i]->setProperty("Index", i);
        outer->addWidget(m_source[i]);
        connect(m_source[i], &QRadioButton::clicked, this, [this, i] { optSource_Click(i); });
        // toggled also covers changes made from code. The button being switched off reports too
        // and is ignored, so the handler runs for the new choice alone.
        connect(m_source[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optSource_Click(i);
        });
    }

    m_userSettings = new QGroupBox(QStringLiteral("What region should be revalued, and by what amount?"), this);
    m_userSettings->setObjectName(QStringLiteral("fraUserSettings"));
    auto* grid = new QGridLayout(m_userSettings);
    grid->addWidget(label(m_userSettings, QStringLiteral("lblRegion"), QStringLiteral("Region:")), 0, 0);
    m_region = new QComboBox(m_userSettings);
    m_region->setObjectName(QStringLiteral("cmbInputRegion"));
    m_region->setEditable(true);
    m_region->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(m_region, 0, 1, 1, 2);
    grid->addWidget(label(m_userSettings, QStringLiteral("lblCountry"), QStringLiteral("Country:")), 1, 0);
    m_country = new QComboBox(m_userSettings);
    m_country->setObjectName(QStringLiteral("cmbCountry"));
    grid->addWidget(m_country, 1, 1, 1, 2);
    grid->addWidget(label(m_userSettings, QStringLiteral("lblIncreaseBy"), QStringLiteral("Increase by:")), 2, 0);
    m_figure = new QLineEdit(m_userSettings);
    m_figure->setObjectName(QStringLiteral("txtInputDepreciator"));
    grid->addWidget(m_figure, 2, 1);
    grid->addWidget(label(m_userSettings, QStringLiteral("lblPercent"), QStringLiteral("%")), 2, 2);
    outer->addWidget(m_userSettings);
    outer->addWidget(makeButtons(true));

    // Checked only now that m_userSettings exists, since the toggled signal runs optSource_Click
    // at once and that handler uses the group box.
    m_source[0]->setChecked(true);
    optSource_Click(0);
    routeKeys();
}

void frmRevalueByRegion::optSource_Click(int Index)
{
    // Boldness follows the buttons' real state rather than Index, so one pass also puts right the
    // font of the button just switched off.
    for (int i = 0; i < 2; ++i) {
        QFont f = m_source[i]->font();
        f.setBold(m_source[i]->isChecked());
        m_source[i]->setFont(f);
    }
    // Both conditions must hold, so a call with 1 while the download is chosen leaves the typed
    // fields disabled.
    m_userSettings->setEnabled(Index == 1 && m_source[1]->isChecked());
}

void frmRevalueByRegion::setLastDataDate(const QDate& date)
{
    // An invalid date stands for no earlier download and gets its own sentence; the month name
    // follows the user's locale.
    m_lastDataDate->setText(date.isValid() ? QStringLiteral("Last downloaded data was dated ") +
                                                 QLocale().toString(date, QStringLiteral("dd MMM yyyy"))
                                           : QStringLiteral("No downloads have ever been used before"));
}

void frmRevalueByRegion::RefreshDropdowns()
{
    clsADOAccess* data = qobject_cast<clsADOAccess*>(mvarDBAccess());
    if (!data)
        return;
    // Each county once, whatever its letter case.
    FillComboFromLUT(data, m_region,
                     QStringLiteral("SELECT MIN(County) AS County, MIN(PropertyID) AS ID FROM tblProperties "
                                    "WHERE TRIM(COALESCE(County,''))<>'' GROUP BY County ORDER BY County"),
                     QStringLiteral("County"), QStringLiteral("ID"));
    // The list starts with no selection and an empty edit field, so the user has to name a region;
    // inputAccepted refuses an empty one.
    m_region->setCurrentIndex(-1);
    m_region->setEditText(QString());
    FillComboFromLUT(data, m_country, QStringLiteral("SELECT * from lutISOCountry ORDER BY Display"), QStringLiteral("Display"),
                     QStringLiteral("Value"));
    m_country->setCurrentIndex(m_country->count() > 1 ? 1 : -1);
}

int frmRevalueByRegion::SourceIndex() const
{
    return m_source[1]->isChecked() ? 1 : 0;
}

// Call this after inputAccepted has passed: the result of readFigure is not looked at here, and
// unreadable text would give a change of 0. A typed 5 becomes 0.05, and ReplyLine keeps its 0.
qm::valuation::clsRegion frmRevalueByRegion::TypedRegion() const
{
    qm::valuation::clsRegion region;
    double figure = 0;
    readFigure(m_figure->text(), figure);
    region.RegionInflation = figure / 100;
    // The text is taken rather than the item's ID, so a region typed by hand works like a listed
    // one; the ID in the list is merely that of one property in the county.
    region.RegionName = m_region->currentText();
    region.RegionCountry = QString::number(GetComboItemData(m_country));
    return region;
}

bool frmRevalueByRegion::inputAccepted()
{
    // With the download chosen the typed fields are disabled, and whatever they hold is not
    // checked.
    if (SourceIndex() != 1)
        return true;
    double figure = 0;
    const bool read = readFigure(m_figure->text(), figure);
    // The range is tested only on a number that was read. A typed 150 gives 1.5, above the highest
    // change of 1.0, and the returned reason becomes part of the message.
    const QString outOfRange = read ? qm::valuation::RefusedRegionChange(figure / 100) : QString();
    if (!read || !outOfRange.isEmpty()) {
        qm::MessageOK(QStringLiteral("Error"), read ? QStringLiteral("The inflation figure specified is invalid: ") + outOfRange + QLatin1Char('.')
                                                    : QStringLiteral("The inflation figure specified is invalid."));
        m_figure->setFocus();
        m_figure->selectAll();
        return false;
    }
    if (m_region->currentText().isEmpty()) {
        qm::MessageOK(QStringLiteral("Error"), QStringLiteral("You must enter a region to revalue."));
        m_region->setFocus();
        return false;
    }
    return true;
}

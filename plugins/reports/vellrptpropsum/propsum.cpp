// The property summary (see propsum.h).
#include "propsum.h"

#include "panels.h"
#include "pictureprint.h"
#include "propsumdata.h"
#include "reportcombos.h"

#include "clock.h"
#include "clsadoaccess.h"
#include "controls/vbutranstextbox.h"
#include "lists/listroutines.h"
#include "visual.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QStyle>

#include <cmath>

using namespace qm::reports;
using namespace qm::reports::propsum;

namespace {

// In twips, which at 96 dpi are 15 to a pixel, so the control starts 649 pixels wide.
constexpr double kDesignWidth = 9735;

struct Spot {
    double left, top, width, height;
};

// At its design place, never smaller than its text needs; `minLeft` pixels push it right of a neighbour.
void placeAt(QWidget* w, const Spot& s, int minLeft = 0)
{
    // The text's size hint can widen or heighten the design rectangle but never shrink it. At 96
    // dpi the property list's 840 twips give 56 pixels. A caption that keeps its 855 twips fills
    // pixels 0 to 56, so `minLeft` is 60 and the list starts there.
    w->setGeometry(std::max(qm::twipsToPixelsX(s.left), minLeft), qm::twipsToPixelsY(s.top),
                   std::max(qm::twipsToPixelsX(s.width), w->sizeHint().width()),
                   std::max(qm::twipsToPixelsY(s.height), w->sizeHint().height()));
}

} // namespace

// Creates every child widget before the final LayoutReport(), which uses them all without null
// checks. No data is read here; the list stays empty until the first Display().
PropSum::PropSum(QWidget* parent)
    : ReportControl(parent, kDesignWidth, kStartHeight)
{
    setObjectName(QStringLiteral("PropSum"));
    TopArea()->hide();

    m_title = new QLabel(QStringLiteral("Property Summary"), this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont(QStringLiteral("Tahoma"));
    titleFont.setPointSizeF(14.25);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    QPalette titlePal = m_title->palette();
    titlePal.setColor(QPalette::WindowText, qm::colorFromVb(0x800000));
    m_title->setPalette(titlePal);

    m_caption = new QLabel(QStringLiteral("Property:"), this);
    m_caption->setObjectName(QStringLiteral("Label2"));
    QLabel* caption = m_caption;
    m_property = new QComboBox(this);
    m_property->setObjectName(QStringLiteral("cmbProperty"));
    m_property->setEditable(false);
    caption->setBuddy(m_property);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(16, 16));
    m_print = MakePrintLink(this);

    m_start = new QLabel(QStringLiteral("Select a property to begin."), this);
    m_start->setObjectName(QStringLiteral("lblStart"));
    QFont startFont(QStringLiteral("Tahoma"));
    startFont.setPointSizeF(8.25);
    startFont.setBold(true);
    m_start->setFont(startFont);
    m_start->setPalette(titlePal);

    m_physical = new usrPhysical(this);
    m_history = new usrHProj(this);
    m_tenancy = new usrTen(this);
    m_journal = new usrJour(this);
    m_finance = new usrFinance(this);
    // Hidden explicitly so that showing the control does not bring up empty panels. Display()
    // shows each one once its Refresh has returned.
    for (SummaryPanel* panel : std::initializer_list<SummaryPanel*>{m_physical, m_history, m_tenancy, m_journal, m_finance})
        panel->hide();

    // A choice in the list (also of the entry already chosen) shows its summary.
    connect(m_property, &QComboBox::activated, this, [this] {
        // m_loading is set while Display() fills the list, so a choice signalled during the fill
        // does not start a second Display().
        if (!m_loading)
            Display();
    });
    LayoutReport();
}

void PropSum::LayoutReport()
{
    m_title->adjustSize();
    m_title->move(0, 0);
    placeAt(m_caption, {0, 480, 855, 255});
    placeAt(m_property, {840, 480, 2535, 315}, m_caption->geometry().right() + 4);
    // The print link keeps to the right edge, whole however wide its caption is, the picture beside it.
    m_print->adjustSize();
    // Measured from the right edge after adjustSize(), since the link's width depends on its
    // caption. With 96 dpi, a width of 649 and a link 60 wide, the link starts at 581 and the
    // picture at 581 - 16 - 8 = 557.
    const int printLeft = this->width() - m_print->width() - qm::twipsToPixelsX(120);
    m_print->move(printLeft, qm::twipsToPixelsY(600));
    m_picture->setGeometry(printLeft - 16 - qm::twipsToPixelsX(120), qm::twipsToPixelsY(600), 16, 16);
    m_start->adjustSize();
    m_start->move(qm::twipsToPixelsX(3840), qm::twipsToPixelsY(2280));
    const std::pair<SummaryPanel*, double> panels[] = {
        {m_physical, 960}, {m_history, 3480}, {m_tenancy, 7080}, {m_journal, 10560}, {m_finance, 12960}};
    // Only the top and the width are set; each panel keeps its own height. The tops are fixed, so
    // a panel that grows taller would run into the next one. The last starts at 12960, which
    // leaves it 1935 of the 14895 twips of the full height.
    for (const auto& [panel, top] : panels) {
        panel->setGeometry(0, qm::twipsToPixelsY(top), this->width(), panel->height());
    }
}

void PropSum::Display()
{
    emit PluginBusy();
    QList<SummaryPanel*> refreshed;
    try {
        // m_firstDisplay is cleared only after the list has loaded, so a failed load is tried
        // again by the next call.
        if (m_firstDisplay) {
            m_loading = true;
            LoadComboFromSQL(Db(), m_property, QString::fromLatin1(kPropertyListSql), QStringLiteral("PropertyName"),
                             QStringLiteral("PropertyID"));
            // A combo box selects its first entry when filled from empty; -1 undoes that, so no
            // property counts as chosen until the user picks one.
            m_property->setCurrentIndex(-1);
            m_loading = false;
            m_firstDisplay = false;
            emit TaskComplete();
            return;
        }
        if (m_property->currentIndex() < 0) {
            emit TaskComplete();
            return;
        }
        m_title->setText(QStringLiteral("Property Summary for ") + m_property->currentText());
        m_title->adjustSize();
        const int propertyId = m_property->currentData(kItemDataRole).toInt();
        clsADOAccess& db = Db();
        clsExchangeRates* rates = Rates();
        const int currency = BaseCurrency();
        m_history->Refresh(db, rates, currency, propertyId);
        // A panel joins `refreshed` only after its Refresh returned. If the tenancy panel raises,
        // history and physical details stay visible, while tenancy, journal and finance are hidden
        // by the handler.
        refreshed << m_history;
        m_history->show();
        m_physical->Refresh(db, propertyId);
        refreshed << m_physical;
        m_physical->show();
        m_tenancy->Refresh(db, rates, currency, propertyId);
        refreshed << m_tenancy;
        m_tenancy->show();
        m_journal->Refresh(db, rates, currency, propertyId);
        refreshed << m_journal;
        m_journal->show();
        m_finance->Refresh(db, rates, currency, propertyId);
        refreshed << m_finance;
        m_finance->show();
        m_start->hide();
    } catch (const std::exception& e) {
        // The exception may have come out of the list load, which would leave the flag set and
        // block every later choice.
        m_loading = false;
        // A QmError keeps its own number and description; any other standard exception is
        // converted to one first.
        const auto* raised = dynamic_cast<const qm::QmError*>(&e);
        const qm::QmError error = raised ? *raised : qm::ErrorFromException(e, QStringLiteral("Display"));
        // What was not refreshed for the titled property would show another property's figures.
        if (!m_firstDisplay)
            hidePanelsExcept(refreshed);
        emit PluginError(static_cast<int>(error.number()), error.description(), QStringLiteral("Sub: Display"), true);
        return;
    }
    emit TaskComplete();
    const int full = qm::twipsToPixelsY(kSummaryHeight);
    // Grows the control once: later summaries find the height already right and emit no Resize.
    // The host gets this signal after TaskComplete, with both sizes in twips and the height as
    // text.
    if (height() != full) {
        resize(width(), full);
        emit Resize(static_cast<int>(std::lround(qm::pixelsToTwipsX(width()))),
                    QString::number(std::lround(qm::pixelsToTwipsY(full))));
    }
}

void PropSum::hidePanelsExcept(const QList<SummaryPanel*>& keep)
{
    // An empty `keep` hides all five, as when the very first Refresh fails.
    for (SummaryPanel* panel : std::initializer_list<SummaryPanel*>{m_physical, m_history, m_tenancy, m_journal, m_finance})
        if (!keep.contains(panel))
            panel->hide();
}

// Uses the title as it stands on screen, so before any summary it prints without a property name.
// The date is today's by qm::Clock, not the day the figures were read.
int PropSum::PrintControl()
{
    return PrintTitledPicture(this, m_title->text() + QStringLiteral(" as at ") +
                                        QLocale().toString(qm::Clock::today(), QLocale::LongFormat),
                              QStringLiteral("PropSum"));
}

// Side bars drawn in twips (see sidebarlook.h).
#include "analysis/sidebarlook.h"

#include "sections/sectionpage.h"
#include "visual.h"

#include <QFrame>
#include <QFontMetrics>
#include <QLabel>
#include <algorithm>

namespace qm::sidebar {

namespace {
const char* const kTop = "qmTopTwips";
constexpr int kHeaderHeightTwips = 255;
constexpr int kLinkGapTwips = 150;
} // namespace

QLabel* MakeBackdrop(qm::shell::NavBarForm* bar, long colour)
{
    QLabel* backdrop = bar->AddBackdrop();
    backdrop->setScaledContents(true);
    backdrop->setFrameShape(QFrame::Box);
    backdrop->setAutoFillBackground(true);
    QPalette p = backdrop->palette();
    p.setColor(QPalette::Window, qm::colorFromVb(colour));
    backdrop->setPalette(p);
    return backdrop;
}

QLabel* MakeSectionHeader(qm::shell::NavBarForm* bar, const QString& name, int index, const QString& caption, int topTwips)
{
    // The band and its line share the header's colour.
    QLabel* header = bar->AddHeading(caption, 0xFF8080);
    header->setObjectName(name);
    if (index >= 0)
        header->setProperty("Index", index);
    header->setProperty(kTop, topTwips);
    header->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return header;
}

QLabel* AddPlacedLink(qm::shell::NavBarForm* bar, const QString& caption, int topTwips)
{
    QLabel* link = bar->AddActionLink(caption);
    link->setProperty("Index", int(bar->lblSideBarActions().size()) - 1);
    link->setProperty(kTop, topTwips);
    link->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return link;
}

void SizeSideBar(qm::shell::NavBarForm* bar, int heightTwips)
{
    bar->setFixedWidth(qm::twipsToPixelsX(2205));
    bar->resize(bar->width(), qm::twipsToPixelsY(heightTwips));
}

void LayOutPlacedBar(qm::shell::NavBarForm* bar, QWidget* backdrop, const QList<QWidget*>& headers)
{
    const int w = bar->width();
    if (backdrop) {
        backdrop->setGeometry(0, 0, w, bar->height());
        backdrop->lower();
    }
    // Headers and links from the top down, each at its top in twips. A link too long for the bar wraps onto a
    // second line (still right-aligned), and whatever lies below it moves down by the lines it added.
    QList<QWidget*> items = headers;
    for (QLabel* link : bar->lblSideBarActions())
        if (link->property(kTop).isValid())
            items << link;
    std::stable_sort(items.begin(), items.end(),
                     [](const QWidget* a, const QWidget* b) { return a->property(kTop).toInt() < b->property(kTop).toInt(); });
    const int right = w - qm::twipsToPixelsX(kLinkGapTwips);
    const int room = std::max(1, right - qm::twipsToPixelsX(kLinkGapTwips));
    int extra = 0;
    for (QWidget* item : std::as_const(items)) {
        const int top = qm::twipsToPixelsY(item->property(kTop).toInt()) + extra;
        auto* link = qobject_cast<QLabel*>(item);
        if (headers.contains(item) || !link) {
            item->setGeometry(0, top, w, qm::twipsToPixelsY(kHeaderHeightTwips));
            continue;
        }
        link->setWordWrap(false);
        const QSize line = link->sizeHint();
        if (line.width() <= room) {
            link->setGeometry(right - line.width(), top, line.width(), line.height());
            continue;
        }
        link->setWordWrap(true);
        const int height = link->heightForWidth(room);
        link->setGeometry(right - room, top, room, height);
        if (!link->isHidden())
            extra += height - line.height();
    }
}

int PlacedSideBar::NeededWidth() const
{
    // A header's text on its band, or a link's longest word with the gaps either side (a longer link wraps).
    int need = 0;
    for (const QWidget* header : m_sections)
        need = std::max(need, header->sizeHint().width());
    const int gaps = qm::twipsToPixelsX(kLinkGapTwips) * 2;
    for (const QLabel* link : const_cast<PlacedSideBar*>(this)->lblSideBarActions()) {
        if (link->isHidden() || !link->property(kTop).isValid())
            continue;
        const QFontMetrics fm(link->font());
        for (const QString& word : link->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            need = std::max(need, fm.horizontalAdvance(word) + gaps);
    }
    return need;
}

void PlacedSideBar::resizeEvent(QResizeEvent* event)
{
    NavBarForm::resizeEvent(event);
    LayOutPlacedBar(this, m_backdrop, m_sections);
}

} // namespace qm::sidebar

// Side-bar link highlighting and switching (see sidebarlinks.h).
#include "sidebarlinks.h"

#include "sections/sectionpage.h"
#include "visual.h"

#include <QCursor>
#include <QLabel>

namespace qm::shell {

namespace {

// Recolours and underlines the side bars' text links as the pointer moves over them.
// HoverSideBarLinks turns the pointer into the side bar's coordinates and passes both link lists
// to hoverLinks, which compares it with each label's rectangle. No hover state is stored: the
// label's own palette and font are read back through LinkColour to see what has to change.
void setColour(QLabel* label, long vb)
{
    QPalette pal = label->palette();
    // Without a colour group this sets the role for all groups, so a disabled label shows this
    // colour and not the style's grey.
    pal.setColor(QPalette::WindowText, qm::colorFromVb(vb));
    label->setPalette(pal);
}

void setUnderline(QLabel* label, bool on)
{
    QFont f = label->font();
    if (f.underline() == on)
        return;
    f.setUnderline(on);
    label->setFont(f);
}

void hoverLinks(const QList<QLabel*>& links, const QPoint& p)
{
    for (QLabel* label : links) {
        if (!label || !label->isEnabled())
            continue; // a disabled link keeps its look
        // QRect::right() is left + width - 1, hence the sums: with left 10 and width 50, x = 60 is
        // inside and 61 outside.
        const QRect r = label->geometry();
        // The right and bottom edges count as inside, as the left and top ones do.
        const bool outside = p.x() < r.left() || p.x() > r.left() + r.width() || p.y() < r.top() ||
                             p.y() > r.top() + r.height();
        const long want = outside ? kLinkColour : kLinkHoverColour;
        if (LinkColour(label) != want)
            setColour(label, want);
        setUnderline(label, !outside);
    }
}

} // namespace

long LinkColour(const QLabel* Label)
{
    return Label ? qm::colorToVb(Label->palette().color(QPalette::WindowText)) : 0;
}

void SetActionLinkEnabled(NavBarForm* Bar, int Index, bool Enabled)
{
    if (Bar && Index >= 0 && Index < Bar->lblSideBarActions().size())
        SetLinkEnabled(Bar->lblSideBarActions().at(Index), Enabled ? 1 : 0);
}

void SetLinkEnabled(QLabel* Label, long Enabled)
{
    if (!Label)
        return;
    if (Enabled != 0) {
        Label->setEnabled(true);
        setColour(Label, kLinkColour);
    } else {
        setColour(Label, kLinkDisabledColour);
        Label->setEnabled(false);
    }
}

void HoverSideBarLinks(NavBarForm* Form, const QPoint& pointer)
{
    if (!Form)
        return;
    hoverLinks(Form->lblSideBarActions(), pointer);
    hoverLinks(Form->lblSideBarViewActions(), pointer);
}

void HoverSideBarLinks(NavBarForm* Form)
{
    if (!Form || !Form->isVisible())
        return;
    HoverSideBarLinks(Form, Form->mapFromGlobal(QCursor::pos()));
}

} // namespace qm::shell

// The look of the section's small tool windows (see toolwindowlook.h).
#include "toolwindowlook.h"

#include "visual.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qm::properties {

void PaintToolWindow(QWidget* window)
{
    // A plain child widget does not paint its palette's backdrop unless this is set.
    window->setAutoFillBackground(true);
    QPalette pal = window->palette();
    // Colours in this notation hold blue in the highest byte, so this is red EF, green EF, blue
    // E7.
    pal.setColor(QPalette::Window, qm::colorFromVb(0xE7EFEF));
    window->setPalette(pal);
}

// Call this before the window has a layout, since a widget takes only one. The labels belong to
// the window and go with it.
QVBoxLayout* AddToolWindowHeading(QWidget* window, const QString& title, const QString& intro)
{
    auto* root = new QVBoxLayout(window);
    root->setContentsMargins(8, 6, 8, 6);
    auto* heading = new QLabel(title, window);
    heading->setObjectName(QStringLiteral("lblTitle"));
    QFont tf = heading->font();
    tf.setPointSizeF(14.25);
    tf.setBold(true);
    heading->setFont(tf);
    QPalette tp = heading->palette();
    tp.setColor(QPalette::WindowText, qm::colorFromVb(0x800000));
    heading->setPalette(tp);
    root->addWidget(heading);
    root->addWidget(new QLabel(intro, window));
    return root;
}

} // namespace qm::properties

// The style's standard pictures, read once (see stylepictures.h).
#include "stylepictures.h"

#include <QPixmapCache>
#include <QWidget>

namespace qm::shell {

// Looks the picture up in QPixmapCache under a key of style name, picture number and size, and
// asks the style again when the cache has none or has dropped it.
QPixmap StylePicture(const QWidget* widget, QStyle::StandardPixmap which, int size)
{
    QStyle* style = widget->style();
    const QString key = QStringLiteral("qm-style-picture-%1-%2-%3").arg(style->name()).arg(int(which)).arg(size);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = style->standardIcon(which).pixmap(size, size);
        QPixmapCache::insert(key, picture);
    }
    return picture;
}

} // namespace qm::shell

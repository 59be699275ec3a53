// The real program as a user meets it: started in-process on a copy of the staged sample file, its main
// window shown (offscreen) at a given size, worked with the mouse and the keyboard, and one check that a
// window shows whole.
//
//   class MyTest : public qm::test::RealWindowTest {};
//   TEST_F(MyTest, Something)
//   {
//       startProgram({1024, 700});              // the sample data as Data/qm.mdb; startProgram(size, file) for another
//       clickToolbar("Contacts");               // a toolbar button by its caption
//       clickSideBarLink("Add new contact");     // a link (or tree item) of the side bar on show, by its text
//       clickGallery("Compare loans");           // a link, button or list item of the page on show, by its text
//       clickOn(main()->findChild<QWidget*>("cmdEnter"));   // any control, where the user would click it
//       chooseWithMouse(combo, "Flat A");       // a drop-down list opened on its arrow, the entry clicked
//       clickMenu("mnuView", "mnuViewCalculator"); // a menu opened on the menu bar, its command clicked
//       typeKeys("Smith"); pressKey(Qt::Key_Return);        // keys to the focused widget (an open menu's, when one is)
//       turnWheel(page(), {100, 200}, -1);      // the mouse wheel one notch towards the user, the pointer there
//       EXPECT_SHOWS_WHOLE();                    // the main window; EXPECT_THAT(ShowsWholeFaults(w), IsEmpty()) for another window
//       keepPicture(main(), "contacts");         // with QM_TEST_SHOTS=<folder>, a picture to look at
//   }
//
// A click lands where the pointer is: a control lying under another one (a side bar over a page) fails the
// test, naming what covers it. Dialogs go through the dialog seam (`dialogs`, as in every test).
//
// The check "shows whole" (ShowsWholeFaults, MainWindowFaults) looks at every control the user can see:
//   - the side bar and the page do not overlap and the page lies inside the main window's client area;
//   - a label (also the caption of a flat button or a link) has room for its text as the font measures it,
//     wrapped or not, is not cut by the window or a frame it lies in (what a scroll area, or a container with
//     the dynamic property "qmScrolledArea", can scroll into view counts as shown), and no other control or
//     text lies over part of its text (a control lying over all of it hides it: that label is not looked at);
//   - a button, tick box or option has room for its caption; a group box for its title; an input box is no
//     narrower than its least width, no lower than its font's height and its frame, and a list box shows its
//     chosen item whole; every tab of a tab bar shows whole inside the bar; every shown column of a list has
//     room for its heading.
// Each fault is one line naming the control by its object names from the window down.
#pragma once
#include "qmtest.h"

#include "home/datareports.h" // frmuserreports.h needs its report type whole
#include "home/frmuserreports.h"
#include "mainwindow/frmmain.h"
#include "passwordhash.h"
#include "registry.h"
#include "settings/commandline.h"
#include "startup.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionViewItem>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QWheelEvent>
#include <QWindow>
#include <QtTest/qtestspontaneevent.h>
#include <gmock/gmock.h>

namespace qm::test {

// ---------------------------------------------------------------------------------------------------------
// The check

namespace realwindow {

// "frmMain/MDIClient/frmUserContacts/lblName" (class names stand in for empty object names).
inline QString WidgetPath(const QWidget* w)
{
    QStringList parts;
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        QString name = p->objectName();
        if (name.isEmpty())
            name = QString::fromLatin1(p->metaObject()->className());
        const QVariant index = p->property("Index");
        if (index.isValid())
            name += QStringLiteral("(%1)").arg(index.toInt());
        parts.prepend(name);
        if (p->isWindow())
            break;
    }
    return parts.join(QLatin1Char('/'));
}

// The rectangle of a widget in its window's coordinates.
inline QRect InWindow(const QWidget* w, const QRect& r)
{
    return QRect(w->mapTo(w->window(), r.topLeft()), r.size());
}

// The part of the widget's rectangle (window coordinates) that its parents let through. Inside a scroll
// area, or a container a page scrolls itself (dynamic property "qmScrolledArea"), what lies out of sight can
// be scrolled into view, so clipping stops there.
inline QRect VisibleInWindow(const QWidget* w)
{
    QRect visible = InWindow(w, w->rect());
    for (const QWidget* p = w->parentWidget(); p && !w->isWindow(); p = p->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport() == p)
            break;
        if (p->property("qmScrolledArea").toBool())
            break;
        visible &= InWindow(p, p->rect());
        if (p->isWindow())
            break;
    }
    return visible;
}

// A caption as drawn: "&&" shows "&", a single "&" marks the next letter.
inline QString DrawnCaption(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// Widgets that hide what lies under them: inputs, buttons, lists, toolbars and anything that paints its background.
inline bool IsOpaque(const QWidget* w)
{
    return w->autoFillBackground() || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QToolBar*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QAbstractScrollArea*>(w) ||
           qobject_cast<const QAbstractButton*>(w);
}

// The size the label's text takes, and the rectangle it is drawn in (label coordinates).
struct TextBox {
    QSize need;
    QRect drawn;
    bool wrapped = false;
    int used = 0; // wrapped: the width its lines take
};

inline TextBox LabelText(const QLabel* label)
{
    TextBox box;
    const QRect cr = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QString text = label->buddy() ? DrawnCaption(label->text()) : label->text();
    const bool rich = label->textFormat() == Qt::RichText ||
                      (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
    const QFontMetrics fm(label->font());
    if (!rich && label->wordWrap()) {
        // Plain text wraps as the label draws it (the painter's word wrap, not a text document's).
        int widestWord = 0;
        for (const QString& word : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
            widestWord = std::max(widestWord, fm.horizontalAdvance(word));
        const QRect lines = fm.boundingRect(QRect(0, 0, std::max(cr.width(), 1), 1 << 20),
                                            int(label->alignment()) | Qt::TextWordWrap, text);
        box.need = QSize(widestWord, lines.height());
        box.wrapped = true;
        box.used = std::min(cr.width(), lines.width());
    } else if (rich || label->wordWrap()) {
        QTextDocument doc;
        doc.setDefaultFont(label->font());
        doc.setDocumentMargin(0);
        if (rich)
            doc.setHtml(text);
        else
            doc.setPlainText(text);
        if (label->wordWrap()) {
            // The widest word must fit; the rest wraps within the label's width.
            doc.setTextWidth(-1);
            int widestWord = 0;
            for (const QString& word : doc.toPlainText().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
                widestWord = std::max(widestWord, fm.horizontalAdvance(word));
            doc.setTextWidth(std::max(cr.width(), 1));
            box.need = QSize(widestWord, int(std::ceil(doc.size().height())));
            box.wrapped = true;
            box.used = std::min(cr.width(), int(std::ceil(doc.idealWidth())));
        } else {
            box.need = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
        }
    } else {
        int width = 0;
        const QStringList lines = text.split(QLatin1Char('\n'));
        for (const QString& line : lines)
            width = std::max(width, fm.horizontalAdvance(line));
        box.need = QSize(width, fm.height() + (int(lines.size()) - 1) * fm.lineSpacing());
    }
    const int indent = label->indent() > 0 ? label->indent() : 0;
    const QRect area = cr.adjusted((label->alignment() & Qt::AlignLeft) ? indent : 0, 0,
                                   (label->alignment() & Qt::AlignRight) ? -indent : 0, 0);
    const QSize drawnSize(box.wrapped ? std::min(area.width(), box.used) : box.need.width(), box.need.height());
    box.drawn = QStyle::alignedRect(label->layoutDirection(), QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                    drawnSize, area);
    return box;
}

// The widget lying over `w` at the top of the window's stack, and the part of it that covers `area` (window
// coordinates). Only siblings of w or of one of its parents that come later (painted over it) count.
inline QList<const QWidget*> WidgetsOver(const QWidget* w, const QRect& area)
{
    QList<const QWidget*> over;
    for (const QWidget* a = w; a && !a->isWindow(); a = a->parentWidget()) {
        const QObjectList& siblings = a->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(const_cast<QWidget*>(a)) + 1; i < siblings.size(); ++i) {
            auto* s = qobject_cast<const QWidget*>(siblings[i]);
            if (!s || s->isWindow() || !s->isVisible())
                continue;
            if (InWindow(s, s->rect()).intersects(area))
                over << s;
        }
    }
    return over;
}

// True when some part of `area` (window coordinates) lies under an opaque widget over `w`; `whole` says
// that one of them covers all of it.
inline bool Covered(const QWidget* w, const QRect& area, bool* whole, QString* by)
{
    bool any = false;
    *whole = false;
    for (const QWidget* s : WidgetsOver(w, area)) {
        // Text drawn over text also hides it.
        const auto* label = qobject_cast<const QLabel*>(s);
        QRect cover;
        if (IsOpaque(s))
            cover = InWindow(s, s->rect());
        else if (label && !label->text().trimmed().isEmpty() && label->pixmap().isNull())
            cover = InWindow(label, LabelText(label).drawn);
        else
            continue;
        // The same text over it is its shadow (or its double), drawn there on purpose.
        if (label && qobject_cast<const QLabel*>(w) && label->text() == static_cast<const QLabel*>(w)->text())
            continue;
        const QRect hit = cover & area;
        if (hit.width() < 2 || hit.height() < 2)
            continue;
        if (cover.contains(area) && IsOpaque(s)) {
            *whole = true;
            return true;
        }
        if (!any && by)
            *by = WidgetPath(s);
        any = true;
    }
    return any;
}

inline void CheckLabel(const QLabel* label, QStringList& faults)
{
    if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
        return;
    const TextBox box = LabelText(label);
    const QRect cr = label->contentsRect();
    const QString path = WidgetPath(label);
    const QString text = label->text().simplified().left(60);
    const QRect textArea = InWindow(label, box.drawn & label->rect());
    bool whole = false;
    QString by;
    const bool covered = Covered(label, textArea, &whole, &by);
    if (whole)
        return; // hidden under a cover: nothing of it shows
    const QRect visible = VisibleInWindow(label);
    if (visible.isEmpty())
        return; // scrolled or placed out of sight altogether
    if (box.need.width() > cr.width() + 1)
        faults << QStringLiteral("%1 \"%2\": text %3 px wide in %4 px").arg(path, text).arg(box.need.width()).arg(cr.width());
    else if (box.need.height() > cr.height() + 2)
        faults << QStringLiteral("%1 \"%2\": text %3 px high in %4 px").arg(path, text).arg(box.need.height()).arg(cr.height());
    else if (!visible.adjusted(-1, -1, 1, 1).contains(textArea))
        faults << QStringLiteral("%1 \"%2\": cut by its frame or the window (text at %3,%4 %5x%6, visible %7,%8 %9x%10)")
                      .arg(path, text)
                      .arg(textArea.x()).arg(textArea.y()).arg(textArea.width()).arg(textArea.height())
                      .arg(visible.x()).arg(visible.y()).arg(visible.width()).arg(visible.height());
    else if (covered)
        faults << QStringLiteral("%1 \"%2\": partly under %3").arg(path, text, by);
}

inline void CheckButton(const QAbstractButton* button, QStringList& faults)
{
    const QString caption = DrawnCaption(button->text());
    if (caption.trimmed().isEmpty())
        return;
    if (qobject_cast<const QToolBar*>(button->parentWidget()))
        return; // a toolbar sizes its own buttons
    int need = 0;
    if (qobject_cast<const QCheckBox*>(button) || qobject_cast<const QRadioButton*>(button) ||
        qobject_cast<const QToolButton*>(button)) {
        need = button->sizeHint().width();
    } else {
        const QFontMetrics fm(button->font());
        need = fm.horizontalAdvance(caption) + 2 * button->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button);
        if (!button->icon().isNull())
            need += button->iconSize().width() + 4;
    }
    const QString path = WidgetPath(button);
    bool whole = false;
    QString by;
    const bool covered = Covered(button, InWindow(button, button->rect()), &whole, &by);
    if (whole)
        return;
    if (need > button->width() + 1)
        faults << QStringLiteral("%1 \"%2\": caption needs %3 px, has %4").arg(path, caption).arg(need).arg(button->width());
    else if (!VisibleInWindow(button).adjusted(-1, -1, 1, 1).contains(InWindow(button, button->rect())))
        faults << QStringLiteral("%1 \"%2\": cut by its frame or the window").arg(path, caption);
    else if (covered)
        faults << QStringLiteral("%1 \"%2\": partly under %3").arg(path, caption, by);
}

inline void CheckTabBar(const QTabBar* bar, QStringList& faults)
{
    const QFontMetrics fm(bar->font());
    for (int i = 0; i < bar->count(); ++i) {
        if (!bar->isTabVisible(i))
            continue;
        const QRect r = bar->tabRect(i);
        const QString caption = DrawnCaption(bar->tabText(i));
        if (!bar->rect().contains(r))
            faults << QStringLiteral("%1 tab \"%2\": off the bar (tab %3..%4 of %5 px)")
                          .arg(WidgetPath(bar), caption).arg(r.left()).arg(r.right()).arg(bar->width());
        else if (fm.horizontalAdvance(caption) > r.width())
            faults << QStringLiteral("%1 tab \"%2\": %3 px wide").arg(WidgetPath(bar), caption).arg(r.width());
    }
}

inline void CheckGroupBox(const QGroupBox* box, QStringList& faults)
{
    const QString title = DrawnCaption(box->title());
    if (title.isEmpty())
        return;
    const int need = QFontMetrics(box->font()).horizontalAdvance(title) + 12;
    if (need > box->width())
        faults << QStringLiteral("%1 \"%2\": title needs %3 px, has %4").arg(WidgetPath(box), title).arg(need).arg(box->width());
}

// An input box narrower than its style's least width (a box squeezed to a sliver), and a list box whose chosen
// item does not fit its text field.
inline void CheckInput(const QWidget* input, QStringList& faults)
{
    // The line edit inside a list box or a number box is the box's own part.
    if (qobject_cast<const QComboBox*>(input->parentWidget()) || qobject_cast<const QAbstractSpinBox*>(input->parentWidget()))
        return;
    bool whole = false;
    if (Covered(input, InWindow(input, input->rect()), &whole, nullptr) && whole)
        return; // under a cover: nothing of it shows
    // A list box's least width is that of its longest item: it need only show its chosen one (below).
    auto* combo = qobject_cast<const QComboBox*>(input);
    const int least = combo ? 0 : input->minimumSizeHint().width();
    if (input->width() < least) {
        faults << QStringLiteral("%1: input %2 px wide, needs %3").arg(WidgetPath(input)).arg(input->width()).arg(least);
        return;
    }
    // Never lower than its font's height and the frame the style draws round it (a box squeezed flat).
    const int lowest = std::min(input->minimumSizeHint().height(), QFontMetrics(input->font()).height() + 4);
    if (input->height() < lowest) {
        faults << QStringLiteral("%1: input %2 px high, needs %3").arg(WidgetPath(input)).arg(input->height()).arg(lowest);
        return;
    }
    if (combo) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.frame = combo->hasFrame();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        // Room for the chosen item, and for a few letters in an empty one.
        const QFontMetrics fm(combo->font());
        const int need = std::max(fm.horizontalAdvance(combo->currentText()), 4 * fm.averageCharWidth()) + (combo->isEditable() ? 4 : 0);
        if (need > field.width())
            faults << QStringLiteral("%1 \"%2\": text %3 px wide in %4 px")
                          .arg(WidgetPath(combo), combo->currentText()).arg(need).arg(field.width());
    }
}

// A list's column headings: each shown column has room for its heading's text (a column squeezed to a few
// pixels, or a heading cut to its first letters, is a fault). Columns narrower than 3 px count as hidden.
inline void CheckHeader(const QHeaderView* header, QStringList& faults)
{
    const QAbstractItemModel* model = header->model();
    if (!model || header->orientation() != Qt::Horizontal)
        return;
    const QWidget* view = header->parentWidget();
    bool whole = false;
    if (Covered(header, InWindow(header, header->rect()), &whole, nullptr) && whole)
        return;
    const QFontMetrics fm(header->font());
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    for (int i = 0; i < header->count(); ++i) {
        if (header->isSectionHidden(i) || header->sectionSize(i) < 3)
            continue;
        const int at = header->sectionViewportPosition(i);
        if (at + header->sectionSize(i) <= 0 || at >= header->width())
            continue; // scrolled out of sight
        const QString text = model->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString().trimmed();
        if (text.isEmpty())
            continue;
        const QVariant font = model->headerData(i, Qt::Horizontal, Qt::FontRole);
        const QFontMetrics sectionFm = font.isValid() ? QFontMetrics(font.value<QFont>()) : fm;
        const int need = sectionFm.horizontalAdvance(text) + 2 * margin;
        if (need > header->sectionSize(i) + 1)
            faults << QStringLiteral("%1 heading \"%2\": needs %3 px, has %4")
                          .arg(WidgetPath(view ? view : header), text).arg(need).arg(header->sectionSize(i));
    }
}

} // namespace realwindow

// Every fault of what the user sees of `root` (a window, or a part of one): one line each.
inline QStringList ShowsWholeFaults(const QWidget* root)
{
    QStringList faults;
    if (!root || !root->isVisible())
        return faults;
    QList<const QWidget*> widgets{root};
    for (const QWidget* w : root->findChildren<QWidget*>())
        widgets << w;
    for (const QWidget* w : widgets) {
        if (!w->isVisible() || w->isWindow() != (w == root))
            continue;
        if (w != root && !root->isAncestorOf(w))
            continue;
        if (w->window() != root->window())
            continue;
        if (auto* label = qobject_cast<const QLabel*>(w))
            realwindow::CheckLabel(label, faults);
        else if (auto* button = qobject_cast<const QAbstractButton*>(w))
            realwindow::CheckButton(button, faults);
        else if (auto* bar = qobject_cast<const QTabBar*>(w))
            realwindow::CheckTabBar(bar, faults);
        else if (auto* box = qobject_cast<const QGroupBox*>(w))
            realwindow::CheckGroupBox(box, faults);
        else if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w))
            realwindow::CheckInput(w, faults);
        else if (auto* header = qobject_cast<const QHeaderView*>(w))
            realwindow::CheckHeader(header, faults);
    }
    return faults;
}

// Every shown cell of a list whose text does not show whole: wider than its column (or, in a list that wraps,
// taller than its row), measured in the text area the style gives the cell.
inline QStringList ItemTextFaults(const QAbstractItemView* view)
{
    QStringList faults;
    const QAbstractItemModel* model = view ? view->model() : nullptr;
    if (!model || !view->isVisible())
        return faults;
    const auto* tree = qobject_cast<const QTreeView*>(view);
    const bool wraps = tree ? tree->wordWrap() : false;
    const QRect shown = view->viewport()->rect();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            const QRect cell = view->visualRect(index);
            if (text.isEmpty() || cell.isEmpty() || !shown.intersects(cell) || (tree && tree->isColumnHidden(c)))
                continue;
            QStyleOptionViewItem option;
            option.initFrom(view->viewport());
            option.rect = cell;
            option.text = text;
            option.font = index.data(Qt::FontRole).isValid() ? index.data(Qt::FontRole).value<QFont>() : view->font();
            option.decorationSize = view->iconSize().isValid() ? view->iconSize() : QSize(16, 16);
            option.features = QStyleOptionViewItem::HasDisplay;
            if (index.data(Qt::CheckStateRole).isValid())
                option.features |= QStyleOptionViewItem::HasCheckIndicator;
            if (index.data(Qt::DecorationRole).isValid())
                option.features |= QStyleOptionViewItem::HasDecoration;
            if (wraps)
                option.features |= QStyleOptionViewItem::WrapText;
            const QRect area = view->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, view)
                                   .adjusted(margin, 0, -margin, 0);
            const QFontMetrics fm(option.font);
            const QRect needed = fm.boundingRect(QRect(0, 0, area.width(), 100000),
                                                 wraps ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine), text);
            if (needed.width() > area.width() || needed.height() > area.height() + 1)
                faults << QStringLiteral("%1 row %2 column %3 \"%4\": needs %5x%6 px, has %7x%8")
                              .arg(realwindow::WidgetPath(view)).arg(r).arg(c).arg(text)
                              .arg(needed.width()).arg(needed.height()).arg(area.width()).arg(area.height());
        }
    return faults;
}

// ---------------------------------------------------------------------------------------------------------
// The fixture

class RealWindowTest : public QmTest {
protected:
    void TearDown() override
    {
        qm::shell::EndApplication();
        qm::shell::setSplashMinimumMs(4000);
        qm::setFilePasswordIterations(0);
        QmTest::TearDown();
    }

    // Lays out a program folder (the staged pictures, help and templates), with `dataFile` (the staged sample
    // file unless given) copied to "Data/qm.mdb", starts the program on it as a user does and shows the main
    // window at `size` (its size inside the frame). Fails the test when the program does not start.
    void startProgram(const QSize& size, const QString& dataFile = QString())
    {
        const QString stage = stageDir();
        QDir(folder()).mkpath(QStringLiteral("Data"));
        const QString data = folder() + QStringLiteral("/Data/qm.mdb");
        ASSERT_TRUE(QFile::copy(dataFile.isEmpty() ? stage + QStringLiteral("/sample.mdb") : dataFile, data));
        QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
        for (const char* name : {"ndb.mdb", "sample.mdb", "TIPOFDAY.TXT", "preload.htm", "installation-registry.json"})
            QFile::copy(stage + QLatin1Char('/') + QLatin1String(name), folder() + QLatin1Char('/') + QLatin1String(name));
        for (const char* tree : {"images", "help"}) {
            const QString from = stage + QLatin1Char('/') + QLatin1String(tree);
            QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString target = folder() + QLatin1Char('/') + QLatin1String(tree) + QLatin1Char('/') +
                                       QDir(from).relativeFilePath(file);
                QDir().mkpath(QFileInfo(target).absolutePath());
                QFile::copy(file, target);
            }
        }
        // Plug-ins are loaded only from the installation's folder: the staged ones stand there, with their
        // "Plugins" entries in the installation's store (read again, as a starting program reads it).
        if (QFileInfo::exists(stage + QStringLiteral("/plugins")))
            QFile::link(stage + QStringLiteral("/plugins"), folder() + QStringLiteral("/plugins"));
        qm::RegistryStore::instance().reload();
        qm::shell::setCommandLineArguments({QStringLiteral("-ns")});
        qm::shell::setSplashMinimumMs(0);
        qm::setFilePasswordIterations(2000);
        ASSERT_EQ(qm::shell::StartApplication(), qm::shell::StartResult::Running);
        ASSERT_NE(main(), nullptr);
        resizeWindow(size);
        main()->activateWindow();
        QApplication::setActiveWindow(main());
        settle();
    }

    qm::shell::frmMain* main() const { return qm::shell::StartedMainWindow(); }

    // The main window's size inside its frame.
    void resizeWindow(const QSize& size)
    {
        main()->showNormal();
        main()->resize(size);
        settle();
    }

    // Lets posted events (layouts, deferred deletions, single-shot timers due now) run.
    static void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        }
    }

    // A left click at `pos` of the control (its centre unless given), as the mouse makes it: the click goes
    // to whatever lies at that place of the window, and a control under another one fails the test.
    void clickOn(QWidget* target, QPoint pos = QPoint(), Qt::MouseButton button = Qt::LeftButton)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible()) << realwindow::WidgetPath(target).toStdString() << " is not shown";
        if (pos.isNull())
            pos = target->rect().center();
        QWidget* window = target->window();
        const QPoint at = target->mapTo(window, pos);
        QWidget* hit = window->childAt(at);
        if (!hit)
            hit = window;
        ASSERT_TRUE(hit == target || target->isAncestorOf(hit))
            << realwindow::WidgetPath(target).toStdString() << " lies under " << realwindow::WidgetPath(hit).toStdString();
        QWindow* handle = window->windowHandle();
        ASSERT_NE(handle, nullptr);
        QTest::mouseClick(handle, button, Qt::NoModifier, at);
        settle();
    }

    // The mouse wheel turned `notches` notches (positive: away from the user, scrolling up; sideways: to the left)
    // with the pointer at
    // `pos` of the control, as the wheel makes it: the event reaches the window, which hands it to whatever lies
    // at that place; a control that does not take it passes it on to its parents. (A wheel event sent to a
    // control directly is not passed on: only the window system's events are.) A control under another one
    // fails the test.
    void turnWheel(QWidget* target, QPoint pos, int notches, Qt::Orientation orientation = Qt::Vertical)
    {
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->isVisible()) << realwindow::WidgetPath(target).toStdString() << " is not shown";
        QWidget* window = target->window();
        const QPoint at = target->mapTo(window, pos);
        QWidget* hit = window->childAt(at);
        ASSERT_TRUE(hit && (hit == target || target->isAncestorOf(hit)))
            << realwindow::WidgetPath(target).toStdString() << " lies under " << (hit ? realwindow::WidgetPath(hit).toStdString() : "nothing");
        QWindow* handle = window->windowHandle();
        ASSERT_NE(handle, nullptr);
        QTest::mouseMove(handle, at);
        const QPoint angle = orientation == Qt::Vertical ? QPoint(0, 120 * notches) : QPoint(120 * notches, 0);
        QWheelEvent wheel(QPointF(at), QPointF(window->mapToGlobal(at)), QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        QApplication::instance()->notify(handle, &wheel);
        settle();
    }

    // Opens a drop-down list with a click on its arrow, as the mouse does, and clicks its entry with that text.
    void chooseWithMouse(QComboBox* combo, const QString& text)
    {
        ASSERT_NE(combo, nullptr);
        const int row = combo->findText(text);
        ASSERT_GE(row, 0) << "no entry " << text.toStdString();
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.subControls = QStyle::SC_All;
        const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
        clickOn(combo, arrow.center());
        QAbstractItemView* view = combo->view();
        ASSERT_TRUE(waitFor([&] { return view->isVisible(); })) << realwindow::WidgetPath(combo).toStdString() << ": no list opened";
        QTest::qWait(QApplication::doubleClickInterval() + 50); // a release this soon after the opening click is ignored
        const QModelIndex index = view->model()->index(row, combo->modelColumn(), combo->rootModelIndex());
        view->scrollTo(index);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        settle();
        ASSERT_TRUE(waitFor([&] { return !view->isVisible(); }));
        ASSERT_EQ(combo->currentText(), text);
    }

    // A menu of the menu bar opened with a click on its title, then its command (by object name) clicked.
    void clickMenu(const char* menuName, const char* command)
    {
        auto* menu = main()->findChild<QMenu*>(QLatin1String(menuName));
        ASSERT_NE(menu, nullptr) << menuName;
        QMenuBar* bar = main()->menuBar();
        clickOn(bar, bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(waitFor([&] { return menu->isVisible(); })) << menuName << " did not open";
        QAction* action = main()->MenuAction(QLatin1String(command));
        ASSERT_NE(action, nullptr) << command;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        settle();
    }

    // The toolbar button with that caption ("Contacts", "Payments", ...).
    void clickToolbar(const QString& caption)
    {
        QToolBar* bar = main()->Toolbar();
        ASSERT_NE(bar, nullptr);
        QAction* action = bar->findChild<QAction*>(QStringLiteral("tbrNav_") + caption);
        ASSERT_NE(action, nullptr) << "no toolbar button " << caption.toStdString();
        clickOn(bar->widgetForAction(action));
    }

    // The side bar on show.
    QWidget* sideBar() const { return main()->NavBar(main()->GetActiveNavBarForm()); }
    // The page on show: the section's page, or the dynamic page (a calculator, the welcome page).
    QWidget* page() const
    {
        if (QWidget* dynamic = main()->GetActiveDynamicForm())
            return dynamic;
        return main()->UserForm(main()->GetActiveUserForm());
    }

    // A link, button or list item shown under `root` whose text is `text` (blanks around it not counting);
    // a list item is clicked on its row.
    void clickText(QWidget* root, const QString& text)
    {
        ASSERT_NE(root, nullptr);
        for (QWidget* w : root->findChildren<QWidget*>()) {
            if (!w->isVisible())
                continue;
            QString shown;
            if (auto* label = qobject_cast<QLabel*>(w))
                shown = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(w))
                shown = DrawnCaption(button->text());
            if (shown.trimmed() == text.trimmed()) {
                // A caption inside a flat button or link: the click goes to the control around it.
                QWidget* target = w;
                while (target->testAttribute(Qt::WA_TransparentForMouseEvents) && target->parentWidget())
                    target = target->parentWidget();
                clickOn(target);
                return;
            }
        }
        for (auto* view : root->findChildren<QAbstractItemView*>()) {
            if (!view->isVisible() || !view->model())
                continue;
            const QModelIndexList found =
                view->model()->match(view->model()->index(0, 0), Qt::DisplayRole, text, 1,
                                     Qt::MatchFixedString | Qt::MatchRecursive);
            if (found.isEmpty())
                continue;
            if (auto* tree = qobject_cast<QTreeView*>(view))
                for (QModelIndex p = found.first().parent(); p.isValid(); p = p.parent())
                    tree->expand(p);
            view->scrollTo(found.first());
            settle();
            clickOn(view->viewport(), view->visualRect(found.first()).center());
            return;
        }
        FAIL() << "nothing shows \"" << text.toStdString() << "\" under " << realwindow::WidgetPath(root).toStdString();
    }
    void clickSideBarLink(const QString& text) { clickText(sideBar(), text); }
    // The register of a holding (the first one listed unless named), reached as the user does: Home, the asset
    // register by the toolbar, the holding's row clicked, "View transactions". The register's grid.
    QTableView* openRegister(const QString& holding = QString())
    {
        if (!chooseHolding(holding))
            return nullptr;
        clickSideBarLink(QStringLiteral("View transactions"));
        return page()->findChild<QTableView*>(QStringLiteral("flxTransactionGrid"));
    }
    // The asset register reached by the toolbar after Home and a holding's row clicked (the first one listed
    // unless named); false when there is none.
    bool chooseHolding(const QString& holding = QString())
    {
        clickToolbar(QStringLiteral("Home"));
        clickToolbar(QStringLiteral("Assets"));
        auto* list = page()->findChild<QTreeView*>(QStringLiteral("lstProperties"));
        EXPECT_NE(list, nullptr);
        if (!list || list->model()->rowCount() == 0)
            return false;
        QModelIndex row = list->model()->index(0, 1);
        if (!holding.isEmpty()) {
            const QModelIndexList found = list->model()->match(row, Qt::DisplayRole, holding, 1, Qt::MatchFixedString);
            EXPECT_FALSE(found.isEmpty()) << holding.toStdString();
            if (found.isEmpty())
                return false;
            row = found.first();
        }
        list->scrollTo(row);
        clickOn(list->viewport(), list->visualRect(row).center());
        return true;
    }
    // The report of that title opened by its name in the report browser, the Reports page reached by the toolbar
    // after the section `from`, as a user does; the report's control on the page.
    QWidget* openReportFromBrowser(const QString& title, const QString& from = QStringLiteral("Home"))
    {
        clickToolbar(from);
        clickToolbar(QStringLiteral("Reports"));
        clickSideBarLink(title);
        auto* reports = qobject_cast<frmUserReports*>(page());
        EXPECT_NE(reports, nullptr);
        return reports ? reports->ctlDynamic() : nullptr;
    }
    void clickGallery(const QString& text) { clickText(page(), text); }

    // Keys go where the keyboard sends them: to the focused widget of the active window.
    static QWidget* focused()
    {
        QWidget* w = QApplication::focusWidget();
        EXPECT_NE(w, nullptr) << "no widget has the focus";
        return w;
    }
    // While a menu or other pop-up is open, the keyboard talks to it (its focused child, else the pop-up).
    static QWidget* keyTarget()
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup->focusWidget() ? popup->focusWidget() : popup;
        return focused();
    }
    static void typeKeys(const QString& text)
    {
        if (QWidget* w = keyTarget())
            QTest::keyClicks(w, text);
        settle();
    }
    static void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        if (QWidget* w = keyTarget())
            QTest::keyClick(w, key, modifiers);
        settle();
    }

    // What the user sees of the main window: the side bar beside the page, the page inside the window,
    // and every control whole.
    QStringList MainWindowFaults() const
    {
        QStringList faults;
        QWidget* client = main()->centralWidget();
        const QRect area = client->rect();
        QWidget* bar = sideBar();
        QWidget* shown = page();
        if (bar && bar->isVisible() && shown && shown->isVisible() && bar->geometry().intersects(shown->geometry()))
            faults << QStringLiteral("the side bar %1 (%2,%3 %4x%5) lies over the page %6 (%7,%8 %9x%10)")
                          .arg(bar->objectName()).arg(bar->x()).arg(bar->y()).arg(bar->width()).arg(bar->height())
                          .arg(shown->objectName()).arg(shown->x()).arg(shown->y()).arg(shown->width()).arg(shown->height());
        if (shown && shown->isVisible() && !area.contains(shown->geometry()))
            faults << QStringLiteral("the page %1 (%2,%3 %4x%5) reaches out of the window (%6x%7)")
                          .arg(shown->objectName()).arg(shown->x()).arg(shown->y()).arg(shown->width()).arg(shown->height())
                          .arg(area.width()).arg(area.height());
        if (bar && bar->isVisible() && !area.contains(bar->geometry()))
            faults << QStringLiteral("the side bar %1 reaches out of the window").arg(bar->objectName());
        return faults + ShowsWholeFaults(main());
    }

    static QString DrawnCaption(const QString& text) { return realwindow::DrawnCaption(text); }

    // With QM_TEST_SHOTS=<folder> set, keeps a picture of the window as "<name>.png" there, for a person to
    // look at; without it, nothing.
    static void keepPicture(const QWidget* window, const QString& name)
    {
        const QString folder = qEnvironmentVariable("QM_TEST_SHOTS");
        if (folder.isEmpty() || !window)
            return;
        QDir().mkpath(folder);
        const_cast<QWidget*>(window)->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

} // namespace qm::test

// The main window shows whole (see MainWindowFaults); the faults are listed one a line.
#define EXPECT_SHOWS_WHOLE()                                                                                     \
    do {                                                                                                         \
        const QStringList qmFaults_ = MainWindowFaults();                                                        \
        EXPECT_TRUE(qmFaults_.isEmpty()) << qmFaults_.join(QLatin1Char('\n')).toStdString();                     \
    } while (false)

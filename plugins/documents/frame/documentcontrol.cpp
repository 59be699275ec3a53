// The two-page document control (see documentcontrol.h).
#include "documentcontrol.h"

#include "documentcontrols.h"
#include "documentoutput.h"
#include "documenttext.h"
#include "frmimportantinfo.h"

#include "clsadoaccess.h"
#include "dialogs/messagedialogs.h"
#include "controls/vbuflattextbutton.h"
#include "controls/vbutranstextbox.h"
#include "errorlog.h"
#include "lists/controlroutines.h"
#include "safepath.h"
#include "validation/validateform.h"
#include "visual.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QTabBar>
#include <QTextEdit>
#include <QVBoxLayout>

namespace qm::documents {

namespace {

// Builds the control and runs its events: page 1 collects the inputs, page 2 shows an editable
// document made from a template. Generating validates the inputs, loads the template into the
// hidden m_input, copies it to m_output and has the subclass fill in the placeholders. Saving and
// printing read m_output alone, so edits made in the preview go into the file and onto paper.
// Pages are switched through the tab strip, where tab index plus one is the page number. The host
// has to set db before the first Display, which fills the lists from it.
QFont baseFont()
{
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(8.25);
    return f;
}

} // namespace

TwoPageDocument::TwoPageDocument(const DocumentCaptions& captions, QWidget* parent)
    : QWidget(parent), m_captions(captions), m_template(captions.pluginKey)
{
    // A child widget paints its own Window colour only with this on; without it the palette set
    // below would not show as the background.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);
    setFont(baseFont());

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 6, 8, 6);
    root->setSpacing(4);

    auto* header = new QHBoxLayout;
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    m_title = new QLabel(captions.title, this);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    QFont tf(QStringLiteral("Tahoma"));
    tf.setPointSizeF(14.25);
    tf.setBold(true);
    m_title->setFont(tf);
    m_title->setStyleSheet(QStringLiteral("color: #000080;"));
    titles->addWidget(m_title);
    auto* subtitle = new QLabel(captions.subtitle, this);
    subtitle->setObjectName(QStringLiteral("lblSubTitle"));
    titles->addWidget(subtitle);
    header->addLayout(titles, 1);
    auto* setTemplate = DocumentLink(this, QStringLiteral("cmdSetTemplate"), QStringLiteral("Select template..."));
    // Qt does not support exceptions that leave a slot, so handlers that can raise a QmError run
    // inside RunHandler, which logs and shows the error.
    connect(setTemplate, &vbuTransTextBox::Click, this, [this] {
        RunHandler(this, QStringLiteral("cmdSetTemplate_Click"), [this] { cmdSetTemplate_Click(); });
    });
    header->addWidget(setTemplate, 0, Qt::AlignRight | Qt::AlignBottom);
    root->addLayout(header);

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("TabStrip"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(true);
    m_tabs->addTab(QStringLiteral("Specification"));
    // Connected after the first addTab, which already makes tab 0 current, because the pages do
    // not exist yet at that point.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) { TabStrip_Click(index); });
    root->addWidget(m_tabs);

    // Both pages share one place; the tab strip shows one of them.
    auto* pages = new QWidget(this);
    auto* stack = new QGridLayout(pages);
    stack->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        auto* page = new QWidget(pages);
        page->setObjectName(QStringLiteral("fraPage"));
        // The property counts from 1 and m_pages from 0; fraPage converts between the two.
        page->setProperty("Index", i + 1);
        // Both pages go into the same grid cell. A hidden widget takes no part in the layout, so
        // the visible page gets the whole area.
        stack->addWidget(page, 0, 0);
        m_pages[i] = page;
    }
    root->addWidget(pages, 1);

    m_inputLayout = new QVBoxLayout(m_pages[0]);
    m_inputLayout->setContentsMargins(0, 4, 0, 0);

    auto* preview = new QVBoxLayout(m_pages[1]);
    preview->setContentsMargins(0, 4, 0, 0);
    auto* buttons = new QHBoxLayout;
    auto* change = DocumentLink(m_pages[1], QStringLiteral("cmdChangeItems"), QStringLiteral("Change items"));
    auto* print = DocumentLink(m_pages[1], QStringLiteral("cmdPrint"), captions.print);
    auto* save = DocumentLink(m_pages[1], QStringLiteral("cmdSave"), captions.save);
    // Only changes the tab index, so unlike its neighbours it runs without RunHandler.
    connect(change, &vbuTransTextBox::Click, this, [this] { cmdChangeItems_Click(); });
    connect(print, &vbuTransTextBox::Click, this,
            [this] { RunHandler(this, QStringLiteral("cmdPrint_Click"), [this] { PrintControl(); }); });
    connect(save, &vbuTransTextBox::Click, this,
            [this] { RunHandler(this, QStringLiteral("cmdSave_Click"), [this] { cmdSave_Click(); }); });
    buttons->addWidget(change);
    buttons->addSpacing(12);
    buttons->addWidget(print);
    buttons->addSpacing(12);
    buttons->addWidget(save);
    buttons->addStretch(1);
    m_importantNotes = DocumentLink(m_pages[1], QStringLiteral("cmdImportantNotes"), captions.importantNotes);
    connect(m_importantNotes, &vbuTransTextBox::Click, this, [this] {
        RunHandler(this, QStringLiteral("cmdImportantNotes_Click"), [this] { cmdImportantNotes_Click(); });
    });
    buttons->addWidget(m_importantNotes);
    preview->addLayout(buttons);
    // Under "Important notes", ending at the page's right edge.
    m_notes = new QLabel(QStringLiteral("* By using this agreement you indicate that you have read and agree with these notes."),
                         m_pages[1]);
    m_notes->setObjectName(QStringLiteral("lblNotes"));
    preview->addWidget(m_notes, 0, Qt::AlignRight);
    m_output = new QTextEdit(m_pages[1]);
    m_output->setObjectName(QStringLiteral("txtOutput"));
    m_output->setAcceptRichText(true);
    preview->addWidget(m_output, 1);
    // An explicit hide survives the showing of the parent, so the preview stays out of sight until
    // TabStrip_Click shows it.
    m_pages[1]->hide();

    // Serves only as the holder of the loaded template. It belongs to no layout, so if it were not
    // hidden it would appear on top of the other widgets.
    m_input = new QTextEdit(this);
    m_input->setObjectName(QStringLiteral("txtInput"));
    m_input->hide();

    // Only the parent passed in here is watched. A control that gets its parent later takes its
    // height from Display alone.
    if (parent)
        parent->installEventFilter(this);
}

TwoPageDocument::~TwoPageDocument() = default;

QWidget* TwoPageDocument::fraPage(int index) const
{
    // Any other number gives nullptr, which TabStrip_Click relies on to ignore a tab index without
    // a page.
    return index == 1 || index == 2 ? m_pages[index - 1] : nullptr;
}

vbuFlatTextButton* TwoPageDocument::AddGenerateButton(QLayout* layout)
{
    m_generate = new vbuFlatTextButton(m_pages[0]);
    m_generate->setObjectName(QStringLiteral("cmdGenerateReport"));
    m_generate->setButtonText(m_captions.generate);
    m_generate->setIsDefault(true);
    m_generate->setFocusPolicy(Qt::TabFocus); // filled in and generated by keys alone
    // The caption's size plus a border, but at least 1800 by 375 twips, which is 120 by 25 pixels
    // at 96 dpi. Width and height are compared separately: a caption 150 pixels wide gives a width
    // of 174 while the height may still be the minimum.
    const QSize text(m_generate->fontMetrics().horizontalAdvance(m_captions.generate) + 24, m_generate->fontMetrics().height() + 10);
    m_generate->setMinimumSize(text.expandedTo(QSize(qm::twipsToPixelsX(1800), qm::twipsToPixelsY(375))));
    connect(m_generate, &vbuFlatTextButton::Click, this, [this] {
        RunHandler(this, QStringLiteral("cmdGenerateReport_Click"), [this] { cmdGenerateReport_Click(); });
    });
    layout->addWidget(m_generate);
    return m_generate;
}

clsADOAccess& TwoPageDocument::DataAccess() const
{
    // The cast gives null when no object was set, when the host has since deleted it (m_db is a
    // QPointer) and when it is of another class, so all three cases raise 91.
    auto* db = qobject_cast<clsADOAccess*>(m_db.data());
    if (!db)
        qm::RaiseError(91, QStringLiteral("Object variable or With block variable not set"), QStringLiteral("Display"));
    return *db;
}

void TwoPageDocument::Display()
{
    emit PluginBusy();
    // Lets pending repaints and the host's reaction to PluginBusy happen before the queries start.
    // Clicks and keys are held back, not lost, so the user cannot start another action in the
    // middle of Display.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (m_listsNotLoaded) {
        // If this throws, the flag stays true and TaskComplete is not emitted. FillInputLists can
        // therefore run again over lists it has partly filled, and has to cope with that.
        FillInputLists(DataAccess());
        m_listsNotLoaded = false;
    }
    layoutPages();
    emit TaskComplete();
}

void TwoPageDocument::followHostHeight()
{
    FollowHostHeight(this);
}

void TwoPageDocument::layoutPages()
{
    // Comes first so that the height reported below is the adjusted one. Resize is emitted on
    // Display only; a resize of the host changes the height without this signal.
    followHostHeight();
    emit Resize(static_cast<int>(qm::pixelsToTwipsX(width())), QString::number(qm::pixelsToTwipsY(height()), 'f', 0));
}

bool TwoPageDocument::eventFilter(QObject* watched, QEvent* event)
{
    // The report page sets the width; the height follows the page itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        followHostHeight();
    // The base class returns false, so the host still handles its own resize event.
    return QWidget::eventFilter(watched, event);
}

// Qt hands a key press to the parent when the focused child ignores it, which is how Enter arrives
// here. Key_Return is the main key and Key_Enter the one on the keypad. m_generate is null until
// the subclass calls AddGenerateButton. The preview has to be hidden, or Enter there could replace
// the user's edits.
void TwoPageDocument::keyPressEvent(QKeyEvent* event)
{
    // Enter that no input used is the input page's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_pages[0]->isVisible() &&
        !m_pages[1]->isVisible() && m_generate && m_generate->isEnabled()) {
        RunHandler(this, QStringLiteral("cmdGenerateReport_Click"), [this] { cmdGenerateReport_Click(); });
        // The event stays accepted, so the host does not see this Enter as well.
        return;
    }
    QWidget::keyPressEvent(event);
}

QString TwoPageDocument::DateExtension(const QString& DateNum) const
{
    // The qualified name picks the free function; without it the method would call itself without
    // end.
    return qm::documents::DateExtension(DateNum);
}

void TwoPageDocument::cmdGenerateReport_Click()
{
    // Each tagged input is checked on its own; the first that fails has said so and taken the focus.
    for (QWidget* ctl : FormControls(this)) {
        // A widget without the Tag property gives an empty string here too, so untagged inputs are
        // not checked.
        if (ctl->property("Tag").toString().isEmpty())
            continue;
        QString failed;
        // Leaves before anything has changed: an earlier preview keeps its text and the input page
        // stays in front.
        if (ValidateForm(ctl, false, failed, nullptr, true) != ValidateOK)
            return;
    }
    // The count is 1 after construction and 2 from the first generation on, so the tab is added
    // once.
    if (m_tabs->count() < 2)
        m_tabs->addTab(QStringLiteral("Contract preview"));
    // Every generation starts again from the template: edits made in the preview are replaced.
    if (m_template.Load(*m_input->document())) {
        // When Load fails, both steps are skipped and the preview keeps the text it had; Load has
        // already told the user.
        CopyDocument(*m_input->document(), *m_output->document());
        ReplacePlaceholders(*m_output->document());
    }
    // A new cursor stands at position 0 of its document.
    QTextCursor start(m_output->document());
    m_output->setTextCursor(start);
    m_tabs->setCurrentIndex(1);
    // The tab bar signals only a change of index, so this call makes sure the preview is shown
    // even if tab 1 was already current. After a real change it runs a second time, with the same
    // result.
    TabStrip_Click(1);
}

void TwoPageDocument::cmdChangeItems_Click()
{
    // The signal of the tab bar does the page switch. The preview tab and its text remain, so the
    // user can go back without generating again.
    m_tabs->setCurrentIndex(0);
}

void TwoPageDocument::TabStrip_Click(int index)
{
    QWidget* shown = fraPage(index + 1);
    if (!shown)
        return;
    // keyPressEvent tells the pages apart by their visibility, so just one may be left showing.
    for (QWidget* page : m_pages)
        if (page != shown)
            page->hide();
    shown->show();
    shown->raise();
}

void TwoPageDocument::cmdSave_Click()
{
    // Saving works without a data object, so this does not use DataAccess, which would raise; the
    // dialog then gets no folder to start in.
    const auto* db = qobject_cast<clsADOAccess*>(m_db.data());
    SaveDocument(this, *m_output->document(), m_lastFile, db ? qm::documentsFolderOf(db->FilePath()) : QString());
}

int TwoPageDocument::PrintControl()
{
    // The result is dropped because PrintDocument itself reports a QmError to the user.
    PrintDocument(this, *m_output->document());
    return 0;
}

void TwoPageDocument::cmdSetTemplate_Click()
{
    // The choice takes effect at the next generation.
    m_template.Choose(this);
}

void TwoPageDocument::cmdImportantNotes_Click()
{
    // Made on first use and kept, so later clicks show the same form again.
    if (!m_info)
        m_info = new frmImportantInfo(this);
    m_info->Display();
}

} // namespace qm::documents

// Default behaviour of section pages and side bars, and the placeholder windows.
#include "sectionpage.h"

#include "visual.h"

#include <QVBoxLayout>

namespace qm::shell {

SectionPage::SectionPage(const QString& sectionKey, QWidget* parent)
    : QWidget(parent)
    , m_sectionKey(sectionKey)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, qm::colorFromVb(qm::kFormBackColour));
    setPalette(pal);
}

void SectionPage::SignalRefreshRequired(bool ForceImmediate)
{
    m_stale = true;
    if (ForceImmediate && !m_refreshInhibit)
        Form_Activate();
}

void SectionPage::Form_Activate()
{
    if (!m_stale)
        return;
    m_stale = false;
    RefreshData();
}

void SectionPage::SetSelectedItem(int, const QString&) {}

int SectionPage::PrintUserForm()
{
    return 0;
}

void SectionPage::RefreshData() {}

void SectionPage::InputFrameClear() {}

NavBarForm::NavBarForm(const QString& key, QWidget* parent)
    : QWidget(parent)
    , m_key(key)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    // Side bars are &H00B4A396&; the home side bar is darker.
    pal.setColor(QPalette::Window, qm::colorFromVb(key == QLatin1String("Home") ? 0x400000 : 0xB4A396));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);
}

namespace {
QLabel* nameLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("lblPlaceholderName"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont f = label->font();
    f.setPointSizeF(f.pointSizeF() * 1.5);
    f.setBold(true);
    label->setFont(f);
    return label;
}
} // namespace

PlaceholderPage::PlaceholderPage(const QString& sectionKey, QWidget* parent)
    : SectionPage(sectionKey, parent)
{
    setObjectName(QStringLiteral("placeholder:") + sectionKey);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(nameLabel(sectionKey, this));
}

PlaceholderNavBar::PlaceholderNavBar(const QString& key, QWidget* parent)
    : NavBarForm(key, parent)
{
    setObjectName(QStringLiteral("placeholder:") + key);
    resize(180, 400); // the side-bar column's width
    auto* layout = new QVBoxLayout(this);
    auto* label = nameLabel(key, this);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    layout->addWidget(label);
    layout->addStretch();
}

} // namespace qm::shell

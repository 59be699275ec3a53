// Registrations of section pages, side bars and named windows (see sectionfactory.h).
#include "sectionfactory.h"

#include <QHash>

namespace qm::shell {

const QStringList& SectionKeys()
{
    static const QStringList keys = {
        QStringLiteral("Properties and Assets"), QStringLiteral("Home"), QStringLiteral("Reports"),
        QStringLiteral("Tasks"), QStringLiteral("Transactions"), QStringLiteral("Contacts"),
        QStringLiteral("Property Overview"), QStringLiteral("Journal"), QStringLiteral("Loans"),
        QStringLiteral("Inventory"), QStringLiteral("Analysis"), QStringLiteral("Projections"),
        QStringLiteral("Schedule")};
    return keys;
}

const QStringList& NavBarKeys()
{
    static const QStringList keys = {
        QStringLiteral("Properties and Assets"), QStringLiteral("Welcome"), QStringLiteral("Transactions"),
        QStringLiteral("Reports"), QStringLiteral("Tasks"), QStringLiteral("Contacts"),
        QStringLiteral("Property Overview"), QStringLiteral("Journal"), QStringLiteral("Home"),
        QStringLiteral("Loans"), QStringLiteral("Inventory"), QStringLiteral("Analysis"),
        QStringLiteral("Projections"), QStringLiteral("Schedule")};
    return keys;
}

struct SectionFactory::Snapshot {
    QHash<QString, PageCreator> pages;
    QHash<QString, NavBarCreator> navBars;
    QHash<QString, NavBarCreator> baseBars;
    QHash<QString, FormCreator> forms;
};

namespace {
SectionFactory::Snapshot& registry()
{
    static SectionFactory::Snapshot r;
    return r;
}
} // namespace

void SectionFactory::registerPage(const QString& sectionKey, PageCreator creator)
{
    registry().pages.insert(sectionKey, std::move(creator));
}

void SectionFactory::registerNavBar(const QString& key, NavBarCreator creator)
{
    registry().navBars.insert(key, std::move(creator));
}

void SectionFactory::registerBaseBar(const QString& key, NavBarCreator creator)
{
    registry().baseBars.insert(key, std::move(creator));
}

void SectionFactory::registerForm(const QString& formName, FormCreator creator)
{
    registry().forms.insert(formName, std::move(creator));
}

SectionPage* SectionFactory::createPage(const QString& sectionKey)
{
    const auto it = registry().pages.constFind(sectionKey);
    if (it != registry().pages.constEnd() && *it)
        if (SectionPage* page = (*it)())
            return page;
    return new PlaceholderPage(sectionKey);
}

NavBarForm* SectionFactory::createNavBar(const QString& key)
{
    const auto it = registry().navBars.constFind(key);
    if (it != registry().navBars.constEnd() && *it)
        if (NavBarForm* bar = (*it)())
            return bar;
    return new PlaceholderNavBar(key);
}

NavBarForm* SectionFactory::createBaseBar(const QString& key)
{
    const auto it = registry().baseBars.constFind(key);
    if (it != registry().baseBars.constEnd() && *it)
        if (NavBarForm* bar = (*it)())
            return bar;
    auto* bar = new NavBarForm(key);
    bar->setObjectName(QStringLiteral("frmBase"));
    bar->resize(180, 48);
    return bar;
}

QWidget* SectionFactory::createForm(const QString& formName)
{
    const auto it = registry().forms.constFind(formName);
    if (it == registry().forms.constEnd() || !*it)
        return nullptr;
    return (*it)();
}

bool SectionFactory::hasForm(const QString& formName)
{
    return registry().forms.contains(formName);
}

std::shared_ptr<SectionFactory::Snapshot> SectionFactory::save()
{
    return std::make_shared<Snapshot>(registry());
}

void SectionFactory::restore(const std::shared_ptr<Snapshot>& snapshot)
{
    if (snapshot)
        registry() = *snapshot;
}

} // namespace qm::shell

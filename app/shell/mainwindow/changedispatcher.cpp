// The change-signal dispatch table and its dispatch (see changedispatcher.h).
#include "changedispatcher.h"

#include "errorlog.h"
#include "sections/sectionpage.h"

#include <QHash>

namespace qm::shell {

namespace {

// Turns a four-letter change code into refresh calls on the section pages. NotifyOfUpdate looks
// the code up in one constant table, whose rows name the pages in the order they are signalled,
// and asks the Window for each page. A page is forced when its row says so or when it is the
// active one, and is otherwise signalled without force. "ALLI" has no row and goes to the whole
// page list instead. A page that is missing or throws a caught error is logged, and the next one
// still gets its signal.
DispatchTarget visible(const char* key)
{
    return {QString::fromLatin1(key), false};
}
// Forces the refresh whether or not the page is active. A visible() target is signalled too, but
// forced only while its page is active.
DispatchTarget always(const char* key)
{
    return {QString::fromLatin1(key), true};
}

const QHash<QString, QList<DispatchTarget>>& table()
{
    // Built once, on the first call, and constant afterwards, so references and iterators into it
    // stay valid. List order matters: "TASK" signals "Property Overview" first, forced, then
    // "Home", forced only when active.
    static const QHash<QString, QList<DispatchTarget>> t = {
        {QStringLiteral("CATE"),
         {visible("Properties and Assets"), visible("Loans"), visible("Journal"), visible("Transactions"),
          visible("Contacts"), visible("Tasks")}},
        {QStringLiteral("CONT"),
         {visible("Contacts"), visible("Properties and Assets"), visible("Loans"), always("Transactions"),
          always("Property Overview")}},
        {QStringLiteral("ASSE"),
         {visible("Properties and Assets"), always("Property Overview"), visible("Loans"), visible("Transactions"),
          visible("Home")}},
        {QStringLiteral("PROP"),
         {visible("Properties and Assets"), visible("Loans"), visible("Journal"), always("Property Overview"),
          visible("Transactions"), visible("Home"), visible("Contacts"), visible("Inventory"), visible("Tasks")}},
        {QStringLiteral("TASK"), {always("Property Overview"), visible("Home")}},
        {QStringLiteral("LOAN"),
         {always("Property Overview"), visible("Properties and Assets"), visible("Transactions"), visible("Home")}},
        {QStringLiteral("JOUR"), {always("Property Overview")}},
        {QStringLiteral("DEFA"), {visible("Home")}},
        {QStringLiteral("TRAN"), {always("Property Overview"), visible("Properties and Assets"), visible("Transactions")}},
        {QStringLiteral("INVE"), {visible("Inventory")}},
        {QStringLiteral("HOME"), {visible("Tasks")}},
        {QStringLiteral("SCHE"), {visible("Schedule")}},
        {QStringLiteral("PORT"),
         {visible("Properties and Assets"), visible("Loans"), visible("Journal"), always("Property Overview"),
          visible("Transactions"), visible("Home")}},
    };
    return t;
}

const QString kAll = QStringLiteral("ALLI");

// Calls one page's refresh; a failure is logged so that the remaining pages are still signalled.
void signalPage(SectionPage* page, bool force, const QString& code, const QString& key)
{
    try {
        page->SignalRefreshRequired(force);
    } catch (const qm::QmError& e) {
        LogError(e.number(), QStringLiteral("Change signal '%1' could not refresh the page '%2': %3")
                                 .arg(code, key, e.description()));
    } catch (const std::exception& e) {
        LogError(0, QStringLiteral("Change signal '%1' could not refresh the page '%2': %3")
                        .arg(code, key, QString::fromLocal8Bit(e.what())));
    }
}

} // namespace

QList<DispatchTarget> ChangeDispatcher::Targets(const QString& updatedType)
{
    // An unknown code gives an empty list, and so does "ALLI", which is not in the table.
    return table().value(updatedType);
}

bool ChangeDispatcher::IsKnownCode(const QString& updatedType)
{
    return updatedType == kAll || table().contains(updatedType);
}

void ChangeDispatcher::NotifyOfUpdate(const QString& updatedType, const Window& window)
{
    if (updatedType == kAll) {
        // First round: each page in the list is signalled without force, null entries being
        // skipped.
        const QList<SectionPage*> pages = window.pagesInOrder();
        for (SectionPage* page : pages)
            if (page)
                signalPage(page, false, updatedType, page->SectionKey());
        // Read after the first round, because a refresh may have switched sections. The active
        // page is thus signalled a second time, now with force; an empty key means no page is
        // forced.
        const QString active = window.activeKey();
        if (!active.isEmpty())
            if (SectionPage* page = window.page(active))
                signalPage(page, true, updatedType, active);
        return;
    }

    const auto it = table().constFind(updatedType);
    if (it == table().constEnd()) {
        LogError(0, QStringLiteral("Unrecognised signal was sent to message despatcher: '") + updatedType +
                        QStringLiteral("'. Request was ignored"));
        return;
    }
    for (const DispatchTarget& target : *it) {
        SectionPage* page = window.page(target.sectionKey);
        // A missing page costs only its own signal; the rest of the row is still worked through.
        if (!page) {
            LogError(0, QStringLiteral("Change signal '%1' found no page '%2'").arg(updatedType, target.sectionKey));
            continue;
        }
        // The force flag is worked out just before the call: an earlier page's refresh may switch sections.
        const bool force = target.always || window.activeKey() == target.sectionKey;
        // With "Loans" active throughout, "CATE" signals its six pages in turn and passes true for
        // "Loans" alone.
        signalPage(page, force, updatedType, target.sectionKey);
    }
}

} // namespace qm::shell

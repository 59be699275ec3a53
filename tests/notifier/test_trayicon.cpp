// The tray icon over a fake back end: what it keeps, what the desktop is asked, and the mouse events.
#include "faketray.h"

#include "trayicon.h"

#include <gtest/gtest.h>

using namespace qm::notify;

// Add, Modify and Remove take the state number from 0 to 1, 2 and back to 0. The log is declared
// before the icon because the fake inside the icon writes to it, so it has to be destroyed last.
TEST(TrayIconTest, KeepsItsTextAndStateAndTellsTheBackEnd)
{
    FakeTrayLog log;
    TrayIcon icon(std::make_unique<FakeTray>(log));
    EXPECT_EQ(icon.State(), 0);
    icon.setTooltip(QStringLiteral("Quillmoor Notify!"));
    EXPECT_EQ(icon.Tooltip(), QStringLiteral("Quillmoor Notify!"));
    EXPECT_TRUE(log.calls.isEmpty()) << "nothing shows before Add";
    icon.Add();
    EXPECT_EQ(icon.State(), 1);
    EXPECT_EQ(log.calls, QStringList{QStringLiteral("show|Quillmoor Notify!")});

    // All 70 characters read back from the icon, but the back end gets only the first 64: the cut
    // applies to what is sent, not to what is stored.
    const QString longText = QString(70, QLatin1Char('x'));
    icon.setTooltip(longText);
    EXPECT_EQ(icon.Tooltip(), longText) << "reads back what was written";
    icon.Modify();
    EXPECT_EQ(icon.State(), 2);
    EXPECT_EQ(log.calls.last(), QStringLiteral("change|") + QString(64, QLatin1Char('x')));
    icon.Remove();
    EXPECT_EQ(icon.State(), 0);
    EXPECT_EQ(log.calls.last(), QStringLiteral("hide"));
}

TEST(TrayIconTest, ActivationsBecomeMouseEventsAndNeverNest)
{
    FakeTrayLog log;
    auto fake = std::make_unique<FakeTray>(log);
    // Fetched before the move, since the icon owns the fake from the next line on; the pointer is
    // good only while the icon lives.
    FakeTray* backend = fake.get();
    TrayIcon icon(std::move(fake));
    QStringList events;
    bool reenter = false;
    QObject::connect(&icon, &TrayIcon::MouseDown, [&](int b) {
        events << QStringLiteral("down%1").arg(b);
        // A message while this handler runs (its menu open) is dropped.
        if (reenter)
            backend->activated(TrayBackend::Activation::Context);
    });
    QObject::connect(&icon, &TrayIcon::MouseUp, [&](int b) { events << QStringLiteral("up%1").arg(b); });
    QObject::connect(&icon, &TrayIcon::MouseDblClick, [&](int b) { events << QStringLiteral("dbl%1").arg(b); });

    const struct {
        TrayBackend::Activation how;
        QStringList expected;
    } cases[] = {
        {TrayBackend::Activation::Context, {QStringLiteral("down2"), QStringLiteral("up2")}},
        {TrayBackend::Activation::LeftClick, {QStringLiteral("down1"), QStringLiteral("up1")}},
        {TrayBackend::Activation::DoubleClick, {QStringLiteral("dbl1")}},
        {TrayBackend::Activation::Other, {}},
    };
    for (const auto& c : cases) {
        events.clear();
        backend->activated(c.how);
        EXPECT_EQ(events, c.expected) << int(c.how);
    }
    // From here the handler raises a Context activation inside the left click. If that were not
    // dropped, each down2 would raise another and the handler would recurse without end. The outer
    // click must still deliver its up1.
    reenter = true;
    events.clear();
    backend->activated(TrayBackend::Activation::LeftClick);
    EXPECT_EQ(events, (QStringList{QStringLiteral("down1"), QStringLiteral("up1")}));
}

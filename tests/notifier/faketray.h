// A tray back end for tests (an offscreen run has no notification area): it records what it is asked.
#pragma once
#include "trayicon.h"

#include <QStringList>

struct FakeTrayLog {
    QStringList calls;
    int made = 0;
};

class FakeTray : public qm::notify::TrayBackend {
public:
    explicit FakeTray(FakeTrayLog& log) : m_log(log) { ++m_log.made; }
    void show(const QIcon& icon, const QString& toolTip) override
    {
        m_log.calls << QStringLiteral("show|") + toolTip;
        shownIcon = icon;
    }
    void change(const QIcon&, const QString& toolTip) override { m_log.calls << QStringLiteral("change|") + toolTip; }
    void hide() override { m_log.calls << QStringLiteral("hide"); }
    QIcon shownIcon;

private:
    FakeTrayLog& m_log;
};

// A tray back end for tests (an offscreen run has no notification area): it records what it is asked.
#pragma once
#include "trayicon.h"

#include <QStringList>

struct FakeTrayLog {
    QStringList calls;
    int made = 0;
    // The desktop's notification area: there (from the given look on, counted from 1) or not.
    bool available = true;
    int availableFromCheck = 1;
    int availabilityChecks = 0;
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

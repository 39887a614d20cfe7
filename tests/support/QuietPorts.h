#pragma once
// Route-operation ports that do nothing: no sounds, no announcement lists, no
// lamp-test wait, no ticket, a console that answers "no" and reports nowhere.
// For tests that only look at the board.

#include "route/RoutePorts.h"
#include "sound/SoundPort.h"

struct QuietPorts : ConsolePort, SoundPort, AnnouncementPort, LampTestWait, TicketPort {
    bool lateNightFare() const override { return false; }
    void enableStepping() override {}
    void setRouteControlsEnabled(bool) override {}
    void setTapeEnabled(bool) override {}
    bool speechAvailable() const override { return false; }
    void report(const QString &) override {}
    void PlaySoundFile(const QString &, const QString &, bool, int) override {}
    void LoadAnnouncementList(const QString &, const QString &) override {}
    void wait(int) override {}
    void showTicket(const TicketFields &) override {}
};

#pragma once
// The real lamp-test wait: a local event loop that lets windows repaint and
// timers run but serves no user input; clicks and close requests made
// meanwhile are handled once the wait is over.

#include "route/RoutePorts.h"

class EventLoopWait : public LampTestWait {
public:
    void wait(int milliseconds) override;
};

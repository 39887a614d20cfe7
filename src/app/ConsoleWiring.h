#pragma once
// The console's requests onto the route operation and the options dialog,
// and the console's preview area as the route operation's ticket port.

#include "route/RoutePorts.h"

class ConsolePreview;
class frmCtl;
class QDialog;
class QWidget;
class RouteOperation;
struct Options;

// Reset, step (the step buttons and the tape's rows), display clear and the
// settings button: the options dialog runs modally while the board and the
// console are disabled, and the strip shows the current stop again after it.
void connectConsole(frmCtl &console, RouteOperation &route, QWidget &panel, QDialog &optionsDialog);

// The ticket on picSeirikenPrev with the company Combo1 has chosen, drawn by
// the plug-in the options name when they switch the preview on (cleared
// otherwise).
class ConsoleTicket : public TicketPort {
public:
    ConsoleTicket(ConsolePreview &preview, const Options &options)
        : m_preview(preview), m_options(options) {}
    void showTicket(const TicketFields &fields) override;

private:
    ConsolePreview &m_preview;
    const Options &m_options;
};

/*
 * Passes the console's signals to the route operation and fills in each ticket's company before
 * the preview draws it. The lambdas hold references, so the route operation, the panel and the
 * options dialog must outlive the console's connections.
 */
#include "app/ConsoleWiring.h"

#include "console/ConsolePreview.h"
#include "console/frmCtl.h"
#include "model/Options.h"
#include "route/RouteOperation.h"

#include <QDialog>

void connectConsole(frmCtl &console, RouteOperation &route, QWidget &panel,
                    QDialog &optionsDialog) {
    QObject::connect(&console, &frmCtl::resetRequested, &console,
                     [&route](const QString &routeText, const QString &sectionText) {
                         route.reset(routeText, sectionText);
                     });
    QObject::connect(&console, &frmCtl::stepRequested, &console,
                     [&route](StepDirection direction) { route.step(direction); });
    QObject::connect(&console, &frmCtl::displayClearToggled, &console,
                     [&route](bool cleared) { route.setDisplayCleared(cleared); });
    QObject::connect(&console, &frmCtl::optionsRequested, &console,
                     [&console, &route, &panel, &optionsDialog] {
                         panel.setEnabled(false);
                         console.setEnabled(false);
                         // exec() returns only when the dialog closes, so both windows stay
                         // disabled until then and the redraws come after any change made in it.
                         optionsDialog.exec();
                         panel.setEnabled(true);
                         console.setEnabled(true);
                         route.redrawStopName();
                         route.redrawTicket();
                     });
}

void ConsoleTicket::showTicket(const TicketFields &fields) {
    TicketFields ticket = fields;
    const int company = m_preview.companyIndex();
    // Any negative index becomes -1, so -5 gives -1 while 2 stays 2.
    ticket.company = static_cast<qint16>(company < 0 ? -1 : company);
    m_preview.drawTicket(m_options.UseTicketPreview != 0, m_options.TicketPluginPath, ticket);
}

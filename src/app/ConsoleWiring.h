#pragma once
// The console's requests onto the route operation and the options dialog.

class frmCtl;
class QDialog;
class QWidget;
class RouteOperation;

// Reset, step (the step buttons and the tape's rows), display clear and the
// settings button: the options dialog runs modally while the board and the
// console are disabled, and the strip shows the current stop again after it.
void connectConsole(frmCtl &console, RouteOperation &route, QWidget &panel, QDialog &optionsDialog);

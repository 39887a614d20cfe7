#pragma once
// A modal dialog disables the windows under it, so it must stay where the
// user is looking. A window manager may still take it away without
// minimising it: sent to another desktop (openbox's Shift+Alt+arrow or its
// window menu), it leaves the disabled console on the screen and nothing to
// press. Once the dialog has stayed hidden by the window manager for a
// moment while it is open, it is asked back to the desktop in view and
// activated.

class QWidget;

// Watches the dialog's window from now on (creating it); call once per dialog.
void keepInReach(QWidget *dialog);

#pragma once
// A modal dialog disables the windows under it, so it must stay where the
// user is looking. Kept in reach, a dialog
// - asks the window manager for a title and a close box only, no minimise
//   or maximise box (what a close request does is the dialog's own affair),
// - comes straight back when a window manager minimises it anyway,
// - and, when the window manager hides it without minimising it (sent to
//   another desktop by openbox's Shift+Alt+arrow or its window menu), is
//   asked back to the desktop in view and activated once it has stayed
//   hidden for a moment while it is open.
// Qt's file and colour dialogs are held to their own widget form: a dialog
// of the desktop's would be a window the program cannot watch.

class QWidget;

// Sets the dialog's frame hints and watches its window from now on
// (creating it); call once per dialog, before it is first shown.
void keepInReach(QWidget *dialog);

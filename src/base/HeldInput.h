#pragma once
// After a wait that served no user input (the lamp test, a synchronous
// sound), the clicks, keys and close requests made meanwhile are held by the
// platform layer until the event loop runs again; nothing makes it run until
// the next event from outside. This hands them on as soon as the current
// handler has returned.
void deliverHeldInput();

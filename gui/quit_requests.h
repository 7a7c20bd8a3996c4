// Termination requests from outside (SIGTERM, SIGINT, SIGHUP, turned into a
// readable pipe by platform/quit_signals) end the windowed mode the way the
// Exit command does, whatever is open at that moment: a conversion is
// stopped first, an open question is answered No, and the settings are
// saved after the event loop.
#pragma once

// Starts watching; called once, before anything can ask the user a
// question. Requests that arrived earlier are taken as soon as events run.
void WatchQuitRequests();

// True once a request has arrived: the event loop is then not entered, and
// a question asked later is answered No without being shown.
bool QuitRequested();

// What a request does once the open question is answered: the main window's
// Exit, which it sets when it is created; until then the event loop ends.
void SetQuitRequestAction(void (*action)());

#pragma once
// The application object's services for the add-in's forms: its message
// pump and its error box.
#include <windows.h>

// Handles every message waiting in the thread's queue, with the forms'
// keyboard interface, and returns. A quit message is left for the host's
// own loop.
void ProcessMessages();
// One message of the loop: the key handling of the form it is bound for,
// then translation and dispatch.
void PumpMessage(MSG& msg);
// Shows the exception being handled (call it inside a catch block) in an
// error box titled with the module's name; an exception that escapes an
// event handler ends there, and the form stays open.
void HandleException();

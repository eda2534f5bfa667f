#pragma once

// Shows a modal alert with the message and one "OK" button; returns when
// the user dismisses it.
void XPlatDisplayAlert(const char* message);

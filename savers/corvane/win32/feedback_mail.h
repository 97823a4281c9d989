#pragma once
// The configuration dialog's address button: a feedback message opened in the user's mail
// program through Simple MAPI.

namespace corvane::win32 {

// Opens the prepared message, modal to the application's main window; tells the user when
// no mail program can take it.
void sendFeedback();

}  // namespace corvane::win32

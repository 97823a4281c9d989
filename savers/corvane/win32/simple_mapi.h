#pragma once
// The part of Simple MAPI that the feedback mail uses, declared from its documented
// contract: one recipient record, one message record and MAPISendMail, which the mail
// system's MAPI32.DLL exports and which is looked up at run time.
#include <windows.h>

namespace corvane::win32 {

inline constexpr ULONG MapiTo = 1;  // recipient class: a primary recipient
inline constexpr ULONG MapiLogonUi = 0x00000001;
inline constexpr ULONG MapiDialog = 0x00000008;

struct SimpleMailRecipient {
  ULONG reserved;
  ULONG recipientClass;
  LPSTR name;
  LPSTR address;
  ULONG entryIdSize;
  LPVOID entryId;
};

struct SimpleMailFile;  // attachments: none are sent

struct SimpleMailMessage {
  ULONG reserved;
  LPSTR subject;
  LPSTR noteText;
  LPSTR messageType;
  LPSTR dateReceived;
  LPSTR conversationId;
  ULONG flags;
  SimpleMailRecipient* originator;
  ULONG recipientCount;
  SimpleMailRecipient* recipients;
  ULONG fileCount;
  SimpleMailFile* files;
};

// MAPISendMail(session, parent window, message, flags, reserved).
using MapiSendMailFunction = ULONG(WINAPI*)(ULONG_PTR session, ULONG_PTR parentWindow, SimpleMailMessage* message,
                                            ULONG flags, ULONG reserved);

}  // namespace corvane::win32

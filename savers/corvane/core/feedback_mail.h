#pragma once
// The feedback message the configuration dialog hands to the user's mail program, and
// which results of the mail call deserve a message to the user.
#include <string>
#include <string_view>

namespace corvane {

struct FeedbackMail {
  std::string recipientName;     // the maker's name followed by " - Corvane - feedback"
  std::string recipientAddress;  // "SMTP:" and the feedback address
  std::string subject;
  std::string noteText;
};

FeedbackMail makeFeedbackMail(std::string_view makerName, std::string_view feedbackAddress);

// Simple MAPI results that pass without a word: success, the user's cancel and a failed
// logon (the mail program has already told the user about that one).
inline constexpr unsigned long MailSuccess = 0;
inline constexpr unsigned long MailUserAbort = 1;
inline constexpr unsigned long MailLoginFailure = 3;

bool mailResultNeedsMessage(unsigned long result);

}  // namespace corvane

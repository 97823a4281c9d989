/*
 * Fills in the feedback message as plain strings and sorts mail results into silent ones and ones
 * to report; a code other than the three named constants gets a message.
 */
#include "feedback_mail.h"

namespace corvane {

FeedbackMail makeFeedbackMail(std::string_view makerName, std::string_view feedbackAddress) {
  FeedbackMail mail;
  mail.recipientName = std::string(makerName) + " - Corvane - feedback";
  mail.recipientAddress = "SMTP:" + std::string(feedbackAddress);
  mail.subject = "Corvane feedback ";
  mail.noteText = "Please enter any feed back comments here and press 'Send', Thank you.";
  return mail;
}

bool mailResultNeedsMessage(unsigned long result) {
  return result != MailSuccess && result != MailUserAbort && result != MailLoginFailure;
}

}  // namespace corvane

#pragma once
// A message box the scheduler shows: the core decides the words, the window shows them.
#include <string>

namespace kestrune {

enum class MessageIcon { Error, Warning };

struct MessageBoxContent {
  std::string text;
  std::string title;
  MessageIcon icon;

  bool operator==(const MessageBoxContent&) const = default;
};

}  // namespace kestrune

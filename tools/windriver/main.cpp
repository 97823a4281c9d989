// windriver: looks at and operates other programs' windows for the end-to-end tests.
//
//   windriver.exe <command> [args...]   runs one command
//   windriver.exe                       serves commands from standard input, one per
//                                       line, fields separated by tabs (\t \n \\ escaped)
//
// Every command answers one line of JSON: {"ok":true,...} or {"ok":false,"error":"..."}.
// Window handles are decimal numbers; texts are UTF-8; times are milliseconds.
#include <windows.h>

#include <string>

#include "commands.h"

namespace {

const CommandTable& Commands() {
  static const CommandTable commands = [] {
    CommandTable table;
    AddWindowCommands(table);
    AddInputCommands(table);
    AddMessageCommands(table);
    AddSystemCommands(table);
    return table;
  }();
  return commands;
}

std::string Run(const Args& line) {
  JsonWriter json;
  json.BeginObject();
  if (line.empty()) {
    json.Key("ok").Bool(false).Key("error").String("empty command");
    return json.EndObject().Text();
  }
  auto command = Commands().find(line[0]);
  if (command == Commands().end()) {
    json.Key("ok").Bool(false).Key("error").String("unknown command: " + Utf8(line[0]));
    return json.EndObject().Text();
  }
  JsonWriter body;
  try {
    body.BeginObject().Key("ok").Bool(true);
    command->second(Args(line.begin() + 1, line.end()), body);
    return body.EndObject().Text();
  } catch (const CommandError& error) {
    json.Key("ok").Bool(false).Key("error").String(error.message);
    return json.EndObject().Text();
  }
}

void WriteLine(const std::string& text) {
  std::string line = text + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

// Splits a request line into fields: tabs separate, backslash escapes \t \n \\.
Args SplitRequest(const std::string& line) {
  Args fields;
  std::string field;
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c == '\t') {
      fields.push_back(Wide(field));
      field.clear();
    } else if (c == '\\' && i + 1 < line.size()) {
      char next = line[++i];
      field += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    } else if (c != '\r') {
      field += c;
    }
  }
  fields.push_back(Wide(field));
  return fields;
}

int Serve() {
  HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  std::string pending;
  char buffer[4096];
  DWORD got = 0;
  while (ReadFile(input, buffer, sizeof(buffer), &got, nullptr) && got > 0) {
    pending.append(buffer, got);
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::string line = pending.substr(0, newline);
      pending.erase(0, newline + 1);
      if (line == "quit") return 0;
      WriteLine(Run(SplitRequest(line)));
    }
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return Serve();
  std::string answer = Run(Args(argv + 1, argv + argc));
  WriteLine(answer);
  return answer.rfind("{\"ok\":true", 0) == 0 ? 0 : 1;
}

/*
 * Builds JSON text in one string through chained calls. A single flag, first_, decides on commas:
 * opening a container or writing a key sets it, writing a value or closing a container clears it,
 * so no stack of levels is needed. Nesting is not checked: callers must pair each Begin with its
 * End and put a key before each value in an object.
 */
#pragma once
// A minimal JSON writer for the driver's one-line answers.
#include <cstdint>
#include <string>

class JsonWriter {
 public:
  JsonWriter& BeginObject() {
    Separate();
    out_ += '{';
    first_ = true;
    return *this;
  }
  JsonWriter& EndObject() {
    out_ += '}';
    // The closed object is itself a value, so what follows it needs a comma.
    first_ = false;
    return *this;
  }
  JsonWriter& BeginArray() {
    Separate();
    out_ += '[';
    first_ = true;
    return *this;
  }
  JsonWriter& EndArray() {
    out_ += ']';
    first_ = false;
    return *this;
  }

  JsonWriter& Key(const char* key) {
    Separate();
    AppendString(key);
    out_ += ':';
    first_ = true;  // the value that follows takes no comma
    return *this;
  }
  JsonWriter& String(const std::string& utf8) {
    Separate();
    AppendString(utf8);
    return *this;
  }
  JsonWriter& Number(std::int64_t value) {
    Separate();
    out_ += std::to_string(value);
    return *this;
  }
  JsonWriter& Bool(bool value) {
    Separate();
    out_ += value ? "true" : "false";
    return *this;
  }

  const std::string& Text() const { return out_; }

 private:
  void Separate() {
    if (!first_) out_ += ',';
    first_ = false;
  }
  void AppendString(const std::string& s) {
    out_ += '"';
    // Unsigned, so that UTF-8 bytes from 0x80 up are not taken for control characters and pass
    // through unchanged.
    for (unsigned char c : s) {
      switch (c) {
        case '"':
          out_ += "\\\"";
          break;
        case '\\':
          out_ += "\\\\";
          break;
        case '\n':
          out_ += "\\n";
          break;
        case '\r':
          out_ += "\\r";
          break;
        case '\t':
          out_ += "\\t";
          break;
        default:
          if (c < 0x20) {
            static const char kHex[] = "0123456789abcdef";
            out_ += "\\u00";
            out_ += kHex[c >> 4];
            out_ += kHex[c & 15];
          } else {
            out_ += static_cast<char>(c);
          }
      }
    }
    out_ += '"';
  }

  std::string out_;
  bool first_ = true;
};

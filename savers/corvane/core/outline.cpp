#include "outline.h"

#include <cstdlib>
#include <string>

namespace corvane {
namespace {

constexpr std::string_view VertexKnot = "*SHAPE_VERTEX_KNOT";
constexpr std::string_view VertexInterp = "*SHAPE_VERTEX_INTERP";
constexpr std::string_view Closed = "*SHAPE_CLOSED";
constexpr std::string_view LineEnd = "}";

// Tokens are the runs after single spaces; the text is read from its second character
// because every stored piece begins with a space.
class Tokeniser {
 public:
  explicit Tokeniser(std::string_view text) : text_(text) { next_ = text_.empty() ? npos : 1; }

  bool hasNext() const { return next_ != npos; }

  // The token after the current one; empty when there is none.
  std::string_view read() {
    if (!hasNext()) {
      current_ = {};
      return current_;
    }
    const std::size_t start = next_;
    const std::size_t space = text_.find(' ', start);
    if (space == npos) {
      current_ = text_.substr(start);
      next_ = npos;
    } else {
      current_ = text_.substr(start, space - start);
      next_ = space + 1;
    }
    return current_;
  }

  std::string_view current() const { return current_; }

 private:
  static constexpr std::size_t npos = std::string_view::npos;
  std::string_view text_;
  std::size_t next_;
  std::string_view current_;
};

// atof's reading: the longest number at the start of the token, 0 when there is none.
float readNumber(std::string_view token) {
  const std::string copy(token);
  return static_cast<float>(std::strtod(copy.c_str(), nullptr));
}

bool isVertexKeyword(std::string_view token) { return token == VertexKnot || token == VertexInterp; }

class PathWriter {
 public:
  explicit PathWriter(OutlinePath& path) : path_(path) { path_.records.fill(PathPoint{}); }

  // False once the path is full; the caller stops there.
  bool add(Pen pen, const Vec3& position) {
    if (count_ >= PathCapacity - 1) return false;
    path_.records[static_cast<std::size_t>(count_)] = {pen, position};
    ++count_;
    return true;
  }

  void finish() {
    const Vec3 last = count_ > 0 ? path_.records[static_cast<std::size_t>(count_ - 1)].position : Vec3{};
    path_.records[static_cast<std::size_t>(count_)] = {Pen::PathEnd, last};
  }

 private:
  OutlinePath& path_;
  int count_ = 0;
};

class OutlineParser {
 public:
  OutlineParser(std::string_view text, OutlinePath& path) : tokens_(text), writer_(path) {}

  void run() {
    tokens_.read();
    if (tokens_.hasNext()) parse();
    writer_.finish();
  }

 private:
  enum class Step { Vertex, Scan, Finish };

  void parse() {
    Step step = isVertexKeyword(tokens_.current()) ? Step::Vertex : Step::Scan;
    while (step != Step::Finish) step = step == Step::Vertex ? vertex() : scan();
  }

  // Skips tokens until a vertex keyword; notes the closed flag and line ends on the way.
  Step scan() {
    for (;;) {
      if (tokens_.current() == VertexInterp) return Step::Vertex;
      if (!tokens_.hasNext()) return Step::Finish;
      const std::string_view token = tokens_.read();
      if (token == Closed) closed_ = true;
      if (inLine_ && token == LineEnd && !endLine()) return Step::Finish;
      if (token == VertexKnot) return Step::Vertex;
    }
  }

  Step vertex() {
    if (!tokens_.hasNext()) return Step::Finish;
    const Pen pen = inLine_ ? Pen::PenDown : Pen::PenUp;
    tokens_.read();  // the vertex index: vertices are taken in text order
    const float x = readNumber(tokens_.read());
    const float y = readNumber(tokens_.read());
    const float z = readNumber(tokens_.read());
    const Vec3 position{x, y, z};
    if (!writer_.add(pen, position)) return Step::Finish;
    last_ = position;
    if (!inLine_) {
      first_ = position;
      if (!writer_.add(Pen::PenDown, position)) return Step::Finish;
    }
    inLine_ = true;
    if (!tokens_.hasNext()) return Step::Finish;
    // The z token itself is looked at again: a keyword there starts the next vertex.
    return isVertexKeyword(tokens_.current()) ? Step::Vertex : Step::Scan;
  }

  bool endLine() {
    if (closed_ && !writer_.add(Pen::PenDown, first_)) return false;
    if (!writer_.add(Pen::PenUp, last_)) return false;
    inLine_ = false;
    closed_ = false;
    return true;
  }

  Tokeniser tokens_;
  PathWriter writer_;
  bool inLine_ = false;
  bool closed_ = false;
  Vec3 first_;
  Vec3 last_;
};

}  // namespace

void loadOutline(std::string_view text, OutlinePath& path) { OutlineParser(text, path).run(); }

int pathLength(const OutlinePath& path) {
  int n = 0;
  while (n < PathCapacity && path.records[static_cast<std::size_t>(n)].pen != Pen::PathEnd) ++n;
  return n;
}

}  // namespace corvane

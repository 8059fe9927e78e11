/*
 * Turns CSV bytes into a grid of raw cells with a state machine. Parse moves finished fields into
 * the current row and finished rows into grid_, and the state left at the end of the input decides
 * what becomes of a last row without a line break. Bad syntax stops it with a message and a row
 * number. Load is ReadAll followed by Parse.
 */
#include "data/Csv.h"

#include <cstdio>

const std::string& Csv::ErrorEmptyLine() {
  // "syntax error: empty line"
  static const std::string s = "\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3\xA3\xBA\xD3\xD0\xBF\xD5\xD0\xD0";
  return s;
}

const std::string& Csv::ErrorBadQuote() {
  // "syntax error: escape character " cannot complete the escape, or the
  // closing quote of a quoted field does not touch the field separator"
  static const std::string s =
      "\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3\xA3\xBA \xD7\xAA\xD2\xE5\xD7\xD6\xB7\xFB "
      "\""
      " \xB2\xBB\xC4\xDC\xCD\xEA\xB3\xC9\xD7\xAA\xD2\xE5 \xBB\xF2 "
      "\xD2\xFD\xBA\xC5\xD7\xD6\xB6\xCE\xBD\xE1\xCE\xB2\xD2\xFD\xBA\xC5\xC3\xBB\xD3\xD0\xBD\xF4\xCC\xF9"
      "\xD7\xD6\xB6\xCE\xB7\xD6\xB8\xF4\xB7\xFB";
  return s;
}

const std::string& Csv::ErrorLoneCr() {
  // "syntax error: rows separated by CR \r but not by CR LF \r\n " (the
  // backslash sequences are literal text)
  static const std::string s =
      "\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3\xA3\xBA \xD0\xD0\xB7\xD6\xB8\xF4\xD3\xC3\xC1\xCB\xBB\xD8\xB3\xB5 "
      "\\r"
      "\xA1\xA3\xB5\xAB\xCE\xB4\xCA\xB9\xD3\xC3\xBB\xD8\xB3\xB5\xBB\xBB\xD0\xD0 "
      "\\r\\n ";
  return s;
}

const std::string& Csv::ErrorUnclosedQuote() {
  // "syntax error: quoted field not closed"
  static const std::string s = "\xD3\xEF\xB7\xA8\xB4\xED\xCE\xF3\xA3\xBA \xD2\xFD\xBA\xC5\xD7\xD6\xB6\xCE\xCE\xB4\xB1\xD5\xBA\xCF";
  return s;
}

namespace {

// FieldStart follows a comma, where one more cell is owed even if nothing comes. QuoteInQuoted
// follows a quote inside a quoted field, and the next byte tells a doubled quote from a closing
// one. AfterCr accepts only LF.
enum class State { RowStart, Unquoted, Quoted, FieldStart, QuoteInQuoted, AfterCr };

inline bool Ends(char c) { return c == ',' || c == '\r' || c == '\n'; }

}  // namespace

bool Csv::Parse(const std::string& text) {
  grid_.clear();
  error_.clear();
  errorRow_ = 0;

  const char* p = text.data();
  const size_t n = text.size();
  size_t i = 0;
  State state = State::RowStart;
  std::string field;
  std::vector<std::string> row;

  auto pushField = [&] {
    // A moved-from string has unspecified content, so it must be cleared before the next field is
    // appended to it.
    row.push_back(std::move(field));
    field.clear();
  };
  auto pushRow = [&] {
    size_t width = row.size();
    grid_.push_back(std::move(row));
    row.clear();
    // Reserving the width of the finished row spares regrowth when the next one is equally wide.
    row.reserve(width);
  };
  auto fail = [&](const std::string& message) {
    error_ = message;
    // grid_ holds completed rows only, so with two stored, an error in the next is reported as row
    // 3. Rows are counted, not text lines, as a quoted field may span several lines.
    errorRow_ = static_cast<int>(grid_.size()) + 1;
    return false;
  };

  while (i < n) {
    char c = p[i];
    switch (state) {
      case State::RowStart:
        if (c == '\r' || c == '\n') return fail(ErrorEmptyLine());
        if (c == '"') {
          state = State::Quoted;
          ++i;
        } else if (c == ',') {
          row.emplace_back();
          state = State::FieldStart;
          ++i;
        } else {
          // The position stays put, so the Unquoted state reads this same byte as the first of the
          // field.
          state = State::Unquoted;  // the byte starts the field
        }
        break;
      case State::Unquoted: {
        size_t j = i;
        while (j < n && !Ends(p[j])) ++j;
        // The run up to the next comma, CR or LF is copied in one piece. A quote inside it is
        // ordinary text, so a"b is kept as written.
        field.append(p + i, j - i);
        i = j;
        if (i == n) break;
        c = p[i++];
        pushField();
        if (c == ',') {
          state = State::FieldStart;
        } else if (c == '\r') {
          // The row is not pushed until the LF arrives.
          state = State::AfterCr;
        } else {
          pushRow();
          state = State::RowStart;
        }
        break;
      }
      case State::Quoted: {
        size_t j = i;
        while (j < n && p[j] != '"') ++j;
        field.append(p + i, j - i);
        if (j == n) {
          i = n;
        } else {
          i = j + 1;
          state = State::QuoteInQuoted;
        }
        break;
      }
      case State::FieldStart:
        if (c == ',') {
          row.emplace_back();
          ++i;
        } else if (c == '"') {
          field.clear();
          state = State::Quoted;
          ++i;
        } else if (c == '\r') {
          row.emplace_back();
          state = State::AfterCr;
          ++i;
        } else if (c == '\n') {
          row.emplace_back();
          pushRow();
          state = State::RowStart;
          ++i;
        } else {
          state = State::Unquoted;
        }
        break;
      case State::QuoteInQuoted:
        ++i;
        if (c == ',') {
          pushField();
          state = State::FieldStart;
        } else if (c == '\r') {
          pushField();
          state = State::AfterCr;
        } else if (c == '\n') {
          pushField();
          pushRow();
          state = State::RowStart;
        } else if (c == '"') {
          // A doubled quote adds one quote and the field goes on: "a""b" in the text becomes the
          // cell a"b.
          field.push_back('"');
          state = State::Quoted;
        } else {
          return fail(ErrorBadQuote());
        }
        break;
      case State::AfterCr:
        if (c != '\n') return fail(ErrorLoneCr());
        ++i;
        pushRow();
        state = State::RowStart;
        break;
    }
  }

  switch (state) {
    case State::Unquoted:
    case State::QuoteInQuoted:
      // The input may end right after a closing quote, so a final "" still yields one empty cell.
      pushField();
      pushRow();
      break;
    case State::FieldStart:
      // Text ending in a comma still owes a cell: "a," gives a row of two, the second empty.
      row.emplace_back();
      pushRow();
      break;
    case State::Quoted:
      // The cells of the unfinished row are discarded, since only pushRow moves them into grid_.
      return fail(ErrorUnclosedQuote());
    default:
      break;  // a last row ended by a lone CR is dropped
  }
  return true;
}

bool Csv::ReadAll(const std::string& path, std::string& text) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  std::string bytes;
  char buffer[65536];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, got);
  // fread returns 0 both at the end of the file and on an error, so ferror keeps a partial read
  // from reaching text.
  bool ok = !std::ferror(f);
  std::fclose(f);
  if (ok) text = std::move(bytes);
  return ok;
}

bool Csv::Load(const std::string& path) {
  std::string text;
  ReadAll(path, text);
  return Parse(text);
}

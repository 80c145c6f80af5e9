#include "console/text_file.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "console/integer_read.h"
#include "pc/dos.h"

namespace console {
namespace {

constexpr int kEndOfData = -1;
constexpr uint8_t kEndOfFileByte = 0x1A;
constexpr int kCr = 0x0D;
constexpr int kLf = 0x0A;

}  // namespace

TextFile::TextFile(pc::Machine& machine, Kind kind)
    : machine_(machine), kind_(kind) {}

TextFile::~TextFile() {
  if (handle_ >= 0) {
    pc::FileError ignored;
    machine_.dos().Close(handle_, &ignored);
  }
}

void TextFile::Fail(FileStatus code) {
  if (Acceptable()) status_ = code;
}

void TextFile::Assign(const std::string& name) {
  if (is_console()) {
    Fail(kFileNotOpen);
    return;
  }
  if (is_open()) Close();
  name_ = name;
}

void TextFile::Open(pc::OpenMode mode) {
  if (is_console()) {
    Fail(kFileNotOpen);
    return;
  }
  if (is_open()) Close();
  buffer_.clear();
  read_pos_ = 0;
  file_ended_ = false;
  last_eof_ = true;
  last_eoln_ = true;
  line_ = 1;
  last_consumed_ = -1;
  bare_line_feed_ = false;
  pc::FileError error;
  int handle;
  if (!machine_.dos().Open(name_, mode, &handle, &error)) {
    Fail(error);
    return;
  }
  handle_ = handle;
  mode_ = mode == pc::OpenMode::kRead ? Mode::kReading : Mode::kWriting;
}

void TextFile::OpenForReading() { Open(pc::OpenMode::kRead); }

void TextFile::OpenForWriting() { Open(pc::OpenMode::kCreate); }

bool TextFile::Flush() {
  if (buffer_.empty()) return true;
  pc::FileError error;
  bool ok =
      machine_.dos().Write(handle_, buffer_.data(), buffer_.size(), &error);
  buffer_.clear();
  if (!ok) Fail(error);
  return ok;
}

void TextFile::Close() {
  if (!is_open()) return;
  pc::FileError error;
  if (mode_ == Mode::kWriting && Acceptable()) {
    if (!pc::Dos::IsNulDevice(name_)) buffer_.push_back(kEndOfFileByte);
    if (Flush() && !machine_.dos().Commit(handle_, &error)) Fail(error);
  }
  if (!machine_.dos().Close(handle_, &error)) Fail(error);
  handle_ = -1;
  mode_ = Mode::kClosed;
  buffer_.clear();
  read_pos_ = 0;
}

void TextFile::CloseAndDelete() {
  if (is_console()) return;
  Close();
  pc::FileError error;
  if (!machine_.dos().Delete(name_, &error)) Fail(error);
}

// --- Reading -------------------------------------------------------------

bool TextFile::ReadAllowed() {
  if (status_ != kNoError) return false;
  if (mode_ != Mode::kReading) {
    Fail(kFileNotOpen);
    return false;
  }
  return true;
}

int TextFile::Peek(size_t ahead) {
  // The common case, the next byte already read ahead: at once.
  if (ahead == 0 && read_pos_ < buffer_.size()) {
    const int b = buffer_.data()[read_pos_];
    return b == kEndOfFileByte ? kEndOfData : b;
  }
  while (read_pos_ + ahead >= buffer_.size() && !file_ended_) {
    buffer_.erase(buffer_.begin(),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(read_pos_));
    read_pos_ = 0;
    size_t had = buffer_.size();
    buffer_.resize(had + kBufferSize);
    size_t got = 0;
    pc::FileError error;
    bool ok = machine_.dos().Read(handle_, buffer_.data() + had, kBufferSize,
                                  &got, &error);
    buffer_.resize(had + got);
    if (!ok) {
      Fail(error);
      file_ended_ = true;
    } else if (got == 0) {
      file_ended_ = true;
    }
  }
  // A 1Ah ends the data: nothing at or after it is seen. (The bytes are
  // read through data(), the reading loops being the hot ones.)
  const uint8_t* bytes = buffer_.data();
  for (size_t i = 0; i <= ahead; ++i) {
    if (read_pos_ + i >= buffer_.size() ||
        bytes[read_pos_ + i] == kEndOfFileByte) {
      return kEndOfData;
    }
  }
  return bytes[read_pos_ + ahead];
}

void TextFile::Consume(size_t count) {
  const size_t end = std::min(read_pos_ + count, buffer_.size());
  if (end == read_pos_) return;
  // The carriage returns and the line feeds found with memchr, a whole
  // line at a time.
  const uint8_t* bytes = buffer_.data();
  const uint8_t* from = bytes + read_pos_;
  const uint8_t* to = bytes + end;
  for (const uint8_t* p = from;
       (p = static_cast<const uint8_t*>(std::memchr(p, kCr, to - p))); ++p) {
    ++line_;
  }
  for (const uint8_t* p = from;
       !bare_line_feed_ &&
       (p = static_cast<const uint8_t*>(std::memchr(p, kLf, to - p)));
       ++p) {
    const int before = p == from ? last_consumed_ : p[-1];
    if (before != kCr) bare_line_feed_ = true;
  }
  last_consumed_ = to[-1];
  read_pos_ = end;
}

bool TextFile::AtEndOfFile() {
  if (!ReadAllowed()) return last_eof_;
  int b = Peek(0);
  if (status_ != kNoError) return last_eof_;
  last_eof_ = b == kEndOfData;
  return last_eof_;
}

bool TextFile::AtEndOfLine() {
  if (!ReadAllowed()) return last_eoln_;
  int b = Peek(0);
  if (status_ != kNoError) return last_eoln_;
  last_eoln_ = b == kEndOfData || b == kCr;
  return last_eoln_;
}

char TextFile::CurrentChar() {
  if (!ReadAllowed()) return ' ';
  int b = Peek(0);
  if (status_ != kNoError || b == kEndOfData || b == kCr) return ' ';
  return static_cast<char>(b);
}

char TextFile::ReadChar() {
  if (!ReadAllowed()) return ' ';
  int b = Peek(0);
  if (status_ != kNoError || b == kEndOfData) return ' ';
  Consume(1);
  if (b != kCr) return static_cast<char>(b);
  if (Peek(0) == kLf) Consume(1);
  return ' ';
}

void TextFile::SkipLine() {
  if (!ReadAllowed()) return;
  while (status_ == kNoError) {
    if (Peek(0) == kEndOfData) return;
    // The bytes read ahead up to the carriage return or a 1Ah, at once.
    const uint8_t* bytes = buffer_.data();
    const size_t left = buffer_.size() - read_pos_;
    size_t end = buffer_.size();
    for (int stop : {kCr, int{kEndOfFileByte}}) {
      if (const void* at = std::memchr(bytes + read_pos_, stop, left)) {
        end = std::min<size_t>(end, static_cast<const uint8_t*>(at) - bytes);
      }
    }
    const bool at_cr = end < buffer_.size() && bytes[end] == kCr;
    Consume(end - read_pos_ + (at_cr ? 1 : 0));
    if (at_cr) {
      if (Peek(0) == kLf) Consume(1);
      return;
    }
  }
}

bool TextFile::ReadInteger(int16_t& value) {
  if (!ReadAllowed()) return false;
  int b = Peek(0);
  while (b == ' ' || b == '\t') {
    Consume(1);
    b = Peek(0);
  }
  std::string& run = integer_text_;
  run.clear();
  while (static_cast<int>(run.size()) < kIntegerReadLimit && b != kEndOfData &&
         kIntegerChars.Has(static_cast<char>(b))) {
    run.push_back(static_cast<char>(b));
    Consume(1);
    b = Peek(0);
  }
  if (status_ != kNoError) return false;
  int16_t converted;
  if (!ConvertInteger(run, converted)) {
    Fail(kDataFormatError);
    return false;
  }
  value = converted;
  return true;
}

// --- Writing -------------------------------------------------------------

void TextFile::WriteBytes(const char* data, size_t count) {
  if (is_console()) {
    for (size_t i = 0; i < count; ++i) {
      pc::Regs r;
      r.set_ah(0x0E);
      r.set_al(static_cast<uint8_t>(data[i]));
      r.set_bh(0);
      machine_.Int(0x10, r);
    }
    return;
  }
  if (!Acceptable()) return;
  if (mode_ != Mode::kWriting) {
    Fail(kFileNotOpen);
    return;
  }
  if (count == 1) {
    buffer_.push_back(static_cast<uint8_t>(*data));  // most writes: one
  } else {
    buffer_.insert(buffer_.end(), data, data + count);
  }
  if (buffer_.size() >= kBufferSize) Flush();
}

void TextFile::Write(char c) { WriteBytes(&c, 1); }

void TextFile::Write(std::string_view text) {
  WriteBytes(text.data(), text.size());
}

void TextFile::WriteDecimal(int n) { Write(std::to_string(n)); }

void TextFile::WriteLineEnd() { Write("\r\n"); }

void TextFile::WriteLine(std::string_view text) {
  Write(text);
  WriteLineEnd();
}

}  // namespace console

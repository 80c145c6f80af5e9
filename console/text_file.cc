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
  pc::FileError ignored;
  if (handle_ >= 0) machine_.dos().Close(handle_, &ignored);
  if (has_new_file()) machine_.dos().Delete(new_name_, &ignored);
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
  DeleteNewFile();
  name_ = name;
}

void TextFile::DeleteNewFile() {
  if (!has_new_file()) return;
  pc::FileError error;
  if (!machine_.dos().Delete(new_name_, &error)) Fail(error);
  new_name_.clear();
}

void TextFile::Open(const std::string& name, pc::OpenMode mode) {
  if (is_console()) {
    Fail(kFileNotOpen);
    return;
  }
  if (is_open()) Close();
  const bool replacing =
      mode == pc::OpenMode::kCreate && !pc::Dos::IsNulDevice(name);
  if (replacing) DeleteNewFile();
  buffer_.clear();
  read_pos_ = 0;
  file_ended_ = false;
  last_eof_ = true;
  last_eoln_ = true;
  line_ = 1;
  line_start_ = 1;
  column_ = 0;
  last_consumed_ = -1;
  bare_line_feed_ = false;
  pc::FileError error;
  int handle;
  std::string created;
  const bool opened =
      replacing ? machine_.dos().CreateUnique(name, &handle, &created, &error)
                : machine_.dos().Open(name, mode, &handle, &error);
  if (!opened) {
    Fail(error);
    return;
  }
  if (replacing) new_name_ = created;
  handle_ = handle;
  mode_ = mode == pc::OpenMode::kRead ? Mode::kReading : Mode::kWriting;
}

void TextFile::OpenForReading() {
  if (is_open()) Close();  // which may install the new file
  const std::string name = has_new_file() ? new_name_ : name_;
  Open(name, pc::OpenMode::kRead);
}

void TextFile::OpenForWriting(Replace replace) {
  Open(name_, pc::OpenMode::kCreate);
  install_at_close_ = replace == Replace::kAtClose;
}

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
  const bool install = mode_ == Mode::kWriting && install_at_close_;
  handle_ = -1;
  mode_ = Mode::kClosed;
  buffer_.clear();
  read_pos_ = 0;
  if (install) Install();
}

void TextFile::Install() {
  if (is_console() || !has_new_file()) return;
  Close();
  pc::FileError error;
  if (Acceptable() && machine_.dos().Rename(new_name_, name_, &error)) {
    new_name_.clear();
    return;
  }
  if (Acceptable()) Fail(error);
  DeleteNewFile();
}

void TextFile::Discard() {
  if (is_console()) return;
  install_at_close_ = false;
  Close();
  DeleteNewFile();
}

void TextFile::CloseAndDelete() {
  if (is_console()) return;
  Close();
  DeleteNewFile();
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
  // The common case: the byte is in the buffer. (The bytes are reached
  // through data() in the loops that run for every byte read.)
  if (ahead == 0 && read_pos_ < buffer_.size()) {
    const uint8_t b = buffer_.data()[read_pos_];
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
  // A 1Ah ends the data: nothing at or after it is seen.
  for (size_t i = 0; i <= ahead; ++i) {
    if (read_pos_ + i >= buffer_.size() ||
        buffer_[read_pos_ + i] == kEndOfFileByte) {
      return kEndOfData;
    }
  }
  return buffer_[read_pos_ + ahead];
}

void TextFile::Consume(size_t count) {
  const size_t end = std::min(read_pos_ + count, buffer_.size());
  const uint8_t* bytes = buffer_.data();
  while (read_pos_ < end && status_ == kNoError) {
    const int b = bytes[read_pos_++];
    const bool line_feed_of_line_end = b == kLf && last_consumed_ == kCr;
    last_consumed_ = b;
    if (b == kCr) {
      // A line feed after it belongs to the same line end.
      ++line_;
      line_start_ = line_;
      column_ = 0;
    } else if (!line_feed_of_line_end) {
      if (b == kLf) {
        bare_line_feed_ = true;
        ++line_;
      }
      if (++column_ > kLongestLine) Fail(kLineTooLong);
    }
  }
}

bool TextFile::AtEndOfFile() {
  if (const int b = ReadyByte(); b >= 0) {
    last_eof_ = b == kEndOfFileByte;
    return last_eof_;
  }
  if (!ReadAllowed()) return last_eof_;
  int b = Peek();
  if (status_ != kNoError) return last_eof_;
  last_eof_ = b == kEndOfData;
  return last_eof_;
}

bool TextFile::HoldsData() {
  if (!ReadAllowed()) return true;
  Peek(1);  // the first two bytes, as far as the file has them
  if (status_ != kNoError) return true;
  const size_t left = buffer_.size() - read_pos_;
  return !(left == 0 || (left == 1 && buffer_[read_pos_] == kEndOfFileByte));
}

bool TextFile::AtEndOfLine() {
  if (const int b = ReadyByte(); b >= 0) {
    last_eoln_ = b == kEndOfFileByte || b == kCr;
    return last_eoln_;
  }
  if (!ReadAllowed()) return last_eoln_;
  int b = Peek();
  if (status_ != kNoError) return last_eoln_;
  last_eoln_ = b == kEndOfData || b == kCr;
  return last_eoln_;
}

char TextFile::CurrentChar() {
  if (const int b = ReadyByte(); b >= 0) {
    return b == kEndOfFileByte || b == kCr ? ' ' : static_cast<char>(b);
  }
  if (!ReadAllowed()) return ' ';
  int b = Peek();
  if (status_ != kNoError || b == kEndOfData || b == kCr) return ' ';
  return static_cast<char>(b);
}

char TextFile::ReadChar() {
  // An ordinary character of a line that is not too long yet: passed as
  // Consume would pass it.
  if (const int b = ReadyByte(); b >= 0 && b != kEndOfFileByte && b != kCr &&
                                 b != kLf && column_ < kLongestLine) {
    ++read_pos_;
    last_consumed_ = b;
    ++column_;
    return static_cast<char>(b);
  }
  if (!ReadAllowed()) return ' ';
  int b = Peek();
  if (status_ != kNoError || b == kEndOfData) return ' ';
  Consume(1);
  if (b != kCr) return static_cast<char>(b);
  if (Peek() == kLf) Consume(1);
  return ' ';
}

void TextFile::SkipLine() {
  if (!ReadAllowed()) return;
  while (status_ == kNoError) {
    int b = Peek();
    if (b == kEndOfData) return;
    if (b != kCr) {
      PassLineText();
      continue;
    }
    Consume(1);
    if (Peek() == kLf) Consume(1);
    return;
  }
}

void TextFile::PassLineText() {
  // What is read ahead up to the next carriage return or 1Ah, found with
  // memchr: the loop over a line's bytes is the one the readers spend most
  // in.
  const uint8_t* bytes = buffer_.data();
  const size_t size = buffer_.size();
  size_t stop = size;
  for (int end : {kCr, static_cast<int>(kEndOfFileByte)}) {
    if (const void* at =
            std::memchr(bytes + read_pos_, end, stop - read_pos_)) {
      stop = static_cast<size_t>(static_cast<const uint8_t*>(at) - bytes);
    }
  }
  const size_t run = stop - read_pos_;
  if (static_cast<size_t>(column_) + run > static_cast<size_t>(kLongestLine)) {
    Consume(run);  // byte by byte, to stop where the line grows too long
    return;
  }
  // No carriage return among them: each line feed is a bare one but one
  // that ends the line of a carriage return just before, and every other
  // byte a character of the line.
  const uint8_t* from = bytes + read_pos_;
  const uint8_t* to = bytes + stop;
  const bool first_ends_line = *from == kLf && last_consumed_ == kCr;
  int feeds = 0;
  for (const uint8_t* p = from + (first_ends_line ? 1 : 0);
       (p = static_cast<const uint8_t*>(std::memchr(p, kLf, to - p))); ++p) {
    ++feeds;
  }
  if (feeds > 0) bare_line_feed_ = true;
  line_ += feeds;
  column_ += static_cast<int>(run) - (first_ends_line ? 1 : 0);
  last_consumed_ = to[-1];
  read_pos_ = stop;
}

bool TextFile::ReadInteger(int16_t& value) {
  if (!ReadAllowed()) return false;
  int b = Peek();
  while ((b == ' ' || b == '\t') && status_ == kNoError) {
    Consume(1);
    b = Peek();
  }
  std::string& run = integer_text_;
  run.clear();
  while (static_cast<int>(run.size()) < kIntegerReadLimit && b != kEndOfData &&
         kIntegerChars.Has(static_cast<char>(b))) {
    run.push_back(static_cast<char>(b));
    Consume(1);
    b = Peek();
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

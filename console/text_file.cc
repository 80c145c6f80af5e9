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
  // A channel left open has nothing more to report. The handle is freed
  // and an unfinished new file is removed, as far as that is possible.
  pc::FileError ignored;
  if (handle_ >= 0) (void)machine_.dos().Close(handle_, &ignored);
  if (hasNewFile()) (void)machine_.dos().Delete(newName_, &ignored);
}

void TextFile::Fail(FileStatus code) {
  if (Acceptable()) status_ = code;
}

void TextFile::Assign(const std::string& name) {
  if (isConsole()) {
    Fail(kFileNotOpen);
    return;
  }
  if (isOpen()) Close();
  DeleteNewFile();
  name_ = name;
}

void TextFile::DeleteNewFile() {
  if (!hasNewFile()) return;
  pc::FileError error;
  if (!machine_.dos().Delete(newName_, &error)) Fail(error);
  newName_.clear();
}

void TextFile::Open(const std::string& name, pc::OpenMode mode) {
  if (isConsole()) {
    Fail(kFileNotOpen);
    return;
  }
  if (isOpen()) Close();
  const bool replacing =
      mode == pc::OpenMode::kCreate && !pc::Dos::IsNulDevice(name);
  if (replacing) DeleteNewFile();
  buffer_.clear();
  readPos_ = 0;
  fileEnded_ = false;
  lastEof_ = true;
  lastEoln_ = true;
  line_ = 1;
  lineStart_ = 1;
  column_ = 0;
  lastConsumed_ = -1;
  bareLineFeed_ = false;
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
  if (replacing) newName_ = created;
  handle_ = handle;
  mode_ = mode == pc::OpenMode::kRead ? Mode::kReading : Mode::kWriting;
}

void TextFile::OpenForReading() {
  if (isOpen()) Close();  // The close may install the new file.
  const std::string name = hasNewFile() ? newName_ : name_;
  Open(name, pc::OpenMode::kRead);
}

void TextFile::OpenForWriting(Replace replace) {
  Open(name_, pc::OpenMode::kCreate);
  installAtClose_ = replace == Replace::kAtClose;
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
  if (!isOpen()) return;
  pc::FileError error;
  if (mode_ == Mode::kWriting && Acceptable()) {
    if (!pc::Dos::IsNulDevice(name_)) buffer_.push_back(kEndOfFileByte);
    if (Flush() && !machine_.dos().Commit(handle_, &error)) Fail(error);
  }
  if (!machine_.dos().Close(handle_, &error)) Fail(error);
  const bool install = mode_ == Mode::kWriting && installAtClose_;
  handle_ = -1;
  mode_ = Mode::kClosed;
  buffer_.clear();
  readPos_ = 0;
  if (install) Install();
}

void TextFile::Install() { InstallAs(false); }

void TextFile::InstallNew() { InstallAs(true); }

void TextFile::InstallAs(bool onlyIfFree) {
  if (isConsole() || !hasNewFile()) return;
  Close();
  pc::FileError error;
  pc::Dos& dos = machine_.dos();
  if (Acceptable() && (onlyIfFree ? dos.RenameNoReplace(newName_, name_, &error)
                                  : dos.Rename(newName_, name_, &error))) {
    newName_.clear();
    return;
  }
  if (Acceptable()) Fail(error);
  // When another file took the name in the meantime, the caller decides
  // what to do.
  if (onlyIfFree && status_ == kFileInUse) return;
  DeleteNewFile();
}

bool TextFile::Describe(pc::FileInfo& info) {
  if (!isOpen()) {
    Fail(kFileNotOpen);
    return false;
  }
  pc::FileError error;
  if (machine_.dos().Stat(handle_, &info, &error)) return true;
  Fail(error);
  return false;
}

void TextFile::Discard() {
  if (isConsole()) return;
  installAtClose_ = false;
  Close();
  DeleteNewFile();
}

void TextFile::CloseAndDelete() {
  if (isConsole()) return;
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
  if (ahead == 0 && readPos_ < buffer_.size()) {
    const uint8_t b = buffer_.data()[readPos_];
    return b == kEndOfFileByte ? kEndOfData : b;
  }
  while (readPos_ + ahead >= buffer_.size() && !fileEnded_) {
    buffer_.erase(buffer_.begin(),
                  buffer_.begin() + static_cast<std::ptrdiff_t>(readPos_));
    readPos_ = 0;
    size_t had = buffer_.size();
    buffer_.resize(had + kBufferSize);
    size_t got = 0;
    pc::FileError error;
    bool ok = machine_.dos().Read(handle_, buffer_.data() + had, kBufferSize,
                                  &got, &error);
    buffer_.resize(had + got);
    if (!ok) {
      Fail(error);
      fileEnded_ = true;
    } else if (got == 0) {
      fileEnded_ = true;
    }
  }
  // A 1Ah ends the data: nothing at or after it is seen.
  for (size_t i = 0; i <= ahead; ++i) {
    if (readPos_ + i >= buffer_.size() ||
        buffer_[readPos_ + i] == kEndOfFileByte) {
      return kEndOfData;
    }
  }
  return buffer_[readPos_ + ahead];
}

void TextFile::Consume(size_t count) {
  const size_t end = std::min(readPos_ + count, buffer_.size());
  const uint8_t* bytes = buffer_.data();
  while (readPos_ < end && status_ == kNoError) {
    const int b = bytes[readPos_++];
    const bool lineFeedOfLineEnd = b == kLf && lastConsumed_ == kCr;
    lastConsumed_ = b;
    if (b == kCr) {
      // A line feed after it belongs to the same line end.
      ++line_;
      lineStart_ = line_;
      column_ = 0;
    } else if (!lineFeedOfLineEnd) {
      if (b == kLf) {
        bareLineFeed_ = true;
        ++line_;
      }
      if (++column_ > kLongestLine) Fail(kLineTooLong);
    }
  }
}

bool TextFile::AtEndOfFile() {
  if (const int b = ReadyByte(); b >= 0) {
    lastEof_ = b == kEndOfFileByte;
    return lastEof_;
  }
  if (!ReadAllowed()) return lastEof_;
  int b = Peek();
  if (status_ != kNoError) return lastEof_;
  lastEof_ = b == kEndOfData;
  return lastEof_;
}

bool TextFile::HoldsData() {
  if (!ReadAllowed()) return true;
  Peek(1);  // Reads the first two bytes, as far as the file has them.
  if (status_ != kNoError) return true;
  const size_t left = buffer_.size() - readPos_;
  return !(left == 0 || (left == 1 && buffer_[readPos_] == kEndOfFileByte));
}

bool TextFile::AtEndOfLine() {
  if (const int b = ReadyByte(); b >= 0) {
    lastEoln_ = b == kEndOfFileByte || b == kCr;
    return lastEoln_;
  }
  if (!ReadAllowed()) return lastEoln_;
  int b = Peek();
  if (status_ != kNoError) return lastEoln_;
  lastEoln_ = b == kEndOfData || b == kCr;
  return lastEoln_;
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
  // An ordinary character of a line that is not yet too long is passed
  // here as Consume would pass it.
  if (const int b = ReadyByte(); b >= 0 && b != kEndOfFileByte && b != kCr &&
                                 b != kLf && column_ < kLongestLine) {
    ++readPos_;
    lastConsumed_ = b;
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
  // Finds the bytes read ahead up to the next carriage return or 1Ah with
  // memchr, since the loop over the bytes of a line is where the readers
  // spend most of their time.
  const uint8_t* bytes = buffer_.data();
  const size_t size = buffer_.size();
  size_t stop = size;
  for (int end : {kCr, static_cast<int>(kEndOfFileByte)}) {
    if (const void* at = std::memchr(bytes + readPos_, end, stop - readPos_)) {
      stop = static_cast<size_t>(static_cast<const uint8_t*>(at) - bytes);
    }
  }
  const size_t run = stop - readPos_;
  if (static_cast<size_t>(column_) + run > static_cast<size_t>(kLongestLine)) {
    Consume(run);  // Byte by byte, to stop where the line grows too long.
    return;
  }
  // There is no carriage return among these bytes. Each line feed is a bare
  // one, except one that completes the line end of a carriage return just
  // before it, and every other byte is a character of the line.
  const uint8_t* from = bytes + readPos_;
  const uint8_t* to = bytes + stop;
  const bool firstEndsLine = *from == kLf && lastConsumed_ == kCr;
  int feeds = 0;
  for (const uint8_t* p = from + (firstEndsLine ? 1 : 0);
       (p = static_cast<const uint8_t*>(std::memchr(p, kLf, to - p))); ++p) {
    ++feeds;
  }
  if (feeds > 0) bareLineFeed_ = true;
  line_ += feeds;
  column_ += static_cast<int>(run) - (firstEndsLine ? 1 : 0);
  lastConsumed_ = to[-1];
  readPos_ = stop;
}

bool TextFile::ReadInteger(int16_t& value) {
  if (!ReadAllowed()) return false;
  int b = Peek();
  while ((b == ' ' || b == '\t') && status_ == kNoError) {
    Consume(1);
    b = Peek();
  }
  std::string& run = integerText_;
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
  if (isConsole()) {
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
    buffer_.push_back(static_cast<uint8_t>(*data));  // Most writes are one.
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

#include "keyspec/definition_table.h"

#include <cstring>
#include <utility>

#include "pc/assert.h"

namespace keyspec {
namespace {

// Returns true when no code of the definitions is one of the markers of the
// table (FEh, FFh). Only an assertion calls it, and a release build leaves
// the assertion out.
[[maybe_unused]] bool CodesBelowMarkers(
    const std::vector<KeyDefinitionTable::Definition>& definitions) {
  for (const KeyDefinitionTable::Definition& d : definitions) {
    for (ProducedCode code : d.codes) {
      if (code >= kEndOfDefinition) return false;
    }
  }
  return true;
}

}  // namespace

void KeyDefinitionTable::Create() {
  if (bytes_) return;
  bytes_ = std::make_unique<std::array<uint8_t, kSize>>();
  bytes_->fill(0);
  (*bytes_)[0] = kEndOfTable;
}

uint8_t KeyDefinitionTable::at(int p) const {
  if (!bytes_ || p < 1 || p > kSize) return kEndOfTable;
  return bytes_->data()[p - 1];  // In range, as checked above.
}

void KeyDefinitionTable::set(int p, uint8_t b) {
  if (p < 1 || p > kSize) return;
  Create();
  bytes_->data()[p - 1] = b;  // In range, as checked above.
}

int KeyDefinitionTable::EndPosition() const {
  if (!bytes_) return 1;
  const void* end = std::memchr(bytes_->data(), kEndOfTable, kSize);
  if (end == nullptr) return kSize + 1;
  return static_cast<int>(static_cast<const uint8_t*>(end) - bytes_->data()) +
         1;
}

bool KeyDefinitionTable::LastDefinitionOpen() const {
  int end = EndPosition();
  return end > 1 && at(end - 1) != kEndOfDefinition;
}

bool KeyDefinitionTable::FindDefinition(KeyCode key, int& first,
                                        int& last) const {
  // This walk is the hot loop of writing a key section, so it reads the
  // bytes straight from the buffer (all FFh when there is no buffer):
  // byte(p) is at(p) for p in 1..kSize.
  static const std::array<uint8_t, kSize> kNoTable = [] {
    std::array<uint8_t, kSize> none;
    none.fill(kEndOfTable);
    return none;
  }();
  const uint8_t* bytes = bytes_ ? bytes_->data() : kNoTable.data();
  auto byte = [bytes](int p) { return bytes[p - 1]; };
  int p = 1;
  while (p <= kSize && byte(p) != key && byte(p) != kEndOfTable) {
    // Passes the key byte and the codes, then any FEh bytes.
    do {
      ++p;
    } while (p <= kSize && byte(p) != kEndOfDefinition &&
             byte(p) != kEndOfTable);
    while (p <= kSize && byte(p) == kEndOfDefinition) ++p;
  }
  if (p > kSize || byte(p) != key) return false;
  first = p + 1;
  int q = first;
  while (q <= kSize && byte(q) != kEndOfDefinition && byte(q) != kEndOfTable)
    ++q;
  last = q - 1;
  return true;
}

std::array<bool, 256> KeyDefinitionTable::DefinedKeys() const {
  // This is the walk of FindDefinition, which passes the same definitions
  // whatever the key. It notes the key byte of each definition.
  std::array<bool, 256> defined{};
  int p = 1;
  while (p <= kSize && at(p) != kEndOfTable) {
    defined[at(p)] = true;
    do {
      ++p;
    } while (p <= kSize && at(p) != kEndOfDefinition && at(p) != kEndOfTable);
    while (p <= kSize && at(p) == kEndOfDefinition) ++p;
  }
  // The walk stops at the FFh of the table, so it finds a key FFh there.
  if (p <= kSize) defined[kEndOfTable] = true;
  return defined;
}

bool KeyDefinitionTable::DeleteDefinition(KeyCode key) {
  int first, last;
  if (!FindDefinition(key, first, last)) return false;
  if (at(last + 1) != kEndOfDefinition) {
    // The last definition had no closing FEh, so the table now ends at its
    // key.
    set(first - 1, kEndOfTable);
    return true;
  }
  // Moves everything after the FEh of the definition down onto its key
  // byte.
  int to = first - 1;
  for (int from = last + 2; from <= kSize; ++from, ++to) set(to, at(from));
  return true;
}

std::vector<KeyDefinitionTable::Definition> KeyDefinitionTable::Definitions()
    const {
  std::vector<Definition> definitions;
  int p = 1;
  // The table is walked as FindDefinition walks it.
  while (p <= kSize && at(p) != kEndOfTable) {
    Definition d{at(p), {}};
    for (++p; p <= kSize && at(p) != kEndOfDefinition && at(p) != kEndOfTable;
         ++p) {
      d.codes.push_back(at(p));
    }
    while (p <= kSize && at(p) == kEndOfDefinition) ++p;
    definitions.push_back(std::move(d));
  }
  return definitions;
}

int KeyDefinitionTable::SizeOf(const std::vector<Definition>& definitions) {
  int size = 0;
  for (const KeyDefinitionTable::Definition& d : definitions) {
    size += 2 + static_cast<int>(d.codes.size());
  }
  return size;
}

void KeyDefinitionTable::SetDefinitions(
    const std::vector<Definition>& definitions) {
  DOSUTILS_ASSERT(SizeOf(definitions) < kSize);
  DOSUTILS_ASSERT(CodesBelowMarkers(definitions));
  Create();
  int p = 1;
  for (const KeyDefinitionTable::Definition& d : definitions) {
    set(p++, d.key);
    for (ProducedCode code : d.codes) set(p++, code);
    set(p++, kEndOfDefinition);
  }
  set(p, kEndOfTable);
}

std::vector<uint8_t> KeyDefinitionTable::Contents() const {
  std::vector<uint8_t> bytes;
  int end = EndPosition();
  for (int p = 1; p <= end && p <= kSize; ++p) bytes.push_back(at(p));
  return bytes;
}

}  // namespace keyspec

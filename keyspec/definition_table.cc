#include "keyspec/definition_table.h"

#include <utility>

namespace keyspec {

void KeyDefinitionTable::Create() {
  if (bytes_) return;
  bytes_ = std::make_unique<std::array<uint8_t, kSize>>();
  bytes_->fill(0);
  (*bytes_)[0] = kEndOfTable;
}

uint8_t KeyDefinitionTable::at(int p) const {
  if (!bytes_ || p < 1 || p > kSize) return kEndOfTable;
  return (*bytes_)[p - 1];
}

void KeyDefinitionTable::set(int p, uint8_t b) {
  if (p < 1 || p > kSize) return;
  Create();
  (*bytes_)[p - 1] = b;
}

int KeyDefinitionTable::EndPosition() const {
  if (!bytes_) return 1;
  for (int p = 1; p <= kSize; ++p) {
    if (at(p) == kEndOfTable) return p;
  }
  return kSize + 1;
}

bool KeyDefinitionTable::LastDefinitionOpen() const {
  int end = EndPosition();
  return end > 1 && at(end - 1) != kEndOfDefinition;
}

bool KeyDefinitionTable::FindDefinition(KeyCode key, int& first,
                                        int& last) const {
  int p = 1;
  while (p <= kSize && at(p) != key && at(p) != kEndOfTable) {
    // Pass the key byte and the codes, then any FEh bytes.
    do {
      ++p;
    } while (p <= kSize && at(p) != kEndOfDefinition && at(p) != kEndOfTable);
    while (p <= kSize && at(p) == kEndOfDefinition) ++p;
  }
  if (p > kSize || at(p) != key) return false;
  first = p + 1;
  int q = first;
  while (q <= kSize && at(q) != kEndOfDefinition && at(q) != kEndOfTable) ++q;
  last = q - 1;
  return true;
}

bool KeyDefinitionTable::DeleteDefinition(KeyCode key) {
  int first, last;
  if (!FindDefinition(key, first, last)) return false;
  if (at(last + 1) != kEndOfDefinition) {
    // The last definition had no closing FEh: the table now ends at its key.
    set(first - 1, kEndOfTable);
    return true;
  }
  // Move everything after the definition's FEh down onto its key byte.
  int to = first - 1;
  for (int from = last + 2; from <= kSize; ++from, ++to) set(to, at(from));
  return true;
}

std::vector<KeyDefinitionTable::Definition> KeyDefinitionTable::Definitions()
    const {
  std::vector<Definition> definitions;
  int p = 1;
  // Walked as FindDefinition walks it.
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
  for (const Definition& d : definitions) {
    size += 2 + static_cast<int>(d.codes.size());
  }
  return size;
}

void KeyDefinitionTable::SetDefinitions(
    const std::vector<Definition>& definitions) {
  Create();
  int p = 1;
  for (const Definition& d : definitions) {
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

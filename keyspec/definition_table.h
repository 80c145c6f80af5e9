#ifndef KEYSPEC_DEFINITION_TABLE_H_
#define KEYSPEC_DEFINITION_TABLE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "keyspec/codes.h"

namespace keyspec {

// The user's key definitions: one buffer of 512 bytes, positions 1..512,
// holding definitions (the key code, its produced codes, FEh) and after the
// last one FFh; the empty table is FFh at position 1. The bytes after the
// FFh have no meaning. There is no count or index: every operation walks
// the buffer from position 1.
//
// The buffer is created by Create() (the first read of a key section) and
// kept for the life of the object; until then the table reads as empty.
// Every walk stops at position 512, so a buffer without FFh is never read
// past its end.
class KeyDefinitionTable {
 public:
  static constexpr int kSize = 512;

  KeyDefinitionTable() = default;
  KeyDefinitionTable(const KeyDefinitionTable&) = delete;
  KeyDefinitionTable& operator=(const KeyDefinitionTable&) = delete;

  // Creates the buffer as the empty table, once; later calls do nothing.
  void Create();
  bool created() const { return bytes_ != nullptr; }

  // The byte at position p (1..512); FFh at every position while the buffer
  // does not exist.
  uint8_t at(int p) const;
  // Stores b at position p (1..512); creates the buffer first if need be.
  void set(int p, uint8_t b);

  // The position of the table's FFh (the first one); kSize + 1 when the
  // buffer holds none.
  int EndPosition() const;
  bool empty() const { return EndPosition() == 1; }
  // True when the last definition has no closing FEh: the byte before the
  // table's FFh is not FEh (what a 255 in a key section leaves).
  bool LastDefinitionOpen() const;

  // True when the table holds a definition for key (the first one counts);
  // first is the position of its first code and last that of its last code
  // (last = first - 1 for a definition with no codes). Only the first byte
  // of each definition is compared with key.
  bool FindDefinition(KeyCode key, int& first, int& last) const;
  // Which keys FindDefinition finds, by key code, from one walk of the
  // table (writing a key section asks for every key).
  std::array<bool, 256> DefinedKeys() const;
  // Removes the first definition of key, if there is one; true when it did
  // (the caller then notes the change).
  bool DeleteDefinition(KeyCode key);

  // One definition: the key and the codes it produces.
  struct Definition {
    KeyCode key;
    std::vector<ProducedCode> codes;
    friend bool operator==(const Definition&, const Definition&) = default;
  };
  // The definitions in the order of the table, a last one without its
  // closing FEh included.
  std::vector<Definition> Definitions() const;
  // The bytes definitions take in the table: each its key, its codes and
  // its FEh.
  static int SizeOf(const std::vector<Definition>& definitions);
  // Replaces the content with definitions, in their order, each closed by
  // FEh, and FFh after them; creates the buffer first if need be. They
  // must fit: SizeOf(definitions) < kSize, every code below FEh.
  void SetDefinitions(const std::vector<Definition>& definitions);

  // The bytes of positions 1 through the table's FFh (or all 512 when it
  // holds none), for tests and comparisons.
  std::vector<uint8_t> Contents() const;

 private:
  std::unique_ptr<std::array<uint8_t, kSize>> bytes_;
};

}  // namespace keyspec

#endif  // KEYSPEC_DEFINITION_TABLE_H_

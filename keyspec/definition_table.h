#ifndef KEYSPEC_DEFINITION_TABLE_H_
#define KEYSPEC_DEFINITION_TABLE_H_

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "keyspec/codes.h"

namespace keyspec {

// The key definitions of the user, held in one buffer of 512 bytes at
// positions 1..512. Each definition is its key code, its produced codes and
// an FEh. An FFh follows the last definition, so the empty table is an FFh
// at position 1. The bytes after the FFh have no meaning. There is no count
// or index: every operation walks the buffer from position 1.
//
// The buffer is created by Create() (at the first read of a key section)
// and kept for the life of the object. Until then, the table reads as
// empty.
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

  // Returns the byte at position p (1..512). While the buffer does not
  // exist, returns FFh at every position.
  uint8_t at(int p) const;
  // Stores b at position p (1..512). Creates the buffer first if needed.
  void set(int p, uint8_t b);

  // Returns the position of the first FFh in the table, or kSize + 1 when
  // the buffer holds none.
  int EndPosition() const;
  bool empty() const { return EndPosition() == 1; }
  // Returns true when the last definition has no closing FEh, that is, when
  // the byte before the FFh of the table is not FEh. A 255 in a key section
  // leaves the table in this state.
  bool LastDefinitionOpen() const;

  // Returns true when the table holds a definition for key; the first one
  // counts. Sets first to the position of its first code and last to the
  // position of its last code (last = first - 1 for a definition with no
  // codes). Only the first byte of each definition is compared with key.
  bool FindDefinition(KeyCode key, int& first, int& last) const;
  // Returns, indexed by key code, whether FindDefinition finds each key,
  // from one walk of the table. Writing a key section asks about every key.
  std::array<bool, 256> DefinedKeys() const;
  // Removes the first definition of key, if there is one. Returns true when
  // it removed one; the caller then notes the change.
  bool DeleteDefinition(KeyCode key);

  // One definition: the key and the codes it produces.
  struct Definition {
    KeyCode key;
    std::vector<ProducedCode> codes;
    friend bool operator==(const Definition&, const Definition&) = default;
  };
  // Returns the definitions in the order of the table, including a last one
  // that has no closing FEh.
  std::vector<Definition> Definitions() const;
  // Returns the number of bytes that definitions take in the table: for
  // each definition, its key, its codes and its FEh.
  static int SizeOf(const std::vector<Definition>& definitions);
  // Replaces the content with definitions, in their order, each closed by
  // FEh, and an FFh after them. Creates the buffer first if needed. The
  // definitions must fit: SizeOf(definitions) < kSize, and every code must
  // be below FEh.
  void SetDefinitions(const std::vector<Definition>& definitions);

  // Returns the bytes of positions 1 through the FFh of the table (or all
  // 512 when it holds none), for tests and comparisons.
  std::vector<uint8_t> Contents() const;

 private:
  std::unique_ptr<std::array<uint8_t, kSize>> bytes_;
};

}  // namespace keyspec

#endif  // KEYSPEC_DEFINITION_TABLE_H_

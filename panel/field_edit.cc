/*
 * Edits a fixed-length field in place: the buffer keeps its len characters, and a cell that is
 * vacated or cleared becomes a blank. Nothing here draws, so showing the result is left to the
 * caller.
 */
#include "panel/field_edit.h"

namespace panel {
namespace {

constexpr uint8_t BLANK = 0x20;

bool is_empty_cell(uint8_t c) { return c == BLANK || c == 0x00; }

}  // namespace

bool put_char(uint8_t* text, uint8_t len, uint8_t& position, uint8_t c,
              bool insert) {
  if (insert) {
    if (!is_empty_cell(text[len - 1])) return false;
    // Runs from the end down so that each character is copied before it is overwritten: "AB " at 1
    // becomes "ABB", then c replaces the first B.
    for (int i = len - 1; i > position; --i) text[i] = text[i - 1];
  }
  text[position] = c;
  ++position;
  return true;
}

bool rub_out(uint8_t* text, uint8_t len, uint8_t& position) {
  if (position == 0) return false;
  for (int i = position; i < len; ++i) text[i - 1] = text[i];
  text[len - 1] = BLANK;
  --position;
  return true;
}

void delete_char(uint8_t* text, uint8_t len, uint8_t position) {
  if (position >= len) return;
  for (int i = position + 1; i < len; ++i) text[i - 1] = text[i];
  text[len - 1] = BLANK;
}

void clear_to_end(uint8_t* text, uint8_t len, uint8_t position) {
  for (int i = position; i < len; ++i) text[i] = BLANK;
}

uint8_t end_position(const uint8_t* text, uint8_t len) {
  // The index is signed so that the loop can end below 0.
  for (int i = len - 1; i >= 0; --i) {
    if (!is_empty_cell(text[i])) return static_cast<uint8_t>(i + 1);
  }
  return 0;
}

}  // namespace panel

#include "customizer/help.h"

#include "panel/panel_field.h"
#include "panel/video_state.h"

namespace customizer {
namespace {

constexpr uint16_t HELP_OPTIONS =
    panel::PO_DRAW | panel::PO_CLEAR | panel::PO_ENTER_ENDS | panel::PO_INPUT;

// Puts two hyphens and an apostrophe in place of C4h C4h D9h.
void use_plain_enter_key(PanelTable& page) {
  panel::PanelField& last = page[page.count() - 1];
  last.text[ENTER_KEY_POSITION] = '-';
  last.text[ENTER_KEY_POSITION + 1] = '-';
  last.text[ENTER_KEY_POSITION + 2] = '\'';
}

}  // namespace

void show_help(panel::Panel& panel, panel::VideoServices& video,
               Screens& screens) {
  const bool class3 = video.state().machine_class == panel::CLASS3;
  uint8_t mode = 0;
  if (class3) {
    use_plain_enter_key(screens.help_page_1);
    use_plain_enter_key(screens.help_page_2);
  } else {
    mode = video.current_mode();
    video.set_cursor_shape(panel::HIDDEN_CURSOR);
  }
  // The key that ends a page is not examined; any such key moves on.
  panel.show_panel(HELP_OPTIONS, screens.help_page_1.count(),
                   screens.help_page_1.fields());
  panel.show_panel(HELP_OPTIONS, screens.help_page_2.count(),
                   screens.help_page_2.fields());
  if (!class3) {
    video.set_cursor_shape(mode == 7 ? panel::MONO_CURSOR
                                     : panel::COLOUR_CURSOR);
  }
}

}  // namespace customizer

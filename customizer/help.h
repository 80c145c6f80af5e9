#ifndef CUSTOMIZER_HELP_H_
#define CUSTOMIZER_HELP_H_

#include "customizer/screens.h"
#include "panel/panel.h"
#include "panel/video_services.h"

namespace customizer {

// Shows the two help pages one after the other; each stays until Enter or
// an extended key is pressed. On a class-3 machine, the Enter key in the
// last line of each page is drawn with plain characters. On other machines,
// the cursor is hidden while the pages are shown.
void show_help(panel::Panel& panel, panel::VideoServices& video,
               Screens& screens);

}  // namespace customizer

#endif  // CUSTOMIZER_HELP_H_

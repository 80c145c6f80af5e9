#ifndef CUSTOMIZER_HELP_H_
#define CUSTOMIZER_HELP_H_

#include "customizer/screens.h"
#include "panel/panel.h"
#include "panel/video_services.h"

namespace customizer {

// Shows the two help pages one after the other, each until Enter or an
// extended key. On the class-3 machine the Enter key in their last lines is
// drawn with plain characters; elsewhere the cursor is hidden meanwhile.
void show_help(panel::Panel& panel, panel::VideoServices& video,
               Screens& screens);

}  // namespace customizer

#endif  // CUSTOMIZER_HELP_H_

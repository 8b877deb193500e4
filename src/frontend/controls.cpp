// The window's own controls as they stand: one set for the window, its keys, a controller, a
// page's buttons and the overlays that show them.
#include "frontend/controls.h"

WindowControls gControls;

void ForgetControls() { gControls = WindowControls{}; }

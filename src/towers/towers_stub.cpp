// Placeholder: the towers land with their issue.
#include "events/buttonevent.h"
#include "towers/panel.h"
#include "towers/sidepanel.h"
#include "towers/towers.h"
#include "towers/towershoot.h"
void tgun::upgrade() {}
void tgun::update() {}
void tgun::shoot() {}
void tcan::upgrade() {}
void tcan::update() {}
void tcan::shoot() {}
void trad::upgrade() {}
void trad::update() {}
void trad::fire() {}
void creategun(int32_t, int32_t) {}
void createcannon(int32_t, int32_t) {}
void createradar(int32_t, int32_t) {}
void sidepanel() {}
void placetower() {}
void towerpanel() {}
void towershoot(int32_t, int32_t, int32_t, int32_t, int32_t) {}
void buttonevent() {}

// Placeholder: the enemies land with their own issue.
#include "enemies/enemies.h"
#include "shell/state.h"
void tenb::updatetenb() {}
void tenb::bdeath() {}
void tenb::btown() {}
void Tenw::updatetenw() {}
void Tenw::wdeath() {}
void Tenw::wtown() {}
void Teng::updateteng() {}
void Teng::gdeath() {}
void Teng::gtown() {}
void Teny::updateteny() {}
void Teny::ydeath() {}
void Teny::ytown() {}
void Tenr::updatetenr() {}
void Tenr::rdeath() {}
void Tenr::rtown() {}
void createtenb() {}
void createtenw(int32_t) {}
void createteng() {}
void createteny() {}
void createtenr() {}

// Korbeth's Tower Defense: the game in its window.
#include "platform/platform.h"
#include "shell/game.h"

int main() {
    PlatformInit(Backend::Window);
    gamemain();
}

/*
 * Records the sleep timeout and switches SDL's screen saver off for NeverSleep, on for other
 * values.
 */
#include "engine/platform/Screen.h"

#include <SDL2/SDL.h>

namespace engine {

void Screen::SetSleepTimeout(int timeout) {
    sleepTimeout_ = timeout;
    if (timeout == NeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine

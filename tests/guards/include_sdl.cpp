// Game code may not speak SDL: it draws, plays and reads input through the engine.
#include <SDL.h>
int probe() { return SDL_Init(0); }

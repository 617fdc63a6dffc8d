#pragma once
// What the game's components see of the engine: objects and components, routines,
// the animator, UI texts, pictures and buttons, sound sources, input, the preference
// store, resources, the clock and random numbers. Game code includes this header,
// never a backend.
#include "engine/animator.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/registry.h"
#include "engine/routine.h"
#include "engine/ui.h"

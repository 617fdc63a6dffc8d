# SDL2_mixer for the arm64 cross build (cmake/aarch64-linux-gnu.cmake): the arm64 runtime
# library (libsdl2-mixer-2.0-0:arm64) and the header of libsdl2-mixer-dev, which is the same
# on every architecture. The -dev package for arm64 does not co-install with the amd64 one.
set(SDL2_mixer_FOUND FALSE)
find_library(KIRU_SDL2_MIXER_LIBRARY NAMES libSDL2_mixer-2.0.so.0 SDL2_mixer
  PATHS /usr/lib/aarch64-linux-gnu NO_DEFAULT_PATH)
find_path(KIRU_SDL2_MIXER_INCLUDE SDL_mixer.h PATHS /usr/include/SDL2 NO_DEFAULT_PATH)
if(KIRU_SDL2_MIXER_LIBRARY AND KIRU_SDL2_MIXER_INCLUDE AND NOT TARGET SDL2_mixer::SDL2_mixer)
  add_library(SDL2_mixer::SDL2_mixer SHARED IMPORTED)
  set_target_properties(SDL2_mixer::SDL2_mixer PROPERTIES
    IMPORTED_LOCATION ${KIRU_SDL2_MIXER_LIBRARY}
    IMPORTED_SONAME libSDL2_mixer-2.0.so.0
    INTERFACE_INCLUDE_DIRECTORIES ${KIRU_SDL2_MIXER_INCLUDE}
    INTERFACE_LINK_LIBRARIES SDL2::SDL2)
endif()
if(TARGET SDL2_mixer::SDL2_mixer)
  set(SDL2_mixer_FOUND TRUE)
endif()

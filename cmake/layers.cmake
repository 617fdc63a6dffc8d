# The layers of src/ as a build fact.
#
# kiru_layer(NAME DIRS folder... [LINKS layer...] [PUBLIC_LINKS target...]
#            [PRIVATE_LINKS target...] [EXCLUDE file...] [NO_SDL_GUARD] [NO_CURL_GUARD]
#            [NO_PORT_GUARD] [PORT_EXEMPT file...])
#   One static library from src/<folder>/*.cpp. Its sources compile against an include
#   root of its own that holds only its folders and those of the layers it links
#   (build/layer_include/NAME), so `#include "stage/..."` from a lower layer is an error.
#   Folders of guard headers come first on its include path: every SDL and every curl
#   header there is one #error, so game code that includes them fails to compile. Only
#   the SDL backend lifts the SDL guard, and only the HTTP service the curl guard. Layers link each other whole (component types register themselves from
#   static tables in their object files).
#   The port guard: engine and game code reach files, the environment and web addresses
#   through the platform port (engine/port.h), never by themselves. A guard header makes
#   <filesystem> and <fstream> an #error, and a header forced on every source (-include
#   port_guard.h) poisons getenv, secure_getenv, fopen, freopen, popen, system and tmpfile.
#   nlohmann's json.hpp is kept from <filesystem> (JSON_HAS_FILESYSTEM=0, everywhere).
#   The places that may (each replaced on a phone):
#     NO_PORT_GUARD  engine/desktop (the desktop's port), services (desktop stand-ins),
#                    services/http (the CA file of curl)
#     PORT_EXEMPT    app/data_check.cpp and app/bench_log.cpp (developer tools)
#   Tests and benchmarks are not guarded.
# kiru_use_layers(TARGET [NO_GUARD] layer...)   an executable or test that links layers
# kiru_layer_checks()                one tiny program per layer linking only that layer
#                                    and what it links: a call into a higher layer is an
#                                    undefined symbol there.

set(KIRU_LAYER_INCLUDE ${CMAKE_BINARY_DIR}/layer_include)
set(KIRU_GUARD_DIR ${CMAKE_BINARY_DIR}/layer_guard)
set(KIRU_GUARD_SDL ${KIRU_GUARD_DIR}/sdl)
set(KIRU_GUARD_CURL ${KIRU_GUARD_DIR}/curl)
set(KIRU_GUARD_STD ${KIRU_GUARD_DIR}/std)
set(KIRU_PORT_GUARD_HEADER ${KIRU_GUARD_DIR}/port_guard.h)
add_compile_definitions(JSON_HAS_FILESYSTEM=0 JSON_HAS_EXPERIMENTAL_FILESYSTEM=0)

function(_kiru_write_if_changed file text)
  if(EXISTS ${file})
    file(READ ${file} old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE ${file} "${text}")
endfunction()

function(_kiru_guard path message)
  _kiru_write_if_changed(${KIRU_GUARD_DIR}/${path} "#error \"${message}\"\n")
endfunction()

function(_kiru_write_guards)
  set(sdl_rule "KIRU layers: SDL is private to the SDL backend (src/engine/sdl); game code draws, plays and reads input through the engine")
  get_target_property(sdl_dirs SDL2::SDL2 INTERFACE_INCLUDE_DIRECTORIES)
  set(sdl_names SDL.h SDL_image.h SDL_ttf.h SDL_mixer.h)
  foreach(d ${sdl_dirs} /usr/include/SDL2)
    if(EXISTS ${d}/SDL.h)
      file(GLOB found RELATIVE ${d} ${d}/*.h)
      list(APPEND sdl_names ${found})
    endif()
  endforeach()
  list(REMOVE_DUPLICATES sdl_names)
  foreach(h ${sdl_names})
    _kiru_guard(sdl/${h} "${sdl_rule}: <${h}>")
    _kiru_guard(sdl/SDL2/${h} "${sdl_rule}: <SDL2/${h}>")
  endforeach()
  set(curl_rule "KIRU layers: curl is private to the HTTP service (src/services); game code reaches the network through platform/http.h")
  set(curl_names curl.h curlver.h easy.h header.h mprintf.h multi.h options.h stdcheaders.h system.h
    typecheck-gcc.h urlapi.h websockets.h)
  find_path(KIRU_CURL_INCLUDE curl/curl.h)
  if(KIRU_CURL_INCLUDE)
    file(GLOB found RELATIVE ${KIRU_CURL_INCLUDE}/curl ${KIRU_CURL_INCLUDE}/curl/*.h)
    list(APPEND curl_names ${found})
    list(REMOVE_DUPLICATES curl_names)
  endif()
  foreach(h ${curl_names})
    _kiru_guard(curl/curl/${h} "${curl_rule}: <curl/${h}>")
  endforeach()
  # The port guard. An exempt file of a guarded layer (KIRU_PORT_EXEMPT) reaches the real headers.
  set(port_rule "KIRU layers: engine and game code reach files, the environment and web addresses through the platform port (engine/port.h, engine/files.h)")
  foreach(h filesystem fstream experimental/filesystem)
    string(CONFIGURE [=[
#ifdef KIRU_PORT_EXEMPT
#include_next <@h@>
#else
#error "@port_rule@: <@h@>"
#endif
]=] text @ONLY)
    _kiru_write_if_changed(${KIRU_GUARD_STD}/${h} "${text}")
  endforeach()
  string(CONFIGURE [=[
// @port_rule@.
#pragma once
#ifndef KIRU_PORT_EXEMPT
// Read first, so that the C library's own headers are in before the names are poisoned.
#include <stdio.h>
#include <stdlib.h>
#ifdef __cplusplus
#include <cstdio>
#include <cstdlib>
#endif
#pragma GCC poison getenv secure_getenv fopen fopen64 freopen freopen64 popen system tmpfile
#endif
]=] text @ONLY)
  _kiru_write_if_changed(${KIRU_PORT_GUARD_HEADER} "${text}")
endfunction()

_kiru_write_guards()

# An include root holding only `folders` (paths under src/; their top-level folder is linked).
function(_kiru_include_root name folders)
  set(root ${KIRU_LAYER_INCLUDE}/${name})
  file(MAKE_DIRECTORY ${root})
  set(tops)
  foreach(f ${folders})
    string(REGEX REPLACE "/.*" "" top ${f})
    list(APPEND tops ${top})
  endforeach()
  list(REMOVE_DUPLICATES tops)
  foreach(top ${tops})
    if(NOT EXISTS ${root}/${top})
      file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${top} ${root}/${top} SYMBOLIC)
    endif()
  endforeach()
endfunction()

function(kiru_layer name)
  cmake_parse_arguments(L "NO_SDL_GUARD;NO_CURL_GUARD;NO_PORT_GUARD" "" "DIRS;LINKS;PUBLIC_LINKS;PRIVATE_LINKS;EXCLUDE;PORT_EXEMPT" ${ARGN})
  set(sources)
  foreach(d ${L_DIRS})
    file(GLOB found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/${d}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  foreach(x ${L_EXCLUDE})
    list(REMOVE_ITEM sources ${CMAKE_SOURCE_DIR}/src/${x})
  endforeach()

  set(folders ${L_DIRS})
  foreach(l ${L_LINKS})
    get_property(below GLOBAL PROPERTY KIRU_FOLDERS_${l})
    list(APPEND folders ${below})
  endforeach()
  list(REMOVE_DUPLICATES folders)
  set_property(GLOBAL PROPERTY KIRU_FOLDERS_${name} ${folders})
  _kiru_include_root(${name} "${folders}")

  if(NOT sources)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${L_LINKS} ${L_PUBLIC_LINKS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY KIRU_STATIC_LAYERS ${name})
  if(NOT L_NO_SDL_GUARD)
    target_include_directories(${name} BEFORE PRIVATE ${KIRU_GUARD_SDL})
  endif()
  if(NOT L_NO_CURL_GUARD)
    target_include_directories(${name} BEFORE PRIVATE ${KIRU_GUARD_CURL})
  endif()
  if(NOT L_NO_PORT_GUARD)
    kiru_port_guard(${name})
    foreach(x ${L_PORT_EXEMPT})
      set_property(SOURCE ${CMAKE_SOURCE_DIR}/src/${x} APPEND PROPERTY COMPILE_DEFINITIONS KIRU_PORT_EXEMPT)
    endforeach()
  endif()
  target_include_directories(${name} PRIVATE ${KIRU_LAYER_INCLUDE}/${name})
  set(whole)
  set(plain)
  foreach(l ${L_LINKS})
    get_target_property(type ${l} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND whole ${l})
    else()
      list(APPEND plain ${l})
    endif()
  endforeach()
  if(whole)
    list(JOIN whole "," whole_list)
    target_link_libraries(${name} PUBLIC "$<LINK_LIBRARY:WHOLE_ARCHIVE,${whole_list}>")
  endif()
  target_link_libraries(${name} PUBLIC ${plain} ${L_PUBLIC_LINKS} PRIVATE ${L_PRIVATE_LINKS})
endfunction()

# The port guard on `target`'s own sources.
function(kiru_port_guard target)
  target_include_directories(${target} BEFORE PRIVATE ${KIRU_GUARD_STD})
  target_compile_options(${target} PRIVATE "SHELL:-include ${KIRU_PORT_GUARD_HEADER}")
endfunction()

# `target` links `layers` whole and sees their folders (tests add src/ themselves).
function(kiru_use_layers target)
  cmake_parse_arguments(U "NO_GUARD" "" "" ${ARGN})
  set(layers ${U_UNPARSED_ARGUMENTS})
  set(folders)
  foreach(l ${layers})
    get_property(f GLOBAL PROPERTY KIRU_FOLDERS_${l})
    list(APPEND folders ${f})
  endforeach()
  _kiru_include_root(${target} "${folders}")
  if(NOT U_NO_GUARD)
    target_include_directories(${target} BEFORE PRIVATE ${KIRU_GUARD_SDL} ${KIRU_GUARD_CURL})
  endif()
  target_include_directories(${target} PRIVATE ${KIRU_LAYER_INCLUDE}/${target})
  list(JOIN layers "," layer_list)
  target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${layer_list}>")
endfunction()

function(kiru_layer_checks)
  set(main ${CMAKE_BINARY_DIR}/layer_check_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "// Links one layer alone: an undefined symbol means a call into a higher layer.\nint main() { return 0; }\n")
  endif()
  get_property(layers GLOBAL PROPERTY KIRU_STATIC_LAYERS)
  foreach(l ${layers})
    add_executable(layer_check_${l} ${main})
    target_link_libraries(layer_check_${l} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${l}>")
  endforeach()
endfunction()

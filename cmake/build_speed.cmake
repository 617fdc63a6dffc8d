# Build time. Compiling is most of what ./test costs, and it builds the same sources four
# times (./test, --sanitize, --fuzz, --arm64), so each build takes only what its pass needs.
#
# Debug information: full (-g) in the plain build, the one a developer debugs and a player
# gets. The sanitizer, fuzz and cross builds keep line tables only (-g1): their reports and
# backtraces still name file and line, and compiling costs about a quarter less. The GCC
# sanitizer build is made at -O1 (what AddressSanitizer is documented with): it compiles in
# about half the time of -O2 with the checks unchanged.
if(KIRU_SANITIZE STREQUAL "thread")
  # ThreadSanitizer is run alone (./test --sanitize=thread): kept as it is.
elseif(KIRU_SANITIZE)
  add_compile_options(-O1 -g1)
elseif(KIRU_FUZZ OR CMAKE_CROSSCOMPILING)
  add_compile_options(-g1)
endif()

# Most of the rest went to parsing nlohmann/json (and GoogleTest in the tests) again in every
# file: each target of ours gets them as a precompiled header. Only those two: the standard
# headers that the layers guard must stay out of it, and the header is made with each
# target's own include path and definitions, so a guard still refuses what it refuses.
# KIRU_PCH=OFF shows an include that a file forgot and the precompiled header hid.
option(KIRU_PCH "Precompile nlohmann/json and GoogleTest for every target of ours" ON)

function(kiru_speed_up_targets)
  if(NOT KIRU_PCH)
    return()
  endif()
  set(dirs ${CMAKE_SOURCE_DIR})
  get_property(subdirs DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY SUBDIRECTORIES)
  list(APPEND dirs ${subdirs})
  foreach(d ${dirs})
    get_property(targets DIRECTORY ${d} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(t ${targets})
      get_target_property(type ${t} TYPE)
      if(NOT type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|EXECUTABLE)$" OR t MATCHES "^layer_check_")
        continue()
      endif()
      get_target_property(libs ${t} LINK_LIBRARIES)
      set(headers)
      # Every layer above the platform's headers links the engine, and so nlohmann/json.
      if(libs MATCHES "nlohmann_json|kiru_")
        list(APPEND headers <nlohmann/json.hpp>)
      endif()
      if(libs MATCHES "GTest::")
        list(APPEND headers <gtest/gtest.h>)
        # With the header precompiled, GCC 12 inlines std::string's operator+ in two tests and
        # then warns of a memcpy out of bounds that cannot happen (its bugs 105651, 105329).
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
          target_compile_options(${t} PRIVATE -Wno-array-bounds -Wno-stringop-overflow)
        endif()
      endif()
      if(NOT headers)
        continue()
      endif()
      # The port guard's forced header (cmake/layers.cmake) would come before the precompiled
      # one, and GCC takes no precompiled header after a header with code: it goes first into
      # the precompiled header instead, still forced on every source, its poison kept.
      set(guard "SHELL:-include ${KIRU_PORT_GUARD_HEADER}")
      set(forced)
      get_target_property(options ${t} COMPILE_OPTIONS)
      if(KIRU_PORT_GUARD_HEADER AND options AND guard IN_LIST options)
        list(REMOVE_ITEM options "${guard}")
        set_property(TARGET ${t} PROPERTY COMPILE_OPTIONS "${options}")
        list(PREPEND headers "${KIRU_PORT_GUARD_HEADER}")
        set(forced "${guard}")
      endif()
      target_precompile_headers(${t} PRIVATE ${headers})
      # A file with options or definitions of its own cannot take a header made without them
      # (GCC 12 crashes on resample.cpp's -O3 over one made at -O1; an exempt file of the port
      # guard must not get its poison): it takes none, and the guard's header as before.
      get_target_property(sources ${t} SOURCES)
      foreach(src ${sources})
        get_source_file_property(own_options ${src} TARGET_DIRECTORY ${t} COMPILE_OPTIONS)
        get_source_file_property(own_defs ${src} TARGET_DIRECTORY ${t} COMPILE_DEFINITIONS)
        if(own_options OR own_defs)
          set_source_files_properties(${src} TARGET_DIRECTORY ${t} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
          if(forced)
            set_property(SOURCE ${src} TARGET_DIRECTORY ${t} APPEND PROPERTY COMPILE_OPTIONS -include ${KIRU_PORT_GUARD_HEADER})
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
endfunction()

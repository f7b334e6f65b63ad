# Build speed: shared objects for the libraries (a test program links in a moment instead of
# pulling every archive in), precompiled headers for the headers nearly every file includes, and
# unity builds where a configuration is built from scratch each time (the sanitizer build of CI).
#
#   TF_LIBRARY_KIND        SHARED or STATIC, for add_library of the engine, game and app libraries
#   tf_speed_up(TARGET..)  precompiled headers (and a unity build when TF_UNITY) for libraries
#   tf_speed_up_programs(FIRST REST..)  the same for programs of one kind: FIRST precompiles,
#                          the others reuse its header
#
# The presets switch these on; a plain `cmake` configure builds static libraries without them.

option(TF_SHARED_LIBS "Build the engine, game and app libraries as shared objects" OFF)
option(TF_PCH "Precompile the standard, logging and test framework headers" OFF)
option(TF_UNITY "Unity (jumbo) builds: several sources compiled as one" OFF)
set(TF_UNITY_BATCH 12 CACHE STRING "Sources per unity file")

if(TF_SHARED_LIBS)
  set(TF_LIBRARY_KIND SHARED)
  # Programs find the libraries next to them in the build tree and under lib/ once installed.
  set(CMAKE_BUILD_RPATH_USE_ORIGIN ON)
else()
  set(TF_LIBRARY_KIND STATIC)
endif()

# What almost every source includes, directly or through engine/core/log.hpp.
set(TF_PCH_HEADERS
  <algorithm> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional> <string>
  <string_view> <unordered_map> <vector> <spdlog/spdlog.h>)
set(TF_TEST_PCH_HEADERS ${TF_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)

# Sources that cannot share a unity file with their neighbours (file-local names that clash);
# better renamed, but listed here until they are. The desktop controls and settings are kept out so
# the game's other sources stay in the batches they share today (several clash in other batches).
set(TF_UNITY_SKIP tests/engine/physics/rigid_body_test.cpp src/hunt/desktop_controls.cpp
                  src/state/desktop_settings.cpp)

function(tf_apply_unity target)
  if(TF_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TF_UNITY_BATCH})
    foreach(src ${TF_UNITY_SKIP})
      set_source_files_properties(${PROJECT_SOURCE_DIR}/${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
  endif()
endfunction()

function(tf_speed_up)
  foreach(target ${ARGN})
    if(TF_PCH)
      target_precompile_headers(${target} PRIVATE ${TF_PCH_HEADERS})
    endif()
    tf_apply_unity(${target})
  endforeach()
endfunction()

# Test and benchmark programs share their compile options, so one precompiled header serves all.
function(tf_speed_up_programs first)
  if(TF_PCH)
    target_precompile_headers(${first} PRIVATE ${TF_TEST_PCH_HEADERS})
    foreach(target ${ARGN})
      target_precompile_headers(${target} REUSE_FROM ${first})
    endforeach()
  endif()
  foreach(target ${first} ${ARGN})
    tf_apply_unity(${target})
  endforeach()
endfunction()

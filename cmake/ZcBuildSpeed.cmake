# Build speed: precompiled headers shared by every target, unity builds for the tests.
#
# nlohmann/json.hpp, GoogleTest and GoogleMock cost seconds in every translation unit that includes
# them (more under the sanitizers); one precompiled header for the libraries and one for the tests
# are built once per build tree and reused by every target (REUSE_FROM: same compiler flags in a
# tree). Sources still include what they use, so a build with ZC_PCH=OFF is the check that they do.
# The libraries' header is for Debug builds only: in optimised ones g++ 12 inlines differently with a
# precompiled <string> and reports false overflows in std::string's copies (-Wstringop-overflow) in
# the game's own units, which warnings-as-errors turns into a failed build. The tests use theirs in
# every build type.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  set(zc_pch_default ON)
else()
  set(zc_pch_default OFF)
endif()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(zc_pch_libraries_default ON)
else()
  set(zc_pch_libraries_default OFF)
endif()
option(ZC_PCH "Precompile the heavy third-party and standard headers once per build tree" ${zc_pch_default})
option(ZC_PCH_LIBRARIES "With ZC_PCH, the libraries and the game use one too, not only the tests"
       ${zc_pch_libraries_default})
option(ZC_UNITY_TESTS "Compile each test executable's sources in a few combined units" ON)
# Not checked with emscripten's compiler yet: the web edition compiles file by file.
if(EMSCRIPTEN)
  set(zc_unity_default OFF)
else()
  set(zc_unity_default ON)
endif()
option(ZC_UNITY "Compile each library's sources in a few combined units" ${zc_unity_default})

# g++ starts collecting its garbage once its heap passes 128 MB; from 1 GB on it spends about a
# seventh less time on a unit of this tree, for about 200 MB more memory per running compiler.
add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:--param=ggc-min-heapsize=1048576>)

# The sanitized build links with lld when it is there: its executables carry the sanitizers'
# run-time and debug information, which lld links in under half the default linker's time. The
# other builds keep the default linker, the one a packager's build uses.
option(ZC_LLD "Link the sanitized build with lld when it is installed" ON)
if(ZC_SANITIZE AND ZC_LLD AND NOT EMSCRIPTEN)
  include(CheckLinkerFlag)
  check_linker_flag(CXX -fuse-ld=lld ZC_HAVE_LLD)
  if(ZC_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

set(ZC_UNITY_ALONE
    content/BoardTemplates.cpp content/CashTemplates.cpp content/ChapterScene.cpp content/DesktopSheets.cpp
    content/DailyScene.cpp content/ExtraWordDialogTemplate.cpp content/WheelTemplates.cpp
    engine/render/Sprite.cpp engine/services/Resources.cpp engine/services/WebClient.cpp
    net/AttributionManager.cpp net/GameData.cpp net/HttpManager.cpp
    platform/PlatformManager.cpp progress/LevelManager.cpp
    server/Form.cpp server/HttpListener.cpp server/SqliteStorage.cpp tools/encrypt/AESEncryption.cpp)

set(ZC_PCH_HEADERS
    <algorithm> <array> <chrono> <cstdint> <deque> <filesystem> <fstream> <functional> <map> <memory>
    <mutex> <optional> <set> <sstream> <string> <string_view> <unordered_map> <unordered_set> <vector>
    <nlohmann/json.hpp>)

# Debug builds compile nlohmann::json's members once, in zc_json, instead of in every unit that uses
# them (a tenth of such a unit's time): the precompiled headers declare the instantiation, and every
# target that uses them links zc_json. Sources never see this, so a build without the headers is
# the same program.
set(zc_json_once OFF)
if(ZC_PCH AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(zc_json_once ON)
  file(WRITE ${CMAKE_BINARY_DIR}/zc_json_extern.h
       "#pragma once\n#include <nlohmann/json.hpp>\nextern template class nlohmann::basic_json<>;\n")
  file(WRITE ${CMAKE_BINARY_DIR}/zc_json.cpp "#include <nlohmann/json.hpp>\ntemplate class nlohmann::basic_json<>;\n")
  add_library(zc_json STATIC ${CMAKE_BINARY_DIR}/zc_json.cpp)
  target_link_libraries(zc_json PUBLIC nlohmann_json::nlohmann_json)
  list(APPEND ZC_PCH_HEADERS ${CMAKE_BINARY_DIR}/zc_json_extern.h)
endif()

if(ZC_PCH)
  # A precompiled header is only used under the feature-test macros it was made with. SDL2's
  # pkg-config flags add _REENTRANT, SDL2_mixer's _DEFAULT_SOURCE and _XOPEN_SOURCE=600; g++ defines
  # _GNU_SOURCE, which implies them all, so every target gets the same set and one header fits all.
  add_compile_definitions(_REENTRANT _DEFAULT_SOURCE _XOPEN_SOURCE=600)
  # The owners of the two headers: empty libraries that nothing links.
  if(ZC_PCH_LIBRARIES)
    file(WRITE ${CMAKE_BINARY_DIR}/zc_pch.cpp "// Owns the shared precompiled header.\n")
    add_library(zc_pch STATIC EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/zc_pch.cpp)
    target_precompile_headers(zc_pch PRIVATE ${ZC_PCH_HEADERS})
  endif()
endif()

# zc_speed_up(TARGET): the shared precompiled header of the libraries and the game.
function(zc_speed_up name)
  if(ZC_PCH AND ZC_PCH_LIBRARIES)
    target_precompile_headers(${name} REUSE_FROM zc_pch)
    if(zc_json_once)
      target_link_libraries(${name} PRIVATE zc_json)
    endif()
  endif()
  if(ZC_UNITY)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # Sources whose file-local helpers share a name with another file's, or whose local types
    # g++ would take for header types in a combined unit: compiled on their own.
    get_target_property(sources ${name} SOURCES)
    foreach(src ${sources})
      get_filename_component(abs ${src} ABSOLUTE)
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${abs})
      if(rel IN_LIST ZC_UNITY_ALONE)
        set_source_files_properties(${src} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
      endif()
    endforeach()
  endif()
endfunction()

# A test's own code is compiled at -O1 in the optimised builds: the libraries it tests keep the
# build's optimisation, and the tests' bodies, full of assertion templates, build in about half the
# time of -O3.
option(ZC_TESTS_O1 "Compile the tests' own sources at -O1 in optimised builds" ON)
set(zc_test_opt $<$<AND:$<BOOL:${ZC_TESTS_O1}>,$<NOT:$<CONFIG:Debug>>>:-O1>)

# zc_speed_up_test(TARGET): the tests' optimisation, precompiled header and a unity build.
function(zc_speed_up_test name)
  target_compile_options(${name} PRIVATE ${zc_test_opt})
  if(ZC_PCH)
    if(NOT TARGET zc_test_pch)
      file(WRITE ${CMAKE_BINARY_DIR}/zc_test_pch.cpp "// Owns the tests' precompiled header.\n")
      add_library(zc_test_pch STATIC EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/zc_test_pch.cpp)
      target_compile_options(zc_test_pch PRIVATE ${zc_test_opt})
      target_link_libraries(zc_test_pch PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(zc_test_pch PRIVATE ${ZC_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${name} REUSE_FROM zc_test_pch)
    if(zc_json_once)
      target_link_libraries(${name} PRIVATE zc_json)
    endif()
  endif()
  if(ZC_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 12)
    # A test's fixtures live in an anonymous namespace; included into a combined unit, g++ takes
    # them for header types and warns that TEST_F's classes derive from them, which is harmless.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

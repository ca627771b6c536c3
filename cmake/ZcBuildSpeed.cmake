# Build speed: precompiled headers shared by every target, unity builds for the tests.
#
# nlohmann/json.hpp, GoogleTest and GoogleMock cost seconds in every translation unit that includes
# them (more under the sanitizers); one precompiled header for the libraries and one for the tests
# are built once per build tree and reused by every target (REUSE_FROM: same compiler flags in a
# tree). Sources still include what they use, so a build with ZC_PCH=OFF is the check that they do.
# Debug builds only: in optimised ones g++ 12 inlines differently with a precompiled <string> and
# reports false overflows in std::string's copies (-Wstringop-overflow), which warnings-as-errors
# turns into a failed build.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  set(zc_pch_default ON)
else()
  set(zc_pch_default OFF)
endif()
option(ZC_PCH "Precompile the heavy third-party and standard headers once per build tree" ${zc_pch_default})
option(ZC_UNITY_TESTS "Compile each test executable's sources in a few combined units" ON)
# Not checked with emscripten's compiler yet: the web edition compiles file by file.
if(EMSCRIPTEN)
  set(zc_unity_default OFF)
else()
  set(zc_unity_default ON)
endif()
option(ZC_UNITY "Compile each library's sources in a few combined units" ${zc_unity_default})

set(ZC_UNITY_ALONE
    content/BoardTemplates.cpp content/CashTemplates.cpp content/ChapterScene.cpp content/DesktopSheets.cpp
    content/DailyScene.cpp content/ExtraWordDialogTemplate.cpp content/WheelTemplates.cpp
    engine/render/Sprite.cpp engine/services/Resources.cpp engine/services/WebClient.cpp
    net/AttributionManager.cpp net/GameData.cpp net/HttpManager.cpp
    platform/PlatformManager.cpp progress/LevelManager.cpp
    server/Form.cpp server/HttpListener.cpp server/SqliteStorage.cpp tools/encrypt/AESEncryption.cpp)

set(ZC_PCH_HEADERS
    <algorithm> <cstdint> <functional> <map> <memory> <optional> <string> <string_view> <unordered_map>
    <vector> <nlohmann/json.hpp>)

if(ZC_PCH)
  # A precompiled header is only used under the feature-test macros it was made with. SDL2's
  # pkg-config flags add _REENTRANT, SDL2_mixer's _DEFAULT_SOURCE and _XOPEN_SOURCE=600; g++ defines
  # _GNU_SOURCE, which implies them all, so every target gets the same set and one header fits all.
  add_compile_definitions(_REENTRANT _DEFAULT_SOURCE _XOPEN_SOURCE=600)
  # The owners of the two headers: empty libraries that nothing links.
  file(WRITE ${CMAKE_BINARY_DIR}/zc_pch.cpp "// Owns the shared precompiled header.\n")
  add_library(zc_pch STATIC EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/zc_pch.cpp)
  target_precompile_headers(zc_pch PRIVATE ${ZC_PCH_HEADERS})
endif()

# zc_speed_up(TARGET): the shared precompiled header of the libraries and the game.
function(zc_speed_up name)
  if(ZC_PCH)
    target_precompile_headers(${name} REUSE_FROM zc_pch)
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

# zc_speed_up_test(TARGET): the tests' precompiled header and a unity build.
function(zc_speed_up_test name)
  if(ZC_PCH)
    if(NOT TARGET zc_test_pch)
      file(WRITE ${CMAKE_BINARY_DIR}/zc_test_pch.cpp "// Owns the tests' precompiled header.\n")
      add_library(zc_test_pch STATIC EXCLUDE_FROM_ALL ${CMAKE_BINARY_DIR}/zc_test_pch.cpp)
      target_link_libraries(zc_test_pch PRIVATE GTest::gtest GTest::gmock)
      target_precompile_headers(zc_test_pch PRIVATE ${ZC_PCH_HEADERS} <gtest/gtest.h> <gmock/gmock.h>)
    endif()
    target_precompile_headers(${name} REUSE_FROM zc_test_pch)
  endif()
  if(ZC_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 6)
    # A test's fixtures live in an anonymous namespace; included into a combined unit, g++ takes
    # them for header types and warns that TEST_F's classes derive from them, which is harmless.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${name} PRIVATE -Wno-subobject-linkage)
    endif()
  endif()
endfunction()

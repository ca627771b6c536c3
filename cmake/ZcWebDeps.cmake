# The web edition's libraries: the static builds scripts/web_deps.sh made with emscripten, under the
# same target names the desktop build gets from its packages, so the folders' CMake files stay as
# they are. ZC_WEB_DEPS lists the install folders (the script writes them to its prefixes.txt).
set(ZC_WEB_DEPS "" CACHE STRING "Install folders of the web libraries (scripts/web_deps.sh)")
if(NOT ZC_WEB_DEPS)
  message(FATAL_ERROR "ZC_WEB_DEPS is empty: build the web libraries with scripts/web_deps.sh (scripts/web.sh does)")
endif()

# zc_web_library(TARGET NAME HEADER-DIR [LINK targets...]): lib<NAME>.a from the first folder that has it.
function(zc_web_library target name header)
  cmake_parse_arguments(ARG "" "" "LINK" ${ARGN})
  set(found "")
  foreach(prefix ${ZC_WEB_DEPS})
    if(EXISTS ${prefix}/lib/lib${name}.a)
      set(found ${prefix})
      break()
    endif()
  endforeach()
  if(NOT found)
    message(FATAL_ERROR "lib${name}.a is in none of ZC_WEB_DEPS (${ZC_WEB_DEPS}): rerun scripts/web_deps.sh")
  endif()
  add_library(${target} STATIC IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION ${found}/lib/lib${name}.a
    INTERFACE_INCLUDE_DIRECTORIES "${found}/include${header}")
  if(ARG_LINK)
    set_property(TARGET ${target} PROPERTY INTERFACE_LINK_LIBRARIES ${ARG_LINK})
  endif()
endfunction()

zc_web_library(SDL2::SDL2 SDL2 /SDL2)
zc_web_library(zc_web_freetype freetype /freetype2)
zc_web_library(PkgConfig::SDL2_TTF SDL2_ttf /SDL2 LINK SDL2::SDL2 zc_web_freetype)
zc_web_library(PkgConfig::SDL2_IMAGE SDL2_image /SDL2 LINK SDL2::SDL2)
zc_web_library(PkgConfig::SDL2_MIXER SDL2_mixer /SDL2 LINK SDL2::SDL2)
zc_web_library(SQLite::SQLite3 sqlite3 "")
zc_web_library(OpenSSL::Crypto crypto "")
zc_web_library(simdjson::simdjson simdjson "")

set(ZC_WEB_JSON "")
foreach(prefix ${ZC_WEB_DEPS})
  if(EXISTS ${prefix}/include/nlohmann/json.hpp)
    set(ZC_WEB_JSON ${prefix}/include)
    break()
  endif()
endforeach()
if(NOT ZC_WEB_JSON)
  message(FATAL_ERROR "nlohmann/json.hpp is in none of ZC_WEB_DEPS: rerun scripts/web_deps.sh")
endif()
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${ZC_WEB_JSON})

# Single-threaded: no thread library to link (see README, "The web edition").
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# The game reports bad input through exceptions in places (the JSON readers, a worker that cannot
# start), so catching them is on everywhere.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# <coroutine> in the standard names over the library's experimental header (see web-compat/).
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat)
add_compile_options(-Wno-deprecated-experimental-coroutine)
# Clang (the web compiler) reports captures of constants GCC needs; the native builds keep the check.
add_compile_options(-Wno-unused-lambda-capture)

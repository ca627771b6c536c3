# Lays the install out under WORK/root with prefix /usr, as the package does, then runs what a player
# and a desktop would: the game from the installed tree and the desktop metadata validators.
file(REMOVE_RECURSE ${WORK})
set(root ${WORK}/root)
execute_process(COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${root} ${CMAKE_COMMAND} --install ${BUILD} --prefix /usr
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})\n${out}\n${err}")
endif()

set(prefix ${root}/usr)
set(share ${prefix}/share/zentrix-crumbix)
set(expected
  bin/zentrix-crumbix
  share/zentrix-crumbix/data/levels.bytes
  share/zentrix-crumbix/data/extra.bytes
  share/zentrix-crumbix/data/daily.bytes
  share/zentrix-crumbix/meanings/meanings.bin
  share/zentrix-crumbix/meanings/LICENSE-WordNet.txt
  share/zentrix-crumbix/scenery/coast.svg
  share/zentrix-crumbix/game/wheel.svg
  share/zentrix-crumbix/ui/panel.svg
  share/zentrix-crumbix/sounds/match.ogg
  share/zentrix-crumbix/icons/zentrix-crumbix.svg
  share/zentrix-crumbix/fonts/Quicksand-Bold.ttf
  share/applications/${APP_ID}.desktop
  share/metainfo/${APP_ID}.metainfo.xml
  share/icons/hicolor/scalable/apps/${APP_ID}.svg
  share/doc/zentrix-crumbix/copyright
  share/doc/zentrix-crumbix/changelog.gz
  share/man/man6/zentrix-crumbix.6.gz)
if(NOT SYSTEM_FONTS)
  list(APPEND expected share/zentrix-crumbix/fonts/LICENSE-Quicksand.txt)
endif()
if(ICON_PNGS)
  list(APPEND expected share/icons/hicolor/16x16/apps/${APP_ID}.png share/icons/hicolor/512x512/apps/${APP_ID}.png)
endif()
foreach(f ${expected})
  if(NOT EXISTS ${prefix}/${f} AND NOT IS_SYMLINK ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Nothing of the build's own folders (tests, tools, headers) belongs in the tree.
file(GLOB_RECURSE stray RELATIVE ${prefix} ${prefix}/include/* ${prefix}/lib/* ${prefix}/bin/*)
list(REMOVE_ITEM stray bin/zentrix-crumbix bin/zentrix-server lib/systemd/system/zentrix-server@.service)
if(stray)
  message(FATAL_ERROR "unexpected files installed: ${stray}")
endif()

# The reference server, when it was built: its switches and the platform configuration it serves,
# its systemd unit starting the program where it was installed, the nginx example.
if(EXISTS ${prefix}/bin/zentrix-server)
  foreach(f share/zentrix-server/zentrix-server.json share/zentrix-server/zentrix-crumbix.json share/man/man1/zentrix-server.1.gz
          lib/systemd/system/zentrix-server@.service share/doc/zentrix-crumbix/examples/zentrix-server.conf)
    if(NOT EXISTS ${prefix}/${f})
      message(FATAL_ERROR "not installed: ${f}")
    endif()
  endforeach()
  file(STRINGS ${prefix}/lib/systemd/system/zentrix-server@.service exec REGEX "^ExecStart=")
  string(REGEX MATCH "^ExecStart=([^ ]+)" _ "${exec}")
  if(NOT EXISTS ${root}${CMAKE_MATCH_1} OR IS_DIRECTORY ${root}${CMAKE_MATCH_1})
    message(FATAL_ERROR "the unit starts ${CMAKE_MATCH_1}, which was not installed: ${exec}")
  endif()
  # Without an operator's env file the unit reads the shipped switches.
  file(STRINGS ${prefix}/lib/systemd/system/zentrix-server@.service config REGEX "^Environment=ZC_SERVER_CONFIG=")
  string(REGEX MATCH "=ZC_SERVER_CONFIG=(.+)$" _ "${config}")
  if(NOT EXISTS ${root}${CMAKE_MATCH_1})
    message(FATAL_ERROR "the unit's default switches ${CMAKE_MATCH_1} were not installed: ${config}")
  endif()
  execute_process(COMMAND ${prefix}/bin/zentrix-server --help RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "--db DATABASE")
    message(FATAL_ERROR "the installed zentrix-server --help: ${rc}\n${out}\n${err}")
  endif()
endif()

# The desktop metadata as a software centre reads it.
foreach(tool desktop-file-validate appstreamcli)
  find_program(path_${tool} ${tool})
  if(NOT path_${tool})
    message(FATAL_ERROR "${tool} is missing (./scripts/setup.sh installs it)")
  endif()
endforeach()
execute_process(COMMAND ${path_desktop-file-validate} ${prefix}/share/applications/${APP_ID}.desktop
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR out OR err)
  message(FATAL_ERROR "desktop-file-validate: ${rc}\n${out}\n${err}")
endif()
execute_process(COMMAND ${path_appstreamcli} validate --no-net --explain ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "appstreamcli validate: ${rc}\n${out}\n${err}")
endif()

# The installed game, away from the build and source trees, plays the first level. It must find every
# file in its own tree: a missing one is logged as "Resources: '...' not found".
if(SYSTEM_FONTS)
  # The font links point at the system's font folder, relative to the prefix.
  file(CREATE_LINK /usr/share/fonts ${prefix}/share/fonts SYMBOLIC)
endif()
file(STRINGS ${SCRIPT} args_line REGEX "^# args: ")
set(extra "")
if(args_line)
  string(REGEX REPLACE "^# args: " "" extra "${args_line}")
  separate_arguments(extra UNIX_COMMAND "${extra}")
endif()
# `shot` writes only into folders that exist.
file(MAKE_DIRECTORY ${WORK}/play/out)
execute_process(COMMAND ${prefix}/bin/zentrix-crumbix --headless --data-dir ${WORK}/data ${extra} --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK}/play RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the installed game failed the script (${rc})\n${out}\n${err}")
endif()
if(err MATCHES "Resources: [^\n]*not found")
  message(FATAL_ERROR "the installed game misses files of its own:\n${err}")
endif()

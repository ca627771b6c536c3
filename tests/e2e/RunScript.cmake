# Runs one script headless in a fresh data folder. A script named failing_* must exit 1 and name
# the line given in its first comment ("line N"); every other script must exit 0.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${EXE} --headless --data-dir ${WORK}/data --script ${SCRIPT}
  WORKING_DIRECTORY ${WORK} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
get_filename_component(name ${SCRIPT} NAME)
if(name MATCHES "^failing_")
  file(STRINGS ${SCRIPT} first LIMIT_COUNT 1)
  string(REGEX MATCH "line ([0-9]+)" _ "${first}")
  set(line ${CMAKE_MATCH_1})
  if(NOT rc EQUAL 1 OR NOT err MATCHES "${name}:${line}:")
    message(FATAL_ERROR "expected exit 1 naming ${name}:${line}, got ${rc}\n${out}\n${err}")
  endif()
elseif(NOT rc EQUAL 0)
  message(FATAL_ERROR "script failed with ${rc}\n${out}\n${err}")
endif()
message("${out}")

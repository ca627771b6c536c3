# The web edition's page: the game linked for the browser, its files preloaded into the page's file
# system, our own page around it, and gzip copies for the server to send. Everything lands in
# ${CMAKE_BINARY_DIR}/site, the folder `zentrix-server --web` serves.
set(ZC_SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(ZC_PAGE_DIR ${CMAKE_SOURCE_DIR}/web)

# The build-time tools run under node with the real file system.
foreach(tool encrypt catalogue_pack meanings)
  if(TARGET ${tool})
    # Synchronous start: newer node has a fetch() that cannot read the .wasm from a path.
    target_link_options(${tool} PRIVATE -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0)
  endif()
endforeach()

# The installed layout (share/zentrix-crumbix) inside the page: the game finds its files as an
# installed game does.
set(ZC_WEB_SHARE /share/zentrix-crumbix)
set(ZC_WEB_PRELOAD "SHELL:--preload-file ${ZC_RESOURCES_DIR}/data@${ZC_WEB_SHARE}/data"
                   "SHELL:--preload-file ${ZC_RESOURCES_DIR}/meanings@${ZC_WEB_SHARE}/meanings")
set(ZC_WEB_PRELOAD_DEPS "")

foreach(dir game scenery ui cash sounds icons config fonts)
  list(APPEND ZC_WEB_PRELOAD "SHELL:--preload-file ${ZC_ASSETS_DIR}/${dir}@${ZC_WEB_SHARE}/${dir}")
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ZC_ASSETS_DIR}/${dir}/*)
  list(APPEND ZC_WEB_PRELOAD_DEPS ${files})
endforeach()
list(APPEND ZC_WEB_PRELOAD "SHELL:--exclude-file *README.md")

set(ZC_WEB_FUNCS ${CMAKE_BINARY_DIR}/web-library-functions.json)
file(WRITE ${ZC_WEB_FUNCS} "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set_target_properties(zentrix-crumbix PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZC_SITE_DIR}
  LINK_DEPENDS "${ZC_PAGE_DIR}/prelude.js;${ZC_PAGE_DIR}/index.html;${ZC_PAGE_DIR}/page.css;${ZC_PAGE_DIR}/page.js;${ZC_WEB_PRELOAD_DEPS}")
target_link_options(zentrix-crumbix PRIVATE
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free -sEXPORTED_RUNTIME_METHODS=FS,UTF8ToString,stringToUTF8
  # SDL's audio resumes the browser's sound at the first click, touch or key press (the names
  # start with '$', so they go through a file rather than the shell).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${ZC_WEB_FUNCS}
  -lidbfs.js "SHELL:--pre-js ${ZC_PAGE_DIR}/prelude.js" ${ZC_WEB_PRELOAD})

# The page, and gzip copies of everything large (the server sends those to who accepts gzip).
find_program(ZC_GZIP gzip REQUIRED)
set(ZC_PAGE_FILES index.html page.css page.js)
set(ZC_SITE_OUTPUTS "")
foreach(f ${ZC_PAGE_FILES})
  add_custom_command(OUTPUT ${ZC_SITE_DIR}/${f}
    COMMAND ${CMAKE_COMMAND} -E copy ${ZC_PAGE_DIR}/${f} ${ZC_SITE_DIR}/${f}
    DEPENDS ${ZC_PAGE_DIR}/${f} VERBATIM)
  list(APPEND ZC_SITE_OUTPUTS ${ZC_SITE_DIR}/${f})
endforeach()
foreach(f zentrix-crumbix.js zentrix-crumbix.wasm zentrix-crumbix.data)
  add_custom_command(OUTPUT ${ZC_SITE_DIR}/${f}.gz
    COMMAND ${ZC_GZIP} -9 -n -k -f ${ZC_SITE_DIR}/${f}
    DEPENDS zentrix-crumbix VERBATIM)
  list(APPEND ZC_SITE_OUTPUTS ${ZC_SITE_DIR}/${f}.gz)
endforeach()
add_custom_target(web_site ALL DEPENDS ${ZC_SITE_OUTPUTS})

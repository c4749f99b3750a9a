# The browser build, configured with Emscripten's toolchain (`make web`): the game's own
# libraries on the browser's engine layer (src/platform/web), linked to stackmate.js and
# stackmate.wasm, and its page packed into STACKMATE_WEB_SITE with content-hashed file names.
set(STACKMATE_WEB_DEPS "" CACHE PATH
  "Prefix of the libraries that scripts/build-web-deps.sh built (SDL2 and the rest)")
set(STACKMATE_WEB_PICTURES "" CACHE PATH
  "Folder of the piece drawings rendered to PNG by stackmate-cli piece-pictures")
set(STACKMATE_WEB_SITE "${CMAKE_BINARY_DIR}/site" CACHE PATH "Where the packed page goes")
if(NOT EXISTS "${STACKMATE_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "STACKMATE_WEB_DEPS (${STACKMATE_WEB_DEPS}) holds no SDL2 built for the "
    "browser: run scripts/build-web-deps.sh (make web does)")
endif()
if(NOT IS_DIRECTORY "${STACKMATE_WEB_PICTURES}")
  message(FATAL_ERROR "STACKMATE_WEB_PICTURES (${STACKMATE_WEB_PICTURES}) is not a folder of "
    "rendered piece drawings: run stackmate-cli piece-pictures (make web does)")
endif()

# The authored data, the fonts and the drawings are in the page's own file system.
set(STACKMATE_DATA_DIR "/data")
# -O2: the search's speed at a shorter link than -O3's.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG")
# Master searches on a worker: every object is built for threads (shared memory).
add_compile_options(-pthread)
add_link_options(-pthread)

# The diagnostic log: spdlog and fmt header-only.
add_library(stackmate_web_log INTERFACE)
target_include_directories(stackmate_web_log SYSTEM INTERFACE "${STACKMATE_WEB_DEPS}/include")
target_compile_definitions(stackmate_web_log INTERFACE FMT_HEADER_ONLY)

# SDL2 with its fonts, pictures and mixer, and the browser's file store and WebSocket.
set(web_libs "${STACKMATE_WEB_DEPS}/lib")
add_library(stackmate_web_sdl INTERFACE)
target_include_directories(stackmate_web_sdl SYSTEM INTERFACE
  "${STACKMATE_WEB_DEPS}/include/SDL2" "${STACKMATE_WEB_DEPS}/include")
target_link_libraries(stackmate_web_sdl INTERFACE
  "${web_libs}/libSDL2_ttf.a" "${web_libs}/libfreetype.a" "${web_libs}/libSDL2_image.a"
  "${web_libs}/libSDL2_mixer.a" "${web_libs}/libSDL2.a" "-lidbfs.js" "-lwebsocket.js")

include(cmake/stackmate.cmake)
add_subdirectory(src)

# The fonts the page ships (no fontconfig in a browser): the desktop's DejaVu Sans.
set(web_fonts "${CMAKE_BINARY_DIR}/fonts")
foreach(face DejaVuSans DejaVuSans-Bold)
  configure_file("/usr/share/fonts/truetype/dejavu/${face}.ttf" "${web_fonts}/${face}.ttf" COPYONLY)
endforeach()

file(GLOB_RECURSE web_data CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/data/*")
file(GLOB web_pictures CONFIGURE_DEPENDS "${STACKMATE_WEB_PICTURES}/*.png")
set_property(TARGET stackmate APPEND PROPERTY LINK_DEPENDS ${web_data} ${web_pictures})
target_link_options(stackmate PRIVATE
  # Workers made when the page starts: a search's thread starts at once (one made later would
  # wait for the main thread, which may be waiting for it).
  "-sPTHREAD_POOL_SIZE=4"
  # Memory grows past 128 MB when a game needs it (large boards' pictures); with threads that
  # makes the script side's heap views a little slower, which the page barely uses.
  "-sINITIAL_MEMORY=134217728" "-sALLOW_MEMORY_GROWTH=1" "-sMAXIMUM_MEMORY=1073741824"
  "-Wno-pthreads-mem-growth"
  "-sENVIRONMENT=web,worker" "-sFORCE_FILESYSTEM=1" "-sEXIT_RUNTIME=0" "-sFETCH=1"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
  "-sEXPORTED_FUNCTIONS=['_main','_malloc','_free']"
  # What SDL2's own script parts call (its audio wakes up on the page's first gesture); in a
  # file, as the names' '$' would not pass the build tools whole.
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web_library_functions.json"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/data"
  "SHELL:--preload-file ${STACKMATE_WEB_PICTURES}@/pictures"
  "SHELL:--preload-file ${web_fonts}@/fonts")

# The page: our own index.html, script and style with the built files under hashed names,
# each precompressed.
file(GLOB web_page CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/web/*")
add_custom_command(
  OUTPUT "${STACKMATE_WEB_SITE}/index.html"
  COMMAND bash "${CMAKE_SOURCE_DIR}/scripts/pack-web-page.sh" "$<TARGET_FILE_DIR:stackmate>"
    "${CMAKE_SOURCE_DIR}/web" "${CMAKE_SOURCE_DIR}/data/icon/stackmate.png"
    "${STACKMATE_WEB_SITE}"
  DEPENDS stackmate ${web_page} "${CMAKE_SOURCE_DIR}/scripts/pack-web-page.sh"
  COMMENT "Packing the page into site/")
add_custom_target(stackmate_page ALL DEPENDS "${STACKMATE_WEB_SITE}/index.html")

# Master's nodes a second in a browser (bench/web): the native benchmark's program with its
# patterns, built only when asked for (make bench-web).
add_executable(master_nodes EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/bench/web/master_nodes.cpp")
target_link_libraries(master_nodes PRIVATE stackmate_ai)
target_include_directories(master_nodes PRIVATE "${CMAKE_SOURCE_DIR}/bench")
stackmate_warnings(master_nodes)
target_link_options(master_nodes PRIVATE "-sINITIAL_MEMORY=134217728" "-sENVIRONMENT=web,worker"
  "-sPTHREAD_POOL_SIZE=1" "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data/patterns@/data/patterns")

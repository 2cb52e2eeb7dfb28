# web.cmake -- the browser build (emcmake cmake, see ./dev web): the engine over
# the platform's common part and the web backend, linked with ASYNCIFY so the
# game's waits give the browser its turns, and the site in <build>/site: our
# page, ravmel.js + ravmel.wasm, the free pack as the preloaded ravmel.data,
# the SoundFont synthesizer from npm and the desktop's SoundFont.
set(PLATFORM_DIR ${CMAKE_SOURCE_DIR}/src/platform)
set(WEB_DIR ${PLATFORM_DIR}/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
set(RAVMEL_WEB_NODE_MODULES "${CMAKE_BINARY_DIR}/npm/node_modules" CACHE PATH
    "node_modules holding js-synthesizer (./dev web installs it from ${WEB_DIR}/package.json)")
set(RAVMEL_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH
    "The General MIDI SoundFont the page plays its music with")

# The platform's common part; the page writes its own PNGs (F12), so the
# PNG writer of the desktop backends stays out, and libpng with it.
file(GLOB PLATFORM_SOURCES CONFIGURE_DEPENDS ${PLATFORM_DIR}/*.cpp)
list(REMOVE_ITEM PLATFORM_SOURCES ${PLATFORM_DIR}/pngShot.cpp)
add_library(ravmel_platform STATIC ${PLATFORM_SOURCES})
target_include_directories(ravmel_platform PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(ravmel_platform PRIVATE ${RAVMEL_WARNINGS})

file(GLOB WEB_SOURCES CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp)
list(REMOVE_ITEM WEB_SOURCES ${WEB_DIR}/webOnly.cpp)
add_library(ravmel_web STATIC ${WEB_SOURCES})
target_compile_options(ravmel_web PRIVATE ${RAVMEL_WARNINGS})
target_link_libraries(ravmel_web PUBLIC ravmel_platform)

file(GLOB_RECURSE ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER ENGINE_SOURCES EXCLUDE REGEX "^${PLATFORM_DIR}/")
list(REMOVE_ITEM ENGINE_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp)
add_library(engine OBJECT ${ENGINE_SOURCES} ${FONT_CPP} ${TEXTS_CPP})
target_include_directories(engine PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(engine PRIVATE ${RAVMEL_WARNINGS})
target_compile_definitions(engine PUBLIC RAVMEL_VERSION="${PROJECT_VERSION}")
target_link_libraries(engine PUBLIC ravmel_platform)

set(WEB_LINK_OPTIONS -sASYNCIFY -sASYNCIFY_IGNORE_INDIRECT=1 -sASYNCIFY_STACK_SIZE=262144
    -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web)

# ASYNCIFY instruments only what can be on the stack at a wait: what reaches
# one by direct calls (it finds those itself) and, for the indirect calls, the
# list asyncify_list.py makes from a probe of the same module with its names
# kept: our own functions that make indirect calls, and their callers. The C
# and C++ libraries' indirect calls never reach a wait and stay as they are.
set(ASYNCIFY_DIR ${CMAKE_BINARY_DIR}/asyncify)
set(ASYNCIFY_LIST ${ASYNCIFY_DIR}/asyncify-add.txt)
add_executable(ravmel_probe src/main.cpp ${WEB_DIR}/webOnly.cpp)
target_link_libraries(ravmel_probe PRIVATE engine ravmel_web)
set_target_properties(ravmel_probe PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${ASYNCIFY_DIR})
target_link_options(ravmel_probe PRIVATE ${WEB_LINK_OPTIONS} --profiling-funcs
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency -lidbfs.js)
find_program(WASM_DIS wasm-dis REQUIRED)
add_custom_command(
  OUTPUT ${ASYNCIFY_LIST}
  COMMAND ${Python3_EXECUTABLE} ${WEB_DIR}/asyncify_list.py ${ASYNCIFY_DIR}/ravmel_probe.wasm
          ${ASYNCIFY_LIST} ${WASM_DIS}
  DEPENDS ravmel_probe ${WEB_DIR}/asyncify_list.py
  COMMENT "Listing the functions that can be on the stack at a wait")
add_custom_target(asyncify_list DEPENDS ${ASYNCIFY_LIST})

# The game for the page: ravmel.js and ravmel.wasm, the pack beside them as
# ravmel.data (LZ4-compressed: a tenth of its size, whatever the host serves).
add_executable(ravmel src/main.cpp ${WEB_DIR}/webOnly.cpp)
target_link_libraries(ravmel PRIVATE engine ravmel_web)
target_compile_options(ravmel PRIVATE ${RAVMEL_WARNINGS})
set_target_properties(ravmel PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR}
                      LINK_DEPENDS "${CONTENT_STAMP};${ASYNCIFY_LIST}")
add_dependencies(ravmel content asyncify_list)
target_link_options(ravmel PRIVATE ${WEB_LINK_OPTIONS} -sASYNCIFY_ADD=@${ASYNCIFY_LIST}
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency
  -lidbfs.js -sLZ4=1
  "SHELL:--preload-file ${CMAKE_BINARY_DIR}/data@/data"
  "SHELL:--exclude-file ${CMAKE_BINARY_DIR}/data/.built")

# For the benchmark only (./dev bench): the same module with every function
# that makes an indirect call instrumented, as ASYNCIFY does unless told
# otherwise, to weigh the list above against.
add_executable(ravmel_asyncify_all EXCLUDE_FROM_ALL src/main.cpp ${WEB_DIR}/webOnly.cpp)
target_link_libraries(ravmel_asyncify_all PRIVATE engine ravmel_web)
set_target_properties(ravmel_asyncify_all PROPERTIES SUFFIX ".js"
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/asyncify-all)
target_link_options(ravmel_asyncify_all PRIVATE -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,addRunDependency,removeRunDependency -lidbfs.js)

# The page and what it loads at the first key or click: the synthesizer
# (FluidSynth for the browser, from npm) and the SoundFont, with their licences.
set(SYNTH ${RAVMEL_WEB_NODE_MODULES}/js-synthesizer)
if(NOT EXISTS ${SYNTH}/dist/js-synthesizer.min.js)
  message(FATAL_ERROR "no js-synthesizer in ${RAVMEL_WEB_NODE_MODULES}: ./dev web installs it")
endif()
file(GLOB FLUIDSYNTH ${SYNTH}/externals/libfluidsynth-*[0-9].js)
list(SORT FLUIDSYNTH)
list(GET FLUIDSYNTH -1 FLUIDSYNTH)
set(SITE_FILES index.html ravmel.css ravmel-page.js ravmel.webmanifest ravmel.png ravmel-192.png
    ravmel-512.png js-synthesizer.min.js
    js-synthesizer.worklet.min.js libfluidsynth.js TimGM6mb.sf2)
set(SITE_OUTPUTS)
foreach(name ${SITE_FILES})
  list(APPEND SITE_OUTPUTS ${SITE_DIR}/${name})
endforeach()
add_custom_command(
  OUTPUT ${SITE_OUTPUTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SITE_DIR}/licences
  COMMAND ${CMAKE_COMMAND} -E copy ${WEB_DIR}/page/index.html ${WEB_DIR}/page/ravmel.css
          ${WEB_DIR}/page/ravmel-page.js ${WEB_DIR}/page/ravmel.webmanifest ${SYNTH}/dist/js-synthesizer.min.js
          ${SYNTH}/dist/js-synthesizer.worklet.min.js ${SITE_DIR}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/make_icon.py ${SITE_DIR}/ravmel.png
          ${CMAKE_BINARY_DIR}/generated/iconPixels.cpp 192=${SITE_DIR}/ravmel-192.png
          512=${SITE_DIR}/ravmel-512.png
  COMMAND ${CMAKE_COMMAND} -E copy ${FLUIDSYNTH} ${SITE_DIR}/libfluidsynth.js
  COMMAND ${CMAKE_COMMAND} -E copy ${RAVMEL_SOUNDFONT} ${SITE_DIR}/TimGM6mb.sf2
  # The licences every package carries (dist/copyright names what each covers).
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/dist/licences ${SITE_DIR}/licences
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/dist/copyright ${SITE_DIR}/licences/copyright.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/LICENSE ${SITE_DIR}/licences/ravmel.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/content/LICENSE ${SITE_DIR}/licences/content.txt
  DEPENDS ${WEB_DIR}/page/index.html ${WEB_DIR}/page/ravmel.css ${WEB_DIR}/page/ravmel-page.js
          ${WEB_DIR}/page/ravmel.webmanifest
          ${CMAKE_SOURCE_DIR}/tools/make_icon.py
          ${SYNTH}/dist/js-synthesizer.min.js ${FLUIDSYNTH} ${RAVMEL_SOUNDFONT}
          ${CMAKE_SOURCE_DIR}/dist/copyright
  COMMENT "Putting the page together in ${SITE_DIR}")
add_custom_target(site ALL DEPENDS ${SITE_OUTPUTS})

# The service worker with the list of the site's files and their hashes,
# written once everything else is in the site (it keeps the page offline);
# before it, the module's gzip copy, which the page fetches and unpacks.
set(START_FILES index.html ravmel.css ravmel-page.js ravmel.webmanifest ravmel.png ravmel-192.png
    ravmel-512.png ravmel.js ravmel.wasm.gz ravmel.data)
add_custom_command(
  OUTPUT ${SITE_DIR}/ravmel-sw.js
  COMMAND ${Python3_EXECUTABLE} ${WEB_DIR}/make_offline.py ${SITE_DIR} ${WEB_DIR}/page/ravmel-sw.js
          ${SITE_DIR}/ravmel-sw.js --gzip ravmel.wasm ${START_FILES}
  DEPENDS ${SITE_OUTPUTS} ravmel ${WEB_DIR}/make_offline.py ${WEB_DIR}/page/ravmel-sw.js
  COMMENT "Listing the site's files for its service worker")
add_custom_target(offline ALL DEPENDS ${SITE_DIR}/ravmel-sw.js)
add_dependencies(offline ravmel site)

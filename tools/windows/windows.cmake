# windows.cmake -- the Windows build (./dev windows): the two programs with the
# manifest and icon of dist/windows, and the folder that cpack zips as
# ravmel-<version>-windows-x64.zip: the programs, the DLLs they load, the free
# pack in data/, the SoundFont, the README as text and the licences.

set(RAVMEL_SOUNDFONT "/usr/share/sounds/sf2/TimGM6mb.sf2" CACHE FILEPATH
    "The General MIDI SoundFont shipped beside the programs")
# Where the compiler keeps its runtime DLLs (libstdc++, libgcc, winpthreads).
set(RAVMEL_WINDOWS_RUNTIME_DIRS)
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  get_filename_component(found ${found} DIRECTORY)
  list(APPEND RAVMEL_WINDOWS_RUNTIME_DIRS ${found})
endforeach()

# The icon: the PNG drawn by tools/make_icon.py, wrapped as an .ico.
set(ICON_ICO ${CMAKE_BINARY_DIR}/generated/ravmel.ico)
add_custom_command(
  OUTPUT ${ICON_ICO}
  COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/windows/png_to_ico.py ${ICON_PNG} ${ICON_ICO}
  DEPENDS ${ICON_PNG} ${CMAKE_SOURCE_DIR}/tools/windows/png_to_ico.py
  COMMENT "Wrapping the icon for Windows")
set(RESOURCE_RC ${CMAKE_BINARY_DIR}/generated/ravmel.rc)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/ravmel.rc ${RESOURCE_RC} COPYONLY)
configure_file(${CMAKE_SOURCE_DIR}/dist/windows/ravmel.manifest
               ${CMAKE_BINARY_DIR}/generated/ravmel.manifest COPYONLY)
set_source_files_properties(${RESOURCE_RC} PROPERTIES OBJECT_DEPENDS ${ICON_ICO})

# SDL without its SDL2main: the programs start at their own main().
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_LINK_LIBRARIES
             ${RAVMEL_WINDOWS_PREFIX}/lib/libSDL2.dll.a)
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_LINK_OPTIONS "")
set_property(TARGET PkgConfig::SDL2 PROPERTY INTERFACE_COMPILE_OPTIONS "") # -Dmain=SDL_main

# The engine's cp949 texts go through win_iconv (build-deps.sh).
target_link_libraries(engine PUBLIC ${RAVMEL_WINDOWS_PREFIX}/lib/libiconv.a)

# ravmel.exe opens no console window; ravmel-headless.exe is a console program.
# (The console start-up code still calls main; only the subsystem differs.)
target_link_options(ravmel PRIVATE -Wl,--subsystem,windows)
foreach(program ravmel ravmel-headless)
  target_sources(${program} PRIVATE ${RESOURCE_RC})
endforeach()

# --- the folder: everything at its top but the pack (data/) and the licences
set(CMAKE_INSTALL_PREFIX ${CMAKE_BINARY_DIR}/stage CACHE PATH "" FORCE)
install(TARGETS ravmel ravmel-headless RUNTIME DESTINATION .)
install(DIRECTORY ${CMAKE_BINARY_DIR}/data/ DESTINATION data
  PATTERN ".built" EXCLUDE PATTERN "save.*" EXCLUDE PATTERN "error.txt" EXCLUDE
  PATTERN "ravmel-*.png" EXCLUDE PATTERN "*.tmp" EXCLUDE)
install(FILES ${RAVMEL_SOUNDFONT} DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION . RENAME README.txt)
install(FILES ${CMAKE_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt)
install(DIRECTORY ${CMAKE_SOURCE_DIR}/dist/licences/ DESTINATION licences)
install(FILES ${CMAKE_SOURCE_DIR}/dist/copyright DESTINATION licences RENAME copyright.txt)
install(FILES ${CMAKE_SOURCE_DIR}/content/LICENSE DESTINATION licences RENAME content.txt)
# The DLLs: those the programs link and those the sound loads by name
# (SDL2_mixer, FluidSynth), with everything they need in turn.
install(CODE "
  execute_process(
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/windows/copy_dlls.py
            \"\${CMAKE_INSTALL_PREFIX}\" ${CMAKE_OBJDUMP} ${CMAKE_STRIP}
            ${RAVMEL_WINDOWS_PREFIX}/bin ${RAVMEL_WINDOWS_RUNTIME_DIRS}
            --also SDL2_mixer.dll libfluidsynth-3.dll
    RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR \"copy_dlls.py failed\")
  endif()")

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME ravmel)
set(CPACK_PACKAGE_FILE_NAME ravmel-${PROJECT_VERSION}-windows-x64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_STRIP_FILES ON)
include(CPack)

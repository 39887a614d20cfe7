# The sound system: media-control commands, mixer, decoders, device output,
# speech and the announcement tape logic. Linked into mtgui.
find_package(Qt6 REQUIRED COMPONENTS Multimedia)
find_package(PkgConfig REQUIRED)
pkg_check_modules(MT_SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(MT_FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(MT_ESPEAK REQUIRED IMPORTED_TARGET espeak-ng)

find_path(MT_MECAB_INCLUDE mecab.h)
find_library(MT_MECAB_LIBRARY mecab)
if(NOT MT_MECAB_INCLUDE OR NOT MT_MECAB_LIBRARY)
  find_program(MT_MECAB_CONFIG mecab-config REQUIRED)
  execute_process(COMMAND ${MT_MECAB_CONFIG} --inc-dir OUTPUT_VARIABLE MT_MECAB_INCLUDE
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${MT_MECAB_CONFIG} --libs-only-L OUTPUT_VARIABLE mecab_libdir
                  OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(REPLACE "-L" "" mecab_libdir "${mecab_libdir}")
  find_library(MT_MECAB_LIBRARY mecab HINTS ${mecab_libdir} REQUIRED)
endif()

add_library(mtsound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/PcmSource.h
  ${CMAKE_CURRENT_LIST_DIR}/PcmSource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Mixer.h
  ${CMAKE_CURRENT_LIST_DIR}/Mixer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Decoders.h
  ${CMAKE_CURRENT_LIST_DIR}/Decoders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AudioOutput.h
  ${CMAKE_CURRENT_LIST_DIR}/AudioOutput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MciCommand.h
  ${CMAKE_CURRENT_LIST_DIR}/MciCommand.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MciEngine.h
  ${CMAKE_CURRENT_LIST_DIR}/MciEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdlSndAPI.h
  ${CMAKE_CURRENT_LIST_DIR}/mdlSndAPI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pronunciation.h
  ${CMAKE_CURRENT_LIST_DIR}/Pronunciation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeechEngine.h
  ${CMAKE_CURRENT_LIST_DIR}/SpeechEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AnnouncementList.h
  ${CMAKE_CURRENT_LIST_DIR}/AnnouncementList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdlK_Tape.h
  ${CMAKE_CURRENT_LIST_DIR}/mdlK_Tape.cpp)
target_include_directories(mtsound PUBLIC ${CMAKE_CURRENT_LIST_DIR}/.. PRIVATE ${MT_MECAB_INCLUDE})
target_link_libraries(mtsound PUBLIC mtcore Qt6::Multimedia
  PRIVATE PkgConfig::MT_SNDFILE PkgConfig::MT_FLUIDSYNTH PkgConfig::MT_ESPEAK ${MT_MECAB_LIBRARY})

target_link_libraries(mtgui PUBLIC mtsound)
target_sources(mtgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TapeGroup.h
  ${CMAKE_CURRENT_LIST_DIR}/TapeGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpeechSettingsDialog.h
  ${CMAKE_CURRENT_LIST_DIR}/SpeechSettingsDialog.cpp)

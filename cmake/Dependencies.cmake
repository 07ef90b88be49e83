# Every library of the house plan is looked up here, so a missing package fails
# at configure time. Each becomes an imported target orv::<name> (or its own
# upstream target) for the folders to link.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json 3.11 REQUIRED)
find_package(tomlplusplus REQUIRED)
find_package(TBB REQUIRED)
find_package(zstd REQUIRED)
find_package(ZLIB REQUIRED)
find_package(OpenSSL REQUIRED COMPONENTS Crypto SSL)
find_package(CURL REQUIRED)
find_package(Qt6 6.4 REQUIRED COMPONENTS Core DBus Gui Widgets Svg Test)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

function(orv_pkg name)
  pkg_check_modules(${name} REQUIRED IMPORTED_TARGET GLOBAL ${ARGN})
  add_library(orv::${name} ALIAS PkgConfig::${name})
endfunction()

orv_pkg(ffmpeg libavformat libavcodec libavutil libswresample)
orv_pkg(opus opus)
orv_pkg(ogg ogg)
orv_pkg(ebur128 libebur128)
orv_pkg(fftw3f fftw3f)
orv_pkg(soxr soxr)
orv_pkg(rubberband rubberband)
orv_pkg(sodium libsodium)
orv_pkg(portaudio portaudio-2.0)
orv_pkg(flac flac)

find_path(READERWRITERQUEUE_INCLUDE_DIR readerwriterqueue/readerwriterqueue.h REQUIRED)
add_library(orv_readerwriterqueue INTERFACE)
target_include_directories(orv_readerwriterqueue SYSTEM INTERFACE ${READERWRITERQUEUE_INCLUDE_DIR})
add_library(orv::readerwriterqueue ALIAS orv_readerwriterqueue)

# LAME is opened at run time with dlopen and never linked: only its presence is noted.
find_library(ORV_LAME_LIBRARY NAMES libmp3lame.so.0 mp3lame)
if(NOT ORV_LAME_LIBRARY)
  message(STATUS "libmp3lame not found: MP3 export will not be offered")
endif()

# whisper.cpp is optional; without it speech recognition reports that it is not part of the build.
# AUTO uses it when found, ON fails without it, OFF never looks. An installation that lacks a
# function the recogniser calls counts as not found.
set(ORV_WHISPER AUTO CACHE STRING "Speech recognition through whisper.cpp: AUTO, ON or OFF")
set_property(CACHE ORV_WHISPER PROPERTY STRINGS AUTO ON OFF)
set(ORV_WHISPER_FOUND OFF)
if(NOT ORV_WHISPER STREQUAL "OFF")
  find_package(whisper QUIET)
  if(whisper_FOUND AND TARGET whisper)
    set(orv_whisper_target whisper)
  else()
    pkg_check_modules(whisper QUIET IMPORTED_TARGET GLOBAL whisper)
    if(whisper_FOUND)
      set(orv_whisper_target PkgConfig::whisper)
    endif()
  endif()
  if(orv_whisper_target)
    include(CheckSymbolExists)
    set(CMAKE_REQUIRED_LIBRARIES ${orv_whisper_target})
    set(CMAKE_REQUIRED_QUIET ON)
    set(ORV_WHISPER_FOUND ON)
    foreach(function IN ITEMS
        ggml_log_set whisper_log_set whisper_init_from_file_with_params_no_state whisper_free
        whisper_init_state whisper_free_state whisper_token_eot whisper_full_default_params
        whisper_full_with_state whisper_full_n_segments_from_state whisper_full_n_tokens_from_state
        whisper_full_get_segment_no_speech_prob_from_state whisper_full_get_segment_t0_from_state
        whisper_full_get_segment_t1_from_state whisper_full_get_segment_text_from_state
        whisper_full_get_token_id_from_state whisper_full_get_token_data_from_state
        whisper_full_get_token_text_from_state whisper_full_lang_id_from_state whisper_lang_str)
      string(TOUPPER "ORV_HAS_${function}" has_function)
      check_symbol_exists(${function} "whisper.h;ggml.h" ${has_function})
      if(NOT ${has_function})
        message(STATUS "whisper.cpp lacks ${function}: speech recognition is left out")
        set(ORV_WHISPER_FOUND OFF)
        break()
      endif()
    endforeach()
    unset(CMAKE_REQUIRED_LIBRARIES)
    unset(CMAKE_REQUIRED_QUIET)
  endif()
  if(ORV_WHISPER_FOUND)
    add_library(orv::whisper ALIAS ${orv_whisper_target})
  elseif(ORV_WHISPER STREQUAL "ON")
    message(FATAL_ERROR "ORV_WHISPER is ON, but no usable whisper.cpp was found")
  else()
    message(STATUS "whisper.cpp not found: this build has no speech recognition")
  endif()
endif()

# BLAKE3: the official C implementation, installed by librust-blake3-dev as sources.
find_package(blake3 QUIET)
if(blake3_FOUND)
  add_library(orv::blake3 ALIAS BLAKE3::blake3)
else()
  file(GLOB ORV_BLAKE3_DIRS /usr/share/cargo/registry/blake3-*/c)
  list(SORT ORV_BLAKE3_DIRS COMPARE NATURAL ORDER DESCENDING)
  list(GET ORV_BLAKE3_DIRS 0 ORV_BLAKE3_DIR)
  if(NOT EXISTS ${ORV_BLAKE3_DIR}/blake3.h)
    message(FATAL_ERROR "BLAKE3 C sources not found (install librust-blake3-dev)")
  endif()
  add_library(orv_blake3 STATIC
    ${ORV_BLAKE3_DIR}/blake3.c ${ORV_BLAKE3_DIR}/blake3_dispatch.c ${ORV_BLAKE3_DIR}/blake3_portable.c
    ${ORV_BLAKE3_DIR}/blake3_sse2_x86-64_unix.S ${ORV_BLAKE3_DIR}/blake3_sse41_x86-64_unix.S
    ${ORV_BLAKE3_DIR}/blake3_avx2_x86-64_unix.S ${ORV_BLAKE3_DIR}/blake3_avx512_x86-64_unix.S)
  target_include_directories(orv_blake3 SYSTEM PUBLIC ${ORV_BLAKE3_DIR})
  target_compile_options(orv_blake3 PRIVATE -O3 -w)
  set_target_properties(orv_blake3 PROPERTIES POSITION_INDEPENDENT_CODE ON)
  add_library(orv::blake3 ALIAS orv_blake3)
endif()

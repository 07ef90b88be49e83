# The update check's build settings. None is set by default, and such a build does not check
# for updates. The values are public (an address, public keys, a fixed prefix), but the
# program keeps them scrambled, so none is a plain string of the binary; the signing key
# never enters the repository or the build.
set(ORV_UPDATE_FEED "" CACHE STRING "The https address of the signed update feed (empty: no update check)")
set(ORV_UPDATE_KEYS "" CACHE FILEPATH "A file of trusted update keys, one <key id>:<base64 key> per line")
set(ORV_UPDATE_CONTEXT "" CACHE STRING "The 30 bytes signed before every update manifest")

if(ORV_UPDATE_FEED AND NOT ORV_UPDATE_FEED MATCHES "^https://.")
  message(FATAL_ERROR "ORV_UPDATE_FEED must be an https address")
endif()
string(LENGTH "${ORV_UPDATE_CONTEXT}" orv_context_length)
if(ORV_UPDATE_FEED AND NOT orv_context_length EQUAL 30)
  message(FATAL_ERROR "ORV_UPDATE_CONTEXT must be 30 bytes when ORV_UPDATE_FEED is set")
endif()

set(orv_update_keys_text "")
if(ORV_UPDATE_KEYS)
  file(READ "${ORV_UPDATE_KEYS}" orv_update_keys_text)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${ORV_UPDATE_KEYS}")
endif()

string(RANDOM LENGTH 32 ALPHABET "0123456789abcdef" orv_scramble_key)

# `text` XORed byte by byte with the scramble key (repeated), each byte followed by ", ".
function(orv_scrambled_bytes text out)
  string(HEX "${text}" hex)
  string(LENGTH "${hex}" hex_length)
  string(LENGTH "${orv_scramble_key}" key_length)
  set(bytes "")
  set(index 0)
  while(index LESS hex_length)
    string(SUBSTRING "${hex}" ${index} 2 pair)
    math(EXPR key_index "(${index} / 2 * 2) % ${key_length}")
    string(SUBSTRING "${orv_scramble_key}" ${key_index} 2 key_pair)
    math(EXPR byte "0x${pair} ^ 0x${key_pair}" OUTPUT_FORMAT HEXADECIMAL)
    string(APPEND bytes "${byte}, ")
    math(EXPR index "${index} + 2")
  endwhile()
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

orv_scrambled_bytes("${ORV_UPDATE_FEED}" ORV_STORED_FEED)
orv_scrambled_bytes("${orv_update_keys_text}" ORV_STORED_KEYS)
orv_scrambled_bytes("${ORV_UPDATE_CONTEXT}" ORV_STORED_CONTEXT)
set(ORV_SCRAMBLE_KEY_BYTES "")
string(LENGTH "${orv_scramble_key}" orv_key_length)
set(orv_index 0)
while(orv_index LESS orv_key_length)
  string(SUBSTRING "${orv_scramble_key}" ${orv_index} 2 orv_pair)
  list(APPEND ORV_SCRAMBLE_KEY_BYTES "0x${orv_pair}")
  math(EXPR orv_index "${orv_index} + 2")
endwhile()
list(JOIN ORV_SCRAMBLE_KEY_BYTES ", " ORV_SCRAMBLE_KEY_BYTES)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/stored_update_settings.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/stored_update_settings.cpp @ONLY)
target_sources(orv_app PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/stored_update_settings.cpp)

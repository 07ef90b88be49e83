# The samples' recordings and the guides' pictures, committed beside this file (made by
# scripts/make-learning-assets), and the podcast sample's session file, written at build time
# from them; all compiled into orv_shell by learning_assets.S.in. Included from shell/CMakeLists.txt.

set(learning_dir ${CMAKE_CURRENT_SOURCE_DIR}/resources/learning)
set(learning_generated ${CMAKE_CURRENT_BINARY_DIR}/generated/learning)

# The picture tool that the asset script runs; built so that it keeps compiling.
add_executable(orv_make_learning_picture ${learning_dir}/tools/make_learning_picture.cpp)
target_link_libraries(orv_make_learning_picture PRIVATE orv_ui Qt6::Gui)

add_executable(orv_make_podcast_session ${learning_dir}/tools/make_podcast_session.cpp)
target_link_libraries(orv_make_podcast_session PRIVATE orv_document)

set(podcast_session "${learning_generated}/Podcast session.zsound")
add_custom_command(
  OUTPUT ${podcast_session}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${learning_generated}
  COMMAND orv_make_podcast_session ${learning_dir}/Dialogue.flac "${learning_dir}/Piano piece.mp3"
          ${learning_dir}/pictures/podcast-thumbnail.png ${podcast_session}
  DEPENDS orv_make_podcast_session ${learning_dir}/Dialogue.flac "${learning_dir}/Piano piece.mp3"
          ${learning_dir}/pictures/podcast-thumbnail.png
  COMMENT "Writing the podcast sample's session"
  VERBATIM)

file(GLOB learning_files CONFIGURE_DEPENDS ${learning_dir}/*.flac ${learning_dir}/*.mp3 ${learning_dir}/pictures/*)
set(learning_source ${learning_generated}/learning_assets.S)
add_custom_command(
  OUTPUT ${learning_source}
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${learning_dir}/learning_assets.S.in -DOUTPUT=${learning_source}
          -Dlearning_dir=${learning_dir} -Dpodcast_session=${podcast_session}
          -P ${learning_dir}/write_assets_source.cmake
  DEPENDS ${learning_dir}/learning_assets.S.in ${learning_dir}/write_assets_source.cmake ${learning_files}
          ${podcast_session}
  COMMENT "Writing the learning assets' source"
  VERBATIM)
set_source_files_properties(${learning_source} PROPERTIES OBJECT_DEPENDS "${learning_files};${podcast_session}")
target_sources(orv_shell PRIVATE ${learning_source})

if(TARGET orv_shell_tests)
  target_compile_definitions(orv_shell_tests PRIVATE ORV_LEARNING_FOLDER="${learning_dir}")
endif()

# The assets' tests read the recordings' headers with libFLAC.
if(TARGET orv_shell_tests)
  target_link_libraries(orv_shell_tests PRIVATE orv::flac)
endif()

# orv_add_folder(<name> [DEPS <external libraries>...] [TEST_DEPS <libraries>...])
#
# Makes the static library orv_<name> of the calling folder, whose row in cmake/layers.txt
# gives <name> (ui/test: ui_test), from every .cpp file of the folder (tests/, tools/, main.cpp and
# sub-folders with a row of their own excluded). The library links the libraries of the
# folders the table lets it use, and DEPS adds the outside libraries it needs. When tests are on,
# one GoogleTest executable orv_<name>_tests is made from <folder>/tests/*.cpp, linked with the
# library, the test support the folder may use (cmake/Layers.cmake) and TEST_DEPS, and when the
# folder has pages in <folder>/tests/gallery/*.cpp, the gallery orv_<name>_gallery (CTest label
# `gallery`, widgets/testing/gallery.h) from them, linked the same way. Sources are globbed so
# that a new file needs no edit here. Folders with extra test binaries add them with
# orv_add_test_executable.
function(orv_add_folder name)
  cmake_parse_arguments(ARG "" "" "DEPS;TEST_DEPS" ${ARGN})
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  orv_layer_id("${folder}" id)
  if(NOT folder IN_LIST ORV_LAYERS OR NOT id STREQUAL name)
    message(FATAL_ERROR "orv_add_folder(${name}): ${folder}/ needs a row in ${ORV_LAYER_TABLE}, "
                        "and its library is then orv_${id}")
  endif()
  foreach(dep IN LISTS ARG_DEPS)
    string(REGEX REPLACE "^orv_" "" dep_folder "${dep}")
    string(REPLACE "_" "/" dep_path "${dep_folder}")
    if(dep_folder IN_LIST ORV_LAYERS OR dep_path IN_LIST ORV_LAYERS)
      message(FATAL_ERROR "orv_add_folder(${name}): ${dep} is a folder library; the folders a folder "
                          "links come from ${ORV_LAYER_TABLE}, and DEPS names only outside libraries")
    endif()
  endforeach()
  orv_layer_libraries(${folder} layer_libraries)

  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c ${CMAKE_CURRENT_SOURCE_DIR}/*.S)
  list(FILTER sources EXCLUDE REGEX "/tests/")
  list(FILTER sources EXCLUDE REGEX "/tools/")
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  foreach(layer IN LISTS ORV_LAYERS)
    if(layer MATCHES "^${folder}/")
      foreach(source IN LISTS sources)
        file(RELATIVE_PATH source_path ${PROJECT_SOURCE_DIR} ${source})
        if(source_path MATCHES "^${layer}/")
          list(REMOVE_ITEM sources ${source})
        endif()
      endforeach()
    endif()
  endforeach()
  if(sources)
    add_library(orv_${name} STATIC ${sources})
    target_include_directories(orv_${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(orv_${name} PUBLIC ${layer_libraries} ${ARG_DEPS})
  else()
    add_library(orv_${name} INTERFACE)
    target_include_directories(orv_${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(orv_${name} INTERFACE ${layer_libraries} ${ARG_DEPS})
  endif()

  if(ORV_BUILD_TESTS)
    file(GLOB test_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
    if(test_sources)
      orv_test_support_libraries(${folder} test_support)
      orv_add_test_executable(orv_${name}_tests SOURCES ${test_sources}
                              LIBS orv_${name} ${test_support} ${ARG_TEST_DEPS})
    endif()
    file(GLOB gallery_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/gallery/*.cpp)
    if(gallery_sources)
      orv_test_support_libraries(${folder} test_support)
      if(NOT "$<TARGET_NAME_IF_EXISTS:orv_widgets_testing>" IN_LIST test_support)
        message(FATAL_ERROR "orv_add_folder(${name}): ${folder}/tests/gallery/ draws pages with widgets/testing, "
                            "which ${folder}/ may not use")
      endif()
      orv_add_test_executable(orv_${name}_gallery SOURCES ${gallery_sources}
                              LIBS orv_${name} ${test_support} ${ARG_TEST_DEPS} LABELS gallery)
    endif()
  endif()
endfunction()

# orv_add_test_executable(<target> SOURCES <files>... [LIBS <targets>...] [LABELS <labels>...] [NO_MAIN]
#                         [SERIAL])
#
# A GoogleTest binary whose cases CTest runs one by one (so `ctest -j` spreads
# them over the cores). The source folder is in the environment as
# ORV_SOURCE_DIR, the build folder as ORV_BINARY_DIR. SERIAL cases run while no
# other test runs (for tests that play in real time).
function(orv_add_test_executable target)
  cmake_parse_arguments(ARG "NO_MAIN;SERIAL" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gmock)
  if(NOT ARG_NO_MAIN)
    target_link_libraries(${target} PRIVATE GTest::gtest_main)
  endif()
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  set(environment
      "ORV_SOURCE_DIR=${PROJECT_SOURCE_DIR};ORV_BINARY_DIR=${PROJECT_BINARY_DIR};QT_QPA_PLATFORM=offscreen;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/scripts/lsan.supp")
  set(properties)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SERIAL)
    list(APPEND properties RUN_SERIAL TRUE)
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_LIST ${target}_TESTS PROPERTIES ${properties})
  # gtest_discover_tests splits a property value that holds several variables, so the
  # environment is set on each discovered test afterwards.
  set(environment_file ${CMAKE_CURRENT_BINARY_DIR}/${target}_environment.cmake)
  file(WRITE ${environment_file}
       "foreach(test IN LISTS ${target}_TESTS)\n"
       "  set_tests_properties(\"\${test}\" PROPERTIES ENVIRONMENT \"${environment}\")\n"
       "endforeach()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${environment_file})
endfunction()

# The brand logo's parts outside the library's own sources, included from widgets/CMakeLists.txt.

# The built-in logo, the committed asset widgets/resources/logo/builtin-logo.svg, compiled into the
# library as text.
set(builtin_logo_svg ${CMAKE_CURRENT_SOURCE_DIR}/resources/logo/builtin-logo.svg)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${builtin_logo_svg})
file(READ ${builtin_logo_svg} ORV_BUILTIN_LOGO_SVG)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/logo/builtin_logo.cpp.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/builtin_logo.cpp @ONLY)
target_sources(orv_widgets PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated/builtin_logo.cpp)

# The tool that made the asset from the application's icon drawing; built so it keeps compiling,
# run by hand when the drawing changes.
add_executable(orv_make_builtin_logo ${CMAKE_CURRENT_SOURCE_DIR}/resources/logo/tools/make_builtin_logo.cpp)
target_link_libraries(orv_make_builtin_logo PRIVATE orv_ui Qt6::Gui)

if(TARGET orv_widgets_tests)
  target_compile_definitions(orv_widgets_tests PRIVATE
    ORV_LOGO_FOLDER="${CMAKE_CURRENT_SOURCE_DIR}/resources/logo")
endif()

# A bitmap larger than the memory there is, under an address-space limit, which
# AddressSanitizer's shadow memory does not allow: so in the release tree.
if(ORV_BUILD_TESTS AND NOT ORV_SANITIZE)
  orv_add_test_executable(orv_logo_memory_tests
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/logo_memory/logo_memory_test.cpp
    LIBS orv_widgets
    LABELS release)
endif()

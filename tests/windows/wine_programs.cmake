# Programs of the Windows build that only the Wine tests run, under
# <build>/wine-tests: the test driver, and a build of the satellite viewer
# whose services are all a loopback server. Included by the Windows build's
# suite targets once the whole tree is read.

set(wine_tests_dir ${CMAKE_BINARY_DIR}/wine-tests)
set(wine_tests_src ${PROJECT_SOURCE_DIR}/tests/windows)
# Where the loopback build downloads from; the test's server listens there.
include(${wine_tests_src}/loopback/port.cmake)
set(ORRERIX_LOOPBACK_URL "http://127.0.0.1:${ORRERIX_LOOPBACK_PORT}")

add_executable(orrerix_wine_driver ${wine_tests_src}/driver.cpp)
set_target_properties(orrerix_wine_driver PROPERTIES OUTPUT_NAME driver RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir})
target_link_options(orrerix_wine_driver PRIVATE -static)
set(wine_programs orrerix_wine_driver)

# The sources of `target` as absolute paths.
function(orrerix_absolute_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(dir ${target} SOURCE_DIR)
  set(result)
  foreach(s ${sources})
    get_filename_component(a ${s} ABSOLUTE BASE_DIR ${dir})
    list(APPEND result ${a})
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

if(TARGET Orbiview2 AND TARGET orrerix_download_flow)
  # The same sources; only the host table header is the loopback one.
  orrerix_absolute_sources(orrerix_download_flow flow_sources)
  orrerix_absolute_sources(Orbiview2 program_sources)
  get_target_property(flow_libs orrerix_download_flow LINK_LIBRARIES)
  get_target_property(program_dir Orbiview2 SOURCE_DIR)

  add_library(orrerix_download_flow_loopback STATIC ${flow_sources})
  add_executable(orrerix_orbiview2_loopback WIN32 ${program_sources})
  foreach(t orrerix_download_flow_loopback orrerix_orbiview2_loopback)
    target_compile_options(${t} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-iquote${wine_tests_src}/loopback>)
    target_compile_definitions(${t} PRIVATE ORRERIX_LOOPBACK_URL="${ORRERIX_LOOPBACK_URL}")
  endforeach()
  target_link_libraries(orrerix_download_flow_loopback PUBLIC ${flow_libs})
  # windres finds the manifest the script names beside the script.
  target_include_directories(orrerix_orbiview2_loopback PRIVATE ${program_dir}/Orbiview2)
  target_link_libraries(orrerix_orbiview2_loopback PRIVATE orrerix_download_flow_loopback orrerix_platform)
  set_target_properties(orrerix_orbiview2_loopback PROPERTIES
    OUTPUT_NAME Orbiview2 RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir}/loopback)
  list(APPEND wine_programs orrerix_orbiview2_loopback)
endif()

include(${wine_tests_src}/wine_download_programs.cmake)

add_custom_target(orrerix_wine_programs DEPENDS ${wine_programs})

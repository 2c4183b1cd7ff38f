# The downloaders (the suite's programs built on the download flow), built
# for the Wine download tests under <build>/wine-tests/routed: the real
# sources, plus a unit that routes every service host to the loopback server
# the test names in its environment.
get_property(suite_programs GLOBAL PROPERTY ORRERIX_PROGRAMS)
foreach(program ${suite_programs})
  get_target_property(program_libraries ${program} LINK_LIBRARIES)
  if(NOT "orrerix_download_flow" IN_LIST program_libraries)
    continue()
  endif()
  orrerix_absolute_sources(${program} program_sources)
  get_target_property(program_dir ${program} SOURCE_DIR)
  set(routed orrerix_${program}_routed)
  add_executable(${routed} WIN32 ${program_sources} ${wine_tests_src}/routes_from_environment.cpp)
  # windres finds the manifest the script names beside the script.
  target_include_directories(${routed} PRIVATE ${program_dir}/${program})
  target_link_libraries(${routed} PRIVATE orrerix_download_flow orrerix_platform)
  set_target_properties(${routed} PROPERTIES OUTPUT_NAME ${program} RUNTIME_OUTPUT_DIRECTORY ${wine_tests_dir}/routed)
  list(APPEND wine_programs ${routed})
endforeach()

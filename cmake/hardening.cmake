# Hardened Linux programs, as Debian builds its own: the flags dpkg-buildflags
# gives with every hardening feature on (stack protector, fortified string
# and memory calls, format checks; full RELRO and immediate binding), and
# position-independent executables. Only the hardening flags are taken; the
# build type keeps its own optimisation and debug flags. Without
# dpkg-buildflags the same flags are used as written below.
option(ORRERIX_HARDEN "Build the programs with Debian's hardening flags" ON)
# Whether this build's programs are hardened, for the tests that check them.
set(ORRERIX_HARDENED OFF)
if(WIN32 OR EMSCRIPTEN OR NOT ORRERIX_HARDEN OR ORRERIX_SANITIZE OR ORRERIX_FUZZ)
  return()
endif()

set(hardening_compile -fstack-protector-strong -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2)
set(hardening_link -Wl,-z,relro -Wl,-z,now)
find_program(DPKG_BUILDFLAGS dpkg-buildflags)
if(DPKG_BUILDFLAGS)
  set(found_compile)
  set(found_link)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${DPKG_BUILDFLAGS} --get ${kind}
                    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    if(failed)
      continue()
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag ${flags})
      if(flag MATCHES "^-Wl,-z,")
        list(APPEND found_link ${flag})
      elseif(flag MATCHES "^(-fstack-|-fcf-protection|-D_FORTIFY_SOURCE|-Wformat|-Werror=format)")
        list(APPEND found_compile ${flag})
      endif()
    endforeach()
  endforeach()
  if(found_compile AND found_link)
    set(hardening_compile ${found_compile})
    set(hardening_link ${found_link})
  endif()
endif()
list(REMOVE_DUPLICATES hardening_compile)
# The fortified calls need optimisation; a Debug build goes without them.
foreach(flag ${hardening_compile})
  add_compile_options("$<$<NOT:$<CONFIG:Debug>>:${flag}>")
endforeach()
add_link_options(${hardening_link})
include(CheckPIESupported)
check_pie_supported()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
set(ORRERIX_HARDENED ON)

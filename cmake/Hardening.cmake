# Debian's hardening flags for every target of an optimised build: what
# `dpkg-buildflags` gives with all hardening features on (fortified libc
# calls, stack protector, format-string checks, read-only relocations bound
# at start-up), so the packaged programs pass lintian's hardening checks;
# with GCC 12 the fortification at its level 3 (below).
#
# The build type keeps the say over optimisation and debug information, and
# the sources keep their paths in the debug information: -O, -g and the
# prefix maps of dpkg-buildflags are left out. Left out entirely are the
# sanitizer and fuzz builds (_FORTIFY_SOURCE's checked libc calls get in the
# way of AddressSanitizer's own interceptors) and unoptimised builds
# (_FORTIFY_SOURCE needs optimisation; glibc warns without it).
# KV_HARDENING=OFF leaves the flags out too.
option(KV_HARDENING "Build with the hardening flags of dpkg-buildflags" ON)

string(TOUPPER "${CMAKE_BUILD_TYPE}" kv_build_type)
if(NOT KV_HARDENING OR KV_SANITIZE OR KV_FUZZ OR NOT kv_build_type MATCHES "^(RELEASE|RELWITHDEBINFO|MINSIZEREL)$")
  return()
endif()

find_program(KV_DPKG_BUILDFLAGS dpkg-buildflags)
if(NOT KV_DPKG_BUILDFLAGS)
  message(WARNING "dpkg-buildflags not found (Debian package dpkg-dev): the programs are built without "
                  "Debian's hardening flags")
  return()
endif()

# kv_buildflags(VAR FLAGS): the flags dpkg-buildflags gives for FLAGS, as a list.
function(kv_buildflags var name)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all ${KV_DPKG_BUILDFLAGS} --get ${name}
    OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed)
    message(FATAL_ERROR "dpkg-buildflags --get ${name} failed")
  endif()
  separate_arguments(flags UNIX_COMMAND "${flags}")
  list(FILTER flags EXCLUDE REGEX "^-(O.*|g.*|f(file|debug|macro)-prefix-map=.*)$")
  set(${var} ${flags} PARENT_SCOPE)
endfunction()

kv_buildflags(kv_cppflags CPPFLAGS)
# Level 3 of _FORTIFY_SOURCE (GCC 12 and glibc 2.34 on) checks the calls
# whose buffer size is known only at run time as well. At level 2 nothing in
# these programs is checked (every copy and read goes into a buffer sized at
# run time), and lintian rightly reports hardening-no-fortify-functions.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12)
  list(TRANSFORM kv_cppflags REPLACE "^-D_FORTIFY_SOURCE=2$" "-D_FORTIFY_SOURCE=3")
endif()
kv_buildflags(kv_cxxflags CXXFLAGS)
kv_buildflags(kv_ldflags LDFLAGS)
add_compile_options(${kv_cppflags} ${kv_cxxflags})
add_link_options(${kv_ldflags})
message(STATUS "Hardening (dpkg-buildflags): ${kv_cppflags} ${kv_cxxflags} ${kv_ldflags}")

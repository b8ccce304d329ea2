# Libraries from Debian: zlib, header-only CLI11 and nlohmann-json (copied into the build tree so that
# the cross build does not see the host's /usr/include), GoogleTest from /usr/src/googletest.
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

set(ZENTU_HEADER_ROOT /usr/include CACHE PATH "Where the CLI/ and nlohmann/ header folders are")
set(ZENTU_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources")
set(ZENTU_HEADER_ONLY_DIR ${CMAKE_BINARY_DIR}/third_party/include)
foreach(dir CLI nlohmann)
  if(NOT EXISTS ${ZENTU_HEADER_ROOT}/${dir})
    message(FATAL_ERROR "${ZENTU_HEADER_ROOT}/${dir} is missing: install libcli11-dev and nlohmann-json3-dev")
  endif()
  file(COPY ${ZENTU_HEADER_ROOT}/${dir} DESTINATION ${ZENTU_HEADER_ONLY_DIR})
endforeach()

add_library(zentu_third_party INTERFACE)
target_include_directories(zentu_third_party SYSTEM INTERFACE ${ZENTU_HEADER_ONLY_DIR})
target_link_libraries(zentu_third_party INTERFACE ZLIB::ZLIB Threads::Threads)

if(NOT WIN32)
  find_package(OpenSSL REQUIRED)
endif()

if(ZENTU_TESTS)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK ON CACHE BOOL "" FORCE)
  set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZENTU_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  include(GoogleTest)
endif()
if(ZENTU_BENCHMARKS AND NOT WIN32)
  find_package(benchmark QUIET)
endif()

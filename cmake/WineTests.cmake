# Windows tests run under Wine in a throwaway 64-bit prefix made by the test setup.
set(ZENTU_WINE_PRISTINE ${CMAKE_BINARY_DIR}/wine/pristine)
set(ZENTU_WINE_ENV
  WINEARCH=win64
  WINEDEBUG=-all
  WINEDLLOVERRIDES=winemenubuilder.exe=d;mscoree=d;mshtml=d)

add_test(NAME wine_prefix_setup
         COMMAND ${CMAKE_SOURCE_DIR}/tests/wine/make-prefix.sh ${ZENTU_WINE_PRISTINE})
set_tests_properties(wine_prefix_setup PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300
                     ENVIRONMENT "${ZENTU_WINE_ENV}")

# zentu_add_wine_test(NAME name [SCREEN shot-dir] COMMAND exe args...): runs in a fresh copy of the
# pristine prefix. With SCREEN, on a virtual screen of its own, whose screenshots go to shot-dir.
function(zentu_add_wine_test)
  cmake_parse_arguments(ARG "" "NAME;TIMEOUT;SCREEN" "COMMAND" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(prefix ${CMAKE_BINARY_DIR}/wine/${ARG_NAME})
  set(command ${CMAKE_SOURCE_DIR}/tests/wine/run-in-prefix.sh ${ZENTU_WINE_PRISTINE} ${prefix} ${ARG_COMMAND})
  if(ARG_SCREEN)
    set(command ${CMAKE_SOURCE_DIR}/tests/wine/with-xvfb.sh ${ARG_SCREEN} ${command})
  endif()
  add_test(NAME ${ARG_NAME} COMMAND ${command})
  set_tests_properties(${ARG_NAME} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT ${ARG_TIMEOUT}
                       ENVIRONMENT "${ZENTU_WINE_ENV};WINEPREFIX=${prefix}")
endfunction()

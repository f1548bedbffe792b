# Every directory under src/ is one static library, so that a unit that does not compile
# yet stops only the targets that depend on it.

add_library(fenrik_warnings INTERFACE)
target_compile_options(fenrik_warnings INTERFACE -Wall -Wextra -Wpedantic)
# Warnings stop the build only when asked (CI does): a distribution's newer compiler must not
# fail a release build over a warning it has learnt since.
if(FENRIK_WERROR)
  target_compile_options(fenrik_warnings INTERFACE -Werror)
endif()
# GCC 12 reports -Wrestrict at -O3 inside libstdc++'s own std::string concatenation ("text" +
# std::string: a memcpy of 2^63 bytes on a path the optimizer cannot rule out), a known false
# positive of that release line, in some 25 files. Only GCC 12 and older get it switched off;
# the warning stays on under clang and later GCC.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(fenrik_warnings INTERFACE -Wno-restrict)
endif()

# Coverage instrumentation for the fuzz targets; the sanitizer runtime provides the hooks
# for every other program that links these libraries.
add_library(fenrik_coverage INTERFACE)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND FENRIK_SANITIZE)
  target_compile_options(fenrik_coverage INTERFACE -fsanitize=fuzzer-no-link)
endif()

# fenrik_module(NAME DIR [DEPS lib...]): library fenrik_NAME from src/DIR/*.cpp.
function(fenrik_module name dir)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
  if(sources)
    add_library(fenrik_${name} STATIC ${sources})
    target_include_directories(fenrik_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(fenrik_${name} PUBLIC ${M_DEPS}
                          PRIVATE fenrik_warnings fenrik_coverage)
  else()
    add_library(fenrik_${name} INTERFACE)
    target_include_directories(fenrik_${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(fenrik_${name} INTERFACE ${M_DEPS})
  endif()
endfunction()

# fenrik_test(NAME DEPS lib...): tests/NAME/*_test.cpp as one GoogleTest program.
function(fenrik_test name)
  cmake_parse_arguments(T "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${name}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name}_tests ${sources})
  target_include_directories(${name}_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name}_tests PRIVATE ${T_DEPS} GTest::gmock GTest::gtest_main
                        fenrik_warnings)
  gtest_discover_tests(${name}_tests DISCOVERY_MODE PRE_TEST
                       TEST_PREFIX "${name}."
                       PROPERTIES ENVIRONMENT "FENRIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# Helpers that give every folder the same shape: one library, one test program.

set(HF_WARNINGS -Wall -Wextra -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # typeid(*pointer) on polymorphic types is how widgets and delegates compare runtime types.
  list(APPEND HF_WARNINGS -Wno-potentially-evaluated-expression)
endif()
if(HF_WERROR)
  list(APPEND HF_WARNINGS -Werror)
endif()

if(HF_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# Several people build the tree while others' folders are half written: with HF_PARTIAL_TREE
# (a developer's own build directory, never CI) missing sources and folders are skipped.
option(HF_PARTIAL_TREE "Skip sources and folders that do not exist yet (local builds only)" OFF)

function(hf_existing_sources out)
  set(kept)
  foreach(source ${ARGN})
    if(NOT HF_PARTIAL_TREE OR EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source} OR IS_ABSOLUTE ${source})
      list(APPEND kept ${source})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# hf_subdirectory(<dir>): add_subdirectory of an area's folder; a folder that is not in the
# tree yet (an area still being written) is skipped.
function(hf_subdirectory dir)
  if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    return()
  endif()
  add_subdirectory(${dir})
endfunction()

# hf_library(<name> [SHARED] SOURCES ... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# A folder's library; static unless SHARED. Headers are included by their path from the
# repository root ("toolkit/async/future.h").
function(hf_library name)
  cmake_parse_arguments(ARG "SHARED" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  hf_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(HF_PARTIAL_TREE AND NOT ARG_SOURCES)
    return()
  endif()
  if(ARG_SHARED)
    add_library(${name} SHARED ${ARG_SOURCES})
  else()
    add_library(${name} STATIC ${ARG_SOURCES})
  endif()
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${HF_WARNINGS})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
endfunction()

# hf_tests(<name> SOURCES ... [DEPS ...])
# A GoogleTest program whose main installs a fresh fake event loop around every test.
# Each test case becomes its own CTest test.
function(hf_tests name)
  if(NOT HF_BUILD_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  hf_existing_sources(ARG_SOURCES ${ARG_SOURCES})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${HF_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ui_test_main GTest::gmock)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES TIMEOUT ${ARG_TIMEOUT}
               ENVIRONMENT "HF_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()

# hf_benchmark(<name> SOURCES ... [DEPS ...]): a Google Benchmark program under bench/.
# Benchmarks are built with the tree but never run by the tests; run them by hand:
#   build/dev/bench/<name> --benchmark_min_time=1
function(hf_benchmark name)
  if(NOT HF_BUILD_BENCH)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  foreach(source ${ARG_SOURCES})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${source})
      return()  # a benchmark whose area is not in the tree yet
    endif()
  endforeach()
  foreach(dep ${ARG_DEPS})
    if(NOT TARGET ${dep})
      return()
    endif()
  endforeach()
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE ${HF_WARNINGS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

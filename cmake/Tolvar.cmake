# Shared build helpers. Every module folder with a CMakeLists.txt is picked up by
# tolvar_add_subdirectories, so adding a module never touches a shared file.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark QUIET)

add_library(tolvar_warnings INTERFACE)
target_compile_options(tolvar_warnings INTERFACE -Wall -Wextra -Wno-unused-parameter)
if(TOLVAR_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Adds every direct subfolder of DIR (in name order) that has its own CMakeLists.txt.
function(tolvar_add_children dir)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    endif()
  endforeach()
endfunction()

# A layer folder: its own CMakeLists.txt if it has one, else each subfolder that has one.
function(tolvar_add_layer dir)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt)
    add_subdirectory(${dir})
  elseif(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${dir})
    tolvar_add_children(${dir})
  endif()
endfunction()

# Every .cpp below the current folder (new files are picked up at the next build).
function(tolvar_glob_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(SORT found)
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# A test folder without its own CMakeLists.txt: all its .cpp files form one test program.
function(tolvar_auto_tests dir prefix deps)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR}/${dir}
       ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*)
  list(SORT children)
  foreach(child ${children})
    set(path ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/${child})
    if(NOT IS_DIRECTORY ${path})
      continue()
    endif()
    if(EXISTS ${path}/CMakeLists.txt)
      add_subdirectory(${dir}/${child})
    else()
      file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${path}/*.cpp)
      if(srcs)
        string(REPLACE "/" "_" tname "${prefix}_${child}")
        tolvar_test(${tname} SOURCES ${srcs} DEPS ${deps})
      endif()
    endif()
  endforeach()
endfunction()

# tolvar_library(NAME SOURCES ... [DEPS ...] [PRIVATE_DEPS ...])
function(tolvar_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE tolvar_warnings ${ARG_PRIVATE_DEPS})
endfunction()

# tolvar_test(NAME SOURCES ... [DEPS ...]): a GoogleTest program, each test its own CTest
# entry (and process, so process-wide state starts clean in every test).
function(tolvar_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock engine_testing_main tolvar_warnings)
  target_compile_definitions(${name} PRIVATE TOLVAR_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             TOLVAR_BINARY_DIR="${PROJECT_BINARY_DIR}")
  # The environment of a test run is set by engine_testing_main (engine/testing/test_main.cpp).
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
endfunction()

# tolvar_benchmark(NAME SOURCES ... [DEPS ...]): a Google Benchmark program (not run by ctest).
function(tolvar_benchmark name)
  if(NOT benchmark_FOUND)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark tolvar_warnings)
endfunction()

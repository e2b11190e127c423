# Compile settings shared by every target of ours, and the helpers that turn a folder of
# sources into a layer library, a test program or a benchmark program.

add_library(zev_options INTERFACE)
target_include_directories(zev_options INTERFACE ${PROJECT_SOURCE_DIR})
target_compile_options(zev_options INTERFACE -Wall -Wextra -Werror)
# GCC 12 reports -Wrestrict on std::string concatenation inlined at -O2 (GCC bug 105329): a
# false positive in the standard library's own code, so the warning is off for that compiler.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zev_options INTERFACE -Wno-restrict)
endif()
target_compile_definitions(zev_options INTERFACE ZEV_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
target_link_libraries(zev_options INTERFACE Threads::Threads)
# Every test and benchmark program links the whole system, and a sanitizer build's programs are
# mostly run-time relocations and debug information: linked as fixed-address executables with
# compressed debug sections they take 40 % less disk, and stack traces still name file and line.
target_link_options(zev_options INTERFACE -no-pie -Wl,--compress-debug-sections=zlib)

if(ZEV_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "ZEV_FUZZ needs clang (libFuzzer): configure with CMAKE_CXX_COMPILER=clang++-14")
  endif()
  # Every library gets the fuzzer's coverage counters; the fuzz programs link its driver. -O1
  # keeps the runs fast while the sanitizers still see every access.
  set(ZEV_SANITIZE ON)
  target_compile_options(zev_options INTERFACE -fsanitize=fuzzer-no-link -O1)
  target_link_options(zev_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(ZEV_SANITIZE AND ZEV_TSAN)
  message(FATAL_ERROR "ZEV_SANITIZE and ZEV_TSAN exclude each other")
endif()
if(ZEV_SANITIZE)
  target_compile_options(zev_options INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                                               -fno-omit-frame-pointer)
  target_link_options(zev_options INTERFACE -fsanitize=address,undefined)
endif()
if(ZEV_TSAN)
  target_compile_options(zev_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(zev_options INTERFACE -fsanitize=thread)
endif()

# zev_layer_library(NAME FOLDER...): one static library of every .cpp under the folders.
function(zev_layer_library name)
  set(sources)
  foreach(folder ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  add_library(${name} STATIC ${sources} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(${name} PUBLIC zev_options)
endfunction()

# zev_test_folders(LIBRARY FOLDER): one test program per sub-folder of FOLDER, named after it.
function(zev_test_folders library folder)
  file(GLOB children LIST_DIRECTORIES true ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*)
  foreach(child ${children})
    if(NOT IS_DIRECTORY ${child})
      continue()
    endif()
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${child}/*.cpp)
    if(NOT sources)
      continue()
    endif()
    get_filename_component(module ${child} NAME)
    set(target test_${folder}_${module})
    add_executable(${target} ${sources})
    target_link_libraries(${target} PRIVATE ${library} zev_testsupport GTest::gmock GTest::gtest_main)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
      PROPERTIES ENVIRONMENT "ZEV_DISPLAY=headless")
  endforeach()
endfunction()

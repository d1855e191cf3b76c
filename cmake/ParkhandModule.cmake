# parkhand_module(NAME [DEPS targets...] [SOURCES extra...] [EXCLUDE files...])
# A static library of every .cpp in the calling folder (recursively, but not into
# sub-folders that are modules of their own). Headers are included as "platform/core/node.h".
# DEPS are also the modules whose headers this one may include: the test "module_includes"
# fails on an include of any other module (scripts/check_module_includes.py).
function(parkhand_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;SOURCES;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.c)
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n IN LISTS nested)
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER sources EXCLUDE REGEX "^${ndir}/")
  endforeach()
  foreach(x IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${x})
  endforeach()
  list(APPEND sources ${ARG_SOURCES})
  # One line per module for the include check: name, folder, declared dependencies.
  string(REPLACE ";" " " deps_line "${ARG_DEPS}")
  set_property(GLOBAL APPEND PROPERTY PARKHAND_MODULE_LINES
               "${name} ${CMAKE_CURRENT_SOURCE_DIR} ${deps_line}")
  if(NOT sources)
    # Headers only (or not written yet).
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  parkhand_precompiled_headers(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# parkhand_tests(NAME LIBS libs... [WINDOW] [SERIAL] [COST seconds])
# One GoogleTest executable of every *_test.cpp in the calling folder; each test case is
# a ctest test. WINDOW tests need a display (scripts/test runs ctest under xvfb-run).
# SERIAL tests measure something in real time (sound played out by a device) and run alone,
# so a busy machine does not stretch them. COST (about how long a case takes) makes a
# parallel ctest start these first on a fresh build tree, which has no timings of its own:
# the long ones then run beside the short ones instead of after them.
function(parkhand_tests name)
  cmake_parse_arguments(ARG "WINDOW;SERIAL;NO_LEAK_CHECK" "COST" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  # The test files of one folder compile in batches of eight (a unity build): GoogleTest, the
  # JSON library and the engine's headers are then parsed and instantiated once a batch instead
  # of once a file, which takes about two thirds off the tests' compile time. Names at file
  # scope, those in an anonymous namespace too, must therefore differ between the test files of
  # one folder. -DPARKHAND_UNITY_BUILD=OFF compiles them one by one.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ${PARKHAND_UNITY_BUILD}
                                           UNITY_BUILD_BATCH_SIZE 8)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # Fixtures more than one test folder uses.
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
  target_compile_definitions(${name} PRIVATE $<$<BOOL:${PARKHAND_SANITIZE}>:PARKHAND_SANITIZED=1>)
  target_compile_definitions(${name} PRIVATE PARKHAND_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             PARKHAND_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  set(labels unit)
  if(ARG_WINDOW)
    set(labels window)
  endif()
  set(serial FALSE)
  if(ARG_SERIAL)
    set(serial TRUE)
  endif()
  set(cost 0)
  if(ARG_COST)
    set(cost ${ARG_COST})
  endif()
  # NO_LEAK_CHECK: in the sanitizer build, LeakSanitizer's end-of-process scan is skipped
  # (ASan's other checks stay). Its tracer crashes now and then ("Tracer caught signal 11")
  # while the software rasteriser's threads of a whole game in a window wind down, failing a
  # test that passed.
  set(leak_check "")
  if(ARG_NO_LEAK_CHECK AND PARKHAND_SANITIZE)
    set(leak_check ENVIRONMENT_MODIFICATION "ASAN_OPTIONS=string_append::detect_leaks=0")
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                       TEST_PREFIX "${name}." PROPERTIES TIMEOUT 300 LABELS "${labels}"
                       RUN_SERIAL ${serial} COST ${cost} ${leak_check})
endfunction()

# The standard and third-party headers of cmake/precompiled.h, compiled once for the module
# instead of once per source (its C sources, such as the GL loader, go without). This about
# halves the compile time of the game's sources. -DPARKHAND_PRECOMPILED_HEADERS=OFF turns it off.
# A source given options of its own that change predefined macros (-O2 in the Debug build)
# needs SKIP_PRECOMPILE_HEADERS (clang: "... predefined macro was disabled in PCH file").
function(parkhand_precompiled_headers target)
  if(PARKHAND_PRECOMPILED_HEADERS)
    target_precompile_headers(${target} PRIVATE
                              "$<$<COMPILE_LANGUAGE:CXX>:${PROJECT_SOURCE_DIR}/cmake/precompiled.h>")
    if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
      # A header restored by ccache would otherwise count as stale next to its new time stamp.
      target_compile_options(${target} PRIVATE "SHELL:-Xclang -fno-pch-timestamp")
    endif()
  endif()
endfunction()

# Adds every sub-folder that has a CMakeLists.txt, so new modules need no edit here.
function(parkhand_add_subdirs)
  file(GLOB children LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# Writes the modules recorded by parkhand_module and adds the test that checks every include
# under src/ against them. Call once, after all modules are defined.
function(parkhand_module_include_check)
  get_property(lines GLOBAL PROPERTY PARKHAND_MODULE_LINES)
  string(REPLACE ";" "\n" text "${lines}")
  file(WRITE ${PROJECT_BINARY_DIR}/modules.txt "${text}\n")
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  add_test(NAME module_includes
           COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/scripts/check_module_includes.py
                   ${PROJECT_BINARY_DIR}/modules.txt ${PROJECT_SOURCE_DIR}/src)
  set_tests_properties(module_includes PROPERTIES LABELS unit)
endfunction()

# Gives every compiled target defined under DIR (recursively) the project's warning set.
function(parkhand_warnings_for_tree dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(t IN LISTS targets)
    get_target_property(type ${t} TYPE)
    if(type MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
      target_compile_options(${t} PRIVATE -Wall -Wextra
                             # g++ 12 reports -Wrestrict falsely on some concatenations at -O2.
                             $<$<CXX_COMPILER_ID:GNU>:-Wno-restrict>)
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    parkhand_warnings_for_tree(${sub})
  endforeach()
endfunction()

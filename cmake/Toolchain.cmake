# Compiler settings shared by every target.
find_program(CCACHE_PROGRAM ccache)
if(CCACHE_PROGRAM)
  # A precompiled header is cached only with these two allowances: its
  # definitions and its __DATE__ are taken as they were when it was built.
  set(TOVRA_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${TOVRA_COMPILER_LAUNCHER})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${TOVRA_COMPILER_LAUNCHER})
endif()

add_compile_options(-Wall -Wextra)

# The fastest linker that is installed (mold, else lld, else the compiler's
# own); TOVRA_LINKER names another, or none when empty.
if(NOT DEFINED CACHE{TOVRA_LINKER})
  find_program(TOVRA_MOLD_PROGRAM mold)
  find_program(TOVRA_LLD_PROGRAM ld.lld)
  set(linker "")
  if(TOVRA_MOLD_PROGRAM)
    set(linker mold)
  elseif(TOVRA_LLD_PROGRAM)
    set(linker lld)
  endif()
  set(TOVRA_LINKER "${linker}" CACHE STRING "Linker passed as -fuse-ld= (mold, lld, or empty for the compiler's own)")
endif()
if(TOVRA_LINKER)
  add_link_options(-fuse-ld=${TOVRA_LINKER})
endif()

if(TOVRA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# Unity builds compile the files of a library or test program in batches of
# this many, one compiler run per batch: the headers are read, and the
# templates they use compiled, once per batch instead of once per file.
# Smaller batches rebuild less after an edit; 0 turns unity builds off.
set(TOVRA_UNITY_BATCH 8 CACHE STRING "Files per unity batch of a library or test program (0: no unity build)")

# tovra_unity_build(target): compile the target's files in unity batches. A
# file with its own definitions or options is compiled on its own (CMake keeps
# it out of the batches); names local to a file must differ from those of the
# other files of its target, as in any one translation unit. A target whose
# files cannot share batches yet sets its UNITY_BUILD property OFF.
#
# In a batch g++ takes each file for a header, and warns that a coroutine's
# frame or a closure, types local to a function, "has no linkage": a warning
# about headers shared between files, which says nothing about these.
function(tovra_unity_build target)
  if(TOVRA_UNITY_BATCH GREATER 0)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${TOVRA_UNITY_BATCH})
    target_compile_options(${target} PRIVATE
      $<$<BOOL:$<TARGET_PROPERTY:UNITY_BUILD>>:-Wno-subobject-linkage>)
  endif()
endfunction()

# tovra_links_to(result target item): whether target links item, directly or
# through the libraries it links.
function(tovra_links_to result target item)
  set(seen "")
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(current STREQUAL item)
      set(found TRUE)
      break()
    endif()
    if(current IN_LIST seen OR NOT TARGET ${current})
      continue()
    endif()
    list(APPEND seen ${current})
    get_target_property(aliased ${current} ALIASED_TARGET)
    if(aliased)
      list(APPEND queue ${aliased})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    if(links)
      list(APPEND queue ${links})
    endif()
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} LINK_LIBRARIES)
      if(links)
        list(APPEND queue ${links})
      endif()
    endif()
  endwhile()
  set(${result} ${found} PARENT_SCOPE)
endfunction()

# tovra_reuse_test_pch(target): the test program reuses the precompiled
# header of its kind: with Qt's widgets, with Qt without them, or without Qt.
# A header is used only where it was built with the same code-generation
# options, so test programs compile as position-independent code, as the
# testing libraries do.
function(tovra_reuse_test_pch name)
  tovra_links_to(widgets ${name} Qt6::Widgets)
  tovra_links_to(qt ${name} Qt6::Core)
  if(widgets AND TARGET testing_qt_widgets_main)
    set(donor testing_qt_widgets_main)
  elseif(qt AND TARGET testing_qt_core_main)
    set(donor testing_qt_core_main)
  else()
    set(donor testing)
  endif()
  target_precompile_headers(${name} REUSE_FROM ${donor})
  target_compile_options(${name} PRIVATE -fPIC)
endfunction()

# tovra_add_test(NAME target SOURCES ... LIBS ...): one GoogleTest program,
# registered with CTest test by test.
function(tovra_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} testing GTest::gtest GTest::gmock GTest::gtest_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  # The test programs share three precompiled headers, built once by the
  # testing libraries (testing/CMakeLists.txt); the choice waits until every
  # library this program links is known.
  # (A deferred call reads its arguments when it runs, hence the EVAL.)
  cmake_language(EVAL CODE
    "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL tovra_reuse_test_pch [[${name}]])")
  tovra_unity_build(${name})
  # Tests find the source tree and the oracle tables through testing/paths.h;
  # Qt tests draw offscreen.
  gtest_discover_tests(${name}
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/tests
    DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()

# tovra_add_bench(NAME target SOURCES ... LIBS ...): one Google Benchmark program.
function(tovra_add_bench name)
  cmake_parse_arguments(B "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS} benchmark::benchmark)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
endfunction()

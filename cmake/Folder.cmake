# tovra_folder_library(target [LIBS ...] [TEST_LIBS ...] [EXCLUDE_DIRS ...]):
# a static library of every .cpp in the calling folder and its subfolders
# (tests excepted), and one test program, <target>_tests, of every *_test.cpp
# beside them. CTest still lists and runs each test on its own.
function(tovra_folder_library target)
  cmake_parse_arguments(F "" "" "LIBS;TEST_LIBS;EXCLUDE_DIRS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB_RECURSE tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*_test.cpp)
  list(REMOVE_ITEM sources ${tests})
  foreach(dir ${F_EXCLUDE_DIRS})
    list(FILTER sources EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
    list(FILTER tests EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${dir}/")
  endforeach()
  list(FILTER sources EXCLUDE REGEX "/(tests|fuzz)/")
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${target} PUBLIC ${F_LIBS})
    tovra_unity_build(${target})
  else()
    # A folder with only headers so far.
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
    target_link_libraries(${target} INTERFACE ${F_LIBS})
  endif()
  if(TOVRA_BUILD_TESTS AND tests)
    tovra_add_test(${target}_tests SOURCES ${tests} LIBS ${target} testing ${F_TEST_LIBS})
  endif()
endfunction()

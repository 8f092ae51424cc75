# Helpers shared by every folder's build file.

# tarvo_library(<name> SOURCES ... [LIBS ...]) : one static library per source folder.
function(tarvo_library name)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${A_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${A_LIBS})
endfunction()

# tarvo_data_library(<name> SOURCES ... [LIBS ...]) : a library of data modules. It must not use
# Qt Widgets: the widget headers are shadowed by a header that stops the build, and linking
# Qt6::Widgets (directly or through a dependency) fails the configuration check below.
function(tarvo_data_library name)
  tarvo_library(${name} ${ARGN})
  target_include_directories(${name} BEFORE PRIVATE ${PROJECT_SOURCE_DIR}/cmake/nowidgets)
  set_property(GLOBAL APPEND PROPERTY TARVO_DATA_LIBRARIES ${name})
endfunction()

# tarvo_check_layers() : every data library, and every library it links, stays off Qt Widgets.
function(_tarvo_collect_links target out)
  set(seen ${${out}})
  get_target_property(libs ${target} LINK_LIBRARIES)
  if(NOT libs)
    return()
  endif()
  foreach(l ${libs})
    if(TARGET ${l} AND NOT l IN_LIST seen)
      list(APPEND seen ${l})
      set(${out} ${seen})
      _tarvo_collect_links(${l} ${out})
      set(seen ${${out}})
    endif()
  endforeach()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()
function(tarvo_check_layers)
  get_property(libs GLOBAL PROPERTY TARVO_DATA_LIBRARIES)
  foreach(lib ${libs})
    set(deps)
    _tarvo_collect_links(${lib} deps)
    foreach(forbidden Qt6::Widgets Qt6::PrintSupport)
      if(forbidden IN_LIST deps)
        message(FATAL_ERROR "Data library ${lib} links ${forbidden}; screens belong in a screens library")
      endif()
    endforeach()
  endforeach()
endfunction()

# tarvo_test(<name> SOURCES ... LIBS ...) : one GoogleTest executable with the test-support
# library (tests/support), registered with ctest.
# A ctest name is <suite>.<test>, for a parameterised test <prefix>/<suite>.<test>/<case name>
# (the name generator of INSTANTIATE_TEST_SUITE_P); the values of the parameters are left out.
# tarvo_test(<name> SOURCES ... [LIBS ...] [RESOURCE_LOCK <name>]) : a GoogleTest program whose
# tests ctest runs one process each; RESOURCE_LOCK keeps its tests from running at the same time
# as each other (or as other tests naming the same lock).
function(tarvo_test name)
  cmake_parse_arguments(A "" "RESOURCE_LOCK" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  # Test fixtures are filled with designated initializers that leave defaulted members out, and
  # a check under a plain `if` is the test framework's own if/else.
  target_compile_options(${name} PRIVATE -Wno-missing-field-initializers -Wno-dangling-else)
  target_link_libraries(${name} PRIVATE ${A_LIBS} tarvo_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  set(A_RESOURCE_LOCK_PROPERTY)
  if(A_RESOURCE_LOCK)
    set(A_RESOURCE_LOCK_PROPERTY RESOURCE_LOCK ${A_RESOURCE_LOCK})
  endif()
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES NO_PRETTY_TYPES
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARVO_SOURCE_DIR=${PROJECT_SOURCE_DIR};TARVO_BINARY_DIR=${PROJECT_BINARY_DIR}"
    ${A_RESOURCE_LOCK_PROPERTY})
endfunction()

# tarvo_add_subdirs(<dir>...) : adds each folder; a folder without a build file is an error, so
# that a misspelt or missing folder never drops a library without a word.
function(tarvo_add_subdirs)
  foreach(d ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${d}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${d}: no CMakeLists.txt (a folder named in the build must exist)")
    endif()
    add_subdirectory(${d})
  endforeach()
endfunction()

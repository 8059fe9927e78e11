# Shared build helpers. Source lists are globbed per folder so that adding a
# file never needs a CMake edit.

function(qm_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
endfunction()

# Compile-time paths the tests and tools use to find fixtures and content.
function(qm_source_paths target)
  target_compile_definitions(${target} PRIVATE
    QM_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    QM_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content"
    QM_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures"
    QM_VERSION="${PROJECT_VERSION}")
endfunction()

# One GoogleTest executable per test folder: test_<name>, ctest label <label>.
function(qm_add_test_dir dir name label)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  target_link_libraries(test_${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(test_${name} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  qm_warnings(test_${name})
  qm_source_paths(test_${name})
  gtest_discover_tests(test_${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${label}
    ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0;UBSAN_OPTIONS=print_stacktrace=1")
endfunction()

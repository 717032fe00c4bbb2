# Helpers shared by every folder: one static library per folder, one test program per
# folder and label (tests/<label>/*.cpp), labels unit, db, server, gui and e2e.

set(VELMAR_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers)

function(velmar_warnings target)
  target_compile_options(${target} PRIVATE ${VELMAR_WARNINGS})
endfunction()

# velmar_library(<name> [DEPENDS libs...])
# Sources: every *.cpp and *.h directly in the calling folder (and its subfolders named in
# SUBDIRS). Tests: tests/<label>/*.cpp for each label.
function(velmar_library name)
  cmake_parse_arguments(A "" "" "DEPENDS;SUBDIRS" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub ${A_SUBDIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPENDS})
  velmar_warnings(${name})
  velmar_tests(${name})
endfunction()

function(velmar_tests lib)
  foreach(label unit db server gui e2e)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${label}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/tests/${label}/*.h)
    if(tsrcs)
      set(exe ${lib}_${label}_tests)
      add_executable(${exe} ${tsrcs})
      target_link_libraries(${exe} PRIVATE ${lib} testkit GTest::gtest)
      target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
      velmar_warnings(${exe})
      # One CTest entry per test program: starting a sanitized Qt program costs more
      # than most single tests, so the tests of a program run in one process. The
      # environment (locale, time zone, lock folder, server) is set by the test kit's
      # main(), so a test program runs the same by hand as under CTest.
      add_test(NAME ${exe} COMMAND ${exe} --gtest_brief=1)
      set_tests_properties(${exe} PROPERTIES LABELS ${label} TIMEOUT 900)
      if(label STREQUAL "server")
        set_tests_properties(${exe} PROPERTIES FIXTURES_REQUIRED fbserver RESOURCE_LOCK fbserver)
      endif()
    endif()
  endforeach()
endfunction()

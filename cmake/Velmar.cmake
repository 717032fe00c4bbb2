# Helpers shared by every folder: one static library per folder, one test program per
# folder and label (tests/<label>/*.cpp), labels unit, db, server, gui and e2e.

# -Wsubobject-linkage is off: in a unity build a test file's fixture in an anonymous namespace
# reaches the compiler through an #include of that file, which GCC takes for a header.
set(VELMAR_WARNINGS -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Woverloaded-virtual
    -Wno-missing-field-initializers -Wno-subobject-linkage)
# Clang (the fuzz build) knows neither of GCC's own two.
if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  list(REMOVE_ITEM VELMAR_WARNINGS -Wshadow=local -Wno-subobject-linkage)
endif()

function(velmar_warnings target)
  target_compile_options(${target} PRIVATE ${VELMAR_WARNINGS})
endfunction()

# Precompiled headers: the standard and Qt headers most files include, parsed once for the
# libraries and once for the test programs (libraries are compiled position-independent,
# programs not, and GCC refuses a precompiled header made with the other setting). Every
# library and test program reuses one of the two; a file that includes fewer still sees
# them, so a missing include shows only in a build without them (-DVELMAR_PCH=OFF).
# GCC also refuses the header where a macro given on its command line is missing, so they
# are made with the fewest: the libraries below the screens (velmar_library(... CORE))
# reuse one of Qt Core's headers alone, so that none of them sees a Gui or Widgets header
# it does not include; the screens' libraries one with Qt Core and Gui's, with Widgets'
# folders but not its QT_WIDGETS_LIB. QtTest stays out: its headers test macros whose
# values differ from folder to folder (QT_TESTCASE_BUILDDIR).
option(VELMAR_PCH "Precompile the common standard, Qt and GoogleTest headers" ON)
set(VELMAR_CORE_PCH_HEADERS
    <algorithm> <array> <cmath> <cstdint> <functional> <memory> <optional> <stdexcept> <utility> <vector>
    <QByteArray> <QChar> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QPointer>
    <QRegularExpression> <QSaveFile> <QString> <QStringList> <QTimer> <QVariant>)
set(VELMAR_PCH_HEADERS
    ${VELMAR_CORE_PCH_HEADERS}
    <QColor> <QFont> <QKeyEvent> <QMouseEvent> <QPainter>
    <QApplication> <QComboBox> <QDialog> <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QWidget>)
# The definitions of every library and program of the system (the test programs and the
# benchmarks excepted): QT_NO_CAST_FROM_ASCII, so that no 8-bit text (an exception's what()
# above all) becomes a QString without a conversion that says which encoding it is in, and
# QT_NO_CAST_TO_ASCII, so that no QString becomes bytes without one either. The libraries'
# precompiled header is made with them, since a header is reused only with the definitions
# it was made with.
set(VELMAR_SYSTEM_DEFINITIONS QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII)
function(velmar_system_definitions target)
  target_compile_definitions(${target} PRIVATE ${VELMAR_SYSTEM_DEFINITIONS})
endfunction()

if(VELMAR_PCH)
  function(velmar_pch_target target)
    target_link_libraries(${target} PRIVATE Qt6::Gui)
    target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    target_precompile_headers(${target} PRIVATE ${ARGN})
    set_target_properties(${target} PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
    velmar_warnings(${target})
  endfunction()
  add_library(velmar_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  velmar_pch_target(velmar_pch ${VELMAR_PCH_HEADERS})
  velmar_system_definitions(velmar_pch)
  add_library(velmar_core_pch STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(velmar_core_pch PRIVATE Qt6::Core)
  target_precompile_headers(velmar_core_pch PRIVATE ${VELMAR_CORE_PCH_HEADERS})
  set_target_properties(velmar_core_pch PROPERTIES AUTOMOC OFF AUTOUIC OFF AUTORCC OFF)
  velmar_warnings(velmar_core_pch)
  velmar_system_definitions(velmar_core_pch)
  add_executable(velmar_test_pch ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_link_libraries(velmar_test_pch PRIVATE GTest::gtest_main)
  velmar_pch_target(velmar_test_pch <gtest/gtest.h> ${VELMAR_PCH_HEADERS})
endif()

# velmar_use_pch(<target> LIBRARY|CORE_LIBRARY|PROGRAM): the target reuses the shared
# precompiled headers (CORE_LIBRARY: a library below the screens, Qt Core's alone).
function(velmar_use_pch target kind)
  if(NOT VELMAR_PCH)
    return()
  endif()
  if(kind STREQUAL "CORE_LIBRARY")
    target_precompile_headers(${target} REUSE_FROM velmar_core_pch)
  elseif(kind STREQUAL "LIBRARY")
    target_precompile_headers(${target} REUSE_FROM velmar_pch)
  else()
    target_precompile_headers(${target} REUSE_FROM velmar_test_pch)
  endif()
endfunction()

# Unity builds: a target's files are compiled eight to a unit, which saves most of what
# each file costs beyond its own code (loading the precompiled header, the same inline
# functions and templates compiled and described again). Files of one unit share one scope:
# a file that has a file-local name (anonymous namespace, static) that another file of the
# same target has too, that defines macros or that uses a namespace for the whole file is
# kept out with velmar_unity_skip() in its folder, because there the names would clash or,
# worse, overload each other without a word (scripts/unity-clashes.sh lists such names).
# -DVELMAR_UNITY=OFF compiles file by file.
option(VELMAR_UNITY "Compile each target's files in batches (unity build)" ON)
function(velmar_unity target)
  if(VELMAR_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE BATCH UNITY_BUILD_BATCH_SIZE 8)
  endif()
endfunction()
# velmar_unity_skip(<files...>): files of the calling folder compiled on their own.
function(velmar_unity_skip)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# velmar_library(<name> [DEPENDS libs...] [PRIVATE_LINKS libs...] [SUBDIRS dirs...] [EXCLUDE files...])
# DEPENDS: the libraries of the project below this one and what this library's headers
# expose (linked PUBLIC); scripts/check-layers.sh reads it. PRIVATE_LINKS: the third-party
# libraries only this library's sources use. Sources: every *.cpp and *.h directly in the
# calling folder (and its subfolders named in SUBDIRS) but the files named in EXCLUDE.
# Tests: tests/<label>/*.cpp for each label.
# velmar_library(<name> [CORE] DEPENDS ... PRIVATE_LINKS ... SUBDIRS ... EXCLUDE ...): CORE
# for a library below the screens, which links Qt Core and no Gui or Widgets.
function(velmar_library name)
  cmake_parse_arguments(A "CORE" "" "DEPENDS;PRIVATE_LINKS;SUBDIRS;EXCLUDE" ${ARGN})
  set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(sub ${A_SUBDIRS})
    list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.h)
  endforeach()
  file(GLOB srcs CONFIGURE_DEPENDS ${patterns})
  foreach(f ${A_EXCLUDE})
    list(REMOVE_ITEM srcs ${CMAKE_CURRENT_SOURCE_DIR}/${f})
  endforeach()
  if(NOT srcs)
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_DEPENDS})
  target_link_libraries(${name} PRIVATE ${A_PRIVATE_LINKS})
  velmar_warnings(${name})
  velmar_system_definitions(${name})
  if(A_CORE)
    velmar_use_pch(${name} CORE_LIBRARY)
  else()
    velmar_use_pch(${name} LIBRARY)
  endif()
  velmar_unity(${name})
  velmar_tests(${name} ${A_PRIVATE_LINKS})
endfunction()

# velmar_tests(<lib> [links...]): the test programs of the calling folder. They see their
# library from inside, so they also link what it links privately (links...).
function(velmar_tests lib)
  # The fuzz build has no test programs: its targets are the fuzz programs.
  if(VELMAR_FUZZ)
    return()
  endif()
  foreach(label unit db server gui e2e)
    file(GLOB tsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/${label}/*.cpp
                                      ${CMAKE_CURRENT_SOURCE_DIR}/tests/${label}/*.h)
    if(tsrcs)
      set(exe ${lib}_${label}_tests)
      add_executable(${exe} ${tsrcs})
      target_link_libraries(${exe} PRIVATE ${lib} ${ARGN} testkit GTest::gtest Qt6::Widgets)
      target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/tests)
      velmar_warnings(${exe})
      velmar_use_pch(${exe} PROGRAM)
      velmar_unity(${exe})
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

# velmar_load_at_first_use(<target> <library target> <source> <macro>): the target uses the
# library's headers but does not link it: <source> defines the library's functions that the
# target calls and loads the library when the first of them is called, by the file name
# that <macro> gives it (the library's soname, "libcurl.so.4"). The tests that call the
# library themselves link it as usual.
function(velmar_load_at_first_use target library source macro)
  get_target_property(includes ${library} INTERFACE_INCLUDE_DIRECTORIES)
  if(includes)
    target_include_directories(${target} SYSTEM PRIVATE ${includes})
  endif()
  get_target_property(location ${library} IMPORTED_LOCATION)
  if(NOT location)
    get_target_property(location ${library} IMPORTED_LOCATION_RELEASE)
  endif()
  file(REAL_PATH ${location} real)
  get_filename_component(name ${real} NAME)
  if(NOT name MATCHES "^(.+\\.so\\.[0-9]+)")
    message(FATAL_ERROR "cannot tell the file name to load of ${library} from ${real}")
  endif()
  set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/${source} TARGET_DIRECTORY ${target} PROPERTIES
    COMPILE_DEFINITIONS "${macro}=\"${CMAKE_MATCH_1}\"")
  target_link_libraries(${target} PRIVATE ${CMAKE_DL_LIBS})
endfunction()

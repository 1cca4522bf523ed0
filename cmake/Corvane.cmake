# Shared build settings and the one-library-per-folder helper.

add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
target_compile_definitions(corvane_options INTERFACE
  QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER)
# The program's version is the project's VERSION, in one generated header
# that only the files naming the version include (so a new version builds
# those again, not every file).
configure_file(${CMAKE_CURRENT_LIST_DIR}/ProjectVersion.h.in ${PROJECT_BINARY_DIR}/generated/corvane/ProjectVersion.h @ONLY)
target_include_directories(corvane_options INTERFACE ${PROJECT_BINARY_DIR}/generated)
if(CORVANE_FUZZ)
  # libFuzzer's coverage on every library; the targets link the fuzzer's main
  target_compile_options(corvane_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
elseif(CORVANE_SANITIZE)
  target_compile_options(corvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
  # The checked programs are started thousands of times a test run; linked at
  # a fixed address they carry no million relative relocations for the loader
  # to apply and fault in at every start (a third of a start). The code stays
  # position-independent, as Qt asks.
  target_link_options(corvane_options INTERFACE -no-pie)
endif()

# mold links the large sanitizer programs several times faster than the
# default linker; lld where mold is missing.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold CORVANE_HAVE_MOLD)
if(CORVANE_HAVE_MOLD)
  add_link_options(-fuse-ld=mold)
else()
  check_linker_flag(CXX -fuse-ld=lld CORVANE_HAVE_LLD)
  if(CORVANE_HAVE_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()

# Precompiled headers: what nearly every file of a library parses. The test
# programs share the one of corvane_testsupport. Only headers reached through
# the include path, so that the generated header is the same in every clone
# and the compiler cache holds.
set(CORVANE_PCH_CORE
  <algorithm> <functional> <map> <memory> <optional> <string> <utility> <vector>
  <QByteArray> <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QString>
  <QStringList> <QVariant>)
set(CORVANE_PCH_WIDGETS
  <QApplication> <QCheckBox> <QComboBox> <QDialog> <QGridLayout> <QGroupBox> <QHBoxLayout> <QKeyEvent>
  <QLabel> <QLineEdit> <QPlainTextEdit> <QPushButton> <QRadioButton> <QTabWidget> <QVBoxLayout>
  <QWidget>)
# No project header: GCC does not write the same .gch twice, so a header
# that is rebuilt in a build folder (as one of the project's would be after
# each change) gives every file that uses it a new cache key there, and the
# worktrees and clones that share the cache would each compile them again.
set(CORVANE_PCH_TESTS <gtest/gtest.h> <gmock/gmock.h> <QSignalSpy>)
if(CORVANE_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # no build time stamp in the .pch, so a cached one stays valid
  target_compile_options(corvane_options INTERFACE -Xclang -fno-pch-timestamp)
endif()

# The tests' own code (checks that run once, straight through) is compiled
# without optimisation in the sanitizer build: that halves the time of the
# largest files of the build. The libraries under test keep the build's flags.
set(CORVANE_TEST_CODE_OPTIONS $<$<CONFIG:Debug>:-O0>)

# Unity builds: the .cpp files of a library or test program are compiled in
# batches, one generated file per batch that includes them in name order.
# Most of a small file's compile is parsing the Qt and standard headers it
# includes (QString alone is 150,000 lines); a batch parses them once. The
# batch files include their sources by paths relative to themselves, so the
# same commit compiles to the same cache keys in every clone whose build
# folder sits at the same depth (build/test). A file with flags of its own
# (SKIP_UNITY_BUILD_INCLUSION, set before the target is made) is compiled alone.
option(CORVANE_UNITY "Compile the files of each library and test program in batches" ON)
# Most .cpp files in one batch: a batch of 16 costs a fifth to a quarter less
# than two of 8, and a one-file change builds its whole batch again.
set(CORVANE_UNITY_BATCH_SIZE 16)

# corvane_unity_sources(<out-var> <target> <sources...>): the sources to give
# <target>, its .cpp files replaced by the batches that include them (they stay
# listed, as headers, for the editors).
function(corvane_unity_sources out target)
  set(kept)
  set(batched)
  foreach(src IN LISTS ARGN)
    get_filename_component(src "${src}" ABSOLUTE)
    get_source_file_property(skip "${src}" SKIP_UNITY_BUILD_INCLUSION)
    if(CORVANE_UNITY AND src MATCHES "\\.cpp$" AND NOT skip)
      list(APPEND batched "${src}")
    else()
      list(APPEND kept "${src}")
    endif()
  endforeach()
  list(LENGTH batched count)
  if(count LESS 2)
    set(${out} ${ARGN} PARENT_SCOPE)
    return()
  endif()
  list(SORT batched)
  # as many batches as the size needs, the files spread evenly over them
  math(EXPR batches "(${count} + ${CORVANE_UNITY_BATCH_SIZE} - 1) / ${CORVANE_UNITY_BATCH_SIZE}")
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_unity")
  set(index 0)
  set(placed 0)
  foreach(batch RANGE 1 ${batches})
    math(EXPR end "${count} * ${batch} / ${batches}")
    set(content "// Generated by corvane_unity_sources: the files of one batch of ${target}.\n")
    while(placed LESS end)
      list(GET batched ${placed} src)
      file(RELATIVE_PATH rel "${dir}" "${src}")
      string(APPEND content "#include \"${rel}\"\n")
      math(EXPR placed "${placed} + 1")
    endwhile()
    if(batch EQUAL batches AND CMAKE_AUTOMOC)
      # the moc output of the target's headers, which parse the same headers
      # again when compiled alone
      string(APPEND content "#include \"../${target}_autogen/mocs_compilation.cpp\"\n")
    endif()
    set(file "${dir}/${target}_${batch}.cpp")
    # written only when it changes, so that a new configure builds nothing again
    set(old "")
    if(EXISTS "${file}")
      file(READ "${file}" old)
    endif()
    if(NOT old STREQUAL content)
      file(WRITE "${file}" "${content}")
    endif()
    list(APPEND kept "${file}")
  endforeach()
  set_source_files_properties(${batched} PROPERTIES HEADER_FILE_ONLY ON)
  if(CMAKE_AUTOMOC)
    # AUTOMOC adds this file to the target; a batch includes it instead
    set_source_files_properties("${CMAKE_CURRENT_BINARY_DIR}/${target}_autogen/mocs_compilation.cpp"
      PROPERTIES HEADER_FILE_ONLY ON)
  endif()
  set(${out} ${kept} ${batched} PARENT_SCOPE)
endfunction()

# corvane_library(<name> [DEPS ...]) builds every .cpp of the calling folder
# (not of sub-folders that are libraries of their own) into library <name>.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # AUTOMOC only for a library with a Qt object: for the others it would scan
  # every file and run the compiler for moc's macros on each clean build
  set(CMAKE_AUTOMOC OFF)
  foreach(file IN LISTS sources)
    if(file MATCHES "\\.h$")
      file(STRINGS "${file}" declared REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE" LIMIT_COUNT 1)
      if(declared)
        set(CMAKE_AUTOMOC ON)
        break()
      endif()
    endif()
  endforeach()
  corvane_unity_sources(sources ${name} ${sources})
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC corvane_options ${ARG_DEPS})
  if(CORVANE_PCH)
    # two precompiled headers: corvane_base's (standard library, Qt Core)
    # and corvane_ui's (and Qt Widgets); every other library reuses the one
    # that fits its dependencies (the flags are the same)
    if(name STREQUAL "corvane_base")
      target_precompile_headers(${name} PRIVATE ${CORVANE_PCH_CORE})
    elseif(name STREQUAL "corvane_ui")
      target_precompile_headers(${name} PRIVATE ${CORVANE_PCH_CORE} ${CORVANE_PCH_WIDGETS})
    else()
      if(Qt6::Widgets IN_LIST ARG_DEPS OR corvane_core IN_LIST ARG_DEPS)
        set(donor corvane_ui)
      else()
        set(donor corvane_base)
      endif()
      # set once every folder is read: the donor may be defined later
      # (folders are added in name order)
      cmake_language(EVAL CODE "cmake_language(DEFER DIRECTORY \"${PROJECT_SOURCE_DIR}\" CALL
        target_precompile_headers ${name} REUSE_FROM ${donor})")
    endif()
  endif()
endfunction()

# corvane_tests(<name> [DEPS ...]) builds every .cpp of the calling folder into
# one test program, registered with CTest by corvane_test_entries.
function(corvane_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  corvane_unity_sources(sources ${name} ${sources})
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE corvane_testsupport ${ARG_DEPS})
  target_compile_options(${name} PRIVATE ${CORVANE_TEST_CODE_OPTIONS})
  if(CORVANE_PCH)
    target_precompile_headers(${name} REUSE_FROM corvane_testsupport)
  endif()
  corvane_test_entries(${name})
endfunction()

# corvane_test_entries(<target> [PREFIX p] [FILTER gtest-filter] [ENVIRONMENT VAR=value ...])
# registers the tests of a test program with CTest after each build of it,
# one entry per test suite and engine (cut into parts of at most
# CORVANE_TEST_GROUP_SIZE tests or CORVANE_TEST_PART_SECONDS of the seconds
# tests/test-seconds.txt gives them, longest first; small ones of one engine
# together up to CORVANE_TEST_PACK_SECONDS), each entry one process that runs
# its tests in turn (cmake/TestEntries.cmake). PREFIX and FILTER
# run (some of) the tests again as entries of their own, under other
# surroundings.
# Each process pays its start, its own session on the cluster and the leak
# check at exit; with parts of 12 tests packed up to 16 s, 287 entries, a run
# spent a tenth of its CPU on that (106 entries: ctest 188 -> 158 s).
set(CORVANE_TEST_GROUP_SIZE 40 CACHE STRING "Most tests that one CTest entry runs in one process")
set(CORVANE_TEST_PART_SECONDS 120 CACHE STRING "Most seconds (as tests/test-seconds.txt gives them) of one CTest entry")
set(CORVANE_TEST_PACK_SECONDS 80 CACHE STRING "Small entries of one program and engine share a process up to these seconds")
function(corvane_test_entries target)
  cmake_parse_arguments(ARG "" "PREFIX;FILTER" "ENVIRONMENT" ${ARGN})
  get_property(counter TARGET ${target} PROPERTY CORVANE_TEST_ENTRY_COUNTER)
  if(NOT counter)
    set(counter 0)
  endif()
  math(EXPR counter "${counter} + 1")
  set_property(TARGET ${target} PROPERTY CORVANE_TEST_ENTRY_COUNTER ${counter})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}[${counter}]")
  set(environment ${ARG_ENVIRONMENT})
  if(NOT environment MATCHES "QT_QPA_PLATFORM=")
    list(APPEND environment QT_QPA_PLATFORM=offscreen)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    BYPRODUCTS "${base}_tests.cmake"
    COMMAND "${CMAKE_COMMAND}"
            -D "EXE=$<TARGET_FILE:${target}>"
            -D "WORKING_DIR=${CMAKE_CURRENT_BINARY_DIR}"
            -D "PREFIX=${ARG_PREFIX}"
            -D "FILTER=${ARG_FILTER}"
            -D "ENVIRONMENT=${environment}"
            -D "GROUP_SIZE=${CORVANE_TEST_GROUP_SIZE}"
            -D "PART_SECONDS=${CORVANE_TEST_PART_SECONDS}"
            -D "PACK_SECONDS=${CORVANE_TEST_PACK_SECONDS}"
            -D "SECONDS_FILE=${PROJECT_SOURCE_DIR}/tests/test-seconds.txt"
            -D "CTEST_FILE=${base}_tests.cmake"
            -D "DISCOVERY_TIMEOUT=60"
            -P "${PROJECT_SOURCE_DIR}/cmake/TestEntries.cmake"
    VERBATIM)
  file(WRITE "${base}_include.cmake"
    "if(EXISTS \"${base}_tests.cmake\")\n"
    "  include(\"${base}_tests.cmake\")\n"
    "else()\n"
    "  add_test(${target}_NOT_BUILT ${target}_NOT_BUILT)\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()

# corvane_add_subdirectories([EXCLUDE name ...]) adds every sub-folder of the
# calling folder that has a CMakeLists.txt, in name order, so that a new
# folder joins the build without editing a shared list.
function(corvane_add_subdirectories)
  cmake_parse_arguments(ARG "" "" "EXCLUDE" ${ARGN})
  file(GLOB lists CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  list(SORT lists)
  foreach(list_file ${lists})
    get_filename_component(dir ${list_file} DIRECTORY)
    get_filename_component(name ${dir} NAME)
    if(NOT name IN_LIST ARG_EXCLUDE)
      add_subdirectory(${name})
    endif()
  endforeach()
endfunction()

# corvane_share_files(<target> <sub-folder> <files...>) copies files beside
# the programs, into <build>/share/corvane/<sub-folder>, where
# platform::programDataFolder() finds them; <target> builds the copies.
function(corvane_share_files target subfolder)
  set(dest ${PROJECT_BINARY_DIR}/share/corvane)
  if(subfolder)
    set(dest ${dest}/${subfolder})
  endif()
  set(outputs)
  foreach(src IN LISTS ARGN)
    get_filename_component(name ${src} NAME)
    list(APPEND outputs ${dest}/${name})
  endforeach()
  # one copy of them all: a command a file started 680 processes, an eighth
  # of a clean build's CPU with the compiler cache warm
  add_custom_command(OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
    COMMAND ${CMAKE_COMMAND} -E copy ${ARGN} ${dest}
    DEPENDS ${ARGN}
    COMMENT "Copying the files of share/corvane/${subfolder}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

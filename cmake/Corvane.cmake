# Shared build settings and the one-library-per-folder helper.

add_library(corvane_options INTERFACE)
target_compile_options(corvane_options INTERFACE
  -Wall -Wextra -Wpedantic -Wno-unused-parameter
  $<$<COMPILE_LANGUAGE:CXX>:-Wnon-virtual-dtor>)
target_compile_definitions(corvane_options INTERFACE
  QT_NO_KEYWORDS QT_NO_CAST_FROM_BYTEARRAY QT_USE_QSTRINGBUILDER
  CORVANE_VERSION_MAJOR=${PROJECT_VERSION_MAJOR}
  CORVANE_VERSION_MINOR=${PROJECT_VERSION_MINOR}
  CORVANE_VERSION_REVISION=${PROJECT_VERSION_PATCH})
if(CORVANE_FUZZ)
  # libFuzzer's coverage on every library; the targets link the fuzzer's main
  target_compile_options(corvane_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
elseif(CORVANE_SANITIZE)
  target_compile_options(corvane_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(corvane_options INTERFACE -fsanitize=address,undefined)
endif()

# corvane_library(<name> [DEPS ...]) builds every .cpp of the calling folder
# (not of sub-folders that are libraries of their own) into library <name>.
function(corvane_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC corvane_options ${ARG_DEPS})
endfunction()

# corvane_tests(<name> [DEPS ...]) builds every .cpp of the calling folder into
# one test program, each test a CTest case.
function(corvane_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE corvane_testsupport ${ARG_DEPS})
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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
    add_custom_command(OUTPUT ${dest}/${name}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dest}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${src} ${dest}/${name}
      DEPENDS ${src}
      COMMENT "Copying ${subfolder}/${name}"
      VERBATIM)
    list(APPEND outputs ${dest}/${name})
  endforeach()
  add_custom_target(${target} ALL DEPENDS ${outputs})
endfunction()

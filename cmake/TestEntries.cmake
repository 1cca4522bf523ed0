# Writes the CTest entries of one test program (run after each build of it,
# see corvane_test_entries in Corvane.cmake). Its tests are grouped by test
# suite and engine (the parameter after the last "/", SQLite or PostgreSQL), a
# group of more than GROUP_SIZE tests cut into equal parts; each entry runs its
# tests in one process. An entry's labels are the full names of its tests
# (with PREFIX), by which ./test -R selects; tests/support/TestMain.cpp then
# runs only those of them that the pattern names (CORVANE_TEST_REGEX).
#
# In: EXE, WORKING_DIR, PREFIX, FILTER, ENVIRONMENT, GROUP_SIZE, CTEST_FILE,
# DISCOVERY_TIMEOUT.
cmake_minimum_required(VERSION 3.25)

set(filter)
if(FILTER)
  set(filter "--gtest_filter=${FILTER}")
endif()
execute_process(COMMAND "${EXE}" --gtest_list_tests ${filter}
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${result}):\n${listing}\n${errors}")
endif()

# gtest's comments (" # GetParam() = ...") may hold any character: gone first
string(REGEX REPLACE " *#[^\n]*" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")

set(keys)
set(suite)
foreach(line IN LISTS lines)
  if(line MATCHES "^  +([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    set(key "${suite}")
    if(test MATCHES "/(SQLite|PostgreSQL)$")
      string(APPEND key "/${CMAKE_MATCH_1}")
    endif()
    list(FIND keys "${key}" index)
    if(index EQUAL -1)
      list(LENGTH keys index)
      list(APPEND keys "${key}")
      set(group_${index})
    endif()
    list(APPEND group_${index} "${suite}.${test}")
  elseif(line MATCHES "^([^ ]+)\\.$")
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()

function(quoted out value)
  set(${out} "[==[${value}]==]" PARENT_SCOPE)
endfunction()

set(script "")
quoted(exe "${EXE}")
quoted(dir "${WORKING_DIR}")
set(environment ${ENVIRONMENT})
if(PREFIX)
  list(APPEND environment "CORVANE_TEST_PREFIX=${PREFIX}")
endif()
quoted(environment "${environment}")
list(LENGTH keys groups)
if(groups GREATER 0)
  math(EXPR last "${groups} - 1")
  foreach(index RANGE ${last})
    list(GET keys ${index} key)
    set(tests ${group_${index}})
    list(LENGTH tests count)
    math(EXPR parts "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
    set(first 0)
    foreach(part RANGE 1 ${parts})
      # equal parts: the first (count % parts) take one more
      math(EXPR size "${count} / ${parts}")
      math(EXPR longer "${count} % ${parts}")
      if(part LESS_EQUAL longer)
        math(EXPR size "${size} + 1")
      endif()
      # each test is bounded on its own (tests/support/TestMain.cpp); this
      # only ends an entry whose process hangs outside them
      math(EXPR timeout "${size} * 300 + 120")
      list(SUBLIST tests ${first} ${size} members)
      math(EXPR first "${first} + ${size}")
      set(name "${PREFIX}${key}")
      if(parts GREATER 1)
        string(APPEND name "#${part}")
      endif()
      string(REPLACE ";" ":" names "${members}")
      list(TRANSFORM members PREPEND "${PREFIX}" OUTPUT_VARIABLE labels)
      quoted(name "${name}")
      quoted(names "--gtest_filter=${names}")
      quoted(labels "${labels}")
      string(APPEND script
        "add_test(${name} ${exe} ${names})\n"
        "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir} LABELS ${labels} ENVIRONMENT ${environment} COST ${size} TIMEOUT ${timeout})\n")
    endforeach()
  endforeach()
endif()
file(WRITE "${CTEST_FILE}" "${script}")

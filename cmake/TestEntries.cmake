# Writes the CTest entries of one test program (run after each build of it,
# see corvane_test_entries in Corvane.cmake). Its tests are grouped by test
# suite and engine (the parameter after the last "/", SQLite or PostgreSQL), a
# group of more than GROUP_SIZE tests cut into parts; each entry runs its
# tests in one process. An entry's labels are the full names of its tests
# (with PREFIX), by which ./test -R selects; tests/support/TestMain.cpp then
# runs only those of them that the pattern names (CORVANE_TEST_REGEX). A part
# also ends before it would pass PART_SECONDS of the seconds SECONDS_FILE
# gives its tests, and an entry's cost is their sum, so that the longest
# start first. Parts of one engine below PACK_SECONDS are packed into one
# entry up to PACK_SECONDS, named after the first with the count of the others.
#
# In: EXE, WORKING_DIR, PREFIX, FILTER, ENVIRONMENT, GROUP_SIZE, PART_SECONDS,
# PACK_SECONDS, SECONDS_FILE, CTEST_FILE, DISCOVERY_TIMEOUT.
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
# the seconds each test took when last measured (SECONDS_FILE: "name seconds"
# a line); a test not in it counts as DEFAULT_SECONDS
set(default_seconds 3)
if(SECONDS_FILE AND EXISTS "${SECONDS_FILE}")
  file(STRINGS "${SECONDS_FILE}" measured REGEX "^[^ ]+ [0-9]+$")
  foreach(line IN LISTS measured)
    string(REPLACE " " ";" pair "${line}")
    list(GET pair 0 test)
    list(GET pair 1 seconds)
    set("seconds_${test}" ${seconds})
  endforeach()
endif()

list(LENGTH keys groups)
set(all_parts 0)
if(groups GREATER 0)
  math(EXPR last "${groups} - 1")
  foreach(index RANGE ${last})
    list(GET keys ${index} key)
    # the group's tests in order, cut where a part would pass GROUP_SIZE
    # tests or PART_SECONDS
    set(parts 0)
    set(part_seconds 0)
    set(part_size 0)
    foreach(test IN LISTS group_${index})
      set(seconds ${default_seconds})
      if(DEFINED "seconds_${PREFIX}${test}")
        set(seconds ${seconds_${PREFIX}${test}})
      elseif(DEFINED "seconds_${test}")
        set(seconds ${seconds_${test}})
      endif()
      math(EXPR sum "${part_seconds} + ${seconds}")
      if(parts EQUAL 0 OR part_size EQUAL GROUP_SIZE OR (part_size GREATER 0 AND sum GREATER PART_SECONDS))
        math(EXPR parts "${parts} + 1")
        set(members_${parts})
        set(part_seconds 0)
        set(part_size 0)
      endif()
      list(APPEND members_${parts} "${test}")
      math(EXPR part_seconds "${part_seconds} + ${seconds}")
      math(EXPR part_size "${part_size} + 1")
      set(cost_${parts} ${part_seconds})
    endforeach()
    foreach(part RANGE 1 ${parts})
      math(EXPR all_parts "${all_parts} + 1")
      set(name "${PREFIX}${key}")
      if(parts GREATER 1)
        string(APPEND name "#${part}")
      endif()
      set(engine "")
      if(key MATCHES "/(SQLite|PostgreSQL)$")
        set(engine "${CMAKE_MATCH_1}")
      endif()
      set(p_name_${all_parts} "${name}")
      set(p_engine_${all_parts} "${engine}")
      set(p_members_${all_parts} ${members_${part}})
      set(p_cost_${all_parts} ${cost_${part}})
    endforeach()
  endforeach()
endif()

# Small parts of one engine share a process up to PACK_SECONDS: a process's
# start and its leak check at exit cost more than many a small suite's
# tests.
set(entries 0)
if(all_parts GREATER 0)
  foreach(part RANGE 1 ${all_parts})
    set(engine "${p_engine_${part}}")
    set(open "${open_${engine}}")
    if(open)
      math(EXPR sum "${e_cost_${open}} + ${p_cost_${part}}")
    endif()
    if(open AND NOT sum GREATER PACK_SECONDS)
      set(e_cost_${open} ${sum})
      list(APPEND e_members_${open} ${p_members_${part}})
      math(EXPR e_more_${open} "${e_more_${open}} + 1")
    else()
      math(EXPR entries "${entries} + 1")
      set(e_name_${entries} "${p_name_${part}}")
      set(e_members_${entries} ${p_members_${part}})
      set(e_cost_${entries} ${p_cost_${part}})
      set(e_more_${entries} 0)
      if(p_cost_${part} LESS PACK_SECONDS)
        set(open_${engine} ${entries})
      endif()
    endif()
  endforeach()
endif()

if(entries GREATER 0)
  foreach(entry RANGE 1 ${entries})
    set(members ${e_members_${entry}})
    list(LENGTH members size)
    # each test is bounded on its own (tests/support/TestMain.cpp); this
    # only ends an entry whose process hangs outside them
    math(EXPR timeout "${size} * 300 + 120")
    set(name "${e_name_${entry}}")
    if(e_more_${entry} GREATER 0)
      string(APPEND name " +${e_more_${entry}}")
    endif()
    string(REPLACE ";" ":" names "${members}")
    list(TRANSFORM members PREPEND "${PREFIX}" OUTPUT_VARIABLE labels)
    quoted(name "${name}")
    quoted(names "--gtest_filter=${names}")
    quoted(labels "${labels}")
    # CTest starts the entries of the highest cost first
    string(APPEND script
      "add_test(${name} ${exe} ${names})\n"
      "set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${dir} LABELS ${labels} ENVIRONMENT ${environment} COST ${e_cost_${entry}} TIMEOUT ${timeout})\n")
  endforeach()
endif()
file(WRITE "${CTEST_FILE}" "${script}")

# Runs Bison on the grammar and fails unless it reports exactly the expected
# conflicts. An LALR grammar cannot state its reduce/reduce conflicts with
# %expect-rr (Bison takes it for GLR parsers only), so the counts are pinned
# here: a new conflict, or a resolved one, stops the build.
# Called with -D BISON=... GRAMMAR=... OUTPUT=... DEFINES=... SR=... RR=...
execute_process(
  COMMAND ${BISON} -Wall -Werror -Wno-error=conflicts-sr -Wno-error=conflicts-rr
          --defines=${DEFINES} -o ${OUTPUT} ${GRAMMAR}
  RESULT_VARIABLE rc
  ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${err}")
endif()
set(sr 0)
set(rr 0)
if(err MATCHES "([0-9]+) shift/reduce conflicts?")
  set(sr ${CMAKE_MATCH_1})
endif()
if(err MATCHES "([0-9]+) reduce/reduce conflicts?")
  set(rr ${CMAKE_MATCH_1})
endif()
# Anything besides the two counts and Bison's hint is a real warning.
string(REGEX REPLACE "[^\n]*(shift/reduce|reduce/reduce) conflicts?[^\n]*\n?" "" rest "${err}")
string(REGEX REPLACE "[^\n]*-Wcounterexamples[^\n]*\n?" "" rest "${rest}")
if(NOT sr EQUAL SR OR NOT rr EQUAL RR OR NOT rest STREQUAL "")
  file(REMOVE ${OUTPUT} ${DEFINES})
  message(FATAL_ERROR "${GRAMMAR}: expected ${SR} shift/reduce and ${RR} reduce/reduce "
                      "conflicts, Bison reports ${sr} and ${rr}:\n${err}")
endif()

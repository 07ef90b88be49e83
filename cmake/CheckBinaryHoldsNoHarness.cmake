# cmake -DNM=<nm> -DBINARY=<program> -P CheckBinaryHoldsNoHarness.cmake
#
# Fails when the program holds a symbol of the UI test harness (namespace ui::test), which only
# tests and benchmarks link. It also fails when the program shows no ui:: symbol at all, so that
# a stripped or unreadable program cannot pass unseen.
execute_process(COMMAND ${NM} -C ${BINARY} OUTPUT_VARIABLE symbols ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${NM} could not read ${BINARY}: ${errors}")
endif()
string(FIND "${symbols}" "ui::App::" framework_at)
if(framework_at EQUAL -1)
  message(FATAL_ERROR "${BINARY} shows no symbol of the UI framework: it cannot be checked")
endif()
string(FIND "${symbols}" "ui::test::" harness_at)
if(NOT harness_at EQUAL -1)
  string(REGEX MATCH "[^\n]*ui::test::[^\n]*" first "${symbols}")
  message(FATAL_ERROR "${BINARY} holds the UI test harness, for one: ${first}")
endif()

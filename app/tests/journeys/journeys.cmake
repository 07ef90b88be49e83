# One test per journey of journeys.py, run by run_journey.sh in an X session of its own.
set(ORV_JOURNEYS FirstRun FirstRunDarkGerman OpenFromCommandLine OpenThroughDialog SaveAs Settings
                  LearnColumn NothingLost AnAssistant FirstEdit ASession ALesson RenamesByDoubleClick)
foreach(journey IN LISTS ORV_JOURNEYS)
  add_test(NAME Journey.${journey}
           COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/tests/journeys/run_journey.sh $<TARGET_FILE:orvandel>
                   $<TARGET_FILE:orv_x_drop> ${PROJECT_BINARY_DIR}/artefacts/journeys ${journey})
  set_tests_properties(Journey.${journey} PROPERTIES LABELS journey SKIP_RETURN_CODE 77 TIMEOUT 240
                       ENVIRONMENT "ORV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endforeach()

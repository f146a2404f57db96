# Formulas written as tokens with their cached results.
add_executable(formula_peer_sample ${CMAKE_CURRENT_SOURCE_DIR}/formula_peer_sample.cpp)
target_link_libraries(formula_peer_sample PRIVATE kelvaron_spreadsheet_core)
add_test(NAME peer_formula_write_sample COMMAND formula_peer_sample ${KELVARON_PEER_OUTPUT})
set_tests_properties(peer_formula_write_sample PROPERTIES LABELS peer FIXTURES_SETUP formula_sample)
kelvaron_peer_check(formulas WORKBOOK ${KELVARON_PEER_OUTPUT}/formulas.xls
                    XLRD ${CMAKE_CURRENT_SOURCE_DIR}/expected/formulas.json
                    CSV ${CMAKE_CURRENT_SOURCE_DIR}/expected/formulas.csv.json
                    FIXTURE formula_sample)

# The roster template as committed, and the copy a peer program re-saved after
# the engine opened and saved it again.
kelvaron_peer_check(template WORKBOOK ${CMAKE_SOURCE_DIR}/resources/template.xls
                    XLRD ${CMAKE_CURRENT_SOURCE_DIR}/expected/template.json
                    CSV ${CMAKE_CURRENT_SOURCE_DIR}/expected/template.csv.json
                    PAGES 1)

add_executable(template_resave ${CMAKE_CURRENT_SOURCE_DIR}/template_resave.cpp)
target_link_libraries(template_resave PRIVATE kelvaron_spreadsheet_core)
add_test(NAME peer_template_resave
         COMMAND template_resave ${CMAKE_SOURCE_DIR}/tests/fixtures/template-libreoffice.xls
                 ${KELVARON_PEER_OUTPUT}/template_resaved.xls)
set_tests_properties(peer_template_resave PROPERTIES LABELS peer FIXTURES_SETUP template_resaved)
kelvaron_peer_check(template_resaved WORKBOOK ${KELVARON_PEER_OUTPUT}/template_resaved.xls
                    XLRD ${CMAKE_CURRENT_SOURCE_DIR}/expected/template_resaved.json
                    PAGES 1 FIXTURE template_resaved)

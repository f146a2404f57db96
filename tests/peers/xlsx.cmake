# The .xlsx writer against the .xls writer: the same model written both ways
# (the engine's samples, and the template filled for rosters of 0, 27 and 60
# players), read by openpyxl and by xlrd, cell by cell and format by format;
# and LibreOffice's PDFs of both, page count and text.
add_executable(xlsx_peer_samples xlsx_peer_samples.cpp)
target_link_libraries(xlsx_peer_samples PRIVATE kelvaron_workbook)
set(xlsx_samples ${KELVARON_PEER_OUTPUT}/xlsx)
add_test(NAME peer_xlsx_write_samples COMMAND xlsx_peer_samples ${xlsx_samples})
add_test(NAME peer_xlsx_write_samples_a4 COMMAND xlsx_peer_samples ${xlsx_samples}/a4 a4)
set_tests_properties(peer_xlsx_write_samples peer_xlsx_write_samples_a4
                     PROPERTIES LABELS peer FIXTURES_SETUP xlsx_samples)

set(xlsx_pairs features=${KELVARON_PEER_OUTPUT}/features strings=${KELVARON_PEER_OUTPUT}/strings
    fit_to_page=${KELVARON_PEER_OUTPUT}/fit_to_page)
foreach(players 0 27 60)
    list(APPEND xlsx_pairs roster_${players}=${xlsx_samples}/roster-${players}
         roster_${players}_a4=${xlsx_samples}/a4/roster-${players})
endforeach()
foreach(pair ${xlsx_pairs})
    string(REPLACE "=" ";" pair ${pair})
    list(GET pair 0 name)
    list(GET pair 1 base)
    add_test(NAME peer_xlsx_${name}_cells
             COMMAND ${KELVARON_PEER_PYTHON} ${KELVARON_PEER_SCRIPTS}/check_xlsx.py cells
                     ${base}.xls ${base}.xlsx)
    set_tests_properties(peer_xlsx_${name}_cells PROPERTIES LABELS peer TIMEOUT 300
                         FIXTURES_REQUIRED "xlsx_samples;biff8_samples")
endforeach()
# LibreOffice: both printed to PDF (soffice), and both opened and saved
# again as .xlsx (resaved): the .xlsx loses nothing the .xls keeps.
foreach(players 27 60)
    foreach(mode soffice resaved)
        add_test(NAME peer_xlsx_roster_${players}_${mode}
                 COMMAND ${KELVARON_PEER_PYTHON} ${KELVARON_PEER_SCRIPTS}/check_xlsx.py ${mode}
                         ${xlsx_samples}/roster-${players}.xls ${xlsx_samples}/roster-${players}.xlsx)
        set_tests_properties(peer_xlsx_roster_${players}_${mode} PROPERTIES LABELS peer
                             TIMEOUT 300 FIXTURES_REQUIRED xlsx_samples)
    endforeach()
endforeach()
add_test(NAME peer_xlsx_features_resaved
         COMMAND ${KELVARON_PEER_PYTHON} ${KELVARON_PEER_SCRIPTS}/check_xlsx.py resaved
                 ${KELVARON_PEER_OUTPUT}/features.xls ${KELVARON_PEER_OUTPUT}/features.xlsx)
set_tests_properties(peer_xlsx_features_resaved PROPERTIES LABELS peer TIMEOUT 300
                     FIXTURES_REQUIRED biff8_samples)

# What `kelvaron generate --output` writes as .xls and as .xlsx for the same
# roster (the test roster, with a formula typed in, and the example team on
# A4): the same workbook, read by xlrd and by openpyxl.
set(xlsx_generated ${KELVARON_PEER_OUTPUT}/xlsx-generated)
file(MAKE_DIRECTORY ${xlsx_generated}/temp)
foreach(case "roster;--roster;${CMAKE_CURRENT_SOURCE_DIR}/generation_roster.json"
             "sample_a4;--sample;--paper;a4")
    list(POP_FRONT case name)
    foreach(format xls xlsx)
        add_test(NAME peer_xlsx_generate_${name}_${format}
                 COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen TEMP=${xlsx_generated}/temp
                         $<TARGET_FILE:kelvaron> generate ${case}
                         --output ${xlsx_generated}/${name}.${format})
        set_tests_properties(peer_xlsx_generate_${name}_${format} PROPERTIES LABELS peer
                             FIXTURES_SETUP xlsx_generated_${name})
    endforeach()
    add_test(NAME peer_xlsx_generate_${name}_cells
             COMMAND ${KELVARON_PEER_PYTHON} ${KELVARON_PEER_SCRIPTS}/check_xlsx.py cells
                     ${xlsx_generated}/${name}.xls ${xlsx_generated}/${name}.xlsx)
    set_tests_properties(peer_xlsx_generate_${name}_cells PROPERTIES LABELS peer TIMEOUT 300
                         FIXTURES_REQUIRED xlsx_generated_${name})
endforeach()

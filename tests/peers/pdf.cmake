# Long rosters grow the table, and the PDF we print: a roster of N players
# generated headless to a workbook and a PDF, both read by readers we did
# not write (xlrd, LibreOffice, poppler's pdfinfo, pdffonts, pdftotext);
# the first page of our PDF beside LibreOffice's is kept as an artefact.
# Letter is the template's paper; A4 is --paper a4. Every player is on
# exactly one page, and the player headings on every page.
foreach(case "27;1;letter" "40;2;letter" "600;16;letter" "2000;53;letter" "27;1;a4" "60;2;a4"
             "2000;47;a4")
    list(GET case 0 players)
    list(GET case 1 pages)
    list(GET case 2 paper)
    set(name ${players}_players)
    if(paper STREQUAL "a4")
        set(name ${players}_players_a4)
    endif()
    add_test(NAME peer_pdf_${name}
             COMMAND ${KELVARON_PEER_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/check_pdf.py
                     $<TARGET_FILE:kelvaron> ${players} ${pages}
                     ${CMAKE_BINARY_DIR}/peer-artifacts/pdf-${name} ${paper})
    set_tests_properties(peer_pdf_${name} PROPERTIES LABELS peer TIMEOUT 300)
endforeach()

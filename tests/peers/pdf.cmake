# Long rosters grow the table, and the PDF we print: a roster of N players
# generated headless to a workbook and a PDF, both read by readers we did
# not write (xlrd, LibreOffice, poppler's pdfinfo, pdffonts, pdftotext);
# the first page of our PDF beside LibreOffice's is kept as an artefact.
foreach(case "27;1" "40;2" "600;16")
    list(GET case 0 players)
    list(GET case 1 pages)
    add_test(NAME peer_pdf_${players}_players
             COMMAND ${KELVARON_PEER_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/check_pdf.py
                     $<TARGET_FILE:kelvaron> ${players} ${pages}
                     ${CMAKE_BINARY_DIR}/peer-artifacts/pdf-${players})
    set_tests_properties(peer_pdf_${players}_players PROPERTIES LABELS peer TIMEOUT 300)
endforeach()

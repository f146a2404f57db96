# The sheet pictures of `kelvaron generate` read by our own zlib-only PNG
# decoder and by the BMP's headers: PNG and BMP of the same roster hold the
# same pixels, from one screen to a picture drawn and compressed in many
# pieces (1,000 players reach the 16,384-pixel limit).
add_test(NAME peer_picture_files
         COMMAND ${KELVARON_PEER_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/check_picture.py
                 $<TARGET_FILE:kelvaron> ${KELVARON_PEER_OUTPUT}/pictures 27 300 1000)
set_tests_properties(peer_picture_files PROPERTIES LABELS peer TIMEOUT 120)

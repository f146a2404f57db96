# The players' CSV export, opened by LibreOffice and saved as a workbook,
# reads back as the players written.
add_executable(roster_csv_peer ${CMAKE_CURRENT_SOURCE_DIR}/roster_csv_peer.cpp)
target_link_libraries(roster_csv_peer PRIVATE kelvaron_roster)
add_test(NAME peer_roster_csv_roundtrip
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/roster_csv_roundtrip.sh $<TARGET_FILE:roster_csv_peer>)
set_tests_properties(peer_roster_csv_roundtrip PROPERTIES LABELS peer TIMEOUT 300)

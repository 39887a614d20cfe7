mt_add_fuzzer(fuzz_announcements SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_announcements.cpp)
target_link_libraries(fuzz_announcements PRIVATE mtsound)
mt_add_fuzzer(fuzz_mcicommand SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_mcicommand.cpp)
target_link_libraries(fuzz_mcicommand PRIVATE mtsound)

mt_add_fuzzer(fuzz_faredata SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_faredata.cpp)

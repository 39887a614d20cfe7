target_sources(mtcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/OsInfo.h
  ${CMAKE_CURRENT_LIST_DIR}/OsInfo.cpp)

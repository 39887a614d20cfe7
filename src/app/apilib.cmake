target_sources(mtcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ApiLib.h ${CMAKE_CURRENT_LIST_DIR}/ApiLib.cpp
)

target_sources(mtcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Options.h ${CMAKE_CURRENT_LIST_DIR}/Options.cpp
)

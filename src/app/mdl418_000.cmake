target_sources(mtcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/mdl418_000.h ${CMAKE_CURRENT_LIST_DIR}/mdl418_000.cpp
)
target_sources(mtgui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SeirikenNumSet.cpp)

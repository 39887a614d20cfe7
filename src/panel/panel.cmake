target_sources(mtcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PanelLayout.h
  ${CMAKE_CURRENT_LIST_DIR}/PanelArt.h ${CMAKE_CURRENT_LIST_DIR}/PanelArt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelPicture.h ${CMAKE_CURRENT_LIST_DIR}/PanelPicture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PanelWindowPosition.h
)
target_sources(mtgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BacklightGroup.h ${CMAKE_CURRENT_LIST_DIR}/BacklightGroup.cpp
)

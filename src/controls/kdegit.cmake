target_sources(mtcore PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DegitText.h ${CMAKE_CURRENT_LIST_DIR}/DegitText.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DegitFace.h ${CMAKE_CURRENT_LIST_DIR}/DegitFace.cpp
)
target_sources(mtgui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/K_Degit.h ${CMAKE_CURRENT_LIST_DIR}/K_Degit.cpp
)

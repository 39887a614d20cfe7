target_sources(mtgui PRIVATE
  PanelBoard.h PanelBoard.cpp
  LampTestWaitLoop.h LampTestWaitLoop.cpp
)

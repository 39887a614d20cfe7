target_sources(mtgui PRIVATE
  Simulator.h Simulator.cpp
)

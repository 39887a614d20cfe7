target_sources(mtgui PRIVATE
  SoundPorts.h SoundPorts.cpp
)

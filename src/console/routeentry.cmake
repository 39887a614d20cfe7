target_sources(mtgui PRIVATE
  frmCtlEntry.cpp
  ConsoleLook.h ConsoleLook.cpp
)

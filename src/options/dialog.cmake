target_sources(mtgui PRIVATE
  frmOption.h frmOption.cpp
)

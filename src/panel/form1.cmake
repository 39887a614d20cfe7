target_sources(mtgui PRIVATE
  Form1.h Form1.cpp
)

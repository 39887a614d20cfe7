# Announcement lists and sample sounds, used as they are.
list(APPEND MT_DATA_COPY
  1tp.csv 2tp.csv
  sounds/chime1.wav sounds/chime2.wav sounds/chime3.wav sounds/key.wav sounds/jingle.mid)

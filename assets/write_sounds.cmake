# Writes the silent sound files of the package: SRC/silence.mp3 under every
# name that SRC/sounds.txt lists ("SE/name" or "MUSIC/name"), into
# DST/DUV_QOV_RPG, in place of every sound there before, so the package holds
# what the list names and nothing else. A line that is neither blank, a
# comment nor such a name fails.
file(GLOB _old ${DST}/DUV_QOV_RPG/SE/*.mp3 ${DST}/DUV_QOV_RPG/MUSIC/*.mp3)
if(_old)
  file(REMOVE ${_old})
endif()
file(STRINGS ${SRC}/sounds.txt _lines)
foreach(_line ${_lines})
  string(STRIP "${_line}" _line)
  if(_line STREQUAL "" OR _line MATCHES "^#")
    continue()
  endif()
  if(NOT _line MATCHES "^(SE|MUSIC)/[A-Za-z0-9_]+$")
    message(FATAL_ERROR "sounds.txt: not a sound name: ${_line}")
  endif()
  configure_file(${SRC}/silence.mp3 ${DST}/DUV_QOV_RPG/${_line}.mp3 COPYONLY)
endforeach()

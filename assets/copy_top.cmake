# Copies the top-level text tables and settings of the asset sources.
file(GLOB _top ${SRC}/*.xml ${SRC}/*.json)
foreach(f ${_top})
  file(COPY ${f} DESTINATION ${DST})
endforeach()

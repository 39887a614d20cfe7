# SPDX-License-Identifier: GPL-3.0-or-later
# Run by cpack after it made the package (CPACK_POST_BUILD_SCRIPTS). CPack
# adds postinst and postrm scripts that call ldconfig for any shared object
# under /usr/lib, but the only one, MT-12-sound.so, is a private module in
# /usr/lib/mirutoa that the program loads by its path: the linker cache has
# nothing to do with it. The package is made again without those scripts.
foreach(deb ${CPACK_PACKAGE_FILES})
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  set(tree "${deb}.tree")
  file(REMOVE_RECURSE "${tree}")
  execute_process(COMMAND dpkg-deb -R "${deb}" "${tree}" COMMAND_ERROR_IS_FATAL ANY)
  foreach(script postinst postrm)
    if(NOT EXISTS "${tree}/DEBIAN/${script}")
      continue()
    endif()
    file(READ "${tree}/DEBIAN/${script}" body LIMIT 4096)
    string(REGEX REPLACE "#![^\n]*\n|set -e\n|if \\[ \"\\$1\" = \"(configure|remove)\" \\]; then\n[ \t]*ldconfig\nfi\n|[ \t\n]" "" rest "${body}")
    if(rest STREQUAL "")
      file(REMOVE "${tree}/DEBIAN/${script}")
    endif()
  endforeach()
  execute_process(COMMAND dpkg-deb --root-owner-group -Zgzip --build "${tree}" "${deb}"
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE "${tree}")
endforeach()

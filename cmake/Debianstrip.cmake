# SPDX-License-Identifier: GPL-3.0-or-later
# Run by CPack on the staged files before it packs them: strips every ELF file as Debian's
# dh_strip does (symbols, debug information, the .comment and .note sections; shared libraries
# also lose their unneeded symbols).
file(GLOB_RECURSE zolk_dateien LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(datei IN LISTS zolk_dateien)
    if(IS_SYMLINK "${datei}")
        continue()
    endif()
    file(READ "${datei}" kopf LIMIT 4 HEX)
    if(NOT kopf STREQUAL "7f454c46")
        continue()
    endif()
    set(zusatz)
    if(datei MATCHES "\\.so(\\.[0-9]+)*$")
        set(zusatz --strip-unneeded)
    endif()
    execute_process(COMMAND "${CPACK_ZOLK_STRIP}" --remove-section=.comment --remove-section=.note ${zusatz} "${datei}"
        RESULT_VARIABLE ergebnis)
    if(NOT ergebnis EQUAL 0)
        message(FATAL_ERROR "strip failed on ${datei}")
    endif()
endforeach()
